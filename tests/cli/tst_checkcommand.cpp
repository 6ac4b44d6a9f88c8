/*
 * Runs the extrato executable against a database and checks what its check command stages, reports
 * and refuses, along with how demo and import treat their database options. initTestCase() first
 * builds a demo database in a temporary folder, and the later tests share it through database_.
 * Runs of check can leave lines in its staging tables, so the state passes from one test to the
 * next; the test that counts staged lines therefore makes its own sequence of runs, whose order
 * matters. The remaining tests look at exit statuses, at exact messages and at the absence of
 * passwords in standard error.
 */
#include "ExtratoRun.h"
#include "Samples.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ExtratoRun;

} // namespace

// Qt Test calls initTestCase() before the others and runs the rest in the order declared here. If
// it fails, none of them runs, since they would have no database to work on.
class TestCheckCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void samplesStageCleanly_data();
    void samplesStageCleanly();
    void problemsAndRefusals_data();
    void problemsAndRefusals();
    void whatARunLeavesStagedIsWhatTheHelpSays();
    void demoLeavesAnExistingDatabaseAlone();
    void databaseOptionsRefused_data();
    void databaseOptionsRefused();
    void connectionSecretsAreNeverShown_data();
    void connectionSecretsAreNeverShown();

private:
    // Deleted with its content when the test object is destroyed. It must outlive each _data
    // function, as the rows hand on paths of files inside it.
    QTemporaryDir folder_;
    QString database_;
};

// demo refuses a database that already exists, so the path must be new; a fresh temporary folder
// ensures that. Standard error is compared before the exit status so that a failure shows the
// message and not just a number.
void TestCheckCommand::initTestCase() {
    QVERIFY(folder_.isValid());
    database_ = folder_.filePath(QStringLiteral("demo.db"));
    const Run demo = extrato({"demo", "--sqlite", database_});
    QCOMPARE(demo.err, QString());
    QCOMPARE(demo.exitCode, 0);
}

// The files of samples/ import into the demo database without an inconsistency.
void TestCheckCommand::samplesStageCleanly_data() {
    QTest::addColumn<QStringList>("arguments");
    // How many lines the sample must stage, followed by the amount of the first one, which catches
    // a wrong order or a misread decimal place.
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("firstValue");
    QTest::newRow("Bradesco 240 columns, account 1")
        << QStringList{"--account", "1", "--layout", "febraban", kBradesco} << 7 << 12.5;
    QTest::newRow("200 columns, Sofisa account 2")
        << QStringList{"--account", "2", "--layout", "txt", kSofisaTxt} << 4 << 18.9;
    QTest::newRow("OFX, Itaú account 4 with its account format")
        << QStringList{"--account", "4", "--layout", "ofx", kItauOfx} << 6 << 1250.0;
}

void TestCheckCommand::samplesStageCleanly() {
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);
    QFETCH(double, firstValue);
    // The rows hold only account, layout and file; the subcommand and the database are put in
    // front here, as database_ is the same for them all.
    const Run run = extrato(QStringList{"check", "--sqlite", database_} + arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json["inconsistencias"].toArray().size(), 0);
    const QJsonArray staged = json["linhas"].toArray();
    // This also guards the check above: a missing array reads as size 0, so an empty report would
    // pass for one without inconsistencies.
    QCOMPARE(staged.size(), lines);
    QCOMPARE(staged[0].toObject()["valor"].toDouble(), firstValue);
    // The staged line must point to the same account that the report names as imported.
    QCOMPARE(staged[0].toObject()["sequencial_conta_corrente"].toInt(),
             json["conta_importada"].toInt());
}

