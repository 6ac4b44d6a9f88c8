// Imports that share one company database. On the embedded database the staging tables
// live in the database file, shared by every connection to it, so an import owns them from
// its staging to its end, whatever its review state: another import of this program or of
// another (the extrato tool) is refused, and the first posts its own lines. A program that
// dies owning them blocks nobody. On PostgreSQL each session stages on its own.
#include "ExtratoRun.h"
#include "Samples.h"
#include "StagingLines.h"
#include "TestDatabase.h"
#include "import/readers/StagingLine.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include "ConnectionSettings.h"
#include "HostDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QProcess>
#include <cstdio>
#include <memory>
#include <signal.h>

namespace {

// Account 1 of the demo: Bradesco 237, agency 3381-2, account 12345-6.
constexpr qint64 kAccount = 1;
const QDate kDay(2026, 12, 10);

StatementFile fileOf(std::vector<StagingLine> lines) {
    StatementFile file;
    file.lines = std::move(lines);
    return file;
}

// The first workstation's file: two days, one of them with a history the registers lack
// when `inconsistent`.
StatementFile firstFile(bool inconsistent) {
    return fileOf({stagingLine(kDay, "PAGTO FORNECEDOR", "D", 100.10, "11"),
                   stagingLine(kDay.addDays(1),
                               inconsistent ? "ESTORNO SEM CADASTRO" : "DEPOSITO EM DINHEIRO", "C",
                               300, "12")});
}

// The other workstation's file: account 2 (Sofisa 637, agency 1, account 987654-3).
StatementFile otherFile() {
    return fileOf(
        {stagingLine(QDate(2026, 12, 9), "NADA CADASTRADO", "C", 70, "21", 1, 987654, 637)});
}

enum class Review {
    Clean,               // staged and validated, nothing committed
    Inconsistent,        // the inconsistencies committed with the staging
    CommittedStaging,    // a layout whose staging blocks commit
    CorrectionCommitted, // a corrected history saved and validated again
};

QStringList documentsOf(Query& view) {
    QStringList found;
    for (view.First(); !view.Eof(); view.Next())
        found << view.FieldByName("NUMERO_DOCUMENTO").AsString();
    return found;
}

// `extrato check` of the other workstation's file, as another program on the database.
ExtratoRun checkInAnotherProgram(const QStringList& database) {
    return extrato(QStringList{"check"} + database +
                   QStringList{"--layout", "txt", "--account", "2", kSofisaTxt});
}

// Run as a child of the suite: stages the first file on the SQLite database `path`, says
// so on its standard output and waits to be killed, its import never ended.
int holdStaging(const QString& path) {
    HostDatabase::open(ConnectionSettings::sqlite(path), QStringLiteral("holder"));
    const QByteArray name("holder");
    ExtratoSessionHandle handle{name.constData()};
    Database database;
    database.SetHandle(&handle);
    ImportSession session(database);
    session.Stage([] { return firstFile(true); }, StagingLayout::bradesco(), kAccount);
    std::puts("staged");
    std::fflush(stdout);
    std::getchar(); // the suite kills the program here
    return 0;
}

} // namespace

class TestStagingOwnership : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anotherImportWaitsForTheReview_data();
    void anotherImportWaitsForTheReview();
    void theEndOfAnImportFreesTheStaging_data();
    void theEndOfAnImportFreesTheStaging();
    void aKilledProgramBlocksNobody();

private:
    void review(Review state);
    void correctTheHistory();
    bool otherStages();

    std::unique_ptr<TestDatabase> server_;
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
    std::unique_ptr<ImportPosting> posting_;
    QByteArray otherName_;
    ExtratoSessionHandle otherHandle_{nullptr};
    std::unique_ptr<Database> other_;
    std::unique_ptr<ImportSession> otherSession_;
    QTemporaryDir folder_;
    QString importedFile_;
};

