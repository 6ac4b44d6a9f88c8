// The module library: its three exports and the work done when it is loaded and unloaded.
#include "module/ExtratoBancario.h"

#include <QtGlobal>
#include <exception>

#include "module/ModuleEntry.h"

namespace {

// Runs when the host loads the library. The host creates its QApplication before loading
// it; if it did not, the load-time work waits for the first export.
struct LibraryLifetime {
    LibraryLifetime() {
        try {
            ModuleEntry::Load();
        } catch (const std::exception& error) {
            qWarning("extrato_bancario: load-time work failed: %s", error.what());
        }
    }
    ~LibraryLifetime() { ModuleEntry::Unload(); }
} libraryLifetime;

} // namespace

// None of the exports catches errors: a failure reaches the host.
extern "C" {

EXTRATO_EXPORT void EXTRATO_CALL DBSync(void* /*unused1*/, const ExtratoSessionHandle* handle,
                                        void* /*unused3*/) {
    ModuleEntry::DBSync(handle);
}

EXTRATO_EXPORT void EXTRATO_CALL Ex_F_ExtratoBancario(void* /*unused*/, unsigned char modal) {
    ModuleEntry::Ex_F_ExtratoBancario(modal != 0);
}

EXTRATO_EXPORT void EXTRATO_CALL LibExit(void) {
    ModuleEntry::LibExit();
}

} // extern "C"
