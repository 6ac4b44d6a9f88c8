#pragma once
// Conversions of values by declared type, shared by fields and parameters: what a
// value becomes when a screen sets it, and its default text form ("dd/mm/yyyy",
// decimal comma).
#include <QString>
#include <QVariant>

#include "platform/data/FieldType.h"

namespace Value {
// The value converted to the declared type; an empty text becomes null. Throws Error
// when a text cannot be read as that type (name is used in the message).
QVariant coerce(const QVariant& value, FieldType type, const QString& name);
// The default text form of a value: dates "dd/mm/yyyy" (with the time when it has one),
// numbers with a decimal comma, null as "".
QString toText(const QVariant& value, FieldType type);
double toFloat(const QVariant& value);
qint64 toInteger(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
// Money is kept with two decimals, rounded half away from zero.
double roundMoney(double value);
} // namespace Value
