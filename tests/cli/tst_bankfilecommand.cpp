/*
 * Runs the extrato executable with its inspect command on small bank files and checks the exit
 * status, the JSON or table on standard output and the messages on standard error. The tests go
 * through inspect(), which starts a fresh process and hands back a Run, so they share no state and
 * do not depend on their order. A function ending in _data fills a table of rows, and Qt Test
 * calls the function of the same name without that ending once per row. Input comes from the
 * fixture folder, except for the encoding and amount cases, which write their own file to a
 * temporary folder.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// READER_FIXTURES has to be a macro that expands to a string literal, because it is joined to "/"
// at compile time.
QString fixture(const QString& name) {
    return QStringLiteral(READER_FIXTURES "/") + name;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
    // Output that is not a JSON object gives an empty object instead of an error, so a test has to
    // check for content, as exitStatus() does with isEmpty().
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Blocks until the command ends and only then collects both channels, which QProcess buffers in
// the meantime. Standard error is decoded as UTF-8 because the expected messages hold accented
// letters.
Run inspect(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(EXTRATO_EXECUTABLE),
                  QStringList{QStringLiteral("inspect")} + arguments);
    // The wait of 30 seconds also returns false when the program could not be started. QVERIFY
    // cannot stand here, since it returns without a value and this function must return a Run;
    // qFatal() ends the whole test program instead.
    if (!process.waitForFinished(30000))
        qFatal("extrato did not finish");
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestBankFileCommand : public QObject {
    Q_OBJECT
private slots:
    void exitStatus_data();
    void exitStatus();
    void statementJson();
    void bankCodePicksTheMember_data();
    void bankCodePicksTheMember();
    void ofxJson();
    void jsonIsValidUtf8ForAnyStatement_data();
    void jsonIsValidUtf8ForAnyStatement();
    void tableFormat();
    void helpDocumentsTheCommand();
};

void TestBankFileCommand::exitStatus_data() {
    // The column types must match the QFETCH types in exitStatus() exactly, or the fetch fails at
    // run time.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // start of standard error; empty: none
    const QString twoLots = fixture("febraban_two_lots.ret");
    QTest::newRow("240 columns") << QStringList{"--layout", "febraban", "--bank", "237", twoLots}
                                 << 0 << "";
    QTest::newRow("200 columns") << QStringList{"--layout", "txt", fixture("layout200.txt")} << 0
                                 << "";
    QTest::newRow("OFX") << QStringList{"--layout", "ofx", fixture("ofx_positional.ofx")} << 0
                         << "";
    // Status 1 belongs with the successes in this table: the message is empty, so exitStatus()
    // expects a silent standard error and a JSON object.
    QTest::newRow("OFX without <OFX>")
        << QStringList{"--layout", "ofx", fixture("ofx_without_ofx_tag.ofx")} << 1 << "";
    // The same file that passes as 240 columns in the first row is refused when read as 200
    // columns, so the layout is what decides.
    QTest::newRow("wrong line length")
        << QStringList{"--layout", "txt", twoLots} << 2 << "Estrutura do arquivo inválida!";
    QTest::newRow("OFX ending inside a transaction")
        << QStringList{"--layout", "ofx", fixture("ofx_truncated.ofx")} << 2
        << "O arquivo OFX termina";
    QTest::newRow("missing file") << QStringList{"--layout", "febraban", "--bank", "341",
                                                 fixture("none.ret")}
                                  << 2 << "Não foi possível abrir";
    QTest::newRow("missing OFX file")
        << QStringList{"--layout", "ofx", fixture("none.ofx")} << 2 << "O arquivo";
    QTest::newRow("unknown layout")
        << QStringList{"--layout", "cnab400", twoLots} << 2 << "extrato inspect: --layout";
    QTest::newRow("240 columns without bank") << QStringList{"--layout", "febraban", twoLots} << 2
                                              << "extrato inspect: --layout febraban needs";
    QTest::newRow("date not dd/mm/yyyy")
        << QStringList{"--layout", "txt", "--from", "2024-03-01", fixture("layout200.txt")} << 2
        << "extrato inspect: --from";
    // Both dates are well formed, day first: 2 March is after 1 March, so the order of the two is
    // the only thing wrong.
    QTest::newRow("period backwards") << QStringList{"--layout",
                                                     "txt",
                                                     "--from",
                                                     "02/03/2024",
                                                     "--to",
                                                     "01/03/2024",
                                                     fixture("layout200.txt")}
                                      << 2 << "extrato inspect: --from is after --to";
    QTest::newRow("period on OFX")
        << QStringList{"--layout", "ofx", "--from", "01/03/2024", fixture("ofx_positional.ofx")}
        << 2 << "extrato inspect: --from/--to";
    QTest::newRow("no file") << QStringList{"--layout", "txt"} << 2 << "extrato inspect: give";
}

void TestBankFileCommand::exitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = inspect(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // The message column selects the branch: empty means JSON and no message, anything else means
    // a message and no output. A new row therefore cannot ask for both.
    if (message.isEmpty()) {
        QCOMPARE(run.err, QString());
        QVERIFY(!run.json().isEmpty()); // exit 1 still prints the statement
    } else {
        // Only the start is compared, so the rest of a message, such as a path, may vary without
        // breaking the row.
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }
}

void TestBankFileCommand::statementJson() {
    // The period keeps the lines of March 2024; the same fixture also holds a line of 1 April,
    // which the second run below picks out.
    const Run run = inspect({"--layout", "txt", "--from", "01/03/2024", "--to", "31/03/2024",
                             fixture("layout200.txt")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json["saldo_inicial"].toDouble(), -123.45);
    // These totals are not sums of the two lines returned. The first is a debit of 1.50, and one
    // further line cannot supply both the other 25.00 of debit and the 997.65 of credit.
    QCOMPARE(json["total_debito"].toDouble(), 26.5);
    QCOMPARE(json["total_credito"].toDouble(), 997.65);
    const QJsonArray lines = json["lines"].toArray();
    QCOMPARE(lines.size(), 2);
    const QJsonObject first = lines[0].toObject();
    // QJsonObject::keys() is sorted, so the expected names must stay in alphabetical order.
    // Comparing the full list makes an added or renamed field fail too.
    QCOMPARE(first.keys(),
             (QStringList{"agencia", "banco", "conta", "data_lancamento", "digito_agencia",
                          "digito_conta", "historico", "numero_documento", "tipo", "valor"}));
    QCOMPARE(first["banco"].toInteger(), 1);
    QCOMPARE(first["agencia"].toInteger(), 123);
    // Dates go in as dd/mm/yyyy on the command line and come out as yyyy-mm-dd.
    QCOMPARE(first["data_lancamento"].toString(), QStringLiteral("2024-03-05"));
    QVERIFY(first["valor"].isDouble());
    // The amount carries no sign here; that it is a debit is told by tipo, "D". OFX items differ:
    // ofxJson() expects a negative Value.
    QCOMPARE(first["valor"].toDouble(), 1.5);
    QCOMPARE(first["tipo"].toString(), QStringLiteral("D"));
    QCOMPARE(first["historico"].toString(), QStringLiteral("tarifa bancária"));
    // A blank digit stays a one-space string; it is neither trimmed nor turned into null.
    QCOMPARE(lines[1].toObject()["digito_agencia"].toString(), QStringLiteral(" "));

    // A period that starts and ends on the same day still returns the line of that day, so both
    // ends are included.
    const QJsonObject april = inspect({"--layout", "txt", "--from", "01/04/2024", "--to",
                                       "01/04/2024", fixture("layout200.txt")})
                                  .json()["lines"]
                                  .toArray()[0]
                                  .toObject();
    // isNull() is true for a JSON null but not for a missing key, so the field must be present
    // even without a document number.
    QVERIFY(april["numero_documento"].isNull());
}

// Whatever a statement holds, standard output is valid UTF-8 JSON, or the command fails
// with status 2 and writes nothing there.
void TestBankFileCommand::jsonIsValidUtf8ForAnyStatement_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("desc"); // of the movement; null: the command fails
    QTest::addColumn<double>("value");
    // Builds a one-movement OFX text. The amount stands on the sixth line, which the expected
    // message "Linha 6" relies on, so a tag added above it changes that number. In the row with
    // U+0001 the memo literal is split before the C, because C is a hexadecimal digit and would
    // otherwise be read as part of the \x escape.
    const auto statement = [](const char* amount, const char* memo) {
        return QByteArray("<OFX>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240105\n"
                          "<TRNAMT>") +
               amount + "\n<FITID>1\n<MEMO>" + memo + "\n</STMTTRN>\n</BANKTRANLIST>\n</OFX>\n";
    };
    // Its fixed notation took more than the 64 bytes reserved for a number.
    QTest::newRow("an amount of -1e-70") << statement("-1e-70", "X") << 0 << "X" << -1e-70;
    // Neither rounded to cents nor a control character written raw (invalid JSON).
    QTest::newRow("three decimals, a memo with a tab and U+0001")
        << statement("-1.005", "A\tB\x01"
                               "C")
        << 0 << QStringLiteral("A\tB\u0001C") << -1.005;
    // The staging columns hold up to 9999999999999,99: refused as a field that does not
    // convert, never written as 1e64.
    QTest::newRow("an amount of 1e64") << statement("1e64", "X") << 2 << QString() << 0.0;
    // A UTF-16 file with a high surrogate alone: written as U+FFFD, not as bytes that are
    // not UTF-8.
    const QString text = QString::fromLatin1(statement("-1.00", "A@B"));
    QString broken = text;
    // The @ is only a place marker: a lone surrogate cannot come out of a Latin-1 conversion, so
    // it is put in afterwards.
    broken[text.indexOf(u'@')] = QChar(0xD800);
    // FF FE is the byte order mark of little-endian UTF-16. The units are then appended as they
    // lie in memory, two bytes each, which agrees with the mark on a little-endian host.
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(broken.utf16()), broken.size() * 2);
    QTest::newRow("a lone surrogate in UTF-16") << utf16 << 0 << QStringLiteral("A\uFFFDB") << -1.0;
}

void TestBankFileCommand::jsonIsValidUtf8ForAnyStatement() {
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, desc);
    QFETCH(double, value);
    QTemporaryDir folder;
    QFile statement(folder.filePath(QStringLiteral("extrato.ofx")));
    QVERIFY(statement.open(QIODevice::WriteOnly));
    statement.write(file);
    // Closing flushes the data to disk before the other process opens the file.
    statement.close();
    const Run run = inspect({"--layout", "ofx", statement.fileName()});
    QCOMPARE(run.exitCode, exitCode);
    // Null and empty differ here: only QString() marks a row that must fail, so an empty
    // description that should succeed has to be written as "".
    if (desc.isNull()) {
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith(QStringLiteral("Linha 6: \"1e64\" não é um valor")),
                 qPrintable(run.err));
        return;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    // decode() is lazy and does its work when converted to QString. With auto in place of QString,
    // hasError() would be asked before anything had been decoded.
    const QString decoded = utf8.decode(run.out);
    QVERIFY2(!utf8.hasError(), run.out.constData());
    QJsonParseError error{};
    const QJsonObject item =
        QJsonDocument::fromJson(run.out, &error).object()["items"].toArray()[0].toObject();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(decoded));
    QCOMPARE(item["Desc"].toString(), desc);
    // QCOMPARE allows doubles a tiny relative difference, not a fixed one: -1e-70 does not pass
    // for 0, nor -1.005 for a value rounded to cents.
    QCOMPARE(item["Value"].toDouble(), value);
}

void TestBankFileCommand::bankCodePicksTheMember_data() {
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("document");
    // Held as a QJsonValue so that a row can tell a blank digit, " ", from a JSON null.
    QTest::addColumn<QJsonValue>("agencyDigit"); // of the second line
    QTest::newRow("237 Bradesco") << "237"
                                  << "815" << QJsonValue(" ");
    QTest::newRow("637 Sofisa") << "637"
                                << "4711" << QJsonValue(" ");
    // The generic reading returns the whole 20-digit field: 0000004711 followed by 0000000815. The
    // rows above expect one half each, without leading zeros: 815 for bank 237 and 4711 for 637.
    QTest::newRow("any other: generic") << "001"
                                        << "00000047110000000815" << QJsonValue(QJsonValue::Null);
}

void TestBankFileCommand::bankCodePicksTheMember() {
    QFETCH(QString, bank);
    QFETCH(QString, document);
    QFETCH(QJsonValue, agencyDigit);
    const Run run =
        inspect({"--layout", "febraban", "--bank", bank, fixture("febraban_two_lots.ret")});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray lines = run.json()["lines"].toArray();
    QCOMPARE(lines[0].toObject()["numero_documento"].toString(), document);
    // Compared as JSON values, without toString(), which would turn null into an empty string and
    // hide the difference.
    QCOMPARE(lines[1].toObject()["digito_agencia"], agencyDigit);
}

void TestBankFileCommand::ofxJson() {
    const Run run = inspect({"--layout", "ofx", "--account-format", "CCCCCCD", "--memo-end", "21",
                             fixture("ofx_memo_end.ofx")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json["ofx"].toBool(), true);
    QCOMPARE(json["BankID"].toInteger(), 341);
    // The account format has six C and one D, and the result follows it: six digits, a hyphen and
    // the last digit.
    QCOMPARE(json["AccountID"].toString(), QStringLiteral("001234-5"));
    QCOMPARE(json["FormatLing"].toString(), QStringLiteral("USASCI"));
    QCOMPARE(json["FinalBalance"].toDouble(), 2500.75);
    // The two balances differ by the movement checked below: 2510.75 - 10.00 = 2500.75.
    QCOMPARE(json["InitialBalance"].toDouble(), 2510.75);
    const QJsonObject item = json["items"].toArray()[0].toObject();
    QCOMPARE(item.keys(), (QStringList{"Desc", "Document", "ID", "MovDate", "MovType", "Value"}));
    QCOMPARE(item["MovDate"].toString(), QStringLiteral("2024-01-10"));
    QCOMPARE(item["Value"].toDouble(), -10.0);
    QCOMPARE(item["Desc"].toString(), QStringLiteral("COMPRA CARTÃO"));

    const QJsonObject noOfx =
        inspect({"--layout", "ofx", fixture("ofx_without_ofx_tag.ofx")}).json();
    // The default of true makes a missing or non-boolean "ofx" fail; only an explicit false
    // passes.
    QCOMPARE(noOfx["ofx"].toBool(true), false);
    QCOMPARE(noOfx["items"].toArray().size(), 0);
}

void TestBankFileCommand::tableFormat() {
    const Run run = inspect({"--layout", "febraban", "--bank", "237", "--format", "table",
                             fixture("febraban_two_lots.ret")});
    QCOMPARE(run.exitCode, 0);
    const QString text = QString::fromUtf8(run.out);
    QVERIFY(text.contains(QStringLiteral("Saldo inicial: -2.50")));
    QVERIFY(text.contains(QStringLiteral("DEP   DEPÓSITO EM CHEQUE")));
    // Counts the dates printed with a slash before the year, so a dated row lost or repeated, or
    // another date format, changes the 4.
    QCOMPARE(text.count(u"/2024"), 4);
}

void TestBankFileCommand::helpDocumentsTheCommand() {
    const Run run = inspect({"--help"});
    QCOMPARE(run.exitCode, 0);
    const QString text = QString::fromUtf8(run.out);
    // The option itself is passed as the failure text, so a failed run names the one the help
    // lacks.
    for (const char* part : {"--layout", "--bank", "--from", "--to", "--account-format",
                             "--memo-end", "--format", "Exit status"})
        QVERIFY2(text.contains(QLatin1StringView(part)), part);
}

// Uses QCoreApplication, so no display is needed. The .moc include after it is required because
// the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBankFileCommand)
#include "tst_bankfilecommand.moc"
