// Long work on the user-interface thread: the windows on screen when it began take no
// input while it lets the event loop run, a window it opens does, Esc, a close button or
// the screen's leave control ask it to stop, and work of one owner refuses to start
// inside itself.
#include "platform/Errors.h"
#include "platform/ui/LongWork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

class TestLongWork : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> screen;
    QPushButton* action = nullptr;
    QPushButton* leave = nullptr;

private slots:
    void init() {
        screen = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(screen.get());
        action = new QPushButton(QStringLiteral("Grava"), screen.get());
        leave = new QPushButton(QStringLiteral("Sair"), screen.get());
        layout->addWidget(action);
        layout->addWidget(leave);
        screen->show();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }
    void cleanup() { screen.reset(); }

    void refusesToStartInsideItself() {
        int owner = 0, other = 0;
        LongWork work(&owner);
        QVERIFY(LongWork::running(&owner));
        QVERIFY_THROWS_EXCEPTION(Abort, LongWork again(&owner));
        LongWork another(&other); // another session's work is not this one
        QVERIFY(LongWork::running(&other));
    }

    // Input sent to the widget, and input as the window system delivers it (to the window,
    // through the application's modality and shortcut handling).
    void windowsOnScreenTakeNoInput_data() {
        QTest::addColumn<bool>("throughTheWindow");
        QTest::newRow("to the widget") << false;
        QTest::newRow("through the window") << true;
    }
    void windowsOnScreenTakeNoInput() {
        QFETCH(bool, throughTheWindow);
        QSignalSpy clicks(action, &QPushButton::clicked);
        int owner = 0;
        {
            LongWork work(&owner);
            if (throughTheWindow) {
                QWindow* window = screen->windowHandle();
                const QPoint at = action->mapTo(screen.get(), action->rect().center());
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
                QTest::mouseDClick(window, Qt::LeftButton, {}, at);
                action->setFocus();
                QTest::keyClick(window, Qt::Key_Space);
            } else {
                QTest::mouseDClick(action, Qt::LeftButton);
                QTest::mouseClick(action, Qt::LeftButton);
                QTest::keyClick(action, Qt::Key_Space);
            }
            QVERIFY(!work.cancelRequested());

            // A window the work opens (its progress window) takes its clicks.
            QWidget progress;
            auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &progress);
            progress.show();
            QSignalSpy cancelled(cancel, &QPushButton::clicked);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QCOMPARE(cancelled.size(), 1);
        }
        QCOMPARE(clicks.size(), 0);
        QVERIFY(!LongWork::running(&owner));
        // The work is over: the same input clicks.
        if (throughTheWindow)
            QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {},
                              action->mapTo(screen.get(), action->rect().center()));
        else
            QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void leavingAsksTheWorkToStop_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Esc to the window") << "esc to the window";
        QTest::newRow("close button") << "close";
        QTest::newRow("leave control") << "leave";
        QTest::newRow("another control") << "action";
    }
    void leavingAsksTheWorkToStop() {
        QFETCH(QString, how);
        QSignalSpy leaves(leave, &QPushButton::clicked);
        int owner = 0;
        LongWork work(&owner);
        work.cancelledBy(leave);
        if (how == u"esc") {
            QTest::keyClick(screen.get(), Qt::Key_Escape);
        } else if (how == u"esc to the window") {
            QTest::keyClick(screen->windowHandle(), Qt::Key_Escape);
        } else if (how == u"close") {
            QCloseEvent close; // as the window's close button sends it
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(screen.get(), &close);
            QVERIFY(!close.isAccepted()); // the window stays while the work undoes itself
        } else {
            QTest::mouseClick(how == u"leave" ? leave : action, Qt::LeftButton);
        }
        QCOMPARE(work.cancelRequested(), how != u"action");
        QCOMPARE(leaves.size(), 0); // the control itself waits for the work's end
        QVERIFY(screen->isVisible());
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
