#pragma once
// Fields of fixed-column records. Columns are 1-based and both ends included, as the
// bank layouts number them; the line number in errors is 1-based too.
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace FixedColumns {

inline QStringView slice(QStringView line, int first, int last) {
    return line.sliced(first - 1, last - first + 1);
}

// Unsigned decimal digits, blanks allowed around them. Throws ConversionError.
qint64 number(QStringView line, int first, int last, qsizetype lineNumber);

// A date written as day, month and year digits (DDMMYYYY, or DDMMYY for a year of the
// 2000s). Throws ConversionError when the digits do not form a valid date.
QDate dateDDMMYYYY(QStringView line, int first, qsizetype lineNumber);
QDate dateDDMMYY(QStringView line, int first, qsizetype lineNumber);

// What the staging insert stores for a text: the server's trim() takes off blanks only,
// and an empty text is null.
std::optional<QString> trimmed(QStringView text);
// ltrim(text, '0'): leading zeros off, blanks kept; all zeros is null.
std::optional<QString> withoutLeadingZeros(QStringView text);
// The text as read, null only when empty.
std::optional<QString> asRead(QStringView text);

} // namespace FixedColumns
