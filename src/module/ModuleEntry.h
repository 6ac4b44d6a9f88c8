#pragma once
// What the module does at load, at each of its three exports, and at unload. The exports
// (ExtratoBancario.cpp) only forward here, so the same work runs in the tests without
// loading the library.
#include <QDateTime>

#include "platform/data/SessionHandle.h"

namespace ModuleEntry {

// Load-time work: creates the search dialogs, the error dialog and the data module, owned
// by the module's application object. Widgets need the host's QApplication: while there is
// none, the work waits for the first export. Runs once.
void Load();
bool Loaded();

// Adopts the host's session, reads the host's connection parameters and the language,
// and makes the error dialog the module's exception handler. Errors reach the caller.
void DBSync(const ExtratoSessionHandle* handle);

// Creates the statement screen and shows it: modeless at once, or modally after the
// clock check.
void Ex_F_ExtratoBancario(bool modal);

// Frees the load-time objects, except F_PesquisaGlobal5Report; calling it again frees
// nothing twice. The data module drops the host's session and loses its reference; the
// object itself waits for the unload, after the screens still alive that use it.
void LibExit();

// At library unload: frees the application object with what it still owns, while the
// host's QApplication is still there (otherwise the process is ending and nothing is
// touched).
void Unload();

// True when the server's and the workstation's clocks differ by no more than three
// hours (0.125 day) in either direction.
bool RelogiosProximos(const QDateTime& servidor, const QDateTime& local);

} // namespace ModuleEntry
