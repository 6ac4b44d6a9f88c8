/*
 * Converts values between the forms that servers, users and fields give them. coerce brings a
 * value to a declared type through toFloat, toInteger, toDateTime and roundMoney, and toText goes
 * the other way, calling coerce when a date is held in some other form. Text is tried in the
 * server's form first and in the user's form second. Null stays null in coerce and becomes an
 * empty text in toText, while the number helpers turn it into 0.
 */
#include "platform/data/Value.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <cmath>

#include "platform/Errors.h"
#include "platform/ui/Formatter.h"

namespace Value {

// 1.005 * 100 is 100.49999999999999 in binary; the nudge lifts it just over 100.5, so it rounds to
// 101 and gives 1.01. The nudge follows the sign, so -1.005 gives -1.01.
double roundMoney(double value) {
    const double scaled = value * 100.0;
    // nudge by a tiny epsilon so that 2.675 (stored as 2.67499999...) rounds as typed
    const double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return r / 100.0;
}

double toFloat(const QVariant& value) {
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        bool ok = false;
        const double d = s.toDouble(&ok); // server text ("12.5")
        if (ok)
            return d;
        if (auto f = Format::stringToFloat(s))
            return *f;
        throw Error(
            QCoreApplication::translate("Value", "'%1' não é um valor numérico válido").arg(s));
    }
    return value.toDouble();
}

qint64 toInteger(const QVariant& value) {
    if (value.isNull())
        return 0;
    // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<qint64>(std::llround(toFloat(value)));
}

QDateTime toDateTime(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return {};
        // server forms first: "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (or with a 'T')
        if (s.size() >= 10 && s[4] == u'-') {
            // "2024-03-05 14:30" has 16 characters, so the time is mid(11, 5), "14:30". Index 10
            // is not checked, which lets a space or a 'T' stand there, and whatever follows the
            // 19th character is ignored. If either part is invalid, the user's form is tried.
            QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            QTime t(0, 0);
            if (s.size() >= 19)
                t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            else if (s.size() >= 16)
                t = QTime::fromString(s.mid(11, 5), QStringLiteral("HH:mm"));
            if (d.isValid() && t.isValid())
                return QDateTime(d, t);
        }
        // then the user's form: "dd/mm/yyyy[ hh:nn[:ss]]"
        const QString datePart = s.section(u' ', 0, 0);
        if (auto d = Format::stringToDate(datePart)) {
            QTime t(0, 0);
            // A time that is present but unreadable is not replaced by midnight: t stays invalid
            // and the text ends in the error below.
            const QString timePart = s.section(u' ', 1).trimmed();
            if (!timePart.isEmpty()) {
                t = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
                if (!t.isValid())
                    t = QTime::fromString(timePart, QStringLiteral("H:mm"));
            }
            if (t.isValid())
                return QDateTime(*d, t);
        }
        throw Error(QCoreApplication::translate("Value", "'%1' não é uma data válida").arg(s));
    }
    default:
        // A null of some other type gives an invalid date-time, but a number is refused, not read
        // as a day count.
        if (value.isNull())
            return {};
        throw Error(QCoreApplication::translate("Value", "'%1' não é uma data válida")
                        .arg(value.toString()));
    }
}

QVariant coerce(const QVariant& value, FieldType type, const QString& name) {
    if (value.isNull() || !value.isValid())
        return {};
    // This comes before the switch so that an empty text is null for each type, even Boolean,
    // where it would otherwise become false.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    // The helpers do not know which field they work for, so their errors are caught here and the
    // name is added.
    try {
        switch (type) {
        case FieldType::Unknown:
            return value;
        case FieldType::String:
            if (value.typeId() == QMetaType::QString)
                return value;
            // Dates and doubles take the display form, so a text field receives what the user
            // would see.
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime ||
                value.typeId() == QMetaType::Double)
                return toText(value, FieldType::Unknown);
            return value.toString();
        case FieldType::Integer:
            // Returned untouched, because toInteger passes through a double, which holds whole
            // numbers exactly only up to 2 to the power of 53.
            if (value.typeId() == QMetaType::LongLong)
                return value;
            return QVariant::fromValue<qint64>(toInteger(value));
        case FieldType::Float:
            if (value.typeId() == QMetaType::Double)
                return value;
            return toFloat(value);
        case FieldType::Currency:
            // Unlike Float, a double is not passed through as it is: it still has to be rounded to
            // two decimals.
            return roundMoney(toFloat(value));
        case FieldType::Date: {
            if (value.typeId() == QMetaType::QDate)
                return value;
            const QDateTime dt = toDateTime(value);
            return dt.isValid() ? QVariant(dt.date()) : QVariant();
        }
        case FieldType::DateTime: {
            const QDateTime dt = toDateTime(value);
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        case FieldType::Blob:
            return value.toByteArray();
        case FieldType::Boolean:
            if (value.typeId() == QMetaType::QString) {
                const QString s = value.toString().toUpper();
                // Case does not matter, and any other text counts as false.
                return s == u"TRUE" || s == u"S" || s == u"1" || s == u"T";
            }
            return value.toBool();
        }
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 (%2)").arg(e.message(), name));
    }
    return value;
}

QString toText(const QVariant& value, FieldType type) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Format::dateToString(value.toDate());
    case QMetaType::QDateTime:
        // A date field may hold a date-time, and its time is not shown.
        if (type == FieldType::Date)
            return Format::dateToString(value.toDateTime().date());
        return Format::dateTimeToString(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return Format::floatToString(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    // coerce returns a date, a date-time or null, each of which the inner call settles before
    // reaching this line, so the recursion is one level deep.
    if (type == FieldType::Date || type == FieldType::DateTime)
        return toText(coerce(value, type, {}), type);
    // Numbers held as text or integers are parsed first, so "12.5" from a server is shown in the
    // same format as a double.
    if (type == FieldType::Float || type == FieldType::Currency)
        return Format::floatToString(toFloat(value));
    return value.toString();
}

} // namespace Value
