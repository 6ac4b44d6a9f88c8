// The progress window of a long import: the steps it shows while a file is staged and
// posted, and "Cancelar" pressed with the mouse while it runs, which leaves nothing
// staged, or nothing posted.
#include "StagingLines.h"
#include "TestDatabase.h"
#include "import/readers/StagingLine.h"
#include "import/review/ImportProgressDialog.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

// Account 1 of the demo (Bradesco 237): clean lines over three days.
constexpr qint64 kAccount = 1;

StatementFile cleanFile(int lines) {
    StatementFile file;
    for (int i = 0; i < lines; ++i)
        file.lines.push_back(stagingLine(QDate(2026, 12, 10).addDays(i % 3), "PAGTO FORNECEDOR",
                                         "D", 1 + i % 100, QString::number(1000 + i)));
    return file;
}

} // namespace

// Stage and Grava block the test's own thread, so the timers that watch or click the window fire
// only when the running import lets Qt process events. Each test gets its own database, session
// and parent window from init().
class TestImportProgress : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsEachStep();
    void onScreenBeforeTheStagedLinesOpen();
    void quickImportShowsNoWindow();
    void cancelWhileStagingLeavesNothingStaged();
    void cancelWhilePostingLeavesNothingPosted();

private:
    // Counts over the test's own connection, which would also see its uncommitted rows. The cancel
    // tests therefore check that no transaction is open before they trust a count.
    int count(const QString& table) {
        Query q(*db_);
        q.SQL().SetText(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
        q.AddField("N", FieldType::Integer);
        q.Open();
        return int(q.FieldByName("N").AsInteger());
    }
    // Clicks "Cancelar" once the window shows `step`'s text.
    void cancelDuring(ImportProgressDialog& progress, ImportProgress::Step step) {
        // The timer must outlive this call, because the import starts only after it returns;
        // parenting it to the test object keeps it alive. It holds `progress` by reference, so the
        // dialog has to live until the step has shown and the timer has stopped.
        auto* sampler = new QTimer(this);
        connect(sampler, &QTimer::timeout, this, [&progress, step, sampler] {
            QProgressDialog& window = progress.window();
            // The label may carry more text after the step's own, so only its beginning is
            // compared. A hidden window is skipped, since it cannot be clicked.
            if (!window.isVisible() ||
                !window.labelText().startsWith(ImportProgressDialog::textOf(step)))
                return;
            // Stopped before the click, so that events handled during the click cannot bring a
            // second one.
            sampler->stop();
            // QProgressDialog has no getter for its cancel button, so it is found by its caption
            // among the child widgets. A real mouse click also proves that the window takes input
            // while the import runs.
            for (QPushButton* button : window.findChildren<QPushButton*>())
                if (button->text() == u"Cancelar")
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        // An interval of 0 fires whenever the event loop has nothing else pending, which gives a
        // look at the window each time the import processes events.
        sampler->start(0);
    }

    std::unique_ptr<TestDatabase> server_;
    // Points into server_, so it is valid only from init() until cleanup() resets the server.
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
    std::unique_ptr<QWidget> window_;
};

void TestImportProgress::init() {
    server_ = std::make_unique<TestDatabase>();
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
    window_ = std::make_unique<QWidget>();
    window_->show();
}

// Takes things down in the reverse order of init(): the session works on a connection that belongs
// to server_, so it must go first.
void TestImportProgress::cleanup() {
    window_.reset();
    session_.reset();
    server_.reset();
}

void TestImportProgress::showsEachStep() {
    ImportProgressDialog progress(*session_, window_.get(), 0);
    QStringList seen;
    QTimer sampler;
    // Adds a text only when it differs from the last one seen, so a step sampled hundreds of times
    // gives one entry and the list keeps the order of the steps.
    connect(&sampler, &QTimer::timeout, this, [&] {
        // Only the first line of the label names the step; text below it may change without
        // counting as a new step.
        const QString step = progress.window().labelText().section(QChar('\n'), 0, 0);
        if (progress.window().isVisible() && (seen.isEmpty() || seen.last() != step))
            seen << step;
    });
    sampler.start(0);
    // Enough lines for each step to last through at least one sample; with a handful, a step could
    // pass between two ticks.
    const StatementFile file = cleanFile(9000);
    QCOMPARE(session_->Stage([&] { return file; }, StagingLayout::bradesco(), kAccount),
             ImportSession::Outcome::Staged);
    ImportPosting posting(*session_, kAccount, QStringLiteral("237"),
                          QStringLiteral(SAMPLES "/bradesco-237-conta-12345-6.ret"));
    QCOMPARE(posting.Grava().kind, ImportPosting::Outcome::Posted);
    QVERIFY(seen.contains(ImportProgressDialog::textOf(ImportProgress::Step::Posting)));
    QVERIFY(seen.contains(ImportProgressDialog::textOf(ImportProgress::Step::Staging)));
    QVERIFY(seen.contains(ImportProgressDialog::textOf(ImportProgress::Step::Validating)));
    // indexOf gives -1 for a missing text, which would pass this comparison for a missing staging
    // step. The contains checks above rule that out.
    QVERIFY(seen.indexOf(ImportProgressDialog::textOf(ImportProgress::Step::Staging)) <
            seen.indexOf(ImportProgressDialog::textOf(ImportProgress::Step::Validating)));
}

// Resolving the staged lines is one long statement: once the import has run a moment
// (here a slow read of the file; staging a few lines is quick), the window is on screen,
// painted, with the validation's text before the statement starts, not after it.
void TestImportProgress::onScreenBeforeTheStagedLinesOpen() {
    ImportProgressDialog progress(*session_, window_.get(), 400);
    bool exposed = false;
    QString text;
    // Runs just before the view's query opens, the last moment to look at the window before the
    // long statement. If the hook were not called, `exposed` would stay false and the test would
    // fail.
    session_->Q_TempExtratoBancario().BeforeOpen = [&](Query&) {
        QProgressDialog& window = progress.window();
        // isVisible is already true once show() was called; isExposed tells that the window system
        // has really put the window on screen. The handle is null until the native window exists,
        // hence the check in between.
        exposed = window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
        text = window.labelText();
    };
    const StatementFile file = cleanFile(30);
    QCOMPARE(session_->Stage(
                 [&] {
                     // The wait is inside the reader that Stage calls, so it counts as time of the
                     // running import.
                     QThread::msleep(150);
                     return file;
                 },
                 StagingLayout::bradesco(), kAccount),
             ImportSession::Outcome::Staged);
    QVERIFY(exposed);
    QCOMPARE(text, ImportProgressDialog::textOf(ImportProgress::Step::Validating));
}

// The sample file is imported in a blink: no window flashes over the screens.
void TestImportProgress::quickImportShowsNoWindow() {
    ImportProgressDialog progress(*session_, window_.get(), 4000);
    bool shown = false;
    QTimer sampler;
    // Keeps true once set, so a window that appears and closes again during the import still fails
    // the test.
    connect(&sampler, &QTimer::timeout, this,
            [&] { shown = shown || progress.window().isVisible(); });
    sampler.start(0);
    const StatementFile file = cleanFile(7);
    QCOMPARE(session_->Stage([&] { return file; }, StagingLayout::bradesco(), kAccount),
             ImportSession::Outcome::Staged);
    QVERIFY(!shown && !progress.window().isVisible());
}

void TestImportProgress::cancelWhileStagingLeavesNothingStaged() {
    ImportProgressDialog progress(*session_, window_.get(), 0);
    // Armed before Stage, which does not return until the import ends or is cancelled.
    cancelDuring(progress, ImportProgress::Step::Validating);
    const StatementFile file = cleanFile(9000);
    QVERIFY_THROWS_EXCEPTION(Abort, session_->Stage([&] { return file; },
                                                    StagingLayout::genericReturn("237"), kAccount));
    // With the transaction closed, the counts below show what really remains in the tables, not
    // work still pending on this connection.
    QVERIFY(!db_->InTransaction());
    QCOMPARE(count("KORVA_FIN.TEMP_EXTRATO_BANCARIO"), 0);
    QCOMPARE(count("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"), 0);
}

void TestImportProgress::cancelWhilePostingLeavesNothingPosted() {
    // Staged before the progress window exists, so the cancel can only hit the posting.
    const StatementFile file = cleanFile(9000);
    QCOMPARE(session_->Stage([&] { return file; }, StagingLayout::bradesco(), kAccount),
             ImportSession::Outcome::Staged);
    // The demo already holds statements, so the counts after the cancel are compared with these
    // and not with zero.
    const int statements = count("KORVA_FIN.EXTRATO_BANCARIO");
    const int items = count("KORVA_FIN.EXTRATO_BANCARIO_ITEM");
    ImportProgressDialog progress(*session_, window_.get(), 0);
    cancelDuring(progress, ImportProgress::Step::Posting);
    ImportPosting posting(*session_, kAccount, QStringLiteral("237"),
                          QStringLiteral(SAMPLES "/bradesco-237-conta-12345-6.ret"));
    QVERIFY_THROWS_EXCEPTION(Abort, posting.Grava());
    QVERIFY(!db_->InTransaction());
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO"), statements);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO_ITEM"), items);
    // The staged import is still there for another try.
    QCOMPARE(count("KORVA_FIN.TEMP_EXTRATO_BANCARIO"), 9000);
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not do here.
QTEST_MAIN(TestImportProgress)
#include "tst_importprogress.moc"
