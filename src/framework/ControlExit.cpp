/*
 * Runs a handler when a control loses the focus, or on demand through RunExit. Set registers one
 * handler per control, eventFilter calls it on FocusOut, and RunExit calls it directly while
 * suspended_ keeps the filter from running it twice.
 */
#include "framework/ControlExit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QWidget>

#include "platform/ui/ExceptionGuard.h"

void ControlExit::Set(QWidget* control, Handler handler) {
    if (!handler) {
        handlers_.remove(control);
        control->removeEventFilter(this);
        return;
    }
    // Setting again only swaps the handler, without a second destroyed connection.
    if (!handlers_.contains(control)) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this,
                [this](QObject* gone) { handlers_.remove(gone); });
    }
    handlers_.insert(control, std::move(handler));
}

bool ControlExit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched != suspended_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup does not count as leaving the control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const auto found = handlers_.constFind(watched);
            if (found != handlers_.constEnd()) {
                const Handler handler = found.value(); // the handler may replace itself
                runGuarded(handler);
            }
        }
    }
    return false;
}

void ControlExit::RunExit(QWidget* screen, bool giveFocusBack) {
    QWidget* control = screen->focusWidget();
    if (QWidget* focused = QApplication::focusWidget(); focused && screen->isAncestorOf(focused))
        control = focused;
    // Becomes null if the handler deletes the control.
    const QPointer<QWidget> active = control;
    const Handler handler = control ? handlers_.value(control) : Handler();
    suspended_ = handler ? control : nullptr;
    // Runs on an exception too, lifting the suspension before the focus returns.
    const auto restore = qScopeGuard([&] {
        suspended_ = nullptr;
        if (giveFocusBack && active && active->isEnabled() && active->isVisible() &&
            active->focusPolicy() != Qt::NoFocus)
            active->setFocus(Qt::OtherFocusReason);
    });
    if (control)
        control->clearFocus(); // an open grid cell writes its value to the record here
    // Unguarded, so exceptions reach RunExit's caller.
    if (handler)
        handler();
}