void TestStagingOwnership::init() {
    server_ = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                             TestDatabase::Storage::TemporaryFolder);
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
    importedFile_ = folder_.filePath(QStringLiteral("extrato.ret"));
    QFile file(importedFile_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0001 linha do arquivo\r\n");

    QSqlDatabase connection = server_->openAnotherConnection(QStringLiteral("other"));
    QSqlQuery(connection).exec(QStringLiteral("SET lock_timeout = '3s'")); // never hang
    otherName_ = connection.connectionName().toUtf8();
    otherHandle_.connectionName = otherName_.constData();
    other_ = std::make_unique<Database>();
    other_->SetHandle(&otherHandle_);
    otherSession_ = std::make_unique<ImportSession>(*other_);
}

void TestStagingOwnership::cleanup() {
    otherSession_.reset();
    if (other_ && other_->InTransaction())
        other_->Rollback();
    other_.reset();
    posting_.reset();
    session_.reset();
    server_.reset();
}

// Brings the first workstation's import to the review state `state`.
void TestStagingOwnership::review(Review state) {
    const bool inconsistent = state == Review::Inconsistent || state == Review::CorrectionCommitted;
    const StagingLayout layout = state == Review::CommittedStaging
                                     ? StagingLayout::genericReturn(QStringLiteral("237"))
                                     : StagingLayout::bradesco();
    QCOMPARE(session_->Stage([&] { return firstFile(inconsistent); }, layout, kAccount),
             ImportSession::Outcome::Staged);
    QCOMPARE(session_->Q_Inconsistencias().IsEmpty(), !inconsistent);
    posting_ =
        std::make_unique<ImportPosting>(*session_, kAccount, QStringLiteral("237"), importedFile_);
    if (state == Review::CorrectionCommitted)
        correctTheHistory();
}

// "Alterar": the corrected history is saved and committed, then validated again.
void TestStagingOwnership::correctTheHistory() {
    Query correct(*db_);
    correct.SQL().SetText(QStringLiteral("UPDATE KORVA_FIN.TEMP_EXTRATO_BANCARIO SET HISTORICO = "
                                         "'DEPOSITO EM DINHEIRO' WHERE NUMERO_DOCUMENTO = '12'"));
    correct.ExecSQL();
    db_->Commit();
    QVERIFY(!posting_->RevalidaLinhasImportadas());
    session_->OpenInconsistencias();
    QVERIFY(session_->Q_Inconsistencias().IsEmpty());
}

// Whether the other workstation's import stages; refused only with the system's message.
bool TestStagingOwnership::otherStages() {
    try {
        otherSession_->Stage(otherFile, StagingLayout::sofisa(), 2);
        return true;
    } catch (const Error& e) {
        if (e.message() != ImportSession::OutraImportacaoEmAndamento())
            qWarning("refused with \"%s\"", qPrintable(e.message()));
        return e.message() != ImportSession::OutraImportacaoEmAndamento();
    }
}

void TestStagingOwnership::anotherImportWaitsForTheReview_data() {
    QTest::addColumn<Review>("state");
    QTest::newRow("clean") << Review::Clean;
    QTest::newRow("inconsistent") << Review::Inconsistent;
    QTest::newRow("staging committed") << Review::CommittedStaging;
    QTest::newRow("after a committed correction") << Review::CorrectionCommitted;
}

