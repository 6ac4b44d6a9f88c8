#pragma once
// Rows for one table, sent a batch at a time: one multi-row INSERT prepared once for a
// full batch (and once more for the last, shorter one), so a loop of many rows pays one
// round trip, and on PostgreSQL one statement guard, per batch instead of per row. Where
// the server takes arrays (PostgreSQL) a batch goes instead as one array a column,
// unnested by one statement that serves batches of any length.
// Values travel as a Query's parameters do (an empty text is null, money rounded to two
// decimals, dates as dates).
#include "platform/data/FieldType.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
class SqliteStatement;
class QSqlQuery;

class BatchInsert {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::String;
        // An SQL expression written in place of the row's value (a sequence's next
        // value); such a column takes no value in `add`.
        QString expression = {};
    };

    // `rowsPerBatch` 0: 250 rows, or 2,000 where a batch goes as arrays.
    BatchInsert(Database& database, QString table, std::vector<Column> columns,
                int rowsPerBatch = 0);
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // One row: a value for every column without an expression, in column order. Sent when
    // the batch is full.
    void add(std::vector<QVariant> values);
    // Sends the rows not sent yet.
    void flush();
    // Rows added and not sent yet are forgotten (the caller's transaction failed).
    void discard() { pending_.clear(); }

    qint64 rowsSent() const { return rowsSent_; }

private:
    QString statementFor(int rows) const;
    QString arrayStatement() const;
    // Asks the dialect, once, how batches go; the rows a batch takes.
    int rowsPerBatch();
    void sendFull();
    // The rows' values as they go to the server, in placeholder order, to `bind`.
    template <class Bind> void bindPending(int rows, Bind bind);
    void send(QSqlQuery& statement, int rows);
    // On SQLite the values are bound through the library's own interface.
    void send(SqliteStatement& statement, int rows);
    void bindArrays(QSqlQuery& statement, int rows);

    Database& database_;
    QString table_;
    std::vector<Column> columns_;
    int valuesPerRow_ = 0;
    int rowsPerBatch_;              // 0 until asked
    bool arrays_ = false;           // a batch goes as one array a column
    bool decided_ = false;          // arrays_ and rowsPerBatch_ are known
    std::vector<QVariant> pending_; // values of the rows not sent, row after row
    std::unique_ptr<QSqlQuery> full_;
    std::unique_ptr<SqliteStatement> nativeFull_;
    quint64 fullGeneration_ = 0;
    qint64 rowsSent_ = 0;
};
