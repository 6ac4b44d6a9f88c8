// Writes the accounting inconsistency list of the error dialog, over two inconsistencies
// recorded in the demo database, to the PDF file named on the command line.
#include "PdfProgram.h"
#include "TestDatabase.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_Erro.h"

#include <QApplication>
#include <QSqlQuery>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString pdf = pdfFileArgument(argc, argv);
    TestDatabase server;
    // The data module is created before Data_Base() is given the session of the demo database. The
    // screen further down reads through that session, so both steps come before it.
    DataModule_Library = new TDataModule_Library;
    Data_Base().SetHandle(server.sessionHandle());
    {
        // This block ends the lifetime of the query and the screen before the session handle is
        // taken away below.
        QSqlQuery q(server.database());
        q.exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
               "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
               "(1, '2026-12-14', '4711', 'NF', '000123', 'Conta contábil não informada "
               "para o item 2 da nota fiscal')");
        q.exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
               "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
               "(1, '2026-12-15', '4712', 'DUP', '9876/1', 'Histórico contábil 310 inativo: "
               "a duplicata não pode ser contabilizada enquanto o histórico não for "
               "reativado ou trocado no cadastro de parâmetros do contas a receber')");
        TF_ProcessarContabilizacaoInconsistencia screen;
        // The query is opened by hand before the layout runs, so the report finds its two rows.
        screen.Q_Inconsistencia.Open();
        ReportDevices::writePdf(ReportLayout::run(*screen.Relatorio), pdf,
                                QStringLiteral("Inconsistências Contábeis"));
    }
    // The handle is cleared first, then the module is deleted. The database is a local of main and
    // outlives both.
    Data_Base().SetHandle(nullptr);
    delete DataModule_Library;
    DataModule_Library = nullptr;
    return 0;
}
