#pragma once
/* The module library's exports, as a host declares them. The host loads the library,
   calls DBSync with the handle of its open session, Ex_F_ExtratoBancario any number of
   times, and LibExit once before unloading it. */
#include "platform/data/SessionHandle.h"

#if defined(_WIN32) && !defined(_WIN64)
#define EXTRATO_CALL __stdcall /* the host's convention on 32-bit Windows */
#else
#define EXTRATO_CALL
#endif

#if defined(_WIN32)
#define EXTRATO_EXPORT __declspec(dllexport)
#else
#define EXTRATO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Only the second argument is used: the host's open session. */
typedef void(EXTRATO_CALL* DBSyncFunction)(void* unused1, const ExtratoSessionHandle* handle,
                                           void* unused3);
/* Only the second argument is used: non-zero shows the screen modally and returns when it
   closes; zero shows it modeless and returns at once. */
typedef void(EXTRATO_CALL* ExFExtratoBancarioFunction)(void* unused, unsigned char modal);
typedef void(EXTRATO_CALL* LibExitFunction)(void);

#ifdef __cplusplus
}
#endif
