#include "framework/TitleSort.h"

#include <QTableView>
#include <algorithm>

#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "platform/ui/WaitCursor.h"

namespace TitleSort {
namespace {

// The last line holding `marker`; a marker on the first line counts as none, since the
// statement itself starts there.
int lastMarkerLine(const SqlLines& sql, const QString& marker) {
    for (int i = sql.Count() - 1; i > 0; --i)
        if (sql[i].contains(marker))
            return i;
    return -1;
}

QString quotedIdentifier(QString name) {
    name.replace(u'"', QLatin1String("\"\""));
    return u'"' + name + u'"';
}

} // namespace

void OrdenaPor(Query& query, const QString& fieldName, const QString& direction) {
    WaitCursor wait;
    SqlLines& sql = query.SQL();
    QStringList lines = sql.Lines();
    if (const int orderBy = lastMarkerLine(sql, OrderByMarker); orderBy > 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    const bool hasWhereMarker = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.contains(WhereMarker);
    });
    if (!hasWhereMarker)
        lines.append(WhereMarker);
    QString order = QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName);
    if (!direction.isEmpty())
        order += u' ' + direction;
    lines << OrderByMarker << order;
    sql.SetLines(lines); // one change: the query closes once and keeps its parameter values
    query.Open();
}

Field* FieldOfColumn(const QTableView* grid, int column) {
    const auto* model = grid ? qobject_cast<const DataSetModel*>(grid->model()) : nullptr;
    return model ? model->fieldAt(column) : nullptr;
}

} // namespace TitleSort
