#pragma once
// One statement of the SQLite library's own interface, on the connection under a Qt SQLite
// connection: for the bulk paths where Qt's layer costs more than SQLite's work (binding
// every value of a staging batch, reading every cell of a long result). Values go in and
// come out as Qt's SQLite driver gives them, so a row written or read here is the row Qt
// would have written or read. Finalized when destroyed. Failures are reported as codes;
// the Database runs a statement and throws its errors (see Database::execNative).
#include <QSqlError>
#include <QString>
#include <QVariant>

class Database;
struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() { finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares `sql` (one statement) on `connection`, finalizing what was prepared before.
    // SQLITE_OK or the error's extended code.
    int prepare(sqlite3* connection, const QString& sql);
    bool prepared() const { return statement_ != nullptr; }
    void finalize();

    // Binds `value` to the 0-based placeholder `index` as Qt's driver does: a null value
    // (or null text, bytes, date) as NULL, bytes as a blob, bool and int as integers,
    // double, 64-bit and unsigned integers as such, a date-time as ISO text with
    // milliseconds, any other value as its text. SQLITE_OK or the error's code.
    int bind(int index, const QVariant& value);
    // The next row: SQLITE_ROW, SQLITE_DONE, or the error's extended code. At the end or
    // on an error the statement is reset, so it holds no lock.
    int step();
    // Back to before the first row, releasing what the statement holds; bindings stay.
    void reset();

    int columnCount() const;
    // The column's name as Qt's driver reports it (without double quotes).
    QString columnName(int column) const;
    // The current row's value as Qt's driver reads it: an integer as qint64, a real as
    // double, NULL as a null text, a blob as bytes, anything else as text.
    QVariant value(int column) const;

    // The connection's last error as Qt's driver reports it, with `code` (extended) as
    // its native code.
    QSqlError error(const QString& driverText, QSqlError::ErrorType type, int code) const;

private:
    friend class Database;
    Database* database_ = nullptr; // that finalizes the statement before it closes
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};
