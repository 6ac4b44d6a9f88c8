/*
 * Checks the text the Format functions produce and accept: numbers with a decimal comma and points
 * between thousands, and dates as day/month/year, with month and weekday names in Portuguese. Qt
 * Test runs a slot ending in _data first and then its namesake once per row, where QFETCH reads
 * the columns by name. The parsing tests go the other way, from typed text to an optional value
 * that is empty when the text is refused.
 */
#include "platform/ui/Formatter.h"

#include <QTest>
#include <cmath>
#include <limits>

class TestFormatter : public QObject {
    Q_OBJECT

private slots:
    void formatFloat_data();
    void formatFloat();
    void floatToString_data();
    void floatToString();
    void dates();
    void formatDateTime_data();
    void formatDateTime();
    void stringToFloat_data();
    void stringToFloat();
    void stringToDate_data();
    void stringToDate();
};

void TestFormatter::formatFloat_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // In a pattern the comma asks for grouping and the point marks the decimals; the output swaps
    // the two characters. The zeros force digits, so 0.5 gives 0,50 and not ,50.
    const QString money = QStringLiteral("###,###,##0.00");
    QTest::newRow("money millions") << money << 1234567.891 << "1.234.567,89";
    QTest::newRow("money small") << money << 5.0 << "5,00";
    QTest::newRow("money zero") << money << 0.0 << "0,00";
    QTest::newRow("money below one") << money << 0.5 << "0,50";
    QTest::newRow("money negative") << money << -1234.5 << "-1.234,50";
    // Nine integer placeholders meet eleven digits: the surplus is not cut, and grouping continues
    // through it.
    QTest::newRow("money beyond the placeholders") << money << 12345678901.0 << "12.345.678.901,00";
    QTest::newRow("money exactly thousand") << money << 1000.0 << "1.000,00";
    // With 1000 above, this brackets the first separator: 999 must not get one although the
    // pattern spells them out.
    QTest::newRow("money 999") << money << 999.0 << "999,00";

    // Rounding is half away from zero on the decimal value, 1,005 included (a binary
    // double holds 1.00499999...), and it carries into new integer digits.
    QTest::newRow("half up") << money << 0.125 << "0,13";
    QTest::newRow("half up negative") << money << -0.125 << "-0,13";
    QTest::newRow("binary half") << "0.00" << 1.005 << "1,01";
    QTest::newRow("binary half negative") << "0.00" << -2.675 << "-2,68";
    // Really under the half, so it stays at 1,00: decimal rounding may not push values this far
    // up.
    QTest::newRow("below half") << "0.00" << 1.00499 << "1,00";
    // The carry makes seven digits out of six and adds a separator, so grouping has to follow
    // rounding.
    QTest::newRow("carry") << money << 999999.995 << "1.000.000,00";
    // Half to even would give 2 here.
    QTest::newRow("no decimals rounds") << "#,##0" << 2.5 << "3";
    // The sign is decided after rounding: no "-0,00".
    QTest::newRow("negative rounds to zero") << "0.00" << -0.001 << "0,00";

    // Sections: the negative section carries its own sign; an empty one falls back to the
    // first section with a minus; the zero section is used when the value rounds to zero.
    const QString signedMoney = QStringLiteral(",0.00;-,0.00");
    QTest::newRow("sections positive") << signedMoney << 1234.5 << "1.234,50";
    QTest::newRow("sections negative") << signedMoney << -1234.5 << "-1.234,50";
    QTest::newRow("sections hash") << "#,0.00;-#,0.00" << -0.3 << "-0,30";
    // The brackets are the section's own literals, and no minus is added to them.
    QTest::newRow("negative in brackets") << "0.00;(0.00)" << -7.0 << "(7,00)";
    QTest::newRow("empty negative section") << "0.00;" << -7.0 << "-7,00";
    // The section is also chosen on the rounded value: -0.001 becomes zero, and with no third
    // section the first one formats it.
    QTest::newRow("negative section rounds to zero") << signedMoney << -0.001 << "0,00";
    QTest::newRow("zero section") << "0.00;-0.00;Zero" << 0.0 << "Zero";
    QTest::newRow("zero section after rounding") << "0.00;-0.00;Zero" << 0.004 << "Zero";
    // 0.005 rounds to 0,01 and is no longer zero, while 0.004 above rounds to 0,00 and takes the
    // third section.
    QTest::newRow("zero section not for small values") << "0.00;-0.00;Zero" << 0.005 << "0,01";
    QTest::newRow("empty zero section") << "0.00;-0.00;" << 0.0 << "0,00";
    // Quoted, the semicolon is text and does not start a section; it lands between the two digits.
    QTest::newRow("semicolon in quotes") << "0\";\"0" << 12.0 << "1;2";

    // Literal text, quoted or plain, around and between the digits.
    QTest::newRow("total count") << "Total:,0" << 1234.0 << "Total:1.234";
    QTest::newRow("total zero") << "Total:,0" << 0.0 << "Total:0";
    QTest::newRow("quoted literal") << "\"R$ \"#,##0.00" << 1500.0 << "R$ 1.500,00";
    // 2.25 is an exact half at one decimal and goes up to 2,3.
    QTest::newRow("single quotes") << "0.0' kg'" << 2.25 << "2,3 kg";
    // Digits fill the placeholders from the right: 34 takes the last two, 12 the first two.
    QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";

    // Optional digits: '#' shows nothing for zero, and the point goes with the decimals.
    QTest::newRow("hash zero") << "#" << 0.0 << "";
    QTest::newRow("hash decimals dropped") << "#.##" << 5.0 << "5";
    QTest::newRow("hash decimals kept") << "#.##" << 5.1 << "5,1";
    // The integer part is zero and '#' shows nothing for it, which leaves the comma in front.
    QTest::newRow("hash fraction only") << "#.##" << 0.5 << ",5";
    QTest::newRow("forced leading zeros") << "000" << 7.0 << "007";
    QTest::newRow("mixed decimals") << "0.0#" << 3.0 << "3,0";
    // The integer digits are printed even though the pattern has no place for them.
    QTest::newRow("no integer placeholder") << ".00" << 12.5 << "12,50";
    QTest::newRow("empty pattern") << "" << 1234.5 << "1234,5";
    // Beyond the range of a 64-bit integer (about 9.2e18), so the digits cannot be taken from one.
    QTest::newRow("large value") << "0" << 1e20 << "100000000000000000000";
}

