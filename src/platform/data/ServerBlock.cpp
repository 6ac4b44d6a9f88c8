/*
 * Collects SQL statements with named parameters and runs them in order as one unit. Add stores
 * each statement and rebuilds the one parameter list they share; Exec then takes the values from
 * that list, so they must be set between the two. The unit is a transaction of its own, or a
 * savepoint when the caller already has a transaction open.
 */
#include "platform/data/ServerBlock.h"

#include <QSqlQuery>

#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlText.h"

ServerBlock& ServerBlock::Add(const QString& statement) {
    statements_.append(statement);
    names_.append(toPositionalSql(statement).names);
    // Names are merged ignoring case, so ":ID" in one statement and ":id" in another share one
    // value.
    params_.rebuild(distinctParameterNames(names_));
    return *this;
}

void ServerBlock::Exec() {
    const bool ownTransaction = !database_.InTransaction();
    if (ownTransaction)
        database_.StartTransaction();
    else
        database_.execControl(QStringLiteral("SAVEPOINT server_block"));
    try {
        const Dialect& dialect = database_.dialect();
        for (const QString& statement : statements_) {
            const PositionalSql sql = toPositionalSql(statement);
            QVariantList values;
            values.reserve(sql.names.size());
            for (const QString& name : sql.names) {
                const Param& p = params_.ParamByName(name);
                values.append(dialect.toServer(p.Value(), p.DataType()));
            }
            database_.exec(sql.text, values);
        }
    } catch (...) {
        if (ownTransaction)
            database_.Rollback();
        else
            database_.execControl(QStringLiteral("ROLLBACK TO SAVEPOINT server_block"));
        throw;
    }
    if (ownTransaction) {
        database_.Commit();
    } else {
        database_.execControl(QStringLiteral("RELEASE SAVEPOINT server_block"));
        // The flag is read only inside a caller's transaction, as one opened here is committed
        // anyway.
        if (commit_)
            database_.CommitRetaining();
    }
}
