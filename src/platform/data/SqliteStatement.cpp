/*
 * Runs one prepared SQLite statement and converts values between QVariant and SQLite's storage
 * types. The order of calls is prepare, bind, then step until it stops returning SQLITE_ROW; value
 * is meaningful only while a row is current. After a reset the statement can be bound and stepped
 * again without a new prepare. Failures come back as codes, and error adds the connection's
 * message, so it has to be called before other work on that connection replaces the message.
 */
#include "platform/data/SqliteStatement.h"

#include <QDateTime>

#include "platform/data/Database.h"
#include "platform/data/SqliteConnection.h"

#include <sqlite3.h>

namespace {

// A value Qt's driver binds as NULL: null itself, or a null text, bytes or date.
bool isNullValue(const QVariant& value) {
    // In Qt 6 a QVariant holding a null QString is not null itself, so the value inside is asked
    // as well. An empty text that is not null passes as a value.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(value.constData())->isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* statement, int position, const QString& text) {
    // The length is in bytes, so three characters give 6. SQLITE_TRANSIENT makes SQLite take its
    // own copy, which the temporary strings passed by bind need.
    return sqlite3_bind_text16(statement, position, text.unicode(),
                               int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
}

} // namespace

int SqliteStatement::prepare(sqlite3* connection, const QString& sql) {
    finalize();
    connection_ = connection;
    const void* tail = nullptr;
    // The byte count takes in QString's terminating zero: 10 characters give 22 bytes.
    const int code =
        sqlite3_prepare16_v2(connection, sql.unicode(),
                             int((sql.size() + 1) * qsizetype(sizeof(QChar))), &statement_, &tail);
    if (code != SQLITE_OK) {
        // SQLite leaves statement_ null on a failed prepare, so this makes no SQLite call that
        // could replace the error code read next.
        finalize();
        return sqlite3_extended_errcode(connection);
    }
    return SQLITE_OK;
}

void SqliteStatement::finalize() {
    // The database drops its reference before the statement goes. Both pointers end up null, so a
    // second call, such as the destructor's, does nothing.
    if (database_)
        database_->forgetNative(this);
    database_ = nullptr;
    if (statement_)
        sqlite3_finalize(statement_);
    statement_ = nullptr;
}

int SqliteStatement::bind(int index, const QVariant& value) {
    // SQLite numbers placeholders from 1, so index 0 is position 1.
    const int position = index + 1;
    if (isNullValue(value))
        return sqlite3_bind_null(statement_, position);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(statement_, position, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement_, position, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement_, position, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // An unsigned int goes the 64-bit way because values above 2147483647 do not fit
        // sqlite3_bind_int.
        return sqlite3_bind_int64(statement_, position, value.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement_, position, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement_, position, value.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString:
        return bindText(statement_, position, *static_cast<const QString*>(value.constData()));
    default:
        return bindText(statement_, position, value.toString());
    }
}

int SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return code;
    // Resetting first does not lose the error: sqlite3_reset reports the failure of the last step
    // again, so the extended code read below still belongs to it.
    sqlite3_reset(statement_);
    if (code == SQLITE_DONE)
        return code;
    return sqlite3_extended_errcode(connection_);
}

void SqliteStatement::reset() {
    if (statement_)
        sqlite3_reset(statement_);
}

int SqliteStatement::columnCount() const {
    return statement_ ? sqlite3_column_count(statement_) : 0;
}

QString SqliteStatement::columnName(int column) const {
    return QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(statement_, column)))
        .remove(u'"');
}

QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement_, column);
    case SQLITE_NULL:
        // The null carries the QString type, so it reads as null and still converts to an empty
        // text.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                          sqlite3_column_bytes(statement_, column));
    default: {
        // The text is fetched before its size, since this call may convert the value to UTF-16 and
        // so change its byte count. Six bytes then make three characters.
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(statement_, column));
        return QString(text, sqlite3_column_bytes16(statement_, column) / int(sizeof(QChar)));
    }
    }
}

QSqlError SqliteStatement::error(const QString& driverText, QSqlError::ErrorType type,
                                 int code) const {
    return SqliteConnection::error(connection_, driverText, type, code);
}