void TestFormatter::formatFloat() {
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Format::formatFloat(pattern, value), expected);
}

void TestFormatter::floatToString_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("integer") << 1234567.0 << "1234567";
    QTest::newRow("decimal comma") << -1234.56 << "-1234,56";
    // The sum is 0.30000000000000004 as a double; fifteen significant digits bring it back to 0,3.
    QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("key as float") << 2024000123.0 << "2024000123";
    QTest::newRow("largest fixed") << 123456789012345.0 << "123456789012345";
    QTest::newRow("exponent large") << 1e20 << "1E20";
    // Sixteen integer digits are one more than the fixed form shows: the number switches to an
    // exponent and its last digits, 56, round to 6.
    QTest::newRow("exponent rounded") << 1234567890123456.0 << "1,23456789012346E15";
    QTest::newRow("small fixed") << 0.0001 << "0,0001";
    QTest::newRow("exponent small") << -1.5e-7 << "-1,5E-7";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "-INF";
}

void TestFormatter::floatToString() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Format::floatToString(value), expected);
}

void TestFormatter::dates() {
    QCOMPARE(Format::dateToString(QDate(2024, 3, 5)), "05/03/2024");
    QCOMPARE(Format::dateToString(QDate()), "");
    // A time of exactly midnight is left out, so the value reads as a bare date.
    QCOMPARE(Format::dateTimeToString(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    QCOMPARE(Format::dateTimeToString(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
             "05/03/2024 14:07:09");
    QCOMPARE(Format::dateTimeToString(QDateTime()), "");
}

void TestFormatter::formatDateTime_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // 5 March 2024 (a Tuesday), 09:07:03.045
    QTest::newRow("short date") << "dd/mm/yyyy"
                                << "05/03/2024";
    // Letters count in either case, and MM has two meanings: the month after DD, the minutes after
    // HH.
    QTest::newRow("print stamp") << "DD/MM/YYYY HH:MM"
                                 << "05/03/2024 09:07";
    QTest::newRow("minutes with n") << "hh:nn:ss"
                                    << "09:07:03";
    QTest::newRow("minutes after h") << "h:m"
                                     << "9:7";
    QTest::newRow("unpadded date") << "d/m/yy"
                                   << "5/3/24";
    // After seconds mm is the month: minutes would show as 07.
    QTest::newRow("month after seconds") << "ss mm"
                                         << "03 03";
    QTest::newRow("milliseconds") << "s.zzz"
                                  << "3.045";
    // 'de' is quoted because its d would otherwise be taken as the day.
    QTest::newRow("names") << "ddd, d 'de' mmmm"
                           << "ter, 5 de março";
    QTest::newRow("quoted letters") << "\"dia\" d"
                                    << "dia 5";
}

void TestFormatter::formatDateTime() {
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Day, month, hour, minute and second are single digits, so padded and unpadded forms differ,
    // and month (3) and minutes (7) cannot be confused.
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 3, 45));
    QCOMPARE(Format::formatDateTime(pattern, moment), expected);
}

