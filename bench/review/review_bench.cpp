// review_bench: the import review screen over a large staged Bradesco file, as a person
// meets it: the time from "Importar" handing the staged import to the screen until the
// screen is shown and waiting, and the time from Enter on one corrected history until the
// screen has saved it and validated the file again.
//
//   QT_QPA_PLATFORM=offscreen review_bench [--lines 100000] [--days 22]
//
// The database is the demo of the test fixture (SQLite in memory, or PostgreSQL with
// EXTRATO_TEST_PG). A quarter of the lines carry a history nobody registered, so the
// screen opens on the first day with red lines; the correction gives the first of them a
// registered history. Prints the seconds of each step.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "StagingLines.h"
#include "import/readers/StagingLine.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "shell/U_Datamodule_Library.h"

namespace {

int option(const QStringList& arguments, const QString& name, int fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

// The inconsistency records of the staging (one per line and problem).
int inconsistencies(ImportSession& session) {
    Query count(session.DataBase());
    count.SQL().SetText(
        QStringLiteral("SELECT COUNT(*) AS N FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    count.Open();
    return count.Fields(0).AsInteger();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int lines = option(app.arguments(), QStringLiteral("--lines"), 100000);
    const int days = option(app.arguments(), QStringLiteral("--days"), 22);
    ScreenFixture server;
    ImportSession session(Data_Base());
    const QDate firstDay(2025, 1, 2);
    StatementFile file;
    file.lines.reserve(size_t(lines));
    const char* const histories[] = {"PAGTO FORNECEDOR", "TARIFA DOC", "DEPOSITO EM DINHEIRO"};
    const char* const types[] = {"D", "D", "C"};
    for (int i = 0; i < lines; ++i) {
        const bool unregistered = i % 4 == 0;
        const int kind = i % 3;
        file.lines.push_back(stagingLine(
            firstDay.addDays(qint64(i) * days / lines),
            QString::fromLatin1(unregistered ? "ESTORNO SEM CADASTRO" : histories[kind]),
            QString::fromLatin1(unregistered ? "D" : types[kind]), 10 + i % 5000 / 100.0,
            QString::number(100000 + i)));
    }
    QElapsedTimer timer;
    timer.start();
    session.Stage([&] { return file; }, StagingLayout::bradesco(), 1);
    const double staged = timer.nsecsElapsed() / 1e9;
    file = StatementFile();
    const int before = inconsistencies(session);

    ImportReviewContext context{session,
                                1,
                                QStringLiteral("12345-6"),
                                QStringLiteral("237"),
                                QStringLiteral("3381"),
                                QStringLiteral("/dev/null"),
                                {},
                                {}};
    double opened = 0;
    double corrected = 0;
    int after = 0;
    bool fixedOne = false;
    ModalDriver::whenModal([&](QWidget* modal) {
        opened = timer.nsecsElapsed() / 1e9;
        auto* screen = qobject_cast<TF_ExtratoBancarioImportacaoExtrato*>(modal);
        if (!screen)
            return;
        // The first line of the file: unregistered, on the day the screen opens on.
        const QString document = QString::number(100000);
        if (screen->Q_MovimentoExtrato.Locate("NUMERO_DOCUMENTO", document)) {
            GradeInconsistencias* grid = screen->View_Inconsistencia;
            grid->setFocus();
            grid->setCurrentIndex(
                screen->DS_MovimentoExtrato->index(screen->Q_MovimentoExtrato.currentRow(), 0));
            grid->edit(grid->currentIndex());
            if (QLineEdit* editor = ModalDriver::cellEditor(grid)) {
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("PAGTO FORNECEDOR"));
                timer.restart();
                QTest::keyClick(editor, Qt::Key_Return);
                // The save and the validation run when the editor has closed.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                corrected = timer.nsecsElapsed() / 1e9;
                after = inconsistencies(session);
                fixedOne = true;
            }
        }
        screen->reject();
    });
    timer.restart();
    TF_ExtratoBancarioImportacaoExtrato::Executa(context, nullptr);
    session.DesfazTransacao();
    std::printf("lines %d, days %d: staged in %.2f s; review opened in %.2f s; one history "
                "corrected in %.2f s (inconsistencies %d -> %d)%s\n",
                lines, days, staged, opened, corrected, before, after,
                fixedOne ? "" : " [the correction did not happen]");
    return fixedOne ? 0 : 1;
}
