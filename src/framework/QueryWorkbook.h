#pragma once
// A query's rows written into a workbook file, in the two ways the print screens export:
// typed by the field's declared type, or typed by what each value's text reads as
// (the way a spreadsheet application takes typed-in cells), with widened columns.
#include <QString>

class Query;

namespace QueryWorkbook {

// Sheet "Relatório": the display names in row 0, one row per record under it. Float
// and money fields give numbers (null: 0), integer fields whole numbers (null: 0), date
// and date-time fields dates (null: an empty cell), any other field its display text.
// An existing file is replaced. Throws Error when the file cannot be written.
void writeTyped(const Query& query, const QString& path);

// The first `columns` fields (every field when 0 or more than there are). Row 0 holds the
// display names, written with the first record, so an empty query gives an empty sheet.
// A value is a number when its text reads as one, else a date when it reads as a date,
// else its text. A column is widened to a display name's length + 3 and to a value's
// length + 5 where it is narrower. Throws Error when the file cannot be written.
void writeAsTyped(const Query& query, const QString& path, int columns);

} // namespace QueryWorkbook
