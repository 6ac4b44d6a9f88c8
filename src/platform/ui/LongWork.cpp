/*
 * Keeps a stack of the works in progress and, while it is not empty, one event filter on the
 * application. The constructor records the visible top-level windows, installs the filter for the
 * first work and pushes itself; the destructor takes itself off the stack and removes the filter
 * with the last work. The filter learns through `blocks` whether an event is held and turns a wish
 * to leave into `requestCancel` on the newest work. The list and the filter pointer are shared
 * without a lock, so works belong on the user-interface thread.
 */
#include "platform/ui/LongWork.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWindow>
#include <algorithm>

namespace {

std::vector<LongWork*>& works() {
    static std::vector<LongWork*> list;
    return list;
}

bool isEscape(const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    case QEvent::Shortcut:
        return static_cast<const QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_Escape);
    default:
        return false;
    }
}

bool isUserInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event->spontaneous(); // the window's close button, not the program's close()
    default:
        return false;
    }
}

// Installed on the application while any work runs: the input of the windows the works
// hold is dropped, and a request to leave reaches the innermost work.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!isUserInput(event) || works().empty())
            return false;
        // The newest work alone is asked to stop; the flags of the works around it stay as they
        // are.
        LongWork& work = *works().back();
        // A shortcut sent to a non-widget, such as a QAction, names no window, so it is dropped
        // whenever a work runs.
        if (!std::any_of(works().begin(), works().end(),
                         [&](const LongWork* w) { return w->blocks(receiver); }) &&
            !(event->type() == QEvent::Shortcut && !receiver->isWidgetType()))
            return false;
        // One press of Esc can arrive as ShortcutOverride and again as KeyPress; asking twice is
        // harmless, since `requestCancel` only sets a flag.
        const bool leaves =
            isEscape(event) || event->type() == QEvent::Close ||
            ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Shortcut) &&
             work.cancels(receiver));
        if (leaves)
            work.requestCancel();
        event->ignore(); // a close stays refused
        return true;
    }
};

InputFilter* filter = nullptr;

} // namespace

LongWork::LongWork(const void* owner) : owner_(owner) {
    // Checked before anything is registered: a constructor that throws gets no destructor call, so
    // an entry pushed earlier would dangle in the list.
    if (running(owner))
        throw Abort();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows_.emplace_back(window);
    if (works().empty() && qApp) {
        filter = new InputFilter;
        qApp->installEventFilter(filter);
    }
    works().push_back(this);
}

LongWork::~LongWork() {
    // Erased by value, not popped, so works may also end in another order than the reverse of
    // their start.
    works().erase(std::remove(works().begin(), works().end(), this), works().end());
    if (works().empty() && filter) {
        delete filter; // uninstalls itself
        filter = nullptr;
    }
}

bool LongWork::running(const void* owner) {
    return std::any_of(works().begin(), works().end(),
                       [owner](const LongWork* work) { return work->owner_ == owner; });
}

void LongWork::cancelledBy(QWidget* control) {
    cancelControls_.emplace_back(control);
}

bool LongWork::blocks(const QObject* receiver) const {
    if (receiver->isWidgetType()) {
        // A control is held through its window, so one created during the work inside a held
        // window is held too.
        const QWidget* window = static_cast<const QWidget*>(receiver)->window();
        return std::any_of(windows_.begin(), windows_.end(),
                           [window](const QPointer<QWidget>& w) { return w == window; });
    }
    // Native input reaches the QWindow before the widget, so the handle must match as well. A
    // window destroyed meanwhile has a null QPointer and is skipped.
    if (const auto* handle = qobject_cast<const QWindow*>(receiver))
        return std::any_of(windows_.begin(), windows_.end(), [handle](const QPointer<QWidget>& w) {
            return w && w->windowHandle() == handle;
        });
    return false;
}

bool LongWork::cancels(const QObject* receiver) const {
    if (!receiver->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(receiver);
    return std::any_of(cancelControls_.begin(), cancelControls_.end(),
                       [widget](const QPointer<QWidget>& control) {
                           // The mouse event goes to the innermost widget, so a child of a
                           // registered control counts as the control itself.
                           return control && (control == widget || control->isAncestorOf(widget));
                       });
}
