/*
 * Gives typed and formatted access to one column of a dataset's current record. The field holds no
 * data itself: reads fetch the cell from the Query and convert it through Value and Format, while
 * writes go through SetValue back into the Query's row. Until the Query has given the field an
 * index, its value reads as null.
 */
#include "platform/data/Field.h"

#include "platform/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Formatter.h"

#include <QCoreApplication>

Field::Field(Query& dataset, QString name, FieldType type, FieldKind kind)
    : dataset_(dataset), name_(std::move(name)), type_(type), kind_(kind) {}

QVariant Field::Value() const {
    const int row = dataset_.currentRow();
    if (row < 0 || index_ < 0)
        return {};
    return dataset_.cell(row, index_);
}

QVariant Field::OldValue() const {
    return dataset_.oldCell(index_);
}

QString Field::AsString() const {
    return Value::toText(Value(), type_);
}

QString Field::DisplayTextOf(const QVariant& value) const {
    if (value.isNull())
        return {};
    if (!displayFormat_.isEmpty()) {
        switch (type_) {
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Integer:
            return Format::formatFloat(displayFormat_, Value::toFloat(value));
        case FieldType::Date:
        case FieldType::DateTime:
            return Format::formatDateTime(displayFormat_, Value::toDateTime(value));
        default:
            break;
        }
    }
    if (type_ == FieldType::Currency) // the platform shows money with two decimals
        return Format::formatFloat(QStringLiteral("###,###,##0.00"), Value::toFloat(value));
    const QString text = Value::toText(value, type_);
    // translate returns its source text when the catalogue has no entry, so an untranslated word
    // still shows as stored.
    if (translatedValues_)
        return QCoreApplication::translate("FieldValue", text.toUtf8().constData());
    return text;
}

QString Field::DisplayText() const {
    return DisplayTextOf(Value());
}

qint64 Field::AsInteger() const {
    return Value::toInteger(Value());
}
double Field::AsFloat() const {
    return Value::toFloat(Value());
}
QDateTime Field::AsDateTime() const {
    return Value::toDateTime(Value());
}
QDate Field::AsDate() const {
    // A day is read as a day: going through a local date-time asks the C library for the
    // time zone, a file status call of /etc/localtime each time (two per staged line).
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return AsDateTime().date();
}

bool Field::AsBoolean() const {
    const QVariant v = Value();
    // Null reads as false; a caller that must tell the two apart asks IsNull.
    if (v.isNull())
        return false;
    return Value::coerce(v, FieldType::Boolean, name_).toBool();
}

// The order matters: the state is checked before anything is converted, OnValidate sees the typed
// value and can throw while the cell is still unchanged, and OnChange already reads the new one.
void Field::SetValue(const QVariant& value) {
    dataset_.ensureEditing(*this);
    const QVariant typed = Value::coerce(value, type_, DisplayLabel());
    if (OnValidate)
        OnValidate(*this, typed);
    dataset_.setCell(*this, typed);
    if (OnChange)
        OnChange(*this);
}

bool Field::Modified() const {
    const int row = dataset_.currentRow();
    if (row < 0 || index_ < 0)
        return false;
    // Query::setCell allocates the flags at the first blob write, so a vector too short for this
    // index means an untouched blob.
    const auto& flags = dataset_.rows_[row].blobModified;
    return index_ < static_cast<int>(flags.size()) && flags[index_];
}
