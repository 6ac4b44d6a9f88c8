#include "framework/DateEdit.h"

#include <QDateEdit>

namespace {

// Tab leaves the date for the next control, as in every other field of the screens;
// Qt's date edit would step through day, month and year first (three presses to leave
// the period's last date, whose exit runs the search). The arrow keys still move
// between the parts.
class ModuleDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

QDateEdit* criaEditorData(QWidget* parent, const QString& name) {
    auto* edit = new ModuleDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setFixedWidth(110);
    return edit;
}
