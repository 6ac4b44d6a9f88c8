#pragma once
// The handle a host passes to DBSync: it names the host's open Qt SQL connection, so
// the module works on the very same session (and transaction) as the host.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct ExtratoSessionHandle {
    const char* connectionName; /* QSqlDatabase connection name, UTF-8 */
} ExtratoSessionHandle;

#ifdef __cplusplus
}
#endif
