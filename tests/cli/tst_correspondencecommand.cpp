// `extrato check` listing the staged histories without a correspondence, and `extrato
// correspondence add` registering one, on SQLite and PostgreSQL: once registered, the next
// check of the same file needs nothing for those lines.
#include "ExtratoRun.h"
#include "Samples.h"
#include "TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using Run = ExtratoRun;

// The Sofisa sample (account 2) with histories the demo does not know: "DOC ENVIADO 01"
// on a debit of 2.500,00 and a credit of 1.800,00, "PIX ENVIADO" on a debit of 18,90.
QString writeUnknownHistories(const QTemporaryDir& folder) {
    QFile sample(kSofisaTxt);
    if (!sample.open(QIODevice::ReadOnly))
        qFatal("no Sofisa sample");
    QByteArray text = sample.readAll();
    const auto replace = [&](const char* from, const char* to) {
        const QByteArray original = QByteArray(from).leftJustified(25, ' ');
        if (!text.contains(original))
            qFatal("no history %s in the sample", from);
        text.replace(original, QByteArray(to).leftJustified(25, ' '));
    };
    replace("APLICACAO AUTOMATICA", "DOC ENVIADO 01");
    replace("TARIFA MANUTENCAO", "PIX ENVIADO");
    replace("RESGATE APLICACAO", "DOC ENVIADO 01");
    const QString path = folder.filePath(QStringLiteral("sofisa.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString listed(const QJsonArray& histories) {
    QStringList rows;
    for (const QJsonValue& h : histories)
        rows << QStringLiteral("%1 %2 C%3 %4 D%5 %6")
                    .arg(h["banco"].toInt())
                    .arg(h["historico"].toString())
                    .arg(h["linhas_credito"].toInt())
                    .arg(h["valor_credito"].toDouble())
                    .arg(h["linhas_debito"].toInt())
                    .arg(h["valor_debito"].toDouble());
    return rows.join(u'|');
}

} // namespace

class TestCorrespondenceCommand : public QObject {
    Q_OBJECT
private slots:
    void init() {
        server_ = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                                 TestDatabase::Storage::TemporaryFolder);
        QVERIFY(folder_.isValid());
        file_ = writeUnknownHistories(folder_);
    }
    void cleanup() { server_.reset(); }

    void registeredOnceTheNextCheckNeedsNothing();
    void refusals_data();
    void refusals();
    void twoClerksAtOnce();

private:
    Run check(const QStringList& extra = {}) {
        return extrato(QStringList{"check"} + server_->extratoDatabaseArguments() +
                       QStringList{"--account", "2", "--layout", "txt", file_} + extra);
    }
    Run add(const QStringList& arguments) {
        return extrato(QStringList{"correspondence", "add"} + server_->extratoDatabaseArguments() +
                       arguments);
    }
    int correspondences() {
        QSqlQuery q(server_->database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    std::unique_ptr<TestDatabase> server_;
    QTemporaryDir folder_;
    QString file_;
};

// check lists each unknown history once with its lines and amounts per side, the largest
// first, in the JSON and the table; `correspondence add` registers the prefix, and the next
// check resolves those lines and lists only what is left.
void TestCorrespondenceCommand::registeredOnceTheNextCheckNeedsNothing() {
    const Run before = check();
    QCOMPARE(before.exitCode, 1);
    QCOMPARE(listed(before.json()["historicos_sem_correspondencia"].toArray()),
             QStringLiteral("637 DOC ENVIADO 01 C1 1800 D1 2500|637 PIX ENVIADO C0 0 D1 18.9"));
    const Run table = check({"--format", "table"});
    QCOMPARE(table.exitCode, 1);
    const QString text = QString::fromUtf8(table.out);
    QVERIFY2(text.contains(u"Históricos sem correspondência: 2"), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(
                 QStringLiteral("637\\s+DOC ENVIADO 01\\s+1\\s+1800\\.00\\s+1\\s+2500\\.00"))),
             qPrintable(text));

    const Run added = add({"--bank", "637", "--text", "doc enviado", "--prefix", "--credit", "112",
                           "--debit", "111"});
    QCOMPARE(added.err, QString());
    QCOMPARE(added.exitCode, 0);
    const QJsonObject row = added.json();
    QSqlQuery registered(server_->database());
    QVERIFY(registered.exec(QStringLiteral(
        "SELECT SEQUENCIAL_HISTORICO_CONCILIACAO FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"
        " WHERE CODIGO_BANCO = 637 AND HISTORICO_CORRESPONDENTE = 'DOC ENVIADO'")));
    QVERIFY(registered.next());
    QCOMPARE(row["sequencial_historico_conciliacao"].toInt(), registered.value(0).toInt());
    QCOMPARE(row["historico_correspondente"].toString(), QStringLiteral("DOC ENVIADO"));
    QCOMPARE(row["forma_busca_hist_bancario"].toInt(), 1);
    QCOMPARE(row["codigo_historico_bancario"].toInt(), 112);
    QCOMPARE(row["codigo_historico_bancario_deb"].toInt(), 111);
    QCOMPARE(row["atualiza_extrato"].toInt(), 1);

    const Run after = check();
    QCOMPARE(listed(after.json()["historicos_sem_correspondencia"].toArray()),
             QStringLiteral("637 PIX ENVIADO C0 0 D1 18.9"));
    QStringList resolved;
    for (const QJsonValue& line : after.json()["linhas"].toArray())
        if (line["historico"].toString() == u"DOC ENVIADO 01")
            resolved << line["tipo"].toString() + "=" +
                            QString::number(line["codigo_historico_bancario"].toInt());
    resolved.sort();
    QCOMPARE(resolved, (QStringList{"C=112", "D=111"}));
}

void TestCorrespondenceCommand::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("mayInsert");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the start of standard error
    QTest::newRow("a text the bank has")
        << QStringList{"--bank", "637", "--text", "Tarifa", "--prefix", "--debit", "102"} << true
        << 1 << "Já existe correspondência para esse histórico neste banco!";
    QTest::newRow("a debit history for credits")
        << QStringList{"--bank", "637", "--text", "PIX ENVIADO", "--credit", "101"} << true << 1
        << "O Histórico Bancário 101 tem Espécie de Movimento de Débito";
    QTest::newRow("without the insert right")
        << QStringList{"--bank", "637", "--text", "PIX ENVIADO", "--debit", "111"} << false << 6
        << "Usuário sem permissão para incluir correspondências de histórico! Por favor, "
           "verifique!";
    QTest::newRow("no bank") << QStringList{"--text", "PIX ENVIADO", "--debit", "111"} << true << 2
                             << "extrato correspondence: give --bank";
}

