/*
 * Turns doubles, dates and times into text with Brazilian separators and names, and reads numbers
 * and dates written that way. Pattern formatting of a number goes in steps: the value becomes a
 * decimal digit string, one section of the pattern is chosen, a first pass counts its
 * placeholders, the digits are rounded to that many decimals, and a second pass writes digits and
 * literals together. Date patterns take a single pass over runs of equal letters. Nothing is kept
 * between calls. Invalid dates give empty text, and text that cannot be read gives nullopt.
 */
#include "platform/ui/Formatter.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

namespace Format {
namespace {

// Fifteen digits leave out the noise of the binary form: 0.1 + 0.2 becomes 0.3.
constexpr int significantDigits = 15;

// A non-negative number as decimal digits: value = 0.d1d2d3... x 10^exponent.
// No leading or trailing zeros in `digits`; zero has no digits.
struct Decimal {
    QString digits;
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }

    // Expects a finite value that is not negative. Callers turn NAN and INF away first, since
    // their printed text has no exponent to parse, and remove the sign with std::fabs.
    static Decimal of(double magnitude) {
        Decimal d;
        if (magnitude == 0)
            return d;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, magnitude);
        const QString text = QString::fromLatin1(buffer); // d.dddddddddddddde+XX
        const qsizetype e = text.indexOf(u'e');
        d.digits = text.left(1) + text.mid(2, e - 2);
        // The printed form has one digit before the point and this type has none, so the exponent
        // grows by one: 1234.5 prints with e+03 and becomes digits 12345, exponent 4.
        d.exponent = text.mid(e + 1).toInt() + 1;
        d.trim();
        return d;
    }

    // Keeps `places` digits after the decimal point, rounding half away from zero.
    Decimal roundedTo(int places) const {
        Decimal r = *this;
        // The number of leading digits that survive. 1.005 to 2 places has digits 1005 and
        // exponent 1, so keep is 3; the next digit is 5 and the result is 1.01, although the
        // binary double lies slightly below 1.005.
        const int keep = exponent + places;
        // Nothing lies beyond the kept places. This also covers zero and guards digits.at(keep)
        // below.
        if (keep >= digits.size())
            return r;
        // The value is below a tenth of the last kept place and cannot round up: 0.004 to 1 place
        // has keep -1. With keep 0 the first digit still decides, so 0.06 becomes 0.1.
        if (keep < 0)
            return Decimal{};
        const bool up = digits.at(keep) >= u'5';
        r.digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && r.digits.at(i) == u'9')
                r.digits[i--] = u'0';
            if (i >= 0) {
                r.digits[i] = QChar(r.digits.at(i).unicode() + 1);
            } else {
                // The carry ran past the first digit. 9.996 to 2 places goes from 999 to 000, then
                // to 1000 with exponent 2, and trims to a single 1, which is 10.
                r.digits.prepend(u'1');
                ++r.exponent;
            }
        }
        r.trim();
        return r;
    }

    // Empty for values below 1, so the caller decides whether a 0 is shown. Digits 12 with
    // exponent 4 are padded to 1200.
    QString integerDigits() const {
        if (exponent <= 0 || isZero())
            return {};
        return digits.left(exponent).leftJustified(exponent, u'0');
    }

    QString fractionDigits() const {
        if (isZero())
            return {};
        if (exponent >= 0)
            return digits.mid(exponent);
        // A negative exponent counts the zeros after the point: 12 with exponent -2 gives 0012.
        return QString(-exponent, u'0') + digits;
    }

