#pragma once
// The SQLite library's own connection under a Qt SQLite connection, for the work Qt's
// driver does not offer or does slowly (bulk binding, a blob written a piece at a time).
// Qt's driver and this program share the system's libsqlite3, so both act on one
// connection.
#include <QSqlDatabase>

struct sqlite3;

namespace SqliteConnection {

// The connection, or null when `db` is not an open SQLite connection.
sqlite3* handle(const QSqlDatabase& db);

} // namespace SqliteConnection
