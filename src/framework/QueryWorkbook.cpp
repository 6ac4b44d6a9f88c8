#include "framework/QueryWorkbook.h"

#include "framework/XlsWorkbook.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Formatter.h"

#include <QDateTime>
#include <vector>

namespace {

const QString kSheet = QStringLiteral("Relatório");
constexpr double kStandardWidth = 8.43; // a new sheet's column width, in characters

// "dd/mm/yyyy", optionally followed by "hh:mm" or "hh:mm:ss".
std::optional<QDateTime> readDate(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const auto date = Format::stringToDate(space < 0 ? trimmed : trimmed.left(space));
    if (!date)
        return std::nullopt;
    if (space < 0)
        return date->startOfDay();
    const QString clock = trimmed.mid(space + 1).trimmed();
    QTime time = QTime::fromString(clock, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("H:mm"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

// How a number field's cells show: its display format (the report patterns,
// "###,###,##0.00", read the same in the spreadsheet), or two decimals for money; a
// plain number otherwise.
QString numberFormat(const Field& field) {
    if (field.DataType() != FieldType::Float && field.DataType() != FieldType::Currency)
        return {};
    if (!field.DisplayFormat().isEmpty())
        return field.DisplayFormat();
    return field.DataType() == FieldType::Currency ? QStringLiteral("#,##0.00") : QString();
}

// A text that starts with a zero followed by a digit ("000201", a document or an account
// number) is a code, not a number: as a number it would lose its zeros.
bool isCode(const QString& text) {
    const QString trimmed = text.trimmed();
    const int start = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    return trimmed.size() > start + 1 && trimmed[start] == u'0' && trimmed[start + 1].isDigit();
}

// Row 0: every field's label.
void writeTitles(XlsWorkbook& xls, const Query& query, int columns) {
    for (int c = 0; c < columns; ++c)
        xls.writeText(0, c, query.Fields(c).DisplayLabel());
}

} // namespace

namespace QueryWorkbook {

void writeTyped(const Query& query, const QString& path) {
    XlsWorkbook xls(path, kSheet);
    const int fields = query.FieldCount();
    writeTitles(xls, query, fields);
    for (int row = 0; row < query.RecordCount(); ++row) {
        for (int c = 0; c < fields; ++c) {
            const Field& field = query.Fields(c);
            const QVariant value = query.valueAt(row, c);
            switch (field.DataType()) {
            case FieldType::Float:
            case FieldType::Currency:
                xls.writeNumber(row + 1, c, value.isNull() ? 0.0 : Value::toFloat(value),
                                numberFormat(field));
                break;
            case FieldType::Integer:
                xls.writeNumber(row + 1, c,
                                value.isNull() ? 0.0 : static_cast<double>(value.toLongLong()));
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                // A missing date stays empty rather than becoming the calendar's day zero.
                if (!value.isNull())
                    xls.writeDate(row + 1, c, Value::toDateTime(value),
                                  field.DataType() == FieldType::DateTime);
                break;
            default:
                xls.writeText(row + 1, c, query.displayTextAt(row, c));
                break;
            }
        }
    }
    xls.Save();
}

void writeAsTyped(const Query& query, const QString& path, int columns) {
    const int fields = query.FieldCount();
    if (columns <= 0 || columns > fields)
        columns = fields;
    XlsWorkbook xls(path, kSheet);
    std::vector<double> widths(columns, kStandardWidth);
    // The titles, also over an empty query; a column narrower than its title is widened.
    writeTitles(xls, query, columns);
    for (int c = 0; c < columns; ++c) {
        const qsizetype title = query.Fields(c).DisplayLabel().size();
        if (query.RecordCount() > 0 && widths[c] < title)
            widths[c] = title + 3;
    }
    for (int row = 0; row < query.RecordCount(); ++row) {
        for (int c = 0; c < columns; ++c) {
            const Field& field = query.Fields(c);
            const QVariant value = query.valueAt(row, c);
            const QString text = Value::toText(value, field.DataType());
            if (!value.isNull() && widths[c] < text.size())
                widths[c] = text.size() + 5;
            const auto number = isCode(text) ? std::nullopt : Format::stringToFloat(text);
            if (number)
                xls.writeNumber(row + 1, c, *number, numberFormat(field));
            else if (const auto date = readDate(text))
                xls.writeDate(row + 1, c, *date, date->time() != QTime(0, 0));
            else
                xls.writeText(row + 1, c, text);
        }
    }
    for (int c = 0; c < columns; ++c)
        if (widths[c] != kStandardWidth)
            xls.setColumnWidth(c, widths[c]);
    xls.Save();
}

} // namespace QueryWorkbook