// The exit statuses in these rows: 1 for an account that differs from the file, 2 for a run that
// is refused, 3 for no movement in the period, 4 for a reconciled day and 6 for an account outside
// the user's companies.
void TestCheckCommand::problemsAndRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // an inconsistency's error, or standard error
    QTest::newRow("another account on the screen")
        << QStringList{"--account", "7", "--layout", "febraban", kBradesco} << 1
        << "A Conta Corrente informada na tela é diferente da que está no arquivo (12345-6)!";
    QTest::newRow("no movement in the period")
        << QStringList{"--account",  "1",    "--layout",   "febraban", "--from",
                       "01/01/2026", "--to", "31/01/2026", kBradesco}
        << 3 << "Não existe dados para o período selecionado.!";
    QTest::newRow("wrong layout") << QStringList{"--account", "1", "--layout", "txt", kBradesco}
                                  << 2 << "Estrutura do arquivo inválida!";
    // Status 2, unlike the 6 expected further down for account 8, which the given user may not
    // work with.
    QTest::newRow("unknown account")
        << QStringList{"--account", "99", "--layout", "febraban", kBradesco} << 2
        << "A conta corrente 99 não existe.";
    QTest::newRow("OFX of another account")
        << QStringList{"--account", "1", "--layout", "ofx", kItauOfx} << 1
        << "A Conta Corrente informada na tela é diferente da que está no arquivo (19832-6)!";
    QTest::newRow("OFX, no movement in the period")
        << QStringList{"--account",  "4",    "--layout",   "ofx",   "--from",
                       "01/01/2026", "--to", "31/01/2026", kItauOfx}
        << 3 << "Não existe dados para o período selecionado.!";
    QTest::newRow("OFX that touches a reconciled day")
        << QStringList{"--account", "3", "--layout", "ofx",
                       QStringLiteral(OFX_FIXTURES "/bb_reconciled_day.ofx")}
        << 4
        << "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) "
           "30/11/2026 conciliado(s).";
    QTest::newRow("OFX movement kind not registered")
        << QStringList{"--account", "9", "--layout", "ofx",
                       QStringLiteral(OFX_FIXTURES "/unregistered_kind.ofx")}
        << 2 << "A Espécie de Movimento HOL não foi Cadastrada. Por favor, verifique!";
    // As `extrato inspect` has them; the reader took each for a file without movements
    // ("Não existe dados", status 3).
    QTest::newRow("OFX file that does not exist")
        << QStringList{"--account", "4", "--layout", "ofx", QStringLiteral(SAMPLES "/none.ofx")}
        << 2 << "O arquivo \"" SAMPLES "/none.ofx\" não existe.";
    // A folder gets the same message as a path that does not exist.
    QTest::newRow("OFX path that is a folder")
        << QStringList{"--account", "4", "--layout", "ofx", QStringLiteral(SAMPLES)} << 2
        << "O arquivo \"" SAMPLES "\" não existe.";
    // The staging columns hold up to 9999999999999,99: never staged at 1e64.
    QFile huge(folder_.filePath(QStringLiteral("huge.ofx")));
    // On failure QVERIFY leaves this function at once, so the rows below it would not be added.
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The header carries account 19832-6, the one the OFX sample of account 4 has, so that the
    // amount is the only obstacle. It stands on the eighth line, hence "Linha 8" in the expected
    // message.
    huge.write("<OFX>\n<BANKID>341\n<ACCTID>19832-6\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n"
               "<DTPOSTED>20261201\n<TRNAMT>1e64\n<FITID>1\n<MEMO>X\n</STMTTRN>\n"
               "</BANKTRANLIST>\n</OFX>\n");
    // Flushes the content to disk; the file itself stays in folder_ until the row is run after
    // this function has ended.
    huge.close();
    QTest::newRow("OFX amount beyond the columns")
        << QStringList{"--account", "4", "--layout", "ofx", huge.fileName()} << 2
        << QStringLiteral("Arquivo \"%1\": Linha 8: \"1e64\" não é um valor de até "
                          "9999999999999,99.")
               .arg(huge.fileName());
    // A file of another kind is no inconsistency of a file: a scheduler tells them apart.
    QTest::newRow("OFX file without <OFX>")
        << QStringList{"--account", "4", "--layout", "ofx",
                       QStringLiteral(OFX_FIXTURES "/no_ofx_content.ofx")}
        << 2 << "O arquivo não contém <OFX>.";
    QTest::newRow("an OFX file read as 240 columns")
        << QStringList{"--account", "4", "--layout", "febraban", kItauOfx} << 2
        << "Estrutura do arquivo inválida!";
    QTest::newRow("an account of a company the user may not work for")
        << QStringList{"--user", "ESTAGIARIO", "--account", "8", "--layout", "febraban", kBradesco}
        << 6 << "Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!";
    // Leaving out --account is what makes problemsAndRefusals() leave out --sqlite as well. Any
    // other row added without --account would get no database either.
    QTest::newRow("no database") << QStringList{"--layout", "febraban", kBradesco} << 2
                                 << "extrato check: give either --sqlite or --pg";
}

