// The import screens in Spanish or English, for the documentation (the statement and
// detail screens come from their own screenshot programs with the same language
// argument):
//   xvfb-run build/tests/languages/languages_screenshots docs/screenshots es|en
// import-dialog-es.png: the import dialog over the statement screen;
// import-review-es.png: the review of a Bradesco file of three days whose second day has
// a history without correspondence.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "ScreenFixture.h"
#include "ScreenshotLanguage.h"
#include "StagingLines.h"
#include "import/dialog/U_ExtratoBancarioImportar.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "platform/data/DataSetModel.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    const ScreenshotLanguage language(argc, argv);
    ScreenFixture server;
    {
        TF_ExtratoBancario screen;
        TF_ExtratoBancarioImportar dialog(screen);
        QTimer::singleShot(500, [&] {
            dialog.grab().save(folder.filePath("import-dialog" + language.suffix + ".png"));
            dialog.reject();
        });
        dialog.exec();
    }
    {
        QTemporaryDir files;
        ImportSession session(Data_Base());
        const QDate day(2026, 12, 7);
        StatementFile file;
        file.lines = {stagingLine(day, "PAGTO FORNECEDOR", "D", 1845.90, "000711"),
                      stagingLine(day, "DEPOSITO EM DINHEIRO", "C", 5200.00, "000714"),
                      stagingLine(day.addDays(1), "TRANSF RECEBIDA", "C", 12500.00, "000801"),
                      stagingLine(day.addDays(1), "ESTORNO DE CHEQUE", "C", 320.00, "000813"),
                      stagingLine(day.addDays(2), "PAGTO FORNECEDOR", "D", 2200.00, "000901")};
        session.Stage([&] { return file; }, StagingLayout::bradesco(), 1);
        ImportReviewContext context{session,
                                    1,
                                    QStringLiteral("12345-6"),
                                    QStringLiteral("237"),
                                    QStringLiteral("3381"),
                                    files.filePath(QStringLiteral("extrato.ret")),
                                    {},
                                    {}};
        QTimer::singleShot(1000, [&] {
            auto* tela = F_ExtratoBancarioImportacaoExtrato;
            tela->grab().save(folder.filePath("import-review" + language.suffix + ".png"));
            tela->reject();
        });
        TF_ExtratoBancarioImportacaoExtrato::Executa(context, nullptr);
        session.DesfazTransacao();
    }
    return 0;
}
