/*
 * Stores the values that a query binds by name. The typed setters go through Param::set, which
 * fixes the type and coerces the value to it, and Params::rebuild carries parameters over when the
 * SQL text changes.
 */
#include "platform/data/Params.h"

#include "platform/Errors.h"
#include "platform/data/Value.h"

QString Param::AsString() const {
    return Value::toText(value_, type_);
}

void Param::SetValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        set(FieldType::String, value);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        set(FieldType::Integer, value);
        break;
    case QMetaType::Double:
        set(FieldType::Float, value);
        break;
    case QMetaType::QDate:
        set(FieldType::Date, value);
        break;
    case QMetaType::QDateTime:
        set(FieldType::DateTime, value);
        break;
    case QMetaType::QByteArray:
        set(FieldType::Blob, value);
        break;
    case QMetaType::Bool:
        set(FieldType::Boolean, value);
        break;
    default:
        // A variant of another type, such as an invalid one, is stored as it is and leaves the
        // declared type alone, so a null can still go out with the type set before.
        value_ = value;
        break;
    }
}

void Param::set(FieldType type, const QVariant& value) {
    type_ = type;
    value_ = Value::coerce(value, type, name_);
}

Param* Params::FindParam(const QString& name) const {
    for (const auto& p : items_) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param& Params::ParamByName(const QString& name) const {
    if (Param* p = FindParam(name))
        return *p;
    throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Params::rebuild(const QStringList& names) {
    std::vector<std::unique_ptr<Param>> next;
    next.reserve(names.size());
    for (const QString& name : names) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) {
            // Entries already moved into the new list are null here. With A and B present, the
            // names b and C keep the object of B with its value and address, create C, and destroy
            // A with the old list.
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != items_.end())
            next.push_back(std::move(*it));
        else
            next.push_back(std::make_unique<Param>(name));
    }
    items_ = std::move(next);
}