private:
    // Restores the invariant after digits are cut or zeroed, and gives zero a single form with
    // exponent 0.
    void trim() {
        qsizetype end = digits.size();
        while (end > 0 && digits.at(end - 1) == u'0')
            --end;
        digits.truncate(end);
        if (digits.isEmpty())
            exponent = 0;
    }
};

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// Splits "a;b;c" into sections; a ';' inside quoted text belongs to the text.
QStringList splitSections(const QString& pattern) {
    // Starts with one section, so index 0 exists even for an empty pattern. Quote marks stay in
    // the text because both later passes parse them again.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// What one section asks for, read before any digit is written.
struct SectionLayout {
    int integerPlaces = 0;  // digit placeholders before the decimal point
    int decimalPlaces = 0;  // digit placeholders after it
    int forcedInteger = 0;  // integer digits always shown (from the first '0' on)
    int forcedDecimals = 0; // decimals always shown (up to the last '0')
    bool thousands = false;

    // For #,##0.00 this gives 4 integer places, 2 decimal places, 1 forced integer digit, 2 forced
    // decimals and thousands on.
    static SectionLayout of(const QString& section) {
        SectionLayout s;
        bool afterPoint = false;
        int firstZero = -1;
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (isQuote(c)) {
                quote = c;
            } else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    ++s.decimalPlaces;
                    // Each later 0 moves the mark, so a # in front of it is forced as well: 0.#0
                    // forces two decimals, 0.0## one.
                    if (c == u'0')
                        s.forcedDecimals = s.decimalPlaces;
                } else {
                    if (c == u'0' && firstZero < 0)
                        firstZero = s.integerPlaces;
                    ++s.integerPlaces;
                }
            } else if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                s.thousands = true;
            }
        }
        // A # after the first 0 is forced too: 0## gives 3 - 0 = 3 digits, and 7 is written as
        // 007.
        if (firstZero >= 0)
            s.forcedInteger = s.integerPlaces - firstZero;
        return s;
    }
};

// Writes one section for a rounded, non-negative value.
class SectionWriter {
public:
    // Keeps a reference to the layout, which must outlive the writer. The value must already be
    // rounded to layout.decimalPlaces, because surplus decimals would be cut here without
    // rounding.
    SectionWriter(const SectionLayout& layout, const Decimal& value) : layout_(layout) {
        integer_ = value.integerDigits();
        if (integer_.size() < layout.forcedInteger)
            integer_ = integer_.rightJustified(layout.forcedInteger, u'0');
        fraction_ = value.fractionDigits().left(layout.decimalPlaces);
        if (fraction_.size() < layout.forcedDecimals)
            fraction_ = fraction_.leftJustified(layout.forcedDecimals, u'0');
    }

    // Output and counters build up in the members, so a writer serves for one call. Quotes, points
    // and commas must be read as in SectionLayout::of(), or the placeholders no longer match the
    // counted places.
    QString write(const QString& section) {
        bool afterPoint = false;
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out_.append(c);
                continue;
            }
            if (isQuote(c)) {
                quote = c;
            } else if (c == u'0' || c == u'#') {
                afterPoint ? writeDecimalPlace() : writeIntegerPlace();
            } else if (c == u'.') {
                afterPoint = true;
            } else if (c != u',') {
                out_.append(c);
            }
        }
        // A section without integer placeholders still shows the integer part.
        if (!integerWritten_)
            writeIntegerDigits(0, integer_.size());
        return out_;
    }

private:
    // The k-th integer placeholder stands for the digit `integerPlaces - k` places left of
    // the point; the first one also takes every digit that has no placeholder of its own.
    void writeIntegerPlace() {
        // With #,##0 and 1234567 the first placeholder has place 4 and writes indexes 0 to 3, and
        // the next three write one digit each. With 5 the first three get an upper bound of 0 or
        // less and write nothing.
        const int place = layout_.integerPlaces - integerPlace_++;
        const int size = int(integer_.size());
        const int from = integerWritten_ ? size - place : 0;
        writeIntegerDigits(std::max(from, 0), size - place + 1);
    }

    void writeIntegerDigits(int from, int to) {
        // Set even when no digit comes out, so the integer part is not written again later: 0.5
        // under #.00 gives ,50.
        integerWritten_ = true;
        const int size = int(integer_.size());
        for (int i = std::max(from, 0); i < to && i < size; ++i) {
            out_.append(integer_.at(i));
            const int placeLeftOfPoint = size - i; // 1 = units
            // In 1234 the digit 1 is 4 places left of the point and (4 - 1) % 3 is 0, so a dot
            // follows it. The units digit is excluded because 0 % 3 would match too.
            if (layout_.thousands && placeLeftOfPoint > 1 && (placeLeftOfPoint - 1) % 3 == 0)
                out_.append(thousandsSeparator());
        }
    }

    void writeDecimalPlace() {
        // A section such as .00 reaches a decimal before any integer placeholder, and the integer
        // part has to come first.
        if (!integerWritten_)
            writeIntegerDigits(0, integer_.size());
        // The comma comes with the first decimal rather than at the pattern's point, so 5 under
        // 0.## gives 5 without a comma.
        if (decimalPlace_ < fraction_.size()) {
            if (decimalPlace_ == 0)
                out_.append(decimalSeparator());
            out_.append(fraction_.at(decimalPlace_));
        }
        ++decimalPlace_;
    }

    const SectionLayout& layout_;
    QString integer_;
    QString fraction_;
    QString out_;
    int integerPlace_ = 0;
    int decimalPlace_ = 0;
    bool integerWritten_ = false;
};

