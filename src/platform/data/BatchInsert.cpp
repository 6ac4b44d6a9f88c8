/*
 * Collects rows as one flat list of values and writes them to a table by multi-row INSERT
 * statements. add queues a row and, once a batch is complete, hands over to sendFull, which keeps
 * its prepared statement from one batch to the next; flush sends what is left over. A batch
 * travels by one of three routes: a native statement on SQLite, one array per column where the
 * dialect has array types for them, or plain placeholders through QSqlQuery. The route and the
 * batch size are settled in rowsPerBatch, which add calls before it can reach sendFull.
 * Destruction sends nothing, so the last rows need a flush.
 */
#include "platform/data/BatchInsert.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqliteStatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// A negative batch size becomes 0, which leaves the choice to rowsPerBatch(). Columns filled by an
// expression take no value: with A and B given and K an expression, valuesPerRow_ is 2.
BatchInsert::BatchInsert(Database& database, QString table, std::vector<Column> columns,
                         int rowsPerBatch)
    : database_(database), table_(std::move(table)), columns_(std::move(columns)),
      rowsPerBatch_(std::max(rowsPerBatch, 0)) {
    for (const Column& column : columns_)
        if (column.expression.isEmpty())
            ++valuesPerRow_;
}

// Decided at the first add rather than in the constructor, then kept: later calls return the same
// size and arrays_ no longer changes.
int BatchInsert::rowsPerBatch() {
    if (decided_)
        return rowsPerBatch_;
    const Dialect& dialect = database_.dialect();
    arrays_ = valuesPerRow_ > 0;
    // A single column whose type has no array form rules out arrays for the whole batch, because
    // one statement has to carry all the columns.
    for (const Column& column : columns_)
        if (column.expression.isEmpty() && dialect.columnArrayType(column.type).isEmpty())
            arrays_ = false;
    if (rowsPerBatch_ == 0)
        rowsPerBatch_ = arrays_ ? 2000 : 250;
    decided_ = true;
    pending_.reserve(size_t(valuesPerRow_) * size_t(rowsPerBatch_));
    return rowsPerBatch_;
}

// INSERT INTO T (A, B, K) SELECT U.C1, U.C2, <expression> FROM unnest(?::T1[], ?::T2[])
// AS U(C1, C2)
QString BatchInsert::arrayStatement() const {
    const Dialect& dialect = database_.dialect();
    QStringList names;
    QStringList select;
    QStringList arrays;
    QStringList aliases;
    // Aliases count the arrays, not the columns. For A, K (an expression) and B the names are A,
    // K, B, the select is U.C1, expression, U.C2, and there are two placeholders.
    for (const Column& column : columns_) {
        names << column.name;
        if (!column.expression.isEmpty()) {
            select << column.expression;
            continue;
        }
        aliases << QStringLiteral("C%1").arg(aliases.size() + 1);
        select << QStringLiteral("U.") + aliases.last();
        // bindArrays binds each array as text such as {1,2,3}; the cast tells the server which
        // array type to read it as.
        arrays << QStringLiteral("CAST(? AS ") + dialect.columnArrayType(column.type) + u')';
    }
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
           select.join(QStringLiteral(", ")) + QStringLiteral(" FROM unnest(") +
           arrays.join(QStringLiteral(", ")) + QStringLiteral(") AS U(") +
           aliases.join(QStringLiteral(", ")) + u')';
}

BatchInsert::~BatchInsert() = default;

// Builds the placeholder form for a given number of rows. For A, K (an expression) and B with two
// rows it gives VALUES (?,expr,?),(?,expr,?), or, through a select, SELECT column1, expr, column2
// FROM (VALUES (?,?),(?,?)). Both forms have the same placeholders in the same order, so
// bindPending serves either.
QString BatchInsert::statementFor(int rows) const {
    QStringList names;
    QStringList row;      // what each row's VALUES holds
    QStringList selected; // the columns as the SELECT of a row gives them
    bool anyExpression = false;
    for (const Column& column : columns_) {
        names << column.name;
        if (column.expression.isEmpty()) {
            row << QStringLiteral("?");
            // Numbered by the placeholders so far, since the inner VALUES holds no expression
            // columns; column1, column2 are the names the server gives to the columns of a bare
            // VALUES.
            selected << QStringLiteral("column%1").arg(row.size());
        } else {
            anyExpression = true;
            selected << column.expression;
        }
    }
    // Without any value to pass, the inner VALUES rows would be empty parentheses, so expressions
    // alone go the plain way.
    const bool throughSelect =
        anyExpression && valuesPerRow_ > 0 && database_.dialect().insertsRowsThroughSelect();
    if (!throughSelect) {
        row.clear();
        for (const Column& column : columns_)
            row << (column.expression.isEmpty() ? QStringLiteral("?") : column.expression);
    }
    const QString values = QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") ");
    if (throughSelect)
        sql += QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM (VALUES ");
    else
        sql += QStringLiteral("VALUES ");
    // Room for each row's text and its comma, plus the closing parenthesis of the select form.
    sql.reserve(sql.size() + rows * (values.size() + 1) + 1);
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QLatin1Char(',');
        sql += values;
    }
    if (throughSelect)
        sql += QLatin1Char(')');
    return sql;
}

