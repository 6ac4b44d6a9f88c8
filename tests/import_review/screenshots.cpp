// The picture of the import review over a staged Bradesco file with lines whose history
// is not registered on its second day, for the documentation:
//   xvfb-run build/tests/import_review/import_review_screenshots docs/screenshots
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "ScreenFixture.h"
#include "import/readers/StagingLine.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "platform/data/DataSetModel.h"
#include "shell/U_Datamodule_Library.h"

namespace {

StagingLine line(const QDate& day, const char* historico, const char* tipo, double valor,
                 const char* documento) {
    StagingLine staged;
    staged.banco = 237;
    staged.agencia = 3381;
    staged.digito_agencia = QStringLiteral("2");
    staged.conta = 12345;
    staged.digito_conta = QStringLiteral("6");
    staged.data_lancamento = day;
    staged.valor = valor;
    staged.tipo = QString::fromLatin1(tipo);
    staged.historico = QString::fromLatin1(historico);
    staged.numero_documento = QString::fromLatin1(documento);
    staged.saldo_inicial = 15000;
    staged.total_debito = 0;
    staged.total_credito = 0;
    return staged;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    ScreenFixture server;
    {
        QTemporaryDir files;
        ImportSession session(Data_Base());
        const QDate day(2026, 12, 7);
        StatementFile file;
        // the unregistered histories are on the second day: the screen opens there
        file.lines = {line(day, "PAGTO FORNECEDOR", "D", 1845.90, "000711"),
                      line(day, "TARIFA DOC", "D", 8.50, "000712"),
                      line(day, "DEPOSITO EM DINHEIRO", "C", 5200.00, "000714"),
                      line(day.addDays(1), "ESTORNO DE CHEQUE", "C", 320.00, "000813"),
                      line(day.addDays(1), "TRANSF RECEBIDA", "C", 12500.00, "000801"),
                      line(day.addDays(1), "CARTAO VISA", "D", 412.37, "000802"),
                      line(day.addDays(2), "PAGTO FORNECEDOR", "D", 2200.00, "000901")};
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
            auto* tela = F_ExtratoBancarioImportacaoExtrato;
            tela->View_Inconsistencia->setFocus();
            tela->View_Inconsistencia->setCurrentIndex(tela->DS_MovimentoExtrato->index(0, 0));
        });
        QTimer::singleShot(1200, [&] {
            auto* tela = F_ExtratoBancarioImportacaoExtrato;
            tela->grab().save(folder.filePath("import-review.png"));
            tela->reject();
        });
        TF_ExtratoBancarioImportacaoExtrato::Executa(context, nullptr);
        session.DesfazTransacao();
    }
    return 0;
}
