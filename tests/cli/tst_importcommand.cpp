// `extrato import` on the demo database, on SQLite and PostgreSQL: a clean sample is
// posted once, an inconsistent file posts nothing, and a posting that fails half-way
// leaves no statement of its run.
#include "BankFileGenerator.h"
#include "ExtratoRun.h"
#include "Samples.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace {

using Run = ExtratoRun;

} // namespace

class TestImportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cleanFilePostsOnce_data();
    void cleanFilePostsOnce();
    void inconsistentFilePostsNothing();
    void failedPostingLeavesNothingOfItsRun();
    void killedWhilePostingLeavesAllOrNothing();
    void twoImportsOfOneAccountAtOnce();

private:
    // The whole command line of importing `file` as a 240-column file of account 1.
    QStringList importOfAccountOne(const QString& file) const {
        return QStringList{"import"} + server_->extratoDatabaseArguments() +
               QStringList{"--account", "1", "--layout", "febraban", file};
    }
    Run import(const QStringList& arguments) {
        return extrato(QStringList{"import"} + server_->extratoDatabaseArguments() + arguments);
    }
    QVariant scalar(const QString& sql) {
        QSqlQuery q(server_->database());
        if (!q.exec(sql) || !q.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0);
    }
    // Automatic statements and their items of `account` created by imports.
    int statements(int account) {
        return scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO "
                          "WHERE SEQUENCIAL_CONTA_CORRENTE = %1 AND ORIGEM = 'A' "
                          "AND ARQUIVO_IMPORTADO IS NOT NULL AND DATA_MOVIMENTO >= '2026-12-02'")
                          .arg(account))
            .toInt();
    }
    int items(int account) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I "
                                     "JOIN KORVA_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                                     "I.ID_EXTRATO_BANCARIO WHERE E.SEQUENCIAL_CONTA_CORRENTE = %1 "
                                     "AND E.DATA_MOVIMENTO >= '2026-12-02'")
                          .arg(account))
            .toInt();
    }

    std::unique_ptr<TestDatabase> server_;
};

void TestImportCommand::init() {
    server_ = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                             TestDatabase::Storage::TemporaryFolder);
}

void TestImportCommand::cleanup() {
    server_.reset();
}

void TestImportCommand::cleanFilePostsOnce_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("account");
    QTest::newRow("Bradesco 240 columns")
        << QStringList{"--account", "1", "--layout", "febraban", kBradesco} << 1;
    QTest::newRow("OFX") << QStringList{"--account", "4", "--layout", "ofx", kItauOfx} << 4;
}

// What "Grava" posts: one automatic statement per day with its copy of the file, every
// staged line an item; the same file again is refused and duplicates nothing.
void TestImportCommand::cleanFilePostsOnce() {
    QFETCH(QStringList, arguments);
    QFETCH(int, account);
    const int before = statements(account);
    const Run first = import(arguments);
    QCOMPARE(first.err, QString());
    QCOMPARE(first.exitCode, 0);
    const QJsonObject json = first.json();
    QCOMPARE(json["mensagem"].toString(), QStringLiteral("Arquivo Importado com Sucesso!"));
    const QJsonArray posted = json["extratos"].toArray();
    QVERIFY(!posted.isEmpty());
    int lines = 0;
    for (const QJsonValue& statement : posted) {
        QCOMPARE(statement["sequencial_conta_corrente"].toInt(), account);
        QVERIFY(statement["criado"].toBool());
        lines += statement["linhas"].toInt();
        const qint64 id = statement["id_extrato_bancario"].toInteger();
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                                       "WHERE ID_EXTRATO_BANCARIO = %1")
                            .arg(id))
                     .toInt(),
                 statement["linhas"].toInt());
    }
    QCOMPARE(statements(account), before + posted.size());
    QCOMPARE(items(account), lines);

    // The staging finds the last day's statement: an inconsistency, nothing posted.
    const Run again = import(arguments);
    QCOMPARE(again.exitCode, 1);
    QStringList errors;
    for (const QJsonValue& found : again.json()["inconsistencias"].toArray())
        errors << found["erro"].toString();
    QCOMPARE(errors, QStringList{"Já Existe Extrato Bancário para essa Data e Conta!"});
    QCOMPARE(statements(account), before + posted.size());
    QCOMPARE(items(account), lines);

    // Without the last day's statement, "Grava" finds an earlier day's and refuses.
    if (posted.size() < 2)
        return;
    const qint64 last = posted.last()["id_extrato_bancario"].toInteger();
    scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO")); // connection up
    QSqlQuery drop(server_->database());
    QVERIFY(drop.exec(
        QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = %1")
            .arg(last)));
    const Run refused = import(arguments);
    QCOMPARE(refused.exitCode, 5);
    QVERIFY2(refused.err.startsWith(
                 QStringLiteral("Já existe um Extrato Importado para a data ") +
                 QDate::fromString(posted.first()["data_movimento"].toString(), Qt::ISODate)
                     .toString(u"dd/MM/yyyy")),
             qPrintable(refused.err));
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(statements(account), before + posted.size() - 1);
}

