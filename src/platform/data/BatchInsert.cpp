#include "platform/data/BatchInsert.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqliteStatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

BatchInsert::BatchInsert(Database& database, QString table, std::vector<Column> columns,
                         int rowsPerBatch)
    : database_(database), table_(std::move(table)), columns_(std::move(columns)),
      rowsPerBatch_(rowsPerBatch > 0 ? rowsPerBatch : 1) {
    for (const Column& column : columns_)
        if (column.expression.isEmpty())
            ++valuesPerRow_;
    pending_.reserve(size_t(valuesPerRow_) * size_t(rowsPerBatch_));
}

BatchInsert::~BatchInsert() = default;

QString BatchInsert::statementFor(int rows) const {
    QStringList names;
    QStringList row;      // what each row's VALUES holds
    QStringList selected; // the columns as the SELECT of a row gives them
    bool anyExpression = false;
    for (const Column& column : columns_) {
        names << column.name;
        if (column.expression.isEmpty()) {
            row << QStringLiteral("?");
            selected << QStringLiteral("column%1").arg(row.size());
        } else {
            anyExpression = true;
            selected << column.expression;
        }
    }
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
    for (QVariant& value : values)
        pending_.push_back(std::move(value));
    if (pending_.size() < size_t(valuesPerRow_) * size_t(rowsPerBatch_))
        return;
    // A statement prepared on an earlier connection (the session was adopted again) is
    // prepared anew.
    const bool current = fullGeneration_ == database_.generation();
    if (database_.sqliteHandle()) {
        if (!nativeFull_ || !current) {
            full_.reset();
            nativeFull_ = std::make_unique<SqliteStatement>();
            database_.prepareNative(*nativeFull_, statementFor(rowsPerBatch_));
            fullGeneration_ = database_.generation();
        }
        send(*nativeFull_, rowsPerBatch_);
    } else {
        if (!full_ || !current) {
            nativeFull_.reset();
            full_ = std::make_unique<QSqlQuery>(database_.connection());
            if (!full_->prepare(statementFor(rowsPerBatch_))) {
                const QString text = full_->lastError().databaseText();
                full_.reset();
                throw DatabaseError(text);
            }
            fullGeneration_ = database_.generation();
        }
        send(*full_, rowsPerBatch_);
    }
    pending_.clear();
}

void BatchInsert::flush() {
    if (valuesPerRow_ == 0 || pending_.empty())
        return;
    const int rows = int(pending_.size() / size_t(valuesPerRow_));
    if (database_.sqliteHandle()) {
        SqliteStatement last;
        database_.prepareNative(last, statementFor(rows));
        send(last, rows);
    } else {
        QSqlQuery last(database_.connection());
        if (!last.prepare(statementFor(rows)))
            throw DatabaseError(last.lastError().databaseText());
        send(last, rows);
    }
    pending_.clear();
}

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
    rowsSent_ += rows;
}

void BatchInsert::send(SqliteStatement& statement, int rows) {
    bindPending(rows, [&](int position, const QVariant& value) {
        if (statement.bind(position, value) != 0)
            throw DatabaseError(statement.error({}, QSqlError::StatementError, 0).databaseText());
    });
    database_.execNative(statement);
    rowsSent_ += rows;
}
