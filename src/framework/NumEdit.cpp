#include "framework/NumEdit.h"

#include "platform/ui/Formatter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWindow>

namespace {

const QChar kDecimal = Format::decimalSeparator();

void beep() {
    QApplication::beep();
}

} // namespace

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner) {
    setAlignment(alignment_ | Qt::AlignVCenter);
    SetValue(0);
}

TNumEdit::~TNumEdit() {
    if (watchingClicks_)
        qApp->removeEventFilter(this);
}

void TNumEdit::SetAlignment(Qt::Alignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    setAlignment(alignment_ | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetDecimals(int decimals) {
    const double value = Value();
    decimals_ = std::max(0, decimals);
    SetValue(value);
}

void TNumEdit::SetShowSeparator(bool show) {
    if (show == showSeparator_)
        return;
    showSeparator_ = show;
    update();
}

double TNumEdit::Value() const {
    const QString current = text();
    QString digits = QStringLiteral("0");
    bool separator = false;
    for (const QChar c : current) {
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (c == kDecimal && !separator) {
            digits += u'.';
            separator = true;
        }
    }
    double value = digits.toDouble();
    if (digits != u"0" && current.startsWith(u'-'))
        value = -value;
    return value;
}

QString TNumEdit::plainText(double value) const {
    QString fixed = QString::number(value, 'f', decimals_);
    fixed.replace(u'.', kDecimal);
    return fixed;
}

void TNumEdit::SetValue(double value) {
    setText(plainText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::displayText() const {
    if (!showSeparator_)
        return plainText(Value());
    QString pattern = QStringLiteral("#,##0");
    if (decimals_ > 0)
        pattern += u'.' + QString(decimals_, u'0');
    return Format::formatFloat(pattern, Value());
}

bool TNumEdit::outOfRange() const {
    if (minValue_ == 0 && maxValue_ == 0)
        return false;
    const double value = Value();
    return value > maxValue_ || value < minValue_;
}

void TNumEdit::toggleSign() {
    QString current = text();
    const int caret = cursorPosition();
    if (current.startsWith(u'-')) {
        current.remove(0, 1);
        setText(current);
        setCursorPosition(std::max(0, caret - 1));
    } else if (Value() != 0) {
        setText(u'-' + current);
        setCursorPosition(caret + 1);
    }
}

bool TNumEdit::acceptTyped(QChar c) {
    const QString current = text();
    const bool allSelected = hasSelectedText() && selectedText() == current;
    const int caret = cursorPosition();
    if (current.startsWith(u'-') && caret == 0 && !hasSelectedText() && c != u'-') {
        beep();
        return false;
    }
    if (c == kDecimal && decimals_ == 0) {
        beep();
        return false;
    }
    if (c == u'-' && !allSelected) {
        toggleSign();
        return false;
    }
    const int separator = current.indexOf(kDecimal);
    if (c == kDecimal && !allSelected) {
        if (separator >= 0) {
            setCursorPosition(separator + 1);
            return false;
        }
        if (current.size() - caret > decimals_) {
            setText(current.left(caret + decimals_));
            setCursorPosition(caret);
        }
        return true;
    }
    // Decimal places full: a digit typed inside them takes the place of the last one; at
    // the end there is no room.
    if (c.isDigit() && separator >= 0 && !hasSelectedText() && caret > separator &&
        current.size() - separator - 1 >= decimals_) {
        if (caret >= current.size()) {
            beep();
            return false;
        }
        setText(current.left(current.size() - 1));
        setCursorPosition(caret);
    }
    return true;
}

namespace {

bool clipboardKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
           event->matches(QKeySequence::Cut);
}

// A key that types a character (letters, digits, signs, the space), as opposed to the
// keys that move the caret, delete or leave.
bool characterKey(const QKeyEvent* event) {
    return event->key() >= Qt::Key_Space && event->key() <= Qt::Key_ydiaeresis;
}

constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

bool TNumEdit::event(QEvent* event) {
    // A command key the box does not take (Ctrl+Z, Ctrl+A, ...) is left to the screen's
    // short-cuts: the preview's "Zoom" is Ctrl+Z, which a line edit takes as undo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (characterKey(key) && (key->modifiers() & kCommandModifiers) && !clipboardKey(key)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
    // Enter, Esc and Tab are the screen's (the edit passes them on).
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (clipboardKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!characterKey(event)) {
        // The caret keys, Delete, Home and End type nothing and work as in any edit.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Of the typed characters only digits, the sign and the decimal separator go in; a
    // character with a command modifier (Ctrl+Z, Ctrl+A, ...) is no typing either.
    const QString typed = event->text();
    if ((event->modifiers() & kCommandModifiers) || typed.isEmpty()) {
        beep();
        return;
    }
    QChar c = typed.at(0);
    if (c == u',' || c == u'.')
        c = kDecimal;
    const bool allowed = (c.isDigit() && c.unicode() < 128) || c == u'-' ||
                         (c == kDecimal && (kDecimal == u',' || kDecimal == u'.'));
    if (!allowed) {
        beep();
        return;
    }
    if (!acceptTyped(c))
        return;
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(c));
    QLineEdit::keyPressEvent(&replaced);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    setText(plainText(Value()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // The click that brought the focus places the caret when it is released; the whole
    // text is selected after it.
    selectAllOnRelease_ = event->reason() == Qt::MouseFocusReason;
    if (!watchingClicks_) {
        qApp->installEventFilter(this);
        watchingClicks_ = true;
    }
}

void TNumEdit::refuseLeaving() {
    if (OnOutOfRange)
        OnOutOfRange(*this);
    else
        beep();
    selectAll();
}

bool TNumEdit::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab: the focus does not leave a number out of range, so no other
    // control is entered or left.
    if (hasFocus() && outOfRange()) {
        refuseLeaving();
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    if (outOfRange() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        // The focus was moved away by the program itself (Tab and clicks are refused before
        // the focus moves): it comes back as soon as it has left.
        refuseLeaving();
        QLineEdit::focusOutEvent(event);
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    if (watchingClicks_ && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        qApp->removeEventFilter(this);
        watchingClicks_ = false;
    }
    selectAllOnRelease_ = false;
    QLineEdit::focusOutEvent(event);
    update();
}

QWidget* TNumEdit::clickFocusTarget(QWidget* clicked) const {
    // As the toolkit gives the focus on a click: the first enabled control, from the one
    // clicked up to its window, that takes the focus by clicking.
    for (QWidget* w = clicked; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool TNumEdit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !hasFocus() ||
        !outOfRange())
        return false;
    // The press reaches the window before the toolkit moves the focus to the control under
    // it: refused there, no other control is entered.
    QWidget* top = window();
    QWidget* clicked = nullptr;
    const QPointF at = static_cast<QMouseEvent*>(event)->position();
    if (watched == top->windowHandle())
        clicked = top->childAt(at.toPoint());
    else if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == top)
        clicked = widget;
    if (!clicked)
        return false;
    QWidget* target = clickFocusTarget(clicked);
    if (!target || target == this || target->focusProxy() == this)
        return false;
    refuseLeaving();
    return true;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (selectAllOnRelease_) {
        selectAllOnRelease_ = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .adjusted(textMargins().left() + 2, textMargins().top(),
                                     -textMargins().right() - 2, -textMargins().bottom());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, int(alignment_ | Qt::AlignVCenter), displayText());
}
