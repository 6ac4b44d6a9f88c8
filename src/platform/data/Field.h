#pragma once
// A column of a dataset: declared by a screen (persistent field) with its type, display
// label and display format, or made from the result's columns when none is declared.
// Reads and writes the dataset's current record.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/data/FieldType.h"

class Query;

enum class FieldKind { Data, Calculated };

class Field {
public:
    Field(Query& dataset, QString name, FieldType type, FieldKind kind = FieldKind::Data);

    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    FieldKind Kind() const { return kind_; }
    Query& DataSet() const { return dataset_; }
    int Index() const { return index_; }

    QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void SetDisplayLabel(const QString& label) { label_ = label; }
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The field holds words the module itself writes (a state, an origin): its display
    // text is shown in the module's language, through the catalogue's context
    // "FieldValue"; AsString keeps the stored text.
    bool TranslatedValues() const { return translatedValues_; }
    void SetTranslatedValues(bool translated) { translatedValues_ = translated; }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }

    // The current record's value.
    QVariant Value() const;
    // The value as loaded from the server (null for a record being inserted).
    QVariant OldValue() const;
    bool IsNull() const { return Value().isNull(); }
    // Default text form: "dd/mm/yyyy" for dates, decimal comma for numbers, "" for null.
    QString AsString() const;
    // The text a grid shows: the display format applied (FormatFloat / FormatDateTime).
    QString DisplayText() const;
    QString DisplayTextOf(const QVariant& value) const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    bool AsBoolean() const;
    QByteArray AsBlob() const { return Value().toByteArray(); }

    // Setters need the dataset in edit or insert state (calculated fields also while
    // the dataset computes them). A text is read in the user's form ("dd/mm/yyyy",
    // "1.234,56"); an empty text is null.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsInteger(qint64 value) { SetValue(QVariant::fromValue(value)); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    void SetAsDate(const QDate& value) { SetValue(value); }
    void SetAsBlob(const QByteArray& value) { SetValue(value); }
    void Clear() { SetValue(QVariant()); }

    // True when a blob's content was replaced since the record was loaded or posted.
    bool Modified() const;

    // Runs after the value changed; OnValidate runs before and may throw to refuse it.
    std::function<void(Field&)> OnChange;
    std::function<void(Field&, const QVariant& newValue)> OnValidate;

private:
    friend class Query;
    Query& dataset_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int index_ = -1;
    QString label_;
    QString displayFormat_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool translatedValues_ = false;
    int displayWidth_ = 0;
};
