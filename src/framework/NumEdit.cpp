#include "framework/NumEdit.h"

#include "platform/ui/Formatter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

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

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const bool clipboard = event->matches(QKeySequence::Copy) ||
                           event->matches(QKeySequence::Paste) ||
                           event->matches(QKeySequence::Cut);
    const QString typed = event->text();
    const bool control = !typed.isEmpty() && (typed.at(0).unicode() < 0x20 ||
                                              typed.at(0).unicode() == 0x7f);
    if (clipboard || typed.isEmpty() || control || event->key() == Qt::Key_Backspace ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Navigation, deleting, the clipboard keys and Enter, Esc and Tab work as in any
        // edit (the screen around it gets the last three).
        QLineEdit::keyPressEvent(event);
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
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    if (outOfRange() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            beep();
        QLineEdit::focusOutEvent(event);
        // The focus comes back as soon as it has left.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        return;
    }
    QLineEdit::focusOutEvent(event);
    update();
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    selectAllOnRelease_ = !hasFocus();
    QLineEdit::mousePressEvent(event);
    if (selectAllOnRelease_)
        selectAll();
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
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .adjusted(textMargins().left() + 2, textMargins().top(),
                                     -textMargins().right() - 2, -textMargins().bottom());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, int(alignment_ | Qt::AlignVCenter), displayText());
}
