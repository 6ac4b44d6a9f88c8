#pragma once
// Number and date text as the module shows and reads it: decimal comma, thousands dot,
// short date dd/mm/yyyy. Patterns are the FormatFloat / FormatDateTime patterns the
// screens and reports were designed with; their pattern characters are the same in
// every locale, only the output uses the Brazilian separators.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace Format {

// The module's number settings: decimal comma, thousands dot.
constexpr QChar decimalSeparator() {
    return QChar(u',');
}
constexpr QChar thousandsSeparator() {
    return QChar(u'.');
}

// FormatFloat: '0' digit, '#' optional digit, '.' decimal point, ',' thousands (anywhere in
// the section), up to three sections "positive;negative;zero", quoted or plain literal text.
// Rounds half away from zero on the 15-digit decimal value, as the original did.
QString formatFloat(const QString& pattern, double value);

// FloatToStr: up to 15 significant digits, decimal comma, no thousands separator,
// exponent form ("1E20", "1,5E-7") for very large or very small magnitudes.
QString floatToString(double value);

// "dd/mm/yyyy"; a null date gives "".
QString dateToString(const QDate& date);

// "dd/mm/yyyy hh:nn:ss", the time left out at midnight; a null value gives "".
QString dateTimeToString(const QDateTime& dateTime);

// FormatDateTime, case-insensitive: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss
// z zzz, '/' and ':' and other characters as they are, text in quotes as it is. An "m"
// right after an hour ("HH:MM") means minutes. A null value gives "".
QString formatDateTime(const QString& pattern, const QDateTime& dateTime);

// Reads "1.234,56", "1234,56", "-5", " 7 ", "1,5E3"; dots must group thousands correctly.
std::optional<double> stringToFloat(const QString& text);

// Reads "dd/mm/yyyy", "d/m/yyyy" and "dd/mm/yy" (two-digit years fall within 50 years of
// today, so 99 is 1999 and 30 is 2030); nullopt when the text is not a real date.
std::optional<QDate> stringToDate(const QString& text);

} // namespace Format
