// Pictures of the statement screen over the demo database, for the documentation:
//   xvfb-run build/tests/statement_screen/statement_screenshots docs/screenshots [es|en]
// statement.png: account 1, whose statements are open, divergent and reconciled;
// account-search.png: the account search of the company;
// statement-500.png: the list of 500 statements scrolled to its end (row numbers, columns).
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScreenshotLanguage.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    const ScreenshotLanguage language(argc, argv);
    ScreenFixture server(ScreenFixture::AccountSearch);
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
            screen.grab().save(folder.filePath("statement" + language.suffix + ".png"));
            // the account search, as "..." beside the account opens it
            ModalDriver::whenModal([&](QWidget* search) {
                QTest::qWait(300);
                search->grab().save(folder.filePath("account-search" + language.suffix + ".png"));
                ModalDriver::click(search, "B_OK");
            });
            screen.b_Conta->click();
            // 500 statements of account 1, one a day
            Query novo(Data_Base());
            novo.SQL().SetText("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                               "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                               "VALUES (:ID, 1, :DIA, :SITUACAO, :ORIGEM)");
            Data_Base().StartTransaction();
            for (int i = 0; i < 500; ++i) {
                novo.ParamByName("ID").SetAsInteger(1000 + i);
                novo.ParamByName("DIA").SetAsDate(QDate(2024, 1, 1).addDays(i));
                novo.ParamByName("SITUACAO").SetAsString(i % 7 == 0 ? "C" : "A");
                novo.ParamByName("ORIGEM").SetAsString(i % 3 == 0 ? "M" : "A");
                novo.ExecSQL();
            }
            Data_Base().Commit();
            screen.AdrockDateTimeEdit1->setDate(QDate(2024, 1, 1));
            screen.AdrockDateTimeEdit2->setDate(QDate(2025, 5, 14));
            screen.B_Localiza->click();
            screen.DBGrid1->scrollToBottom();
        });
        QTimer::singleShot(1800, [&] {
            screen.grab().save(folder.filePath("statement-500" + language.suffix + ".png"));
            app.quit();
        });
        app.exec();
    }
    return 0;
}
