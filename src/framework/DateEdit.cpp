#include "framework/DateEdit.h"

#include "platform/ui/Language.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The screens' dates are typed as in a masked field: the date is selected whole when it
// takes the focus (by Tab or by a click) and by any click into it, and digits typed over it
// fill day, month and year in turn, so "05122026" gives 05/12/2026. Qt's date edit only
// takes digits into the part under a selection, so a click that left a bare cursor (also
// into a date that had the focus already, as the period's first date once the account is
// chosen) left the keys without effect.
//
// Tab leaves the date for the next control, as in every other field of the screens; Qt's
// date edit would step through day, month and year first (three presses to leave the
// period's last date, whose exit runs the search). The arrow keys still move between the
// parts.
class ModuleDateEdit : public QDateEdit {
public:
    explicit ModuleDateEdit(QWidget* parent) : QDateEdit(parent) {
        lineEdit()->installEventFilter(this); // a click into the text reaches the line edit
    }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void focusInEvent(QFocusEvent* event) override {
        QDateEdit::focusInEvent(event);
        switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            lineEdit()->selectAll();
            break;
        default:
            break;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A click has placed the cursor; unless it dragged a selection of its own, the
        // whole date is selected as it ends.
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            !lineEdit()->hasSelectedText())
            lineEdit()->selectAll();
        return QDateEdit::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const QString texto = event->text();
        const bool digito = texto.size() == 1 && texto.at(0).isDigit();
        if (digito && !isReadOnly() && tudoSelecionado())
            setSelectedSection(QDateTimeEdit::DaySection); // typing starts over at the day
        QDateEdit::keyPressEvent(event);
    }

private:
    bool tudoSelecionado() const {
        const QLineEdit* edit = lineEdit();
        return edit->hasSelectedText() && edit->selectedText() == edit->text();
    }
};

} // namespace

QDateEdit* criaEditorData(QWidget* parent, const QString& name) {
    auto* edit = new ModuleDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    edit->setFixedWidth(110);
    // The calendar names months and days in the module's language, not the system's.
    const auto follow = [edit](LanguageId language) {
        edit->setLocale(localeOf(language));
        if (QCalendarWidget* calendar = edit->calendarWidget())
            calendar->setLocale(localeOf(language));
    };
    follow(LanguageDispatcher::instance().language());
    QObject::connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, edit,
                     follow);
    return edit;
}
