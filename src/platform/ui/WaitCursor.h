#pragma once
// The hourglass while a slow step runs; the normal cursor comes back when the scope ends,
// also when the step throws.
#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The normal cursor while a message or a dialog waits for the user, also inside a slow
// step that shows the hourglass; the step's cursor comes back when the scope ends.
class NormalCursor {
public:
    NormalCursor() : active_(QGuiApplication::overrideCursor() != nullptr) {
        if (active_)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool active_;
};
