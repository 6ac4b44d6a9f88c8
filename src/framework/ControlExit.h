#pragma once
// Exit handlers of a screen's controls, as the platform's OnExit: a control's handler runs
// when the control loses the focus to another control (not when another window takes it),
// and validates what was typed there. A screen that must be sure the pending input was
// checked before it goes on (saving, searching) runs the handler itself with RunExit, so a
// refusal stops that operation too.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class ControlExit : public QObject {
public:
    using Handler = std::function<void()>;

    explicit ControlExit(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces the exit handler of `control`; an empty handler removes it.
    void Set(QWidget* control, Handler handler);
    bool Has(QWidget* control) const { return handlers_.contains(control); }

    // Takes the focus away from the focused control of `screen`, then runs that control's
    // exit handler here, errors going to the caller. The handler does not run a second time
    // on the focus loss. With `giveFocusBack` the control gets the focus back afterwards,
    // also after a failure.
    void RunExit(QWidget* screen, bool giveFocusBack = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, Handler> handlers_;
    QPointer<QWidget> suspended_; // its handler is detached while RunExit runs it
};