void BatchInsert::add(std::vector<QVariant> values) {
    if (int(values.size()) != valuesPerRow_)
        throw Error(QStringLiteral("BatchInsert: %1 valores para %2 colunas em %3.")
                        .arg(values.size())
                        .arg(valuesPerRow_)
                        .arg(table_));
    // Counted in values, not rows: 2 values by 250 rows is full at 500. The call also settles
    // arrays_, which sendFull relies on.
    const size_t full = size_t(valuesPerRow_) * size_t(rowsPerBatch());
    for (QVariant& value : values)
        pending_.push_back(std::move(value));
    if (pending_.size() >= full) {
        // The queue is cleared after the send, so if sending throws the rows are still queued;
        // discard() drops them.
        sendFull();
        pending_.clear();
    }
}

// Sends the pending rows (a full batch, or any batch as arrays) by the statement
// prepared once.
void BatchInsert::sendFull() {
    // A statement prepared on an earlier connection (the session was adopted again) is
    // prepared anew.
    const bool current = fullGeneration_ == database_.generation();
    // One kind of prepared statement is kept at a time: preparing the native one releases the
    // QSqlQuery, and the other way round.
    if (database_.sqliteHandle()) {
        if (!nativeFull_ || !current) {
            full_.reset();
            nativeFull_ = std::make_unique<SqliteStatement>();
            database_.prepareNative(*nativeFull_, statementFor(rowsPerBatch_));
            fullGeneration_ = database_.generation();
        }
        send(*nativeFull_, rowsPerBatch_);
        return;
    }
    if (!full_ || !current) {
        nativeFull_.reset();
        full_ = std::make_unique<QSqlQuery>(database_.connection());
        try {
            database_.prepare(*full_, arrays_ ? arrayStatement() : statementFor(rowsPerBatch_));
        } catch (...) {
            // A statement that failed to prepare must not stay in full_, or the next batch could
            // take it for a ready one.
            full_.reset();
            throw;
        }
        fullGeneration_ = database_.generation();
    }
    // The array statement has the same text for any number of rows, so the count comes from the
    // queue: 6 values at 2 a row are 3 rows. The placeholder statement fits exactly rowsPerBatch_
    // rows.
    if (arrays_)
        bindArrays(*full_, int(pending_.size() / size_t(valuesPerRow_)));
    else
        send(*full_, rowsPerBatch_);
}

// Sends the rows that did not fill a batch. With batches of 250 and 620 rows added, add has sent
// 500 and this sends 120. With nothing queued it does nothing, so it may be called again.
void BatchInsert::flush() {
    if (valuesPerRow_ == 0 || pending_.empty())
        return;
    if (arrays_) {
        sendFull();
        pending_.clear();
        return;
    }
    // Placeholder statements are tied to their row count, so the remainder gets a statement of its
    // own length and full_ stays ready for further batches.
    const int rows = int(pending_.size() / size_t(valuesPerRow_));
    if (database_.sqliteHandle()) {
        SqliteStatement last;
        database_.prepareNative(last, statementFor(rows));
        send(last, rows);
    } else {
        QSqlQuery last(database_.connection());
        database_.prepare(last, statementFor(rows));
        send(last, rows);
    }
    pending_.clear();
}

// Walks the queue row by row and, within a row, in column order, skipping expressions. This must
// match the order of the placeholders in statementFor; positions start at 0.
template <class Bind> void BatchInsert::bindPending(int rows, Bind bind) {
    const Dialect& dialect = database_.dialect();
    int position = 0;
    size_t value = 0;
    for (int r = 0; r < rows; ++r)
        for (const Column& column : columns_)
            if (column.expression.isEmpty())
                bind(position++, dialect.toServer(pending_[value++], column.type));
}

void BatchInsert::send(QSqlQuery& statement, int rows) {
    bindPending(rows,
                [&](int position, const QVariant& value) { statement.bindValue(position, value); });
    database_.execPrepared(statement);
    // Counted after the execution, so a batch that throws is not included.
    rowsSent_ += rows;
}

void BatchInsert::send(SqliteStatement& statement, int rows) {
    bindPending(rows, [&](int position, const QVariant& value) {
        database_.bindNative(statement, position, value);
    });
    database_.execNative(statement);
    rowsSent_ += rows;
}

// Turns the queue, stored row after row, into one array per column. With 2 values a row and 3
// rows, the column at offset 1 reads values 1, 3 and 5.
void BatchInsert::bindArrays(QSqlQuery& statement, int rows) {
    const Dialect& dialect = database_.dialect();
    const QSqlDatabase db = database_.connection();
    int position = 0;
    int offset = 0; // of the column's value within a row
    for (const Column& column : columns_) {
        if (!column.expression.isEmpty())
            continue;
        QString array(QLatin1Char('{'));
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                array += QLatin1Char(',');
            const QVariant& value = pending_[size_t(r) * valuesPerRow_ + offset];
            // The dialect writes the element, as text inside an array literal needs its own
            // quoting and null form.
            dialect.appendArrayElement(array, dialect.toServer(value, column.type), db);
        }
        array += QLatin1Char('}');
        statement.bindValue(position++, array);
        ++offset;
    }
    database_.execPrepared(statement);
    rowsSent_ += rows;
}
