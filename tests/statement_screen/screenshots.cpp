// A picture of the statement screen over the demo database (account 1, whose statements
// are open, divergent and reconciled), for the documentation:
//   xvfb-run build/tests/statement_screen/statement_screenshots docs/screenshots
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ModalDriver.h"
#include "TestDatabase.h"
#include "framework/C_PesquisaGlobal5.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    TestDatabase server;
    DataModule_Library = new TDataModule_Library;
    Data_Base().SetHandle(server.sessionHandle());
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    {
        TF_ExtratoBancario screen;
        screen.show();
        QTimer::singleShot(300, [&] {
            // 12345 is an account number of two banks: the search offers both, the first
            // (Bradesco, account 1) is taken.
            ModalDriver::whenModal([](QWidget* search) { ModalDriver::click(search, "B_OK"); });
            screen.AdrockDateTimeEdit1->setDate(QDate(2026, 11, 23));
            screen.AdrockDateTimeEdit2->setDate(QDate(2026, 12, 1));
            ModalDriver::typeText(&screen, "Edit_Conta", "12345");
            screen.B_Localiza->click();
        });
        QTimer::singleShot(900, [&] {
            screen.MainTable.Locate("ID_EXTRATO_BANCARIO", 2);
            screen.DBGrid1->setFocus();
        });
        QTimer::singleShot(1200, [&] {
            screen.grab().save(folder.filePath("statement.png"));
            app.quit();
        });
        app.exec();
    }
    delete F_PesquisaGlobal5;
    delete DataModule_Library;
    return 0;
}
