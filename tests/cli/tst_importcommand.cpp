// `extrato import` on the demo database, on SQLite and PostgreSQL: a clean sample is
// posted once, an inconsistent file posts nothing, and a posting that fails half-way
// leaves no statement of its run.
#include "BankFileGenerator.h"
#include "ExtratoRun.h"
#include "Samples.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace {

using Run = ExtratoRun;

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

// Waits (a minute at most) until `process` waits for a row lock another session holds,
// on the PostgreSQL server of `db`; false when it ended or never waited.
bool waitsForALock(const QProcess& process, QSqlDatabase db) {
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                              "wait_event_type = 'Lock' AND datname = current_database()"));
        if (q.next() && q.value(0).toInt() > 0)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The days of the inconsistencies "Já Existe Extrato Bancário para essa Data e Conta!" in
// the run's output, in date order; any other inconsistency is listed by its text.
QStringList existingDaysNamed(const ExtratoRun& run) {
    static const QRegularExpression day(
        QStringLiteral("^Excluir o Extrato existente para a data (\\d\\d/\\d\\d/\\d{4}) e Conta "));
    QList<QDate> dates;
    QStringList others;
    for (const QJsonValue& found : run.json()["inconsistencias"].toArray()) {
        const QRegularExpressionMatch match = day.match(found["solucao"].toString());
        if (found["erro"].toString() == u"Já Existe Extrato Bancário para essa Data e Conta!" &&
            match.hasMatch())
            dates << QDate::fromString(match.captured(1), u"dd/MM/yyyy");
        else
            others << found["erro"].toString();
    }
    std::sort(dates.begin(), dates.end());
    for (const QDate& date : dates)
        others << date.toString(u"dd/MM/yyyy");
    return others;
}

} // namespace

class TestImportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cleanFilePostsOnce_data();
    void cleanFilePostsOnce();
    void inconsistentFilePostsNothing();
    void wrongKindOfFileIsNoInconsistency();
    void refusedAsTheScreensRefuse_data();
    void refusedAsTheScreensRefuse();
    void clashFoundWhilePostingNamesEveryDay();
    void failedPostingLeavesNothingOfItsRun();
    void killedWhilePostingLeavesAllOrNothing_data();
    void killedWhilePostingLeavesAllOrNothing();
    void twoImportsOfOneAccountAtOnce();
    void missingDayBetweenTwoImports();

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

    // The staging finds every day's statement: status 5, each day named, nothing posted.
    QStringList days;
    for (const QJsonValue& statement : posted)
        days << QDate::fromString(statement["data_movimento"].toString(), Qt::ISODate)
                    .toString(u"dd/MM/yyyy");
    const Run again = import(arguments);
    QCOMPARE(again.exitCode, 5);
    QCOMPARE(existingDaysNamed(again), days);
    QCOMPARE(statements(account), before + posted.size());
    QCOMPARE(items(account), lines);

    // Without the last day's statement, the earlier days are named.
    if (posted.size() < 2)
        return;
    server_->execute(
        QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = %1")
            .arg(posted.last()["id_extrato_bancario"].toInteger()));
    const Run refused = import(arguments);
    QCOMPARE(refused.exitCode, 5);
    days.removeLast();
    QCOMPARE(existingDaysNamed(refused), days);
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

// A file of another kind is a bad file (2), never "inconsistencies found" (1): a
// scheduler tells the two apart.
void TestImportCommand::wrongKindOfFileIsNoInconsistency() {
    QTemporaryDir folder;
    const QString notOfx = folder.filePath(QStringLiteral("extrato.ofx"));
    QFile file(notOfx);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an OFX file\n");
    file.close();
    const Run text = import({"--account", "4", "--layout", "ofx", notOfx});
    QCOMPARE(text.exitCode, 2);
    QCOMPARE(text.err.trimmed(), QStringLiteral("O arquivo não contém <OFX>."));
    const Run ofx = import({"--account", "4", "--layout", "febraban", kItauOfx});
    QCOMPARE(ofx.exitCode, 2);
    QVERIFY2(ofx.err.startsWith(u"Estrutura do arquivo inválida!"), qPrintable(ofx.err));
    QCOMPARE(statements(4), 0);
}

void TestImportCommand::refusedAsTheScreensRefuse_data() {
    QTest::addColumn<QString>("user");   // --user; empty: the session's user, restricted
    QTest::addColumn<bool>("mayInsert"); // the restricted user's insert right
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("message");
    const QString noInsert =
        QStringLiteral("Usuário sem permissão para incluir extratos bancários! Por favor, "
                       "verifique!");
    const QString otherCompany = QStringLiteral(
        "Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!");
    QTest::newRow("the demo's trainee (embedded database)")
        << "ESTAGIARIO" << false << 1 << noInsert;
    QTest::newRow("without the insert right") << QString() << false << 1 << noInsert;
    QTest::newRow("an account of a company the user may not work for")
        << QString() << true << 8 << otherCompany;
}

