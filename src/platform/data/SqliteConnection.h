#pragma once
// The SQLite library's own connection under a Qt SQLite connection, for the work Qt's
// driver does not offer or does slowly (bulk binding, a blob written a piece at a time).
// Qt's driver and this program share the system's libsqlite3, so both act on one
// connection.
#include <QSqlDatabase>
#include <QSqlError>

struct sqlite3;

namespace SqliteConnection {

// The connection, or null when `db` is not an open SQLite connection.
sqlite3* handle(const QSqlDatabase& db);

// The connection's last error as Qt's driver reports it, with `code` (extended) as its
// native code, so that the dialect reads a busy database or a stale snapshot from it.
QSqlError error(sqlite3* connection, const QString& driverText, QSqlError::ErrorType type,
                int code);

} // namespace SqliteConnection
