#pragma once
// Drives modal screens from tests. A modal screen runs its own event loop, so the test
// schedules what to do before it opens the screen:
//
//   ModalDriver::whenModal([](QWidget* screen) {
//       QVERIFY(ModalDriver::typeText(screen, "edArquivo", "/tmp/extrato.ret"));
//       QVERIFY(ModalDriver::click(screen, "SpeedButton1"));
//   });
//   dialog.exec();
//
// A screen that never appears fails the test after the timeout; a modal screen still
// open after its action (for instance when the action failed) is closed, so a test fails
// instead of hanging.
#include <QString>
#include <QWidget>
#include <Qt>
#include <functional>
#include <memory>

class QAbstractItemView;
class QLineEdit;

namespace ModalDriver {

using Action = std::function<void(QWidget*)>;

// Generous: a passing test never waits for it, and a loaded CI machine may be slow.
constexpr int defaultTimeoutMs = 20000;

// Tells whether a scheduled action has run.
class Scheduled {
public:
    explicit Scheduled(std::shared_ptr<const bool> ran) : ran_(std::move(ran)) {}
    bool ran() const { return *ran_; }

private:
    std::shared_ptr<const bool> ran_;
};

// Runs `action` on the first modal widget that opens after this call (the modal widget
// active now does not count, so an action on a screen can schedule one for the message
// box the screen is about to show).
Scheduled whenModal(Action action, int timeoutMs = defaultTimeoutMs);

// Runs `action` on the visible top-level widget named `objectName` (modal or not) once it
// appears.
Scheduled whenTopLevel(const QString& objectName, Action action, int timeoutMs = defaultTimeoutMs);

// Closes every open modal widget, innermost first (reject for dialogs).
void closeModals();

// The descendant of `root` named `objectName` (or `root` itself), of type T; nullptr when
// there is none.
template <typename T = QWidget> T* find(QWidget* root, const QString& objectName) {
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        if (auto* self = qobject_cast<T*>(root))
            return self;
    return root->findChild<T*>(objectName);
}

// Clicks the button or triggers the action named `objectName`; false when it is missing,
// disabled or hidden.
bool click(QWidget* root, const QString& objectName);

// Gives the named widget the focus, clears it when it is a text edit, and types `text`
// key by key.
bool typeText(QWidget* root, const QString& objectName, const QString& text);
void typeText(QWidget* widget, const QString& text);

// The editor of the grid cell being edited (the visible line edit over the grid's
// viewport); nullptr when no cell is being edited.
QLineEdit* cellEditor(QAbstractItemView* grid);

// Presses one key on `widget`, or on the widget that has the focus when none is given.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace ModalDriver