// With inconsistencies nothing is posted: they are printed as check prints them.
void TestImportCommand::inconsistentFilePostsNothing() {
    const Run run = import({"--account", "7", "--layout", "febraban", kBradesco});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!run.json()["inconsistencias"].toArray().isEmpty());
    QCOMPARE(statements(1), 0);
    QCOMPARE(statements(7), 0);
}

// A failure while posting the third day's statement undoes the whole run.
void TestImportCommand::failedPostingLeavesNothingOfItsRun() {
    const Run check = extrato(QStringList{"check"} + server_->extratoDatabaseArguments() +
                              QStringList{"--account", "1", "--layout", "febraban", kBradesco});
    QCOMPARE(check.exitCode, 0);
    QStringList days;
    for (const QJsonValue& line : check.json()["linhas"].toArray())
        if (!days.contains(line["data_lancamento"].toString()))
            days << line["data_lancamento"].toString();
    QVERIFY2(days.size() >= 3, qPrintable(days.join(',')));
    const QString third = days[2];

    QSqlQuery q(server_->ownerDatabase()); // a clerk may not change the schema
    if (server_->isPostgres()) {
        QVERIFY2(q.exec(QStringLiteral(
                     "CREATE FUNCTION KORVA_FIN.FALHA_INJETADA() RETURNS TRIGGER LANGUAGE plpgsql "
                     "AS $$ BEGIN RAISE EXCEPTION 'falha injetada'; END $$")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER TG_FALHA_INJETADA BEFORE INSERT ON "
                                       "KORVA_FIN.EXTRATO_BANCARIO FOR EACH ROW WHEN "
                                       "(NEW.DATA_MOVIMENTO = DATE '%1') EXECUTE FUNCTION "
                                       "KORVA_FIN.FALHA_INJETADA()")
                            .arg(third)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER KORVA_FIN.TG_FALHA_INJETADA BEFORE INSERT "
                                       "ON EXTRATO_BANCARIO WHEN NEW.DATA_MOVIMENTO = '%1' "
                                       "BEGIN SELECT RAISE(ABORT, 'falha injetada'); END")
                            .arg(third)),
                 qPrintable(q.lastError().text()));
    }
    const Run run = import({"--account", "1", "--layout", "febraban", kBradesco});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(u"Processo Cancelado!") && run.err.contains(u"falha injetada"),
             qPrintable(run.err));
    QCOMPARE(statements(1), 0);
    QCOMPARE(items(1), 0);
}

