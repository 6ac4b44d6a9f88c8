#pragma once
// Sorting a screen's query by a grid column title. The markers "/* Clausula WHERE */" and
// "/* Clausula ORDER BY */" split a query's text into base, condition and sort: the filter
// rewrites what follows the first, a title click what follows the second, so a filter and
// a sort survive each other.
#include <QString>

class Field;
class Query;
class QTableView;

namespace TitleSort {

inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Replaces the sort of `query` by "ORDER BY" the quoted `fieldName` (and `direction`,
// "ASC" or "DESC", when given) and reopens it. A query without a condition marker gets
// one, so the filter finds where its condition goes. A text the server refuses fails on
// opening and leaves the query closed with the new text.
void OrdenaPor(Query& query, const QString& fieldName, const QString& direction = {});

// The field a grid over a DataSetModel shows in `column`; nullptr for any other grid.
Field* FieldOfColumn(const QTableView* grid, int column);

} // namespace TitleSort
