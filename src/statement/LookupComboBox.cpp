/*
 * Fills a combo box from a query so that item i stands for row i, with the row's key stored as the
 * item's data, and moves the query's cursor whenever the chosen index changes. Reload holds
 * filling_ while it rebuilds the items, so the index changes it causes do not move the cursor, and
 * then chooses the earlier key again.
 */
#include "statement/LookupComboBox.h"

#include "platform/data/Query.h"
#include "platform/ui/ExceptionGuard.h"

namespace {

// Two values that both read as numbers are compared as doubles, so 7 and "7.0" match; otherwise
// their texts must be identical.
bool sameKey(const QVariant& a, const QVariant& b) {
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_)
            runGuarded([&] { followCursor(index); });
    });
}

void LookupComboBox::SetListSource(Query* query, const QString& keyField,
                                   const QString& listField) {
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    Reload();
}

void LookupComboBox::Reload() {
    // Read before clear(), which discards the item data the key comes from.
    const QVariant key = KeyValue();
    filling_ = true;
    clear();
    if (query_ && query_->Active()) {
        const int keyIndex = query_->FieldByName(keyField_).Index();
        const int listIndex = query_->FieldByName(listField_).Index();
        for (int row = 0; row < query_->RecordCount(); ++row)
            addItem(query_->displayTextAt(row, listIndex), query_->valueAt(row, keyIndex));
    }
    setCurrentIndex(-1);
    filling_ = false;
    if (!key.isNull())
        SetKeyValue(key);
}

QVariant LookupComboBox::KeyValue() const {
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void LookupComboBox::SetKeyValue(const QVariant& key) {
    int found = -1;
    for (int i = 0; i < count() && !key.isNull(); ++i) {
        if (sameKey(itemData(i), key)) {
            found = i;
            break;
        }
    }
    setCurrentIndex(found);
    followCursor(found); // also when the index did not change, so the cursor agrees
}

void LookupComboBox::followCursor(int index) {
    // Items count from 0 and records from 1, so index 2 goes to record 3; -1 leaves the cursor
    // where it is.
    if (query_ && query_->Active() && index >= 0 && index < query_->RecordCount())
        query_->SetRecNo(index + 1);
}

void LookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closeUp();
}