// While the first workstation reviews its import, another import on the database, in this
// program or in another, is refused there and takes nothing of it; the first then posts
// its own file: its two days, its two lines, and nothing of the other file.
void TestStagingOwnership::anotherImportWaitsForTheReview() {
    QFETCH(Review, state);
    review(state);
    const QStringList documents = documentsOf(session_->Q_TempExtratoBancario());
    QCOMPARE(documents, (QStringList{"11", "12"}));

    const ExtratoRun check = checkInAnotherProgram(server_->extratoDatabaseArguments());
    if (server_->isPostgres()) {
        QCOMPARE(check.exitCode, 0); // each session stages on its own
        QVERIFY(otherStages());
    } else {
        QVERIFY2(check.exitCode != 0 &&
                     check.err.contains(ImportSession::OutraImportacaoEmAndamento()),
                 qPrintable(check.err));
        QVERIFY(!otherStages());
        QVERIFY(!other_->InTransaction());
    }

    // "Alterar" reads the staging again: still the first file's.
    if (state == Review::Inconsistent)
        correctTheHistory();
    else
        QVERIFY(!posting_->RevalidaLinhasImportadas());
    QCOMPARE(documentsOf(session_->Q_TempExtratoBancario()), documents);
    const ImportPosting::Outcome posted = posting_->Grava();
    QCOMPARE(posted.kind, ImportPosting::Outcome::Posted);
    QCOMPARE(int(posting_->Posted().size()), 2);
    Query items(*db_);
    items.SQL().SetText(QStringLiteral(
        "SELECT COUNT(*) AS N, SUM(I.VALOR) AS TOTAL FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I"
        " JOIN KORVA_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO"
        " WHERE E.ORIGEM = 'A' AND E.DATA_MOVIMENTO >= '2026-12-09'"));
    items.AddField("N", FieldType::Integer);
    items.AddField("TOTAL", FieldType::Float);
    items.Open();
    QCOMPARE(items.FieldByName("N").AsInteger(), 2);
    QCOMPARE(items.FieldByName("TOTAL").AsFloat(), 400.10);

    // The import is over: the other workstation stages now.
    if (other_->InTransaction())
        other_->Rollback();
    QVERIFY(otherStages());
}

void TestStagingOwnership::theEndOfAnImportFreesTheStaging_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("posted") << "posted";
    QTest::newRow("cancelled") << "cancelled";
    QTest::newRow("left by Sair") << "left";
    QTest::newRow("window closed") << "closed";
}

// However the first import ends, the next import on the database stages.
void TestStagingOwnership::theEndOfAnImportFreesTheStaging() {
    if (server_->isPostgres())
        QSKIP("each session stages on its own");
    QFETCH(QString, end);
    review(Review::Inconsistent);
    QVERIFY(!otherStages());
    if (end == u"posted") {
        review(Review::CorrectionCommitted);
        QCOMPARE(posting_->Grava().kind, ImportPosting::Outcome::Posted);
    } else if (end == u"cancelled") {
        session_->CancelaImportacao();
    } else if (end == u"left") {
        session_->DesfazTransacao();
        session_->EncerraImportacao();
    } else {
        posting_.reset();
        session_.reset();
    }
    QVERIFY(otherStages());
    QCOMPARE(documentsOf(otherSession_->Q_TempExtratoBancario()), QStringList{"21"});
}

// A program killed in the middle of its review leaves no lock behind: the next import
// stages at once, and nobody has to clear anything by hand.
void TestStagingOwnership::aKilledProgramBlocksNobody() {
    if (server_->isPostgres())
        QSKIP("each session stages on its own");
    QProcess holder;
    holder.setProcessEnvironment([&] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("EXTRATO_TEST_HOLD_STAGING"),
                           server_->extratoDatabaseArguments().at(1));
        return environment;
    }());
    holder.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(holder.waitForStarted());
    QVERIFY2(holder.waitForReadyRead(60000) && holder.readLine().startsWith("staged"),
             holder.readAllStandardError().constData());
    QVERIFY(!otherStages());
    QVERIFY(checkInAnotherProgram(server_->extratoDatabaseArguments()).exitCode != 0);

    const qint64 pid = holder.processId();
    QVERIFY(pid > 0); // a live child only: a pid of 0 would name the whole process group
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(holder.waitForFinished(60000));
    QVERIFY(otherStages());
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString held = qEnvironmentVariable("EXTRATO_TEST_HOLD_STAGING");
    if (!held.isEmpty())
        return holdStaging(held);
    TestStagingOwnership test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stagingownership.moc"
