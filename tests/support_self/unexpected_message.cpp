// Not a test of its own: run by check_unexpected_message.cmake. An unexpected message,
// in a screen's modal loop or from code a test calls directly, fails that test function
// only; the functions after it still run and the executable ends normally.
#include <QDialog>
#include <QTest>

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "platform/ui/Dialogs.h"

class UnexpectedMessage : public QObject {
    Q_OBJECT
private slots:
    void messageInAModalLoop() {
        ScriptedDialogs dialogs; // nothing queued
        QDialog screen;
        Dialog::Button answer = Dialog::NoButton;
        ModalDriver::whenModal([&](QWidget* modal) {
            answer = Dialog::messageDlg(QStringLiteral("inesperada"), Dialog::Kind::Confirmation,
                                        Dialog::YesNo);
            static_cast<QDialog*>(modal)->accept();
        });
        screen.exec();
        QCOMPARE(answer, Dialog::No); // answered as a user who closes the box
    }
    void messageFromADirectCall() {
        ScriptedDialogs dialogs;
        Dialog::messageDlg(QStringLiteral("inesperada"), Dialog::Kind::Warning);
    }
    void laterFunctionStillRuns() { QVERIFY(true); }
};

QTEST_MAIN(UnexpectedMessage)
#include "unexpected_message.moc"
