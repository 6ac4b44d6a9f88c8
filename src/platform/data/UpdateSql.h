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

    // The modify and delete statements compare the row with what was read (":OLD_X"), so
    // a change or deletion that reaches no row met a record another session changed or
    // deleted: it is refused with StaleRecordError instead of passing unnoticed.
    bool RefuseStaleRecords = false;

    const QStringList& SQL(UpdateKind kind) const;

private:
    friend class Query;
    // Runs the statement of one kind for the dataset's record values; the rows it reached.
    int apply(Query& dataset, UpdateKind kind, const std::vector<QVariant>& values,
              const std::vector<QVariant>& loaded) const;
};
