/*
 * Reaches the sqlite3 connection under a Qt database and wraps that connection's last error in a
 * QSqlError.
 */
#include "platform/data/SqliteConnection.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace SqliteConnection {

sqlite3* handle(const QSqlDatabase& db) {
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The type name must be checked before the cast below, which would misread the handle of
    // another driver as a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

QSqlError error(sqlite3* connection, const QString& driverText, QSqlError::ErrorType type,
                int code) {
    const auto* message =
        connection ? static_cast<const QChar*>(sqlite3_errmsg16(connection)) : nullptr;
    return QSqlError(driverText, message ? QString(message) : QString(), type,
                     QString::number(code));
}

} // namespace SqliteConnection
