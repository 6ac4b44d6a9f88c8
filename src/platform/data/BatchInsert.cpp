#include "platform/data/BatchInsert.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"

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
    QStringList row;
    for (const Column& column : columns_) {
        names << column.name;
        row << (column.expression.isEmpty() ? QStringLiteral("?") : column.expression);
    }
    const QString values = QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    sql.reserve(sql.size() + rows * (values.size() + 1));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QLatin1Char(',');
        sql += values;
    }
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
    if (pending_.size() >= size_t(valuesPerRow_) * size_t(rowsPerBatch_)) {
        // A statement prepared on an earlier connection (the session was adopted
        // again) is prepared anew.
        if (!full_ || fullGeneration_ != database_.generation()) {
            full_ = std::make_unique<QSqlQuery>(database_.connection());
            try {
                database_.prepare(*full_, statementFor(rowsPerBatch_));
            } catch (...) {
                full_.reset();
                throw;
            }
            fullGeneration_ = database_.generation();
        }
        send(*full_, 0, rowsPerBatch_);
        pending_.clear();
    }
}

void BatchInsert::flush() {
    if (valuesPerRow_ == 0 || pending_.empty())
        return;
    const int rows = int(pending_.size() / size_t(valuesPerRow_));
    QSqlQuery last(database_.connection());
    database_.prepare(last, statementFor(rows));
    send(last, 0, rows);
    pending_.clear();
}

void BatchInsert::send(QSqlQuery& statement, size_t firstValue, int rows) {
    const Dialect& dialect = database_.dialect();
    int position = 0;
    size_t value = firstValue;
    for (int r = 0; r < rows; ++r)
        for (const Column& column : columns_)
            if (column.expression.isEmpty())
                statement.bindValue(position++, dialect.toServer(pending_[value++], column.type));
    database_.execPrepared(statement);
    rowsSent_ += rows;
}