// A user the screens would not let import is refused with their texts and status 6, and
// nothing is staged or posted.
void TestImportCommand::refusedAsTheScreensRefuse() {
    QFETCH(QString, user);
    QFETCH(bool, mayInsert);
    QFETCH(int, account);
    QFETCH(QString, message);
    QStringList arguments{"--account", QString::number(account), "--layout", "febraban", kBradesco};
    if (!user.isEmpty()) {
        if (server_->isPostgres())
            QSKIP("a PostgreSQL --user is a login of the server");
        arguments << "--user" << user;
    } else {
        server_->takeRightsOf(QStringLiteral("ESTAGIARIO"));
        server_->restrictSessionUser(!mayInsert, false, true);
    }
    const int before = statements(account);
    const Run run = import(arguments);
    QCOMPARE(run.exitCode, 6);
    QCOMPARE(run.err.trimmed(), message);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(statements(account), before);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO")).toInt(),
             0);
}

// Statements that another session writes after the staging checked the days are found
// by the posting: every such day is named, with status 5, and nothing is posted. The
// other session holds the account while it writes them, so the import checks first and
// posts after.
void TestImportCommand::clashFoundWhilePostingNamesEveryDay() {
    if (!server_->isPostgres())
        QSKIP("on the embedded database the other session's writing holds the staging too");
    QTemporaryDir folder;
    const QString file = writeDemoFile(folder, 400, 4);
    const QStringList arguments = importOfAccountOne(file);
    QSqlDatabase holder = server_->openAnotherConnection(QStringLiteral("holder"));
    QVERIFY(holder.transaction());
    QSqlQuery hold(holder);
    QVERIFY(hold.exec(QStringLiteral("SELECT 1 FROM KORVA_FIN.CONTA_CORRENTE WHERE "
                                     "SEQUENCIAL_CONTA_CORRENTE = 1 FOR UPDATE")));
    for (const char* day : {"2025-01-02", "2025-01-03"})
        QVERIFY2(
            hold.exec(QStringLiteral(
                          "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                          "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES "
                          "(nextval('korva_fin.sq_extrato_bancario'), 1, DATE '%1', 'A', 'M')")
                          .arg(QLatin1StringView(day))),
            qPrintable(hold.lastError().text()));
    QProcess process;
    process.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
    const bool waiting = waitsForALock(process, server_->database());
    QVERIFY(holder.commit());
    QVERIFY(process.waitForFinished(120000));
    QVERIFY(waiting);
    QCOMPARE(process.exitCode(), 5);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(err.count(u"Já existe um Extrato Importado para a data"), 2);
    QVERIFY2(err.contains(u"data 02/01/2025 ") && err.contains(u"data 03/01/2025 "),
             qPrintable(err));
    QCOMPARE(statementsOf2025(server_->database()), 2);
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

void TestImportCommand::killedWhilePostingLeavesAllOrNothing_data() {
    // The moment, in hundredths of a whole run measured just before on the same machine;
    // -1: inside the posting.
    QTest::addColumn<int>("moment");
    for (int moment : {10, 35, 65, 90})
        QTest::addRow("killed at %d%% of a run", moment) << moment;
    QTest::newRow("killed inside the posting (PostgreSQL)") << -1;
}

// A posting killed half-way leaves every statement of its run or none, and the next run
// works. The run is killed at moments spread over it; on PostgreSQL also held inside its
// posting (another session holds the third day's statement, not committed) and killed
// there. The moments are shares of a whole run timed first, so that they fall inside the
// run on a fast machine and a slow one alike. Only the import is killed, by its own
// process id while it runs: a run that ended before its moment fails its row, and one
// that ends as the signal is sent must have posted every day.
void TestImportCommand::killedWhilePostingLeavesAllOrNothing() {
    QFETCH(int, moment);
    if (moment < 0 && !server_->isPostgres())
        QSKIP("the embedded database has no row lock to hold a posting with");
    QTemporaryDir folder;
    constexpr int kDays = 10;
    const QString file = writeDemoFile(folder, 20000, kDays);
    const QStringList arguments = importOfAccountOne(file);

    const auto removePosted = [this] {
        QSqlQuery(server_->database())
            .exec(QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                                 "SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO >= "
                                 "'2025-01-01' AND DATA_MOVIMENTO < '2026-01-01'"));
    };
    int delay = -1;
    if (moment >= 0) {
        QElapsedTimer whole;
        whole.start();
        const Run timed = extrato(arguments);
        QCOMPARE(timed.exitCode, 0);
        delay = int(whole.elapsed() * moment / 100);
        removePosted();
    }

    QSqlDatabase holder;
    if (moment < 0) {
        holder = server_->openAnotherConnection(QStringLiteral("holder"));
        QVERIFY(holder.transaction());
        QSqlQuery hold(holder);
        QVERIFY2(hold.exec(QStringLiteral(
                     "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                     "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES "
                     "(990001, 1, DATE '2025-01-04', 'A', 'M')")),
                 qPrintable(hold.lastError().text()));
    }
    // A run slowed less than the timed one (a machine whose load fell) may end before its
    // moment: it is run again a little earlier, a few times, before the row fails.
    QProcess process;
    bool running = false;
    for (int attempt = 0; attempt < 4 && !running; ++attempt) {
        if (attempt > 0) {
            removePosted();
            delay = delay * 2 / 3;
        }
        process.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
        QVERIFY(process.waitForStarted());
        if (delay >= 0) {
            QTest::qWait(delay);
        } else {
            // The import waits for the held statement inside its posting.
            waitsForALock(process, server_->database());
        }
        const qint64 pid = process.processId();
        running = process.state() == QProcess::Running && pid > 0;
        if (running)
            ::kill(pid_t(pid), SIGKILL);
        process.waitForFinished();
        if (delay < 0)
            break; // the held row keeps the import waiting: nothing to try again
    }
    if (holder.isValid())
        holder.rollback();
    QVERIFY2(running, qPrintable(QStringLiteral("the import ended (status %1) before its moment")
                                     .arg(process.exitCode())));
    const int left = statementsOf2025(server_->database());
    if (process.exitStatus() == QProcess::NormalExit) {
        // It ended between the look and the signal: then it posted everything.
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(left, kDays);
    } else {
        QVERIFY2(left == 0 || left == kDays, qPrintable(QString::number(left)));
    }

    removePosted();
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
    // The loser finds the winner's statements while staging or posting (5), or, on the
    // embedded database, finds it busy (2: "Outra importação…").
    QCOMPARE(statuses[0], 0);
    QVERIFY2(statuses[1] == 5 || (!server_->isPostgres() && statuses[1] == 2),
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

// The Bradesco sample states its opening balance, 15,234.50 before 07/12/2026. Posted up to
// 08/12, it keeps that day's closing balance (16,984.10); the same file from 10/12 on leaves
// out 09/12 (a credit of 2,100.00): check and import report the gap, and only with
// --require-continuity is nothing posted. From 09/12 on it follows.
void TestImportCommand::missingDayBetweenTwoImports() {
    const QStringList sample = {"--account", "1", "--layout", "febraban", kBradesco};
    const Run first = import(QStringList{"--to", "08/12/2026"} + sample);
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.json()["continuidade"].isNull());
    const QJsonObject balance = first.json()["saldos"].toArray().first().toObject();
    QCOMPARE(balance["conta"].toInteger(), 12345);
    QCOMPARE(balance["saldo_inicial"].toDouble(), 15234.50);
    QVERIFY(balance["saldo_final"].isNull());
    QVERIFY(balance["confere"].isNull());
    QCOMPARE(scalar("SELECT SALDO_FINAL FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO "
                    "WHERE DATA_MOVIMENTO = '2026-12-08'")
                 .toDouble(),
             16984.10);

    const QString message =
        QStringLiteral("Saldo inicial do arquivo (19.084,10) difere do saldo final do dia "
                       "08/12/2026 (16.984,10): diferença 2.100,00. Pode faltar um arquivo "
                       "entre 08/12 e 10/12.");
    const Run check = extrato(QStringList{"check"} + server_->extratoDatabaseArguments() +
                              QStringList{"--from", "10/12/2026"} + sample);
    QCOMPARE(check.exitCode, 0);
    const QJsonObject gap = check.json()["continuidade"].toObject();
    QCOMPARE(gap["ultimo_dia_gravado"].toString(), QStringLiteral("2026-12-08"));
    QCOMPARE(gap["saldo_final_gravado"].toDouble(), 16984.10);
    QCOMPARE(gap["primeiro_dia"].toString(), QStringLiteral("2026-12-10"));
    QCOMPARE(gap["saldo_inicial"].toDouble(), 19084.10);
    QCOMPARE(gap["diferenca"].toDouble(), 2100.00);
    QCOMPARE(gap["mensagem"].toString(), message);

    const int before = statements(1);
    const Run refused =
        import(QStringList{"--from", "10/12/2026", "--require-continuity"} + sample);
    QCOMPARE(refused.exitCode, 7);
    QCOMPARE(refused.err.trimmed(), message);
    QCOMPARE(refused.json()["continuidade"].toObject()["mensagem"].toString(), message);
    QCOMPARE(statements(1), before);

    const Run table = import(
        QStringList{"--from", "10/12/2026", "--require-continuity", "--format", "table"} + sample);
    QCOMPARE(table.exitCode, 7);
    QVERIFY(QString::fromUtf8(table.out).contains(QStringLiteral("Continuidade: ") + message));

    const Run follows =
        import(QStringList{"--from", "09/12/2026", "--require-continuity"} + sample);
    QCOMPARE(follows.exitCode, 0);
    QVERIFY(follows.json()["continuidade"].isNull());
    QCOMPARE(statements(1), before + 3);
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