void TestCheckCommand::problemsAndRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QStringList command{"check"};
    if (arguments.contains(u"--account"_qs)) // the last row names no database
        command << "--sqlite" << database_;
    const Run run = extrato(command + arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Output means the command got as far as a report, so the text is looked for among its
    // inconsistencies and must equal one of them entirely. Without output the text need only begin
    // standard error.
    if (!run.out.isEmpty()) {
        QStringList errors;
        for (const QJsonValue& found : run.json()["inconsistencias"].toArray())
            errors << found.toObject()["erro"].toString();
        QVERIFY2(errors.contains(expected), qPrintable(errors.join('\n')));
    } else {
        QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
    }
}

// The help said every run leaves its lines in the staging tables; a Bradesco or 200-column
// file staged without inconsistencies is rolled back.
void TestCheckCommand::whatARunLeavesStagedIsWhatTheHelpSays() {
    const Run help = extrato({"check", "--help"});
    QCOMPARE(help.exitCode, 0);
    // simplified() turns line breaks and runs of blanks into single spaces, so the phrases below
    // match wherever the help wraps its lines.
    const QString text = QString::fromUtf8(help.out).simplified();
    QVERIFY2(text.contains(u"Bradesco 240-column or a 200-column file staged without "
                           u"inconsistencies leaves the staging tables as they were"),
             qPrintable(text));
    QVERIFY(text.contains(u"any other run leaves its lines and inconsistencies there"));

    // Counts the staged lines straight from the SQLite file, which is a second one beside demo.db.
    // The connection is opened and closed on each call, so the test holds no handle on the file
    // while a command works on it.
    const auto staged = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "staged");
        db.setDatabaseName(folder_.filePath(QStringLiteral("demo.korva_fin.db")));
        // -1 stays when the file cannot be opened or the query fails, and cannot be mistaken for a
        // real count such as 0.
        int count = -1;
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM TEMP_EXTRATO_BANCARIO"), db);
            count = q.next() ? q.value(0).toInt() : -1;
        }
        // The query went out of scope with the block above, and this drops the last handle.
        // removeDatabase() needs both gone, or Qt warns that the connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("staged"));
        return count;
    };
    // Ends with --layout on purpose: each call below starts its own list with the layout name.
    const QStringList check{"check", "--sqlite", database_, "--layout"};
    QCOMPARE(extrato(check + QStringList{"febraban", "--account", "7", kBradesco}).exitCode, 1);
    // The 7 is the number of lines in the file, not the account. An exact 7 also shows that lines
    // left by earlier tests were cleared first.
    QCOMPARE(staged(), 7); // inconsistencies are committed with what was staged before them
    QCOMPARE(extrato(check + QStringList{"txt", "--account", "2", kSofisaTxt}).exitCode, 0);
    // That file has 4 lines, so replacing would give 4 and adding 11.
    QCOMPARE(staged(), 7); // rolled back: the earlier lines stay
    QCOMPARE(extrato(check + QStringList{"ofx", "--account", "4", kItauOfx}).exitCode, 0);
    // 6 and not 13: the OFX run clears the 7 earlier lines before it stages its own.
    QCOMPARE(staged(), 6); // every OFX line is committed as it is staged
}

// Uses the path that initTestCase() has already filled, so the refusal is about a real, complete
// database.
void TestCheckCommand::demoLeavesAnExistingDatabaseAlone() {
    const Run again = extrato({"demo", "--sqlite", database_});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains(u"already exists"), qPrintable(again.err));
}

