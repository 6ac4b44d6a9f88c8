/*
 * Reads the user's insert, update and delete restrictions in one single-row query that calls three
 * database package functions. Each flag becomes a bool that is true only when the function returns
 * 1.
 */
#include "framework/UserRights.h"

#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"

UserRights UserRights::Le(Database& database) {
    const Dialect& dialect = database.dialect();
    // Builds one column, such as COALESCE(routine, 0) AS NO_INSERT. A null result becomes 0 and so
    // counts as no restriction.
    const auto restriction = [&](const char* routine, const char* column) {
        return QStringLiteral("COALESCE(%1, 0) AS %2")
            .arg(dialect.routine(QStringLiteral("KORVA.PKG_KORVA.") + QLatin1String(routine)),
                 QLatin1String(column));
    };
    Query q(database);
    q.SQL().Add(QStringLiteral("SELECT ") + restriction("GET_NO_INSERT", "NO_INSERT") + u',');
    q.SQL().Add(restriction("GET_NO_UPDATE", "NO_UPDATE") + u',');
    q.SQL().Add(restriction("GET_NO_DELETE", "NO_DELETE"));
    q.SQL().Add(QStringLiteral("FROM DUAL"));
    q.AddField(QStringLiteral("NO_INSERT"), FieldType::Integer);
    q.AddField(QStringLiteral("NO_UPDATE"), FieldType::Integer);
    q.AddField(QStringLiteral("NO_DELETE"), FieldType::Integer);
    q.Open();
    // The values fill the result by position, so their order must match its members.
    return {q.FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1};
}
