/*
 * Each scheduled action becomes a heap-allocated Poller, driven by a timer from whatever event
 * loop is running, the nested loop of a modal screen included. The front Poller of `waiting` looks
 * for its widget, leaves the queue, claims the widget, runs the action and later deletes itself.
 * `waiting` and `claimed` are unlocked globals shared by the pollers, so all of this must run on
 * the GUI thread. The functions after the Poller find widgets by object name and send them clicks,
 * text and keys.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace ModalDriver {
namespace {

constexpr int pollIntervalMs = 10;

// Fails the test that scheduled the action, and only that one: a poller that outlives its
// test function only warns.
class TestOwner {
public:
    TestOwner()
        : inTest_(QTest::currentTestFunction() != nullptr), function_(QTest::currentTestFunction()),
          tag_(QTest::currentDataTag()) {}

    bool stillRunning() const {
        // Names are compared by content, with null equal to empty, so a poller scheduled outside a
        // test function counts as running while no test runs. Comparing the tag ends a poller when
        // the next data row starts.
        return QByteArray(QTest::currentTestFunction()) == function_ &&
               QByteArray(QTest::currentDataTag()) == tag_;
    }

    void fail(const QString& what) const {
        const QByteArray text = what.toUtf8();
        if (inTest_ && stillRunning())
            QTest::qFail(text.constData(), __FILE__, __LINE__);
        else
            qWarning("ModalDriver: %s", text.constData());
    }

private:
    bool inTest_;
    QByteArray function_;
    QByteArray tag_;
};

void closeWidget(QWidget* widget) {
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
    else
        widget->close();
    if (widget->isVisible()) // a close handler refused: hiding still ends its event loop
        widget->hide();
}

class Poller;

// Scheduled actions take their turns in the order they were scheduled: only the first
// waiting one looks for its widget, so two actions scheduled one after the other act on
// two screens opened one after the other. A widget being acted on is not offered again.
std::deque<Poller*> waiting;
// A QPointer turns null when its widget is destroyed, so a new widget at the same address is not
// taken for a claimed one.
QList<QPointer<QWidget>> claimed;

bool isClaimed(const QWidget* widget) {
    // Hidden widgets do not count as claimed: a screen object shown a second time can be acted on
    // again.
    for (const QPointer<QWidget>& w : std::as_const(claimed))
        if (w == widget && w->isVisible())
            return true;
    return false;
}

// Polls from the event loop (the nested one of a modal screen too) until its widget shows.
class Poller : public QObject {
public:
    using Finder = std::function<QWidget*()>;

    Poller(Finder finder, Action action, int timeoutMs, bool watchAfterward, QString description)
        : finder_(std::move(finder)), action_(std::move(action)), timeoutMs_(timeoutMs),
          watchAfterward_(watchAfterward), description_(std::move(description)),
          ran_(std::make_shared<bool>(false)) {
        waiting.push_back(this);
        connect(&timer_, &QTimer::timeout, this, &Poller::poll);
        timer_.start(pollIntervalMs);
    }

    // `waiting` holds raw pointers, so the poller must leave it however it dies; after finish()
    // this second call finds nothing to remove.
    ~Poller() override { leaveQueue(); }

    // Shared, so that a Scheduled can still be asked after the poller has deleted itself.
    std::shared_ptr<const bool> ran() const { return ran_; }

private:
    void poll() {
        // Checked before the turn, so a leftover poller removes itself even from the middle of the
        // queue and cannot hold up the next test's actions.
        if (!owner_.stillRunning()) {
            owner_.fail(
                QStringLiteral("%1 was never found before its test ended").arg(description_));
            finish();
            return;
        }
        if (waiting.empty() || waiting.front() != this)
            return;
        // With two actions of 20000 ms each, the second gets its full 20000 ms from when it first
        // polls at the front, however long the first one waited.
        if (!elapsed_.isValid())
            elapsed_.start(); // the timeout counts from this action's turn
        if (QWidget* widget = finder_(); widget && !isClaimed(widget)) {
            // The action may open another modal screen and stay inside its event loop, so the
            // timer stops and the turn passes on before act(); otherwise the action for that inner
            // screen would never get its turn. The claim is set after leaveQueue(), which would
            // drop it.
            timer_.stop();
            leaveQueue();
            claimed.append(widget);
            claim_ = widget;
            act(widget);
            return;
        }
        if (elapsed_.elapsed() > timeoutMs_) {
            owner_.fail(
                QStringLiteral("%1 did not appear within %2 ms").arg(description_).arg(timeoutMs_));
            // Another modal screen may be holding the test function in its event loop; closing it
            // lets the test return and report the failure.
            closeModals();
            finish();
        }
    }

    void act(QWidget* widget) {
        // The action may delete the widget, so from here on it is reached only through this guard.
        QPointer<QWidget> guard(widget);
        *ran_ = true;
        // Exceptions must not travel up through Qt's event loop, so they become test failures
        // here. `ran_` is already true by now, even for an action that throws.
        try {
            action_(widget);
        } catch (const std::exception& e) {
            owner_.fail(QStringLiteral("The action on %1 threw: %2")
                            .arg(description_, QString::fromUtf8(e.what())));
        } catch (...) {
            owner_.fail(QStringLiteral("The action on %1 threw").arg(description_));
        }
        // Actions from whenTopLevel() end here, since a window that is not modal blocks nobody by
        // staying open.
        if (!watchAfterward_ || !guard || !guard->isVisible()) {
            finish();
            return;
        }
        // After a failure nothing more will close the screen on the test's behalf, so there is no
        // point in waiting out the timeout.
        if (QTest::currentTestFailed()) {
            closeWidget(guard);
            finish();
            return;
        }
        // Whatever the action started may still close the screen; give it time.
        QTimer::singleShot(timeoutMs_, this, [this, guard] {
            // By default this runs 20000 ms after the action. The poller keeps its claim until
            // then, and fail() only warns if the test has ended meanwhile.
            if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
                owner_.fail(QStringLiteral("%1 was still open %2 ms after its action")
                                .arg(description_)
                                .arg(timeoutMs_));
                closeWidget(guard);
            }
            finish();
        });
    }

    void leaveQueue() {
        const auto it = std::find(waiting.begin(), waiting.end(), this);
        if (it != waiting.end())
            waiting.erase(it);
        if (claim_)
            claimed.removeAll(claim_);
        claim_ = nullptr;
        // Also sweeps out entries of any poller whose widget has been destroyed.
        claimed.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    }

    void finish() {
        timer_.stop();
        leaveQueue();
        // Deletion is deferred because finish() runs inside the poller's own timer callbacks.
        deleteLater();
    }

    Finder finder_;
    Action action_;
    int timeoutMs_;
    bool watchAfterward_;
    QString description_;
    TestOwner owner_;
    QTimer timer_;
    // Stays invalid until the poller first polls at the front of the queue.
    QElapsedTimer elapsed_;
    std::shared_ptr<bool> ran_;
    QPointer<QWidget> claim_;
};

} // namespace

Scheduled whenModal(Action action, int timeoutMs) {
    // A QPointer, so if this screen is destroyed, a later one allocated at the same address still
    // counts as new.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto finder = [before]() -> QWidget* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != before && modal->isVisible() ? modal : nullptr;
    };
    // Nobody else owns the poller: finish() deletes it.
    auto* poller = new Poller(std::move(finder), std::move(action), timeoutMs, true,
                              QStringLiteral("A modal widget"));
    return Scheduled(poller->ran());
}

Scheduled whenTopLevel(const QString& objectName, Action action, int timeoutMs) {
    auto finder = [objectName]() -> QWidget* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == objectName && widget->isVisible())
                return widget;
        return nullptr;
    };
    auto* poller = new Poller(std::move(finder), std::move(action), timeoutMs, false,
                              QStringLiteral("The window %1").arg(objectName));
    return Scheduled(poller->ran());
}

void closeModals() {
    QWidget* last = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == last) // it would not close; give up rather than loop
            return;
        closeWidget(modal);
        last = modal;
    }
}

bool click(QWidget* root, const QString& objectName) {
    // A button takes precedence: if it is disabled or hidden the result is false, and no action of
    // the same name is tried.
    if (auto* button = find<QAbstractButton>(root, objectName)) {
        // Visibility is judged relative to the window, so a button on a hidden page is refused
        // even though click() would still fire it.
        if (!button->isEnabled() || !button->isVisibleTo(button->window()))
            return false;
        button->click();
        return true;
    }
    if (root) {
        if (auto* action = root->findChild<QAction*>(objectName)) {
            if (!action->isEnabled() || !action->isVisible())
                return false;
            action->trigger();
            return true;
        }
    }
    return false;
}

void typeText(QWidget* widget, const QString& text) {
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->clear();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->clear();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->clear();
    QTest::keyClicks(widget, text);
}

QLineEdit* cellEditor(QAbstractItemView* grid) {
    QLineEdit* editor = nullptr;
    // The search covers nested children too; with several visible editors the last one found wins.
    for (auto* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    return editor;
}

bool typeText(QWidget* root, const QString& objectName, const QString& text) {
    QWidget* widget = find(root, objectName);
    if (!widget || !widget->isEnabled())
        return false;
    typeText(widget, text);
    return true;
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = widget ? widget : QApplication::focusWidget();
    // With neither a widget nor a focus the key goes to the active modal widget; without that
    // either, nothing is sent.
    if (!target)
        target = QApplication::activeModalWidget();
    if (target)
        QTest::keyClick(target, key, modifiers);
}

} // namespace ModalDriver
