// The small option dialog base: OK and Cancel finish the input of the focused control
// first, and Enter walks the controls (the columns, in a grid).
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ModalDriver.h"
#include "framework/C_Filter5.h"
#include "framework/ControlExit.h"
#include "platform/Errors.h"

namespace {

// An option dialog with two edits and a grid, as the import dialog derives one.
class OptionDialog : public TFilter5 {
public:
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QTableView* grid = new QTableView(this);
    QStandardItemModel model{2, 3};
    QStringList exits; // what the exit checks saw

    OptionDialog() {
        first->setObjectName("edPrimeiro");
        second->setObjectName("edSegundo");
        grid->setObjectName("DBGrid1");
        grid->setModel(&model);
        clientLayout()->addWidget(first);
        clientLayout()->addWidget(second);
        clientLayout()->addWidget(grid);
        Exits->Set(first, [this] {
            exits.append(first->text());
            if (first->text() == "31/02/2026")
                throw Abort(); // the check refuses what was typed
        });
    }
};

} // namespace

class TestFilter5 : public QObject {
    Q_OBJECT
private slots:
    void buttonsLeaveTheControlThenClose_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "SpeedButton2" << int(QDialog::Accepted);
        QTest::newRow("Cancela") << "SpeedButton1" << int(QDialog::Rejected);
    }
    void buttonsLeaveTheControlThenClose() {
        QFETCH(QString, button);
        QFETCH(int, result);
        OptionDialog dialog;
        ModalDriver::whenModal([button](QWidget* screen) {
            ModalDriver::typeText(screen, "edPrimeiro", "01/12/2026");
            QVERIFY(ModalDriver::click(screen, button));
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dialog.exits, QStringList{"01/12/2026"});
    }

    void refusedInputKeepsTheDialogOpen() {
        OptionDialog dialog;
        ModalDriver::whenModal([&dialog](QWidget* screen) {
            ModalDriver::typeText(screen, "edPrimeiro", "31/02/2026");
            QVERIFY(ModalDriver::click(screen, "SpeedButton2"));
            QVERIFY(dialog.isVisible());
            ModalDriver::typeText(screen, "edPrimeiro", "28/02/2026");
            QVERIFY(ModalDriver::click(screen, "SpeedButton2"));
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.exits, (QStringList{"31/02/2026", "28/02/2026"}));
    }

    void enterActsAsTab() {
        OptionDialog dialog;
        ModalDriver::whenModal([&dialog](QWidget*) {
            dialog.first->setFocus();
            ModalDriver::pressKey(dialog.first, Qt::Key_Return);
            QVERIFY(dialog.second->hasFocus());

            // in a grid Enter walks the columns of the row, from the last back to the first
            dialog.grid->setFocus();
            dialog.grid->setCurrentIndex(dialog.model.index(1, 1));
            ModalDriver::pressKey(dialog.grid, Qt::Key_Return);
            QCOMPARE(dialog.grid->currentIndex(), dialog.model.index(1, 2));
            ModalDriver::pressKey(dialog.grid, Qt::Key_Enter);
            QCOMPARE(dialog.grid->currentIndex(), dialog.model.index(1, 0));
            QVERIFY(dialog.grid->hasFocus());
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(dialog.result() == QDialog::Rejected); // Enter never pressed OK
    }
};

QTEST_MAIN(TestFilter5)
#include "tst_filter5.moc"
