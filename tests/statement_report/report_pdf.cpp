// Writes the listing and the conference over the demo database to PDF files in the folder
// named on the command line (statement-listing.pdf, statement-conference.pdf): account 1
// from 23/11/2026 to 01/12/2026, and the divergent statement of 24/11 for the conference.
// With --long-descriptions as second argument every description is as long as its register
// holds (statement-conference-long.pdf): the report cuts each to its column.
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "LongDescriptions.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioRelatorio.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    ScreenFixture server(ScreenFixture::AccountSearch);
    const bool longas = argc > 2 && QByteArray(argv[2]) == "--long-descriptions";
    if (longas && !LongDescriptions::apply(server.database()).isEmpty())
        return 1;
    {
        TF_ExtratoBancario screen;
        if (!ScreenFixture::showActive(&screen))
            return 1;
        screen.AdrockDateTimeEdit1->setDate(QDate(2026, 11, 23));
        screen.AdrockDateTimeEdit2->setDate(QDate(2026, 12, 1));
        // 12345 is an account number of two banks: the search offers both, the first
        // (Bradesco, account 1) is taken.
        ModalDriver::whenModal([](QWidget* search) { ModalDriver::click(search, "B_OK"); });
        ModalDriver::typeText(&screen, "Edit_Conta", "12345");
        QTest::keyClick(screen.Edit_Conta, Qt::Key_Tab);
        screen.B_Localiza->click();
        screen.MainTable.Locate("ID_EXTRATO_BANCARIO", 2);

        TF_ExtratoBancarioRelatorio relatorio(screen);
        relatorio.SequencialContaCorrente = screen.Sequencial_Conta_Corrente;
        if (!longas)
            ReportDevices::writePdf(ReportLayout::run(relatorio.PreparaRelatorio()),
                                    folder.filePath("statement-listing.pdf"));
        relatorio.RB_Conferencia->setChecked(true);
        ReportDevices::writePdf(
            ReportLayout::run(relatorio.PreparaRelatorio()),
            folder.filePath(longas ? "statement-conference-long.pdf" : "statement-conference.pdf"));
    }
    return 0;
}
