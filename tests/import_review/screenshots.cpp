// The pictures of the import review for the documentation: a staged Bradesco file with
// lines whose history is not registered on its second day, "Cadastrar Correspondência"
// for one of them, and a file whose opening balance does not follow the balance kept for
// the account's last posted day:
//   xvfb-run build/tests/import_review/import_review_screenshots docs/screenshots
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "StagingLines.h"
#include "import/readers/StagingLine.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "shell/U_Datamodule_Library.h"

namespace {

StagingLine line(const QDate& day, const char* historico, const char* tipo, double valor,
                 const char* documento) {
    StagingLine staged = stagingLine(day, QString::fromLatin1(historico), QString::fromLatin1(tipo),
                                     valor, QString::fromLatin1(documento));
    staged.saldo_inicial = 15000;
    return staged;
}

using ScreenStep = std::function<void(TF_ExtratoBancarioImportacaoExtrato*)>;

// Stages `file` for the demo's account 1, shows the review and saves its picture as `name`
// after `prepare` has run on the screen; `afterwards` runs once the picture is taken.
void picture(const QDir& folder, StatementFile& file, const char* name,
             const ScreenStep& prepare = {}, const ScreenStep& afterwards = {}) {
    QTemporaryDir files;
    ImportSession session(Data_Base());
    session.Stage([&] { return file; }, StagingLayout::bradesco(), 1);
    ImportReviewContext context{session,
                                1,
                                QStringLiteral("12345-6"),
                                QStringLiteral("237"),
                                QStringLiteral("3381"),
                                files.filePath(QStringLiteral("extrato.ret")),
                                {},
                                {}};
    QTimer::singleShot(800, [&] {
        if (prepare)
            prepare(F_ExtratoBancarioImportacaoExtrato);
    });
    QTimer::singleShot(1200, [&] {
        auto* tela = F_ExtratoBancarioImportacaoExtrato;
        tela->grab().save(folder.filePath(QString::fromLatin1(name)));
        if (afterwards)
            afterwards(tela);
        tela->reject();
    });
    TF_ExtratoBancarioImportacaoExtrato::Executa(context, nullptr);
    session.DesfazTransacao();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    ScreenFixture server;
    const QDate day(2026, 12, 7);

    StatementFile inconsistent;
    // the unregistered histories are on the second day: the screen opens there
    inconsistent.lines = {line(day, "PAGTO FORNECEDOR", "D", 1845.90, "000711"),
                          line(day, "TARIFA DOC", "D", 8.50, "000712"),
                          line(day, "DEPOSITO EM DINHEIRO", "C", 5200.00, "000714"),
                          line(day.addDays(1), "ESTORNO DE CHEQUE", "C", 320.00, "000813"),
                          line(day.addDays(1), "TRANSF RECEBIDA", "C", 12500.00, "000801"),
                          line(day.addDays(1), "CARTAO VISA", "D", 412.37, "000802"),
                          line(day.addDays(2), "PAGTO FORNECEDOR", "D", 2200.00, "000901")};
    picture(
        folder, inconsistent, "import-review.png",
        [](auto* tela) {
            tela->View_Inconsistencia->setFocus();
            tela->View_Inconsistencia->setCurrentIndex(tela->DS_MovimentoExtrato->index(0, 0));
        },
        [&folder](auto* tela) {
            // "Cadastrar Correspondência" on the returned cheque, shortened to its beginning
            tela->Q_MovimentoExtrato.Locate("NUMERO_DOCUMENTO", "000813");
            tela->View_Inconsistencia->setCurrentIndex(
                tela->DS_MovimentoExtrato->index(tela->Q_MovimentoExtrato.currentRow(), 0));
            ModalDriver::whenModal([&folder](QWidget* dialogo) {
                ModalDriver::typeText(dialogo, "edtHistorico", "ESTORNO");
                ModalDriver::click(dialogo, "rdgFormaBusca_1");
                ModalDriver::typeText(dialogo, "edtHistoricoCredito", "112");
                ModalDriver::typeText(dialogo, "edtHistoricoDebito", "111");
                QTimer::singleShot(400, dialogo, [dialogo, &folder] {
                    dialogo->grab().save(folder.filePath("correspondence-dialog.png"));
                    qobject_cast<QDialog*>(dialogo)->reject();
                });
            });
            ModalDriver::click(tela, "btnCadastrarCorrespondencia");
        });

    // 10.000,00 kept for 01/12; the file's lines of 07/12 and 08/12 start from 9.650,00.
    Query kept(Data_Base());
    kept.SQL().SetText(QStringLiteral("INSERT INTO KORVA_FIN.SALDO_EXTRATO_IMPORTADO SELECT "
                                      "ID_EXTRATO_BANCARIO, 1, SEQUENCIAL_CONTA_CORRENTE, "
                                      "DATA_MOVIMENTO, 10000, %1 FROM KORVA_FIN.EXTRATO_BANCARIO "
                                      "WHERE SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO = "
                                      "'2026-12-01'")
                           .arg(Data_Base().dialect().serverNow()));
    kept.ExecSQL();
    StatementFile gap;
    gap.lines = {line(day, "PAGTO FORNECEDOR", "D", 1845.90, "000711"),
                 line(day, "TARIFA DOC", "D", 8.50, "000712"),
                 line(day, "DEPOSITO EM DINHEIRO", "C", 5200.00, "000714"),
                 line(day.addDays(1), "PAGTO FORNECEDOR", "D", 2200.00, "000901")};
    gap.balances = balancesOf(gap.lines, 965000, 1079560);
    picture(folder, gap, "import-review-balance-gap.png");
    return 0;
}