void TestFormatter::stringToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("grouped") << "1.234,56" << true << 1234.56;
    QTest::newRow("plain") << "1234,56" << true << 1234.56;
    QTest::newRow("negative") << "-5" << true << -5.0;
    QTest::newRow("blanks around") << " 7 " << true << 7.0;
    QTest::newRow("millions") << "-12.345.678,9" << true << -12345678.9;
    QTest::newRow("fraction only") << ",5" << true << 0.5;
    QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
    // Empty text is no value, which callers can tell from a typed zero.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    // The point only separates thousands and must have three digits after it; the text is refused,
    // not read as 15 or 1,5.
    QTest::newRow("point as decimal") << "1.5" << false << 0.0;
    QTest::newRow("misplaced group") << "12.34.567" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void TestFormatter::stringToFloat() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const std::optional<double> value = Format::stringToFloat(text);
    QCOMPARE(value.has_value(), valid);
    // Refused rows hold 0.0 just to fill the column. An empty optional must not be dereferenced,
    // so the number is compared only for accepted text.
    if (valid)
        QCOMPARE(*value, expected);
}

void TestFormatter::stringToDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("full") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("unpadded") << "5/3/2024" << QDate(2024, 3, 5);
    QTest::newRow("blanks") << " 29/02/2024 " << QDate(2024, 2, 29);
    QTest::newRow("two-digit year") << "05/03/24" << QDate(2024, 3, 5);
    // Two-digit years are spread over two centuries: 24 above is 2024, 99 is 1999.
    QTest::newRow("two-digit last century") << "05/03/99" << QDate(1999, 3, 5);
    QTest::newRow("no such day") << "31/02/2024" << QDate();
    QTest::newRow("not leap") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    QTest::newRow("iso") << "2024-03-05" << QDate();
    QTest::newRow("three-digit year") << "05/03/202" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestFormatter::stringToDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const std::optional<QDate> date = Format::stringToDate(text);
    // An invalid QDate in the table stands for text that must be refused.
    QCOMPARE(date.has_value(), expected.isValid());
    if (date)
        QCOMPARE(*date, expected);
}

QTEST_GUILESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