// demo, check and import read --sqlite and --pg alike: exactly one of them, an existing
// file for the commands over a database; a refused demo builds nothing.
void TestCheckCommand::databaseOptionsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the first line of standard error
    // A path that no row may bring into being; databaseOptionsRefused() checks after each row that
    // it is still absent.
    const QString fresh = folder_.filePath(QStringLiteral("fresh.db"));
    // There is no --layout in this list, and the rows using it expect the message about the
    // database or the user all the same.
    const QStringList file{"--account", "1", kBradesco};
    QTest::newRow("demo without a database")
        << QStringList{"demo"} << "extrato demo: give either --sqlite or --pg";
    QTest::newRow("demo with both") << QStringList{"demo", "--sqlite", fresh, "--pg", "dbname=x"}
                                    << "extrato demo: give either --sqlite or --pg";
    QTest::newRow("demo with a word more") << QStringList{"demo", "--sqlite", fresh, "mais"}
                                           << "extrato demo: give either --sqlite or --pg";
    QTest::newRow("check with both")
        << QStringList{"check", "--sqlite", database_, "--pg", "dbname=x"} + file
        << "extrato check: give either --sqlite or --pg";
    // SQLite creates a missing file when it is opened for writing, so a mistyped path has to be
    // refused before that or it would end as an empty database.
    QTest::newRow("import of a database file that is not there")
        << QStringList{"import", "--sqlite", fresh} + file
        << QStringLiteral("extrato import: --sqlite: no database file \"%1\"").arg(fresh);
    // The blank and the key=value pair make the name invalid, and it is refused with --sqlite as
    // well, not just with --pg.
    QTest::newRow("check for a user that is no plain name")
        << QStringList{"check", "--sqlite", database_, "--user", "a password=b"} + file
        << "extrato check: --user must be a plain user name";
}

void TestCheckCommand::databaseOptionsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = extrato(arguments);
    QCOMPARE(run.exitCode, 2);
    // Only the first line is compared, but in full, so whatever follows it on standard error is
    // free to change.
    QCOMPARE(run.err.section(u'\n', 0, 0), expected);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(folder_.filePath(QStringLiteral("fresh.db"))));
}

// Whatever is wrong with a --pg string, no message quotes its password.
void TestCheckCommand::connectionSecretsAreNeverShown_data() {
    // Each string must contain the word Secret, since that is what
    // connectionSecretsAreNeverShown() searches for. A host that begins with a slash is a socket
    // folder to libpq, so /nonexistent fails without any network.
    QTest::addColumn<QString>("conninfo");
    QTest::newRow("a URI") << "postgresql://u:Secret@/db?host=/nonexistent";
    // The word stands after the first '@', so a message that took the text from there on for the
    // host would still be caught.
    QTest::newRow("a URI whose password holds '@' and a blank")
        << "postgres://u:Se@cret Secret@localhost/db";
    QTest::newRow("a colon for the equals sign") << "host=/nonexistent password:Secret";
    // libpq ends an unquoted value at the blank, so Secret is read as a key with no equals sign,
    // and the library's own error quotes such a key.
    QTest::newRow("a password with a blank, unquoted") << "password=my Secret host=/nonexistent";
    QTest::newRow("an unterminated quote") << "host=/nonexistent password='Secret";
    // Here the word is the value of port, not of a password: libpq quotes a port it cannot read as
    // a number.
    QTest::newRow("a port that is no number") << "host=/nonexistent port=Secret";
    // The server's answer quotes the key it does not know.
    QTest::newRow("a key the server quotes") << "host=/nonexistent password:Secret=1";
}

void TestCheckCommand::connectionSecretsAreNeverShown() {
    QFETCH(QString, conninfo);
    // The account, layout and file are ones that work in samplesStageCleanly(), which leaves the
    // connection string as the reason for the failure.
    const Run run =
        extrato({"check", "--pg", conninfo, "--account", "1", "--layout", "febraban", kBradesco});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // Silence would pass the search below, so a message is required before its content is checked.
    QVERIFY(!run.err.isEmpty());
    // The search ignores case, so the word is also found if a message changes its capitals.
    QVERIFY2(!run.err.contains(u"secret", Qt::CaseInsensitive), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
