#pragma once
// A long piece of work that runs on the user-interface thread and lets the event loop run
// between its steps (to repaint and to show its progress): while it lives, the windows
// that were on screen when it began take no user input (mouse, keys, wheel, shortcuts,
// their close button), so a second click cannot start anything inside it; input to
// windows that appear during the work (its progress window, a message) goes through.
// A user who asks to leave meanwhile, with Esc, a window's close button or a control
// registered with `cancelledBy` (the screen's "Sair"), asks the work to stop: the work
// sees it in `cancelRequested` at its next step and undoes itself. Work of one owner (an
// import session) refuses to start again inside itself: the constructor throws Abort.
#include <QPointer>
#include <QWidget>
#include <vector>

class LongWork {
public:
    explicit LongWork(const void* owner);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // True while work of `owner` runs.
    static bool running(const void* owner);

    // A control whose click leaves the screen: during the work, it asks the work to stop.
    void cancelledBy(QWidget* control);
    // The user asked to leave while the work ran.
    bool cancelRequested() const { return cancelRequested_; }
    void requestCancel() { cancelRequested_ = true; }

    // The filter's view of the work.
    bool blocks(const QObject* receiver) const;
    bool cancels(const QObject* receiver) const;

private:
    const void* owner_;
    std::vector<QPointer<QWidget>> windows_; // on screen when the work began
    std::vector<QPointer<QWidget>> cancelControls_;
    bool cancelRequested_ = false;
};
