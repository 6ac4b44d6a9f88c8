/*
 * Answers the questions on which SQLite and PostgreSQL differ, such as error meaning, locking,
 * cursors, routine names and literals, and converts values between the program and either server.
 * forDriver() picks one of two shared, stateless objects from the Qt driver name, and Database
 * asks that object how to begin, guard, retry or roll back. toServer() and fromServer() are common
 * to both backends and mirror each other: dates travel as ISO text, and an empty text counts as
 * null in both directions. The SQL built here takes names and arguments as finished SQL text, so
 * quoting is done before routine() is called.
 */
#include "platform/data/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include "platform/Errors.h"
#include "platform/data/SqliteConnection.h"
#include "platform/data/Value.h"

#include <sqlite3.h>

// Calls the procedure as a function inside a SELECT, a form both backends accept.
QString Dialect::callProcedure(const QString& name, const QStringList& arguments) const {
    return QStringLiteral("SELECT ") + routine(name, arguments);
}

QString Dialect::nextValue(const QString& sequence) const {
    QString quoted = sequence.trimmed();
    // Doubling the quotes keeps the name inside its literal. For " seq_a " the result is
    // KORVA_NEXTVAL('seq_a') on SQLite and korva.nextval('seq_a') on PostgreSQL.
    quoted.replace(u'\'', QLatin1String("''"));
    return routine(QStringLiteral("KORVA.NEXTVAL"), {u'\'' + quoted + u'\''});
}

