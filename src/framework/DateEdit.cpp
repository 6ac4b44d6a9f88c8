#include "framework/DateEdit.h"

#include <QDateEdit>

QDateEdit* criaEditorData(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setFixedWidth(110);
    return edit;
}
