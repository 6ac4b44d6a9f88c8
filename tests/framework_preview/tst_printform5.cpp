/*
 * Checks how a print screen ignores repeated clicks, shows a preview, opens a spreadsheet and
 * writes a PDF. A subclass replaces two button handlers so that a test can count runs, click again
 * in the middle of one or make it throw, while BotaoClicado shows whether the guard is still held.
 * Messages and opened addresses are caught by ScriptedDialogs, which records them and answers as
 * it was told, and the preview is closed through ModalDriver.
 */
#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "framework/C_Preview.h"
#include "framework/C_Print_Form5.h"
#include "platform/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/ExceptionGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A print screen whose "&Visualiza" clicks again while it runs (as when window messages
// are processed during a long report) and can be told to fail; "&Imprime" records who
// sent it.
class TestPrintScreen : public TF_Print_Form5 {
public:
    int visualizaRuns = 0;
    bool fail = false;
    QObject* imprimeSender = nullptr;

    // click() calls the handler directly, so the inner click arrives while this run is still on
    // the stack; without the guard it would recurse without end. The throw comes last, so an error
    // leaves the handler after the inner click has been ignored.
    void B_VisualizaClick(QObject*) override {
        ++visualizaRuns;
        B_Visualiza->click();
        if (fail)
            throw Error("falhou");
    }
    void B_ImprimeClick(QObject* sender) override { imprimeSender = sender; }
};

} // namespace

class TestPrintForm5 : public QObject {
    Q_OBJECT
private slots:
    void secondClickWhileAReportRunsIsIgnored();
    void failingHandlerReleasesTheGuard();
    void previewWindowIsReleasedAfterUse();
    void abrePlanilhaWarnsWhenNothingOpensTheFile();
    void exportarPdfWritesTheReportsFile();
};

// Each outer click counts one run although the handler clicks again, so two clicks give 2. The
// second one also shows that the guard was released after the first.
void TestPrintForm5::secondClickWhileAReportRunsIsIgnored() {
    TestPrintScreen screen;
    // The screen is never shown, so isVisible() would be false for every button; isVisibleTo()
    // tells whether this one would appear along with the screen.
    QVERIFY(!screen.B_Exportar->isVisibleTo(&screen));
    QVERIFY(!screen.B_Envia->isVisibleTo(&screen));
    screen.B_Visualiza->click();
    QCOMPARE(screen.visualizaRuns, 1);
    QVERIFY(!screen.BotaoClicado);
    screen.B_Visualiza->click();
    QCOMPARE(screen.visualizaRuns, 2);
    screen.B_Imprime->click();
    QCOMPARE(screen.imprimeSender, screen.B_Imprime);
}

// An error thrown by the handler has to reach the user as one message and still free the buttons
// for the next click.
void TestPrintForm5::failingHandlerReleasesTheGuard() {
    QStringList shown;
    // The handler refers to the local list, so the empty handler set at the end has to replace it
    // before that list goes away.
    setExceptionHandler([&](const QString& message) { shown << message; });
    TestPrintScreen screen;
    screen.fail = true;
    screen.B_Visualiza->click();
    QCOMPARE(shown, QStringList({"falhou"}));
    QVERIFY(!screen.BotaoClicado);
    screen.fail = false;
    screen.B_Visualiza->click();
    // One failed run plus one good run; the inner clicks add nothing.
    QCOMPARE(screen.visualizaRuns, 2);
    setExceptionHandler({});
}

void TestPrintForm5::previewWindowIsReleasedAfterUse() {
    TF_Print_Form5 screen;
    Report report;
    report.title.add<ReportLabel>("Capa", QRectF(0, 0, 50, 5), "Capa");
    bool previewed = false;
    ModalDriver::whenModal([&](QWidget* window) {
        previewed = qobject_cast<TF_Preview*>(window) != nullptr;
        ModalDriver::click(window, "B_Sair");
    });
    screen.Preview(&screen, report);
    QVERIFY(previewed);
    // findChildren() also finds hidden windows, so a preview that was closed but kept as a child
    // of the screen would fail here.
    QVERIFY(screen.findChildren<TF_Preview*>().isEmpty());
}

void TestPrintForm5::abrePlanilhaWarnsWhenNothingOpensTheFile() {
    ScriptedDialogs dialogs;
    TF_Print_Form5 screen;
    screen.AbrePlanilha("/tmp/planilha.xlsx");
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().front().url, QUrl::fromLocalFile("/tmp/planilha.xlsx"));

    // Forgets the first call, so the counts below start again from zero. With the result set to
    // false the same request now has to end in a warning.
    dialogs.clear();
    dialogs.setOpenUrlResult(false);
    dialogs.expect(Dialog::Kind::Warning);
    screen.AbrePlanilha("/tmp/planilha.xlsx");
    QCOMPARE(dialogs.messages().size(), 1);
    QCOMPARE(dialogs.messages().front().title, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(dialogs.messageTexts(),
             QStringList({"Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                          "Verifique se algum destes softwares estão instalado!"}));
}

void TestPrintForm5::exportarPdfWritesTheReportsFile() {
    ScriptedDialogs dialogs;
    dialogs.expect(Dialog::Kind::Information);
    TF_Print_Form5 screen;
    Report report;
    report.title.add<ReportLabel>("Capa", QRectF(0, 0, 50, 5), "Capa");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("relatorio.pdf");
    screen.exportar_pdf(report, pdf);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, which is enough to tell that a document was
    // written.
    QVERIFY(file.read(5) == "%PDF-");
    // The export leaves its device type set on the caller's report.
    QCOMPARE(report.deviceType, Report::Device::PdfFile);

    // A folder that does not exist: the user reads why.
    QVERIFY_THROWS_EXCEPTION(Error, screen.exportar_pdf(report, folder.filePath("no/x.pdf")));
}

QTEST_MAIN(TestPrintForm5)
#include "tst_printform5.moc"