// Both servers take dates and date-times as ISO text, which also compares correctly
// with the way the embedded server stores them.
QVariant Dialect::toServer(const QVariant& value, FieldType type) const {
    if (value.isNull() || !value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.typeId()) {
    case QMetaType::QString:
        if (value.toString().isEmpty())
            return QVariant(QMetaType::fromType<QString>()); // an empty text is null
        break;
    case QMetaType::QDate:
        // The field's type decides the form, not the value's: the date 2024-03-05 goes to a
        // DateTime field as "2024-03-05 00:00:00", so it compares as text with stored date-times.
        // The reverse case below drops the time.
        if (type == FieldType::DateTime)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        if (type == FieldType::Date)
            return value.toDateTime().date().toString(Qt::ISODate);
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    // Reached by numbers and non-empty texts alike, so money is rounded before it leaves the
    // program, however it was held.
    if (type == FieldType::Currency)
        return Value::roundMoney(Value::toFloat(value));
    return value;
}

namespace {
// "YYYY-MM-DD" at the start of a server text, read without the general date parser:
// this runs once per cell when a query opens.
QDate isoDate(const QString& s) {
    // Text after the tenth character is ignored: "2024-03-05 10:20" gives 5 March 2024. A
    // non-digit makes digits() return -1, and an impossible day such as 2024-02-30 gives an
    // invalid QDate, so the caller must check isValid().
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    auto digits = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}
} // namespace

QVariant Dialect::fromServer(const QVariant& value, FieldType type) const {
    if (value.isNull())
        return {};
    const int id = value.typeId();
    switch (type) {
    case FieldType::Unknown:
    case FieldType::String:
        // Strings come first and are read in place, without a conversion, as this runs for each
        // cell. An Unknown field keeps a non-text value as it came, while a String field turns it
        // into text.
        if (id == QMetaType::QString) {
            if (static_cast<const QString*>(value.constData())->isEmpty())
                return {};
            return value;
        }
        return type == FieldType::Unknown ? value : QVariant(value.toString());
    case FieldType::Integer:
        if (id == QMetaType::LongLong)
            return value;
        // Other number types and texts are widened to qint64, so an Integer field yields one type
        // whatever the driver returned.
        return QVariant::fromValue<qint64>(Value::toInteger(value));
    case FieldType::Float:
    case FieldType::Currency:
        if (id == QMetaType::Double)
            return value;
        if (id == QMetaType::LongLong || id == QMetaType::Int)
            return value.toDouble();
        return Value::toFloat(value);
    case FieldType::Date: {
        if (id == QMetaType::QDate)
            return value;
        if (id == QMetaType::QString) {
            const QDate d = isoDate(*static_cast<const QString*>(value.constData()));
            if (d.isValid())
                return d;
        }
        // Whatever the quick reader refuses goes to the general parser; if that fails too, the
        // field becomes null.
        const QDateTime dt = Value::toDateTime(value);
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = Value::toDateTime(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Boolean:
        return Value::toInteger(value) != 0;
    }
    return value;
}

namespace {

class SqliteDialect final : public Dialect {
public:
    QString name() const override { return QStringLiteral("sqlite"); }
    // SQLITE_BUSY and SQLITE_LOCKED, with or without their extended codes (the low byte):
    // another connection writes the file. A busy snapshot is not (see isStaleSnapshot).
    bool isBusy(const QSqlError& error) const override {
        bool number = false;
        const int extended = error.nativeErrorCode().toInt(&number);
        // The low byte holds the primary code: 262 (SQLITE_LOCKED_SHAREDCACHE) & 0xff is 6,
        // SQLITE_LOCKED. SQLITE_BUSY_SNAPSHOT, 517, would also reduce to 5, SQLITE_BUSY, hence the
        // separate test on the full code.
        const int code = extended & 0xff;
        return number && (code == SQLITE_BUSY || code == SQLITE_LOCKED) &&
               extended != SQLITE_BUSY_SNAPSHOT;
    }
    // Compares the full extended code, because waiting does not cure a stale snapshot: the
    // transaction has to begin again.
    bool isStaleSnapshot(const QSqlError& error) const override {
        bool number = false;
        return error.nativeErrorCode().toInt(&number) == SQLITE_BUSY_SNAPSHOT && number;
    }
    // A true answer stops Database from rolling the transaction back for a retry, so writes
    // already made are not lost silently.
    bool transactionHasWritten(QSqlDatabase& db) const override {
        sqlite3* connection = SqliteConnection::handle(db);
        if (!connection)
            return true; // cannot tell: take it as written
        // Over every file of the connection (the schemas are attached files).
        return sqlite3_txn_state(connection, nullptr) == SQLITE_TXN_WRITE;
    }
    bool transactionOpen(QSqlDatabase& db) const override {
        sqlite3* connection = SqliteConnection::handle(db);
        // SQLite turns autocommit off for the length of a transaction. Without a handle the
        // transaction counts as open, so that Rollback() still sends its statement.
        return !connection || sqlite3_get_autocommit(connection) == 0;
    }
    QSqlError beginWriting(QSqlDatabase& db) const override {
        QSqlQuery begin(db);
        // IMMEDIATE takes the write lock at the start, so no other connection can commit between
        // this transaction's reads and its first write.
        return begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : begin.lastError();
    }
    QString workLockFile(QSqlDatabase& db, const QString& work) const override {
        QSqlQuery files(db);
        if (!files.exec(QStringLiteral("PRAGMA database_list")))
            return {};
        while (files.next()) {
            // Each row holds a number, a schema name and a file. For main at /data/a.db and the
            // work "post" the result is /data/a.db-post.lock; a database in memory has no file and
            // gives an empty name.
            if (files.value(1).toString() == u"main") {
                const QString file = files.value(2).toString();
                return file.isEmpty() ? QString() : file + u'-' + work + QStringLiteral(".lock");
            }
        }
        return {};
    }
    // One application-defined function per routine, named by every segment joined
    // with '_': KORVA.PKG_KORVA.GET_EMPRESA -> KORVA_PKG_KORVA_GET_EMPRESA.
    QString routine(const QString& routine, const QStringList& arguments) const override {
        QString name = routine.trimmed().toUpper();
        name.replace(u'.', u'_');
        return name + u'(' + arguments.join(QStringLiteral(", ")) + u')';
    }
    QString dateLiteral(const QDate& date) const override {
        // The same ISO text that toServer() sends for a Date field, so literals and bound values
        // compare alike.
        return u'\'' + date.toString(Qt::ISODate) + u'\'';
    }
    bool insertsRowsThroughSelect() const override { return true; }
};

class PostgresDialect final : public Dialect {
public:
    QString name() const override { return QStringLiteral("postgres"); }
    // Holds the rows against other writers, yet lets other sessions insert rows that refer to them
    // by foreign key. The leading space allows it to be appended to a SELECT.
    QString lockRowsClause() const override { return QStringLiteral(" FOR NO KEY UPDATE"); }
    qsizetype binaryPieceSize() const override { return 4 * 1024 * 1024; }
    // lock_not_available: a lock wait ran past the session's lock_timeout.
    bool isBusy(const QSqlError& error) const override {
        return error.nativeErrorCode() == u"55P03";
    }
    // After an error PostgreSQL refuses further statements until a rollback; this answer makes
    // Database wrap each statement of a transaction in a savepoint.
    bool failureAbortsTransaction() const override { return true; }
    // The cursor reads forward and, declared without HOLD, ends with its transaction, so one must
    // be open from here to the last fetch.
    QString declareCursor(const QString& name, const QString& select) const override {
        return QStringLiteral("DECLARE ") + name + QStringLiteral(" NO SCROLL CURSOR FOR ") +
               select;
    }
    QString fetchCursor(const QString& name, int rows) const override {
        // The count is filled in before the name is appended, so a '%' in the name is not taken
        // for a placeholder.
        return QStringLiteral("FETCH FORWARD %1 FROM ").arg(rows) + name;
    }
    QString closeCursor(const QString& name) const override {
        return QStringLiteral("CLOSE ") + name;
    }
    QString columnArrayType(FieldType type) const override {
        switch (type) {
        case FieldType::String:
        case FieldType::Unknown:
            return QStringLiteral("TEXT[]");
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Boolean: // sent as 0 or 1
            return QStringLiteral("NUMERIC[]");
        case FieldType::Date:
            return QStringLiteral("DATE[]");
        case FieldType::DateTime:
            return QStringLiteral("TIMESTAMP[]");
        case FieldType::Blob:
            break;
        }
        // An empty type means that the field type has no array form here, as for Blob.
        return {};
    }
    // Adds one element; the braces and commas around it are the caller's. A null is the bare word
    // NULL, whereas the text NULL is quoted and stays text.
    void appendArrayElement(QString& array, const QVariant& value,
                            const QSqlDatabase& db) const override {
        if (value.isNull()) {
            array += QLatin1String("NULL");
            return;
        }
        QString text;
        if (value.typeId() == QMetaType::QString) {
            text = value.toString();
        } else {
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            text = db.driver()->formatValue(field);
            // The quotes of an SQL literal would become part of the value inside an array, so
            // '2024-03-05' loses them. Strings skip formatValue(), which would also double their
            // inner quotes.
            if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
                text = text.mid(1, text.size() - 2);
        }
        array += u'"';
        for (const QChar c : text) {
            // Quote and backslash are escaped for the array syntax: a"b\c becomes "a\"b\\c".
            if (c == u'"' || c == u'\\')
                array += u'\\';
            array += c;
        }
        array += u'"';
    }
    // Schema first, the rest joined with '_': KORVA.PKG_KORVA.GET_EMPRESA ->
    // korva.pkg_korva_get_empresa.
    QString routine(const QString& routine, const QStringList& arguments) const override {
        const QStringList parts = routine.trimmed().toLower().split(u'.');
        // A name without a dot stays as it is, with no schema in front.
        QString name =
            parts.size() > 1 ? parts.first() + u'.' + parts.mid(1).join(u'_') : parts.first();
        return name + u'(' + arguments.join(QStringLiteral(", ")) + u')';
    }
    QString dateLiteral(const QDate& date) const override {
        return QStringLiteral("DATE '") + date.toString(Qt::ISODate) + u'\'';
    }
};

} // namespace

// Used by the PostgreSQL dialect: an ordinary transaction is enough there. An invalid QSqlError
// means success.
QSqlError Dialect::beginWriting(QSqlDatabase& db) const {
    return db.transaction() ? QSqlError() : db.lastError();
}

const Dialect& Dialect::forDriver(const QString& driverName) {
    // The objects live until the program ends, so Database may keep a plain pointer to the one it
    // gets.
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    if (driverName == u"QSQLITE")
        return sqlite;
    if (driverName == u"QPSQL")
        return postgres;
    throw Error(QStringLiteral("Banco de dados não suportado: %1").arg(driverName));
}