namespace {

// A clean 240-column file of the demo's account 1: `lines` movements over `days` days.
QString writeDemoFile(const QTemporaryDir& folder, int lines, int days) {
    const QString path = folder.filePath(QStringLiteral("conta-1.ret"));
    const BankFileGenerator::FileShape shape =
        BankFileGenerator::demoAccountShape(QStringLiteral("febraban"), lines, days, nullptr);
    BankFileGenerator::write(path, BankFileGenerator::febraban(shape));
    return path;
}

int statementsOf2025(QSqlDatabase db) {
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                          "SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO >= '2025-01-01' AND "
                          "DATA_MOVIMENTO < '2026-01-01'"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// A posting killed half-way leaves every statement of its run or none, and the next run
// works. On PostgreSQL the run is held inside its posting (another session holds the
// third day's statement, not committed) and killed there; on SQLite it is killed at
// moments spread over its run.
void TestImportCommand::killedWhilePostingLeavesAllOrNothing() {
    QTemporaryDir folder;
    constexpr int kDays = 10;
    const QString file = writeDemoFile(folder, 20000, kDays);
    const QStringList arguments = importOfAccountOne(file);
    const auto killAfter = [&](const std::function<void(QProcess&)>& waitForTheMoment) {
        QProcess process;
        process.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
        QVERIFY(process.waitForStarted());
        waitForTheMoment(process);
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
        const int left = statementsOf2025(server_->database());
        QVERIFY2(left == 0 || left == kDays, qPrintable(QString::number(left)));
        QSqlQuery(server_->database())
            .exec(QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                                 "SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO >= "
                                 "'2025-01-01' AND DATA_MOVIMENTO < '2026-01-01'"));
    };
    if (server_->isPostgres()) {
        QSqlDatabase holder = server_->openAnotherConnection(QStringLiteral("holder"));
        QVERIFY(holder.transaction());
        QSqlQuery hold(holder);
        QVERIFY2(hold.exec(QStringLiteral(
                     "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                     "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES "
                     "(990001, 1, DATE '2025-01-04', 'A', 'M')")),
                 qPrintable(hold.lastError().text()));
        killAfter([&](QProcess&) {
            // The import waits for the held statement inside its posting.
            QElapsedTimer waited;
            waited.start();
            bool waiting = false;
            while (!waiting && waited.elapsed() < 60000) {
                QSqlQuery q(server_->database());
                q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                      "wait_event_type = 'Lock' AND datname = current_database()"));
                waiting = q.next() && q.value(0).toInt() > 0;
                if (!waiting)
                    QTest::qWait(50);
            }
            QVERIFY(waiting);
        });
        holder.rollback();
    } else {
        for (int delay : {150, 400, 800, 1500})
            killAfter([&](QProcess&) { QTest::qWait(delay); });
    }
    const Run next = extrato(arguments);
    QCOMPARE(next.err, QString());
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(statementsOf2025(server_->database()), kDays);
}

// Two workstations import the same file for one account at the same moment: one posts,
// the other is refused with nothing written.
void TestImportCommand::twoImportsOfOneAccountAtOnce() {
    QTemporaryDir folder;
    constexpr int kDays = 5;
    const QString file = writeDemoFile(folder, 5000, kDays);
    const QStringList arguments = importOfAccountOne(file);
    QProcess first, second;
    first.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
    second.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QList<int> statuses{first.exitCode(), second.exitCode()};
    std::sort(statuses.begin(), statuses.end());
    // The loser finds the winner's statements while staging (1) or posting (5), or, on the
    // embedded database, finds it busy (2: "Outra importação…").
    QCOMPARE(statuses[0], 0);
    QVERIFY2(statuses[1] == 1 || statuses[1] == 5 || (!server_->isPostgres() && statuses[1] == 2),
             qPrintable(QString::number(statuses[1]) +
                        QString::fromUtf8(second.readAllStandardError()) +
                        QString::fromUtf8(first.readAllStandardError())));
    QCOMPARE(statementsOf2025(server_->database()), kDays);
    QSqlQuery q(server_->database());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I JOIN "
                          "KORVA_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                          "I.ID_EXTRATO_BANCARIO WHERE E.SEQUENCIAL_CONTA_CORRENTE = 1 AND "
                          "E.DATA_MOVIMENTO >= '2025-01-01' AND E.DATA_MOVIMENTO < '2026-01-01'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 5000);
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