QString nonFiniteText(double value) {
    // NAN is tested first because value < 0 is false for it and would lead to INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// Names as the Brazilian settings give them; Sunday first, as QDate::dayOfWeek() % 7.
const char* const shortDayNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const longDayNames[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                    "quinta-feira", "sexta-feira",   "sábado"};
const char* const shortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
const char* const longMonthNames[] = {"janeiro",  "fevereiro", "março",    "abril",
                                      "maio",     "junho",     "julho",    "agosto",
                                      "setembro", "outubro",   "novembro", "dezembro"};

QString dayName(const QDate& date, bool longName) {
    // Qt numbers Monday 1 to Sunday 7, so the remainder sends Sunday to index 0.
    const int index = date.dayOfWeek() % 7;
    return QString::fromUtf8(longName ? longDayNames[index] : shortDayNames[index]);
}

// Needs a valid date: Qt gives month 0 for an invalid one, which would index before the array.
// formatDateTime returns early for those.
QString monthName(const QDate& date, bool longName) {
    const int index = date.month() - 1;
    return QString::fromUtf8(longName ? longMonthNames[index] : shortMonthNames[index]);
}

} // namespace

QString formatFloat(const QString& pattern, double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const QStringList sections = splitSections(pattern);
    if (pattern.isEmpty())
        return floatToString(value);

    const bool negative = value < 0;
    const Decimal magnitude = Decimal::of(std::fabs(value));
    // An empty section counts as absent, so under 0.00;;0 a negative value uses the first section
    // with a minus sign.
    const auto hasSection = [&](int i) { return sections.size() > i && !sections.at(i).isEmpty(); };
    int index = negative && hasSection(1) ? 1 : 0;
    SectionLayout layout = SectionLayout::of(sections.at(index));
    Decimal rounded = magnitude.roundedTo(layout.decimalPlaces);
    if (rounded.isZero() && index != 0) {
        // A negative value that rounds to zero is written as zero, never as "-0,00".
        index = 0;
        // The first section may keep more decimals, so rounding starts again from the unrounded
        // magnitude: -0.3 under 0.00;(0) is zero in the second section but comes out as -0,30.
        layout = SectionLayout::of(sections.at(index));
        rounded = magnitude.roundedTo(layout.decimalPlaces);
    }
    if (rounded.isZero() && hasSection(2)) {
        index = 2;
        layout = SectionLayout::of(sections.at(index));
        rounded = magnitude.roundedTo(layout.decimalPlaces);
    }
    const QString& section = sections.at(index);
    const QString text = SectionWriter(layout, rounded).write(section);
    // Only the first section carries the sign itself; a value that rounds to zero has none.
    if (index == 0 && negative && !rounded.isZero())
        return u'-' + text;
    return text;
}

QString floatToString(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal d = Decimal::of(std::fabs(value));
    if (d.isZero())
        return QStringLiteral("0");
    QString text;
    // The exponent counts integer digits: 1E14 has 15 and is written out, 1E15 has 16 and takes
    // the exponent form. At the small end 0,0001 has exponent -3 and stays plain, while 0,00001
    // has -4 and becomes 1E-5.
    if (d.exponent > significantDigits || d.exponent < -3) {
        text = d.digits.left(1);
        if (d.digits.size() > 1)
            text += decimalSeparator() + d.digits.mid(1);
        text += u'E' + QString::number(d.exponent - 1);
    } else {
        const QString integer = d.integerDigits();
        const QString fraction = d.fractionDigits();
        text = integer.isEmpty() ? QStringLiteral("0") : integer;
        if (!fraction.isEmpty())
            text += decimalSeparator() + fraction;
    }
    return value < 0 ? u'-' + text : text;
}

