// `extrato import` on the demo database, on SQLite and PostgreSQL: a clean sample is
// posted once, an inconsistent file posts nothing, and a posting that fails half-way
// leaves no statement of its run.
#include "TestDatabase.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

const QString kBradesco = QStringLiteral(SAMPLES "/bradesco-237-conta-12345-6.ret");
const QString kItauOfx = QStringLiteral(SAMPLES "/itau-341-conta-19832-6.ofx");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

Run extrato(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
    if (!process.waitForFinished(120000))
        qFatal("extrato did not finish");
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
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
    void failedPostingLeavesNothingOfItsRun();

private:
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

    QSqlQuery q(server_->database());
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

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