// Refused as the review's dialog refuses, or as `import` refuses a user without the insert
// right: nothing is registered.
void TestCorrespondenceCommand::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, mayInsert);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (!mayInsert) {
        server_->takeRightsOf(QStringLiteral("ESTAGIARIO"));
        server_->restrictSessionUser(true, false, true);
    }
    const int before = correspondences();
    const Run run = add(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(correspondences(), before);
}

// Two clerks register at once: the first has inserted the next key and not committed yet;
// the second, reading the same greatest key, waits on it, fails when the first commits, and
// takes the key after it. Neither is lost.
void TestCorrespondenceCommand::twoClerksAtOnce() {
    if (!server_->isPostgres())
        QSKIP("the embedded database takes one writer at a time");
    QSqlDatabase first = server_->openAnotherConnection(QStringLiteral("first"));
    QSqlQuery q(first);
    QVERIFY(q.exec(QStringLiteral("SELECT MAX(SEQUENCIAL_HISTORICO_CONCILIACAO) FROM "
                                  "KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO")));
    QVERIFY(q.next());
    const int key = q.value(0).toInt() + 1;
    QVERIFY(first.transaction());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO VALUES "
                                  "(%1, 637, 'TED RECEBIDA', 0, 108, NULL, 1)")
                       .arg(key)));

    QProcess second;
    second.start(QStringLiteral(EXTRATO_EXECUTABLE),
                 QStringList{"correspondence", "add"} + server_->extratoDatabaseArguments() +
                     QStringList{"--bank", "637", "--text", "PIX ENVIADO", "--debit", "111"});
    QVERIFY(second.waitForStarted());
    // Until the second waits on the first's key.
    QSqlQuery waiting(server_->ownerDatabase());
    QTRY_VERIFY_WITH_TIMEOUT(
        waiting.exec(QStringLiteral("SELECT 1 FROM pg_locks WHERE NOT granted")) && waiting.next(),
        20000);
    QVERIFY(first.commit());
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()), QString());
    QCOMPARE(second.exitCode(), 0);
    const QJsonObject row = QJsonDocument::fromJson(second.readAllStandardOutput()).object();
    QCOMPARE(row["sequencial_historico_conciliacao"].toInt(), key + 1);
    QSqlQuery both(server_->database());
    QVERIFY(both.exec(QStringLiteral("SELECT HISTORICO_CORRESPONDENTE FROM "
                                     "KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE "
                                     "SEQUENCIAL_HISTORICO_CONCILIACAO >= %1 ORDER BY 1")
                          .arg(key)));
    QStringList texts;
    while (both.next())
        texts << both.value(0).toString();
    QCOMPARE(texts, (QStringList{"PIX ENVIADO", "TED RECEBIDA"}));
}

QTEST_GUILESS_MAIN(TestCorrespondenceCommand)
#include "tst_correspondencecommand.moc"
