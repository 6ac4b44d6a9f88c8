#pragma once
// Fields of fixed-column records, over lines of Windows-1252 bytes (QByteArrayView) or
// of decoded text (QStringView). Columns are 1-based and both ends included, as the
// bank layouts number them; the line number in errors is 1-based too.
#include "ReaderErrors.h"
#include "StagingLine.h"
#include "Windows1252.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

namespace FixedColumns {

inline char16_t unit(QChar c) {
    return c.unicode();
}
inline char16_t unit(char c) {
    return char16_t(static_cast<unsigned char>(c));
}

inline QString text(QStringView view) {
    return view.toString();
}
inline QString text(QByteArrayView view) {
    return Windows1252::decode(view);
}

template <typename View> View slice(View line, int first, int last) {
    return line.sliced(first - 1, last - first + 1);
}

template <typename View> char16_t at(View line, int column) {
    return unit(line[column - 1]);
}

template <typename View> bool equals(View field, const char* ascii) {
    qsizetype i = 0;
    for (; ascii[i] != '\0'; ++i)
        if (i >= field.size() || unit(field[i]) != char16_t(ascii[i]))
            return false;
    return i == field.size();
}

template <typename View>
[[noreturn]] void fail(View line, int first, int last, qsizetype lineNumber, const char* what) {
    throw ConversionError(QStringLiteral("Linha %1, colunas %2-%3: \"%4\" não é %5.")
                              .arg(lineNumber)
                              .arg(first)
                              .arg(last)
                              .arg(text(slice(line, first, last)), QString::fromUtf8(what)));
}

// Unsigned decimal digits, blanks allowed around them. Throws ConversionError.
template <typename View> qint64 number(View line, int first, int last, qsizetype lineNumber) {
    const View field = slice(line, first, last);
    qsizetype begin = 0, end = field.size();
    while (begin < end && unit(field[begin]) == u' ')
        ++begin;
    while (end > begin && unit(field[end - 1]) == u' ')
        --end;
    if (begin == end)
        fail(line, first, last, lineNumber, "um número válido");
    qint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = unit(field[i]);
        if (c < u'0' || c > u'9')
            fail(line, first, last, lineNumber, "um número válido");
        const int digit = c - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            fail(line, first, last, lineNumber, "um número que caiba no campo");
        value = value * 10 + digit;
    }
    return value;
}

// An amount, balance or total in hundredths that the staging columns hold.
template <typename View> qint64 cents(View line, int first, int last, qsizetype lineNumber) {
    const qint64 value = number(line, first, last, lineNumber);
    if (value > kMaxStagedCents)
        fail(line, first, last, lineNumber, "um valor de até 9999999999999,99");
    return value;
}

// Adds `amount` (at most kMaxStagedCents) to a total of the file; a total beyond what the
// columns hold is refused with the line that took it there.
inline void addToTotal(qint64& total, qint64 amount, qsizetype lineNumber, const char* what) {
    total += amount;
    if (total > kMaxStagedCents)
        throw ConversionError(
            QStringLiteral("Linha %1: o total de %2 do arquivo passa de 9999999999999,99.")
                .arg(lineNumber)
                .arg(QString::fromUtf8(what)));
}

// A date written as day, month and year digits: DDMMYYYY, or DDMMYY for a year of the
// 2000s. Throws ConversionError when the digits do not form a valid date.
template <typename View> QDate date(View line, int first, int yearWidth, qsizetype lineNumber) {
    const int last = first + 3 + yearWidth;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {2, 2, yearWidth};
    int column = first;
    bool digits = true;
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < widths[p]; ++k, ++column) {
            const char16_t c = at(line, column);
            digits = digits && c >= u'0' && c <= u'9';
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    const int year = yearWidth == 2 ? 2000 + parts[2] : parts[2];
    const QDate result(year, parts[1], parts[0]);
    if (!digits || year < 1 || !result.isValid())
        fail(line, first, last, lineNumber, "uma data válida");
    return result;
}

// What the staging insert stores for a text: the server's trim() takes off blanks only,
// and an empty text is null.
template <typename View> std::optional<QString> trimmed(View field) {
    qsizetype begin = 0, end = field.size();
    while (begin < end && unit(field[begin]) == u' ')
        ++begin;
    while (end > begin && unit(field[end - 1]) == u' ')
        --end;
    if (begin == end)
        return std::nullopt;
    return text(field.sliced(begin, end - begin));
}

inline std::optional<QString> trimmed(const QString& field) {
    return trimmed(QStringView(field));
}

// ltrim(text, '0'): leading zeros off, blanks kept; all zeros is null.
template <typename View> std::optional<QString> withoutLeadingZeros(View field) {
    qsizetype begin = 0;
    while (begin < field.size() && unit(field[begin]) == u'0')
        ++begin;
    if (begin == field.size())
        return std::nullopt;
    return text(field.sliced(begin));
}

// The text as read, null only when empty.
template <typename View> std::optional<QString> asRead(View field) {
    if (field.isEmpty())
        return std::nullopt;
    return text(field);
}

} // namespace FixedColumns
