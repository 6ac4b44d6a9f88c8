/*
 * Converts column ranges of a decoded line into numbers, dates and optional strings. Numbers and
 * dates are checked character by character and either come back whole or throw a ConversionError
 * through fail(), which quotes the line, the columns and the field. The text functions do not
 * throw for their content: they strip the field and leave it to asRead() to turn an empty rest
 * into null. Slicing does not check the line's length, so a line must already reach the last
 * column asked for.
 */
#include "FixedColumns.h"

#include "ReaderErrors.h"

#include <limits>

namespace {

[[noreturn]] void fail(QStringView line, int first, int last, qsizetype lineNumber,
                       const char* what) {
    throw ConversionError(QStringLiteral("Linha %1, colunas %2-%3: \"%4\" não é %5.")
                              .arg(lineNumber)
                              .arg(first)
                              .arg(last)
                              .arg(FixedColumns::slice(line, first, last))
                              .arg(QString::fromUtf8(what)));
}

// Digits only, no blanks; -1 when not.
int digitsValue(QStringView text) {
    int value = 0;
    for (QChar c : text) {
        if (c < QChar('0') || c > QChar('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QDate date(QStringView line, int first, int yearWidth, qsizetype lineNumber) {
    // Two digits each for day and month plus the year: from column 143, a four-digit year ends at
    // 150 and a two-digit one at 148.
    const int last = first + 3 + yearWidth;
    const QStringView field = FixedColumns::slice(line, first, last);
    const int day = digitsValue(field.sliced(0, 2));
    const int month = digitsValue(field.sliced(2, 2));
    int year = digitsValue(field.sliced(4, yearWidth));
    // The guard keeps the -1 of a bad year; adding 2000 would make it 1999 and pass the check
    // below.
    if (yearWidth == 2 && year >= 0)
        year += 2000;
    const QDate result(year, month, day);
    if (day < 0 || month < 0 || year < 1 || !result.isValid())
        fail(line, first, last, lineNumber, "uma data válida");
    return result;
}

bool isBlank(QChar c) {
    return c == QChar(' ');
}

} // namespace

namespace FixedColumns {

qint64 number(QStringView line, int first, int last, qsizetype lineNumber) {
    QStringView field = slice(line, first, last);
    while (!field.isEmpty() && isBlank(field.front()))
        field = field.sliced(1);
    while (!field.isEmpty() && isBlank(field.back()))
        field.chop(1);
    // A blank field is refused, not read as zero; a blank between digits fails in the loop.
    if (field.isEmpty())
        fail(line, first, last, lineNumber, "um número válido");
    qint64 value = 0;
    for (QChar c : field) {
        if (c < QChar('0') || c > QChar('9'))
            fail(line, first, last, lineNumber, "um número válido");
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a 7 still fits, giving the qint64 maximum, and an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            fail(line, first, last, lineNumber, "um número que caiba no campo");
        value = value * 10 + digit;
    }
    return value;
}

QDate dateDDMMYYYY(QStringView line, int first, qsizetype lineNumber) {
    return date(line, first, 4, lineNumber);
}

QDate dateDDMMYY(QStringView line, int first, qsizetype lineNumber) {
    return date(line, first, 2, lineNumber);
}

std::optional<QString> trimmed(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return asRead(text);
}

// "000120" gives "120" and "0000" gives null, while a leading blank stops the stripping, so " 007"
// stays as it is.
std::optional<QString> withoutLeadingZeros(QStringView text) {
    while (!text.isEmpty() && text.front() == QChar('0'))
        text = text.sliced(1);
    return asRead(text);
}

std::optional<QString> asRead(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    return text.toString();
}

} // namespace FixedColumns
