#pragma once
// A drop-down list over the rows of a query: shows one field, keeps the key field of the
// chosen row, and moves the query's cursor to that row, so whoever reads the query's
// current row reads the chosen one. Reports when its list closes (the platform's
// OnCloseUp).
#include <QComboBox>
#include <QVariant>

class Query;

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    // The list's rows: `keyField` is the value kept, `listField` the text shown.
    void SetListSource(Query* query, const QString& keyField, const QString& listField);
    // Fills the list again from the query's rows (the query opened or reopened).
    void Reload();

    // The key of the chosen row; null when nothing is chosen.
    QVariant KeyValue() const;
    // Chooses the row whose key equals `key` (compared as numbers when both are); nothing
    // is chosen when no row has it.
    void SetKeyValue(const QVariant& key);

    void hidePopup() override;

signals:
    void closeUp();

private:
    void followCursor(int index);

    Query* query_ = nullptr;
    QString keyField_;
    QString listField_;
    bool filling_ = false;
};
