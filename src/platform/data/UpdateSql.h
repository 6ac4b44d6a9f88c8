#pragma once
// The insert, modify and delete statements of a query with cached updates. ":X" takes
// the record's value of field X, ":OLD_X" the value as it was loaded.
#include <QStringList>

#include "platform/data/Query.h"

class UpdateSql {
public:
    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;

    const QStringList& SQL(UpdateKind kind) const;

private:
    friend class Query;
    // Runs the statement of one kind for the dataset's record values.
    void apply(Query& dataset, UpdateKind kind, const std::vector<QVariant>& values,
               const std::vector<QVariant>& loaded) const;
};
