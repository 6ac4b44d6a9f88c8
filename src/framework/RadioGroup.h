#pragma once
// A titled group of radio buttons chosen by index, as the screens' option groups are
// ("Layout do Arquivo": 0 "Padrão Febraban", 1 "OFX", 2 "TXT").
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items,
               QWidget* parent = nullptr);

    // The chosen item; -1 when none is.
    int ItemIndex() const;
    // Chooses an item without emitting clicked().
    void SetItemIndex(int index);
    int Count() const;

signals:
    // The user chose an item (also when it was chosen already).
    void clicked(int index);

private:
    QButtonGroup* buttons_;
};
