#pragma once
// The named parameters of a query, matched case-insensitively; values are kept when the
// query's text changes.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/data/FieldType.h"

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    FieldType DataType() const { return type_; }
    void SetDataType(FieldType type) { type_ = type; }

    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }
    QString AsString() const;

    // Setting a value gives the parameter its type, as the platform's parameters do.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { set(FieldType::String, value); }
    void SetAsInteger(qint64 value) { set(FieldType::Integer, QVariant::fromValue(value)); }
    void SetAsFloat(double value) { set(FieldType::Float, value); }
    void SetAsCurrency(double value) { set(FieldType::Currency, value); }
    void SetAsDate(const QDate& value) { set(FieldType::Date, value); }
    void SetAsDateTime(const QDateTime& value) { set(FieldType::DateTime, value); }
    void SetAsBlob(const QByteArray& value) { set(FieldType::Blob, value); }
    void Clear() { value_ = QVariant(); }

private:
    void set(FieldType type, const QVariant& value);

    QString name_;
    FieldType type_ = FieldType::Unknown;
    QVariant value_;
};

class Params {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    Param& operator[](int index) { return *items_.at(index); }
    const Param& operator[](int index) const { return *items_.at(index); }
    Param* FindParam(const QString& name) const;
    // Throws Error when the query has no such parameter.
    Param& ParamByName(const QString& name) const;

    // Makes the list hold exactly these names; a parameter already present keeps its value.
    void rebuild(const QStringList& names);

private:
    std::vector<std::unique_ptr<Param>> items_;
};