QString dateToString(const QDate& date) {
    if (!date.isValid())
        return {};
    // These are Qt's letters, where case matters and MM is the month, unlike the patterns of
    // formatDateTime.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dateTimeToString(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    const QTime time = dateTime.time();
    // Milliseconds count too, so half a second past midnight still shows 00:00:00.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0 && time.msec() == 0)
        return dateToString(dateTime.date());
    return dateToString(dateTime.date()) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

QString formatDateTime(const QString& pattern, const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    // True while the last date or time token was an hour. Quoted text and separators leave it
    // unchanged, so hh'h'mm ends in minutes; under dd/mm hh:mm the first mm is the month and the
    // second the minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isQuote(c)) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // Without a closing quote the rest of the pattern is literal, and i then passes the
            // end and stops the loop.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern.at(i + n).toLower() == letter)
            ++n;
        const int count = int(n);
        bool hourToken = false;
        switch (letter.unicode()) {
        case u'd':
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += twoDigits(date.day());
            else if (count == 3)
                out += dayName(date, false);
            else
                out += dayName(date, true);
            break;
        case u'm':
            if (afterHour && count <= 2)
                out += count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (count == 1)
                out += QString::number(date.month());
            else if (count == 2)
                out += twoDigits(date.month());
            else if (count == 3)
                out += monthName(date, false);
            else
                out += monthName(date, true);
            break;
        case u'y':
            out += count <= 2 ? twoDigits(date.year() % 100)
                              : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'h':
            out += count == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            hourToken = true;
            break;
        case u'n':
            out += count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case u's':
            out += count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case u'z':
            out += count == 1 ? QString::number(time.msec())
                              : QString::number(time.msec()).rightJustified(3, u'0');
            break;
        default:
            out += pattern.mid(i, n);
            i += n;
            continue; // separators keep "hh:mm" reading as hours and minutes
        }
        afterHour = hourToken;
        i += n;
    }
    return out;
}

std::optional<double> stringToFloat(const QString& text) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    QString plain; // digits with '.' as decimal point, for the C conversion
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        plain += s.at(i++);

    // Integer part, with dots that must separate groups of three digits.
    int digitsInGroup = 0;
    int integerDigits = 0;
    bool grouped = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // isDigit() also accepts digits of other scripts; the range check narrows this to 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            ++digitsInGroup;
            ++integerDigits;
        } else if (c == thousandsSeparator()) {
            // The first group has 1 to 3 digits and later ones exactly 3, so 12.345.678 passes
            // while 1234.567 and .500 fail.
            if (digitsInGroup == 0 || (grouped ? digitsInGroup != 3 : digitsInGroup > 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
        } else {
            break;
        }
    }
    // No dot follows the last group, so the loop has not checked it. This turns 1.5 away instead
    // of reading it as 15.
    if (grouped && digitsInGroup != 3)
        return std::nullopt;

    int fractionDigits = 0;
    if (i < s.size() && s.at(i) == decimalSeparator()) {
        plain += u'.';
        for (++i; i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128; ++i) {
            plain += s.at(i);
            ++fractionDigits;
        }
    }
    // Digits on one side of the comma are enough, as in ,5; a lone sign, a lone comma or empty
    // text is refused.
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;

    if (i < s.size() && s.at(i).toUpper() == u'E') {
        plain += u'e';
        ++i;
        if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
            plain += s.at(i++);
        const qsizetype start = i;
        for (; i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128; ++i)
            plain += s.at(i);
        if (i == start)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;

    bool ok = false;
    const double value = plain.toDouble(&ok); // QString::toDouble reads the C locale
    // Refuses numbers beyond the range of a double, such as 1E999.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDate> stringToDate(const QString& text) {
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int k = 0; k < 3; ++k) {
        const QString& part = parts.at(k);
        const int maxLength = k == 2 ? 4 : 2;
        if (part.isEmpty() || part.size() > maxLength)
            return std::nullopt;
        // toInt() alone would accept a sign or surrounding spaces.
        for (QChar c : part)
            if (!c.isDigit() || c.unicode() >= 128)
                return std::nullopt;
        numbers[k] = part.toInt();
    }
    int year = numbers[2];
    if (parts.at(2).size() <= 2) {
        // Two-digit years fall within fifty years either side of the current year.
        const int windowStart = QDate::currentDate().year() - 50;
        // With a current year of 2025 the window starts at 1975: 99 becomes 1999, while 30 becomes
        // 1930, falls before the start and moves on to 2030.
        year += windowStart / 100 * 100;
        if (year < windowStart)
            year += 100;
    } else if (parts.at(2).size() != 4) {
        return std::nullopt;
    }
    // QDate takes year, month, day, the reverse of the text. Its validity check refuses 31/02 and
    // the year 0000.
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace Format
