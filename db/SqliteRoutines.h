#pragma once
// The host's server routines on SQLite: application-defined functions registered on one
// connection, named by the routine's dotted name with '_' for '.'
// (KORVA.PKG_KORVA.GET_EMPRESA -> KORVA_PKG_KORVA_GET_EMPRESA()).
#include <QString>

struct sqlite3;

namespace SqliteRoutines {

// Registers every routine on `db`; `sessionUser` is what KORVA.SESSION_USER reports.
// The company of the session starts unset and lives as long as the connection.
// Returns false (with the reason in `error`) when SQLite refuses a registration.
bool install(sqlite3* db, const QString& sessionUser, QString* error);

} // namespace SqliteRoutines
