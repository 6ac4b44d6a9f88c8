/*
 * Feeds bank statements to TZXOFXReader and compares the items, account data and balances it
 * leaves behind. The input is either a fixture file named by path or a byte string written in the
 * test, which lets a table row show one shape of tag or line. Both go through helpers that return
 * the reader together with the result of Process, so the checks run on its public members
 * afterwards. The larger tests are tables: a _data slot fills the rows and the slot of the same
 * name fetches them. Input that must be refused is expected to raise an Error, whose message is
 * compared by its beginning.
 */
#include "ReaderFixtures.h"
#include "import/readers/ReaderErrors.h"
#include "import/readers/ZXOFXReader.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// Keeps the reader alive next to what Process returned. The reader sits behind a unique_ptr, so
// the struct can be returned by value from the helpers without copying the reader. item() hands
// out a reference, so the tests keep the Read in a named variable while they hold an item.
struct Read {
    // The result of Process: true is expected for a text with the <OFX> tag, false for one without
    // it and for a file that does not exist. It says nothing about how many items were read.
    bool ofx = false;
    std::unique_ptr<TZXOFXReader> reader = std::make_unique<TZXOFXReader>();
    // The index counts from 0 in the order of the transaction blocks in the statement.
    const TOFXItem& item(int i) const { return reader->Get(i); }
};

// This form of Process takes its input from the OFXFile member, so the path has to be set before
// the call. With formato empty and posFinalMemo 0 the account number and the memo are expected as
// the file writes them; accountFormat and memoEndPosition pass other values.
Read readFixture(const QString& name, const QString& formato = {}, int posFinalMemo = 0) {
    Read read;
    read.reader->OFXFile = fixturePath(name);
    read.ofx = read.reader->Process(formato, posFinalMemo);
    return read;
}

// Hands the bytes to Process directly, so OFXFile stays unset. An Error thrown by Process passes
// through to the caller, which badStatements depends on.
Read readText(const QByteArray& text) {
    Read read;
    read.ofx = read.reader->Process(BankFile::fromBytes(text), QString(), 0);
    return read;
}

} // namespace

// Qt Test runs the private slots as tests and finds the table of a test by adding _data to its
// name, so a slot and its table must be renamed together. Each test builds its own readers or
// calls static functions, so no state passes from one slot to the next.
class TestZXOFXReader : public QObject {
    Q_OBJECT
private slots:
    void positionalReader();
    void tagLoopReaderOfBanks21And707();
    void transactionFieldsByTag_data();
    void transactionFieldsByTag();
    void blocksWithoutClosingTag();
    void ledgerForms_data();
    void ledgerForms();
    void accountFormat_data();
    void accountFormat();
    void memoEndPosition_data();
    void memoEndPosition();
    void xmlWithByteOrderMarkAndLowerCaseEncoding();
    void tagsSharingALineAreReadOnePerLine();
    void linesTheSplitterLeavesWhole_data();
    void linesTheSplitterLeavesWhole();
    void lineOfManyTagStartsIsReadInLinearTime();
    void withoutOfxTagOnlyTheEncodingIsTaken();
    void badStatements_data();
    void badStatements();
    void realStatements_data();
    void realStatements();
    void StrPos_data();
    void StrPos();
    void FormataString_data();
    void FormataString();
};

// Three blocks of one fixture write the same fields in different ways: with closing tags or
// without, with a decimal point or a comma, and with the amount ahead of the date.
void TestZXOFXReader::positionalReader() {
    const Read read = readFixture("ofx_positional.ofx");
    QVERIFY(read.ofx);
    QCOMPARE(read.reader->BankID, 237);
    QCOMPARE(read.reader->AccountType, QStringLiteral("CHECKING"));
    QCOMPARE(read.reader->Count(), 3);

    const TOFXItem& first = read.item(0);
    QCOMPARE(first.MovType, QStringLiteral("DEBIT"));
    QCOMPARE(first.MovDate, QDate(2024, 3, 5));       // time and zone after the date ignored
    // QCOMPARE allows a tiny relative difference between doubles, so the literal need not agree in
    // its last bits. realStatements compares with == where the exact value matters.
    QCOMPARE(first.Value, -1234.56);                  // decimal point
    QCOMPARE(first.ID, QStringLiteral("2024 0001"));  // leading dash: dashes become blanks
    QCOMPARE(first.Document, QStringLiteral("REF9")); // REFNUM replaces CHECKNUM
    QCOMPARE(first.Desc, QStringLiteral("PAGAMENTO BOLETO"));

    const TOFXItem& second = read.item(1);
    QCOMPARE(second.MovDate, QDate(2024, 3, 6)); // DTUSER passed over
    QCOMPARE(second.Value, -1234.56);            // decimal comma
    QCOMPARE(second.ID, QStringLiteral("-77"));  // without closing tag: as written
    // QString compares null and empty strings as equal, so this holds for either form of a missing
    // document.
    QCOMPARE(second.Document, QString());
    QCOMPARE(second.Desc, QStringLiteral("TARIFA")); // after NAME

    // TRNAMT before DTPOSTED: each field is read by its tag.
    const TOFXItem& third = read.item(2);
    QCOMPARE(third.MovType, QStringLiteral("CREDIT"));
    QCOMPARE(third.MovDate, QDate(2024, 3, 7));
    QCOMPARE(third.Value, 500.0);
    QCOMPARE(third.ID, QStringLiteral("3"));
    QCOMPARE(third.Desc, QStringLiteral("FORA DE ORDEM"));

    // The amounts are -1234.56, -1234.56 and 500.00, together -1969.12; 0 minus that sum gives
    // 1969.12.
    QCOMPARE(read.reader->InitialBalance, 1969.12); // ledger 0 minus the amounts read
}

// This fixture is a statement of bank 21 only. Bank 707 is covered by transactionFieldsByTag,
// which runs each of its rows for that bank too, and by the fixture with the byte-order mark.
void TestZXOFXReader::tagLoopReaderOfBanks21And707() {
    const Read read = readFixture("ofx_tagloop_utf8.ofx");
    QCOMPARE(read.reader->BankID, 21);
    // The same text makes FormataString decode UTF-8, as its own table shows. The accented memos
    // below would come out as two wrong characters for each accent without that decoding.
    QCOMPARE(read.reader->FormatLing, QStringLiteral("UTF-"));
    QCOMPARE(read.reader->Count(), 2);

    // Any order; the memo between tags decoded as UTF-8.
    const TOFXItem& first = read.item(0);
    QCOMPARE(first.MovType, QStringLiteral("DEBIT"));
    QCOMPARE(first.MovDate, QDate(2024, 2, 1));
    QCOMPARE(first.Value, -20.0);
    QCOMPARE(first.ID, QStringLiteral("A1"));
    QCOMPARE(first.Desc, QStringLiteral("SAÍDA PIX"));

    // The whole block is read, also the lines after DTUSER and NAME and those past the
    // eighth; a memo written twice keeps its first text.
    const TOFXItem& second = read.item(1);
    QCOMPARE(second.MovDate, QDate(2024, 2, 2));
    QCOMPARE(second.Value, 5.0);
    QCOMPARE(second.Document, QStringLiteral("88"));
    QCOMPARE(second.Desc, QStringLiteral("NÃO LIDO"));

    QCOMPARE(read.reader->FinalBalance, 1500.50); // LEDGERBAL/BALAMT
    // The amounts -20.00 and 5.00 add up to -15.00, and 1500.50 minus -15.00 is 1515.50.
    QCOMPARE(read.reader->InitialBalance, 1515.50);
}

// Inside a transaction block each field is read by its tag, in any order, whatever other
// elements or blank lines stand between; banks 21 and 707 read the same. The positional
// reading lost every field after an element it did not expect (value 0, no FITID).
void TestZXOFXReader::transactionFieldsByTag_data() {
    // Each row must stream its cells in the order and with the types declared here. A plain
    // literal streamed into a row becomes a QString, which is why the statement text is wrapped in
    // QByteArray. The transaction cell holds one block only; the test adds the statement around
    // it.
    QTest::addColumn<QByteArray>("transaction");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("desc");
    // The first eight digits of 20241202030000.000 give 2 December 2024 and the rest is dropped.
    // DTAVAIL carries the same date but must not take the place of the amount that follows it.
    // With no MEMO in the block, NAME supplies the description.
    QTest::newRow("DTAVAIL between date and amount, NAME without MEMO, milliseconds")
        << QByteArray("<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20241202030000.000\n"
                      "<DTAVAIL>20241202030000.000\n<TRNAMT>-45.90\n<FITID>20241202001\n"
                      "<NAME>PIX ENVIADO JOAO\n</STMTTRN>\n")
        << "DEBIT" << QDate(2024, 12, 2) << -45.90 << "20241202001"
        << ""
        << "PIX ENVIADO JOAO";
    // PAYEE contains a NAME of its own. The MEMO after it wins, so the description is COMPRA LOJA
    // EXEMPLO and not LOJA EXEMPLO.
    QTest::newRow("PAYEE aggregate before MEMO")
        << QByteArray("<STMTTRN>\n<TRNTYPE>PAYMENT\n<DTPOSTED>20241203\n<TRNAMT>-120.00\n"
                      "<FITID>P1\n<PAYEE>\n<NAME>LOJA EXEMPLO\n<ADDR1>RUA A 10\n"
                      "<CITY>SAO PAULO\n</PAYEE>\n<MEMO>COMPRA LOJA EXEMPLO\n</STMTTRN>\n")
        << "PAYMENT" << QDate(2024, 12, 3) << -120.0 << "P1"
        << ""
        << "COMPRA LOJA EXEMPLO";
    // SRVRTID must not be taken for the id, which is C1 from FITID and not 99. CURRATE holds a
    // number too, but the value has to be the 300,00 of TRNAMT. CHECKNUM becomes the document
    // because the block has no REFNUM.
    QTest::newRow("blank lines, SRVRTID and CURRENCY among the fields")
        << QByteArray("<STMTTRN>\n\n<TRNTYPE>CREDIT\n\n<DTPOSTED>20241204\n<SRVRTID>99\n"
                      "<CURRENCY>\n<CURRATE>1.0\n<CURSYM>BRL\n</CURRENCY>\n\n<TRNAMT>300,00\n"
                      "<FITID>C1\n<CHECKNUM>55\n\n<MEMO>TED RECEBIDA\n</STMTTRN>\n")
        << "CREDIT" << QDate(2024, 12, 4) << 300.0 << "C1"
        << "55"
        << "TED RECEBIDA";
    // DTUSER says 1 December and stands before DTPOSTED, which says 5 December; the posting date
    // must win. REFNUM stands before CHECKNUM here and its R7 is still kept, so the choice of
    // document goes by the tag and not by which of the two is read last.
    QTest::newRow("XML, every element closed, fields in another order")
        << QByteArray("<STMTTRN>\n<FITID>X1</FITID>\n<TRNAMT>-7.50</TRNAMT>\n"
                      "<MEMO>Tarifa</MEMO>\n<DTUSER>20241201</DTUSER>\n"
                      "<DTPOSTED>20241205100000.000</DTPOSTED>\n<REFNUM>R7</REFNUM>\n"
                      "<CHECKNUM>C7</CHECKNUM>\n<TRNTYPE>FEE</TRNTYPE>\n</STMTTRN>\n")
        << "FEE" << QDate(2024, 12, 5) << -7.5 << "X1"
        << "R7"
        << "Tarifa";
    // The whole block is one line, so the fields can be told apart only after the line has been
    // split at its opening tags.
    QTest::newRow("XML on one line, NAME closed without MEMO")
        << QByteArray("<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20241206</DTPOSTED>"
                      "<DTAVAIL>20241206</DTAVAIL><TRNAMT>-1.00</TRNAMT><FITID>L1</FITID>"
                      "<NAME>SAQUE 24H</NAME></STMTTRN>\n")
        << "DEBIT" << QDate(2024, 12, 6) << -1.0 << "L1"
        << ""
        << "SAQUE 24H";
    // The account a transfer went to is not the statement's account.
    QTest::newRow("BANKACCTTO of a transfer after MEMO")
        << QByteArray("<STMTTRN>\n<TRNTYPE>XFER\n<DTPOSTED>20241207\n<TRNAMT>-9.00\n"
                      "<FITID>T1\n<MEMO>TRANSF\n<BANKACCTTO>\n<BANKID>999\n<ACCTID>5555\n"
                      "<ACCTTYPE>SAVINGS\n</BANKACCTTO>\n</STMTTRN>\n")
        << "XFER" << QDate(2024, 12, 7) << -9.0 << "T1"
        << ""
        << "TRANSF";
}

// Puts each block inside a small statement with a bank, an account and a list, and expects the
// same item for both banks.
void TestZXOFXReader::transactionFieldsByTag() {
    QFETCH(QByteArray, transaction);
    QFETCH(QString, type);
    QFETCH(QDate, date);
    QFETCH(double, value);
    QFETCH(QString, id);
    QFETCH(QString, document);
    QFETCH(QString, desc);
    // The literals are turned into QByteArray here because the text is joined with + below and the
    // number is taken from it with toInt.
    for (const QByteArray bank : {"237", "707"}) {
        const Read read = readText("<OFX>\n<BANKID>" + bank + "\n<ACCTID>1234\n<BANKTRANLIST>\n" +
                                   transaction + "</BANKTRANLIST>\n</OFX>\n");
        QCOMPARE(read.reader->BankID, bank.toInt());
        // The account stands before the list. In the BANKACCTTO row this check and the one on
        // BankID show that 5555 and 999, read later inside the block, do not replace the
        // statement's own 1234 and bank number.
        QCOMPARE(read.reader->AccountID, QStringLiteral("1234"));
        QCOMPARE(read.reader->Count(), 1);
        const TOFXItem& item = read.item(0);
        QCOMPARE(item.MovType, type);
        QCOMPARE(item.MovDate, date);
        QCOMPARE(item.Value, value);
        QCOMPARE(item.ID, id);
        QCOMPARE(item.Document, document);
        QCOMPARE(item.Desc, desc);
        // There is no LEDGER line, so the final balance counts as 0 and the initial balance is
        // minus the single amount: -45.90 gives 45.90.
        QCOMPARE(read.reader->InitialBalance, -value);
    }
}

// Without its "</STMTTRN>" a block ends at the next "<STMTTRN>" or at the end of the list;
// what follows the list is read as usual.
void TestZXOFXReader::blocksWithoutClosingTag() {
    const Read read = readText("<OFX>\n<BANKTRANLIST>\n"
                               "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20241202\n<TRNAMT>-1.00\n"
                               "<FITID>A\n"
                               "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20241203\n<TRNAMT>2.00\n"
                               "<FITID>B\n<MEMO>ULTIMO\n"
                               "</BANKTRANLIST>\n<LEDGER>10.00\n</OFX>\n");
    QCOMPARE(read.reader->Count(), 2);
    QCOMPARE(read.item(0).ID, QStringLiteral("A"));
    // The first block has neither MEMO nor NAME. An empty text here shows that the second block's
    // ULTIMO was not taken into the first.
    QCOMPARE(read.item(0).Desc, QString());
    QCOMPARE(read.item(1).Value, 2.0);
    QCOMPARE(read.item(1).Desc, QStringLiteral("ULTIMO"));
    QCOMPARE(read.reader->FinalBalance, 10.0);
    // The amounts -1.00 and 2.00 add up to 1.00, and the ledger of 10.00 minus 1.00 leaves 9.00.
    QCOMPARE(read.reader->InitialBalance, 9.0);
}

void TestZXOFXReader::ledgerForms_data() {
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<double>("finalBalance");
    // The closing tag decides how a balance is read. Between tags only a whole number counts, so
    // 1234 is taken while 1234.56 leaves the balance at 0; a value that runs to the end of its
    // line may have decimals.
    QTest::newRow("LEDGER with decimals and closing tag: whole numbers only")
        << QByteArray("<OFX>\n<LEDGER>1234.56</LEDGER>\n") << 0.0;
    QTest::newRow("LEDGER whole with closing tag")
        << QByteArray("<OFX>\n<LEDGER>1234</LEDGER>\n") << 1234.0;
    QTest::newRow("LEDGER without closing tag, comma")
        << QByteArray("<OFX>\n<LEDGER>1234,56\n") << 1234.56;
    // The tag loop test gets 1500.50 from the same element for bank 21. For bank 341 the element
    // is passed over without an error and the balance stays 0.
    QTest::newRow("LEDGERBAL sets nothing for other banks")
        << QByteArray("<OFX>\n<BANKID>341\n<LEDGERBAL>\n<BALAMT>99.50\n<DTASOF>20240101\n"
                      "</LEDGERBAL>\n")
        << 0.0;
    QTest::newRow("LEDGERBAL of bank 707, BALAMT between tags: whole numbers only")
        << QByteArray("<OFX>\n<BANKID>707</BANKID>\n<LEDGERBAL>\n<BALAMT>99.50</BALAMT>\n"
                      "<DTASOF>20240101</DTASOF>\n</LEDGERBAL>\n")
        << 0.0;
}

// None of these statements has a transaction list or a closing </OFX>, and reading them raises no
// error. A list that is opened and not closed is refused, as badStatements shows.
void TestZXOFXReader::ledgerForms() {
    QFETCH(QByteArray, statement);
    QFETCH(double, finalBalance);
    QCOMPARE(readText(statement).reader->FinalBalance, finalBalance);
}

void TestZXOFXReader::accountFormat_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("accountId");
    QTest::newRow("between tags, no format") << "ofx_positional.ofx"
                                             << ""
                                             << "1234567";
    // The D stands at the seventh place of the format, so a dash goes in before the seventh
    // character: 1234567 becomes 123456-7. A format without D, as in the last row, adds no dash.
    QTest::newRow("between tags, six C and one D") << "ofx_positional.ofx"
                                                   << "CCCCCCD"
                                                   << "123456-7";
    // The account is text, not a number, so the zeros at its start must stay.
    QTest::newRow("no closing tag, no format") << "ofx_memo_end.ofx"
                                               << ""
                                               << "0012345";
    QTest::newRow("no closing tag, six C and one D") << "ofx_memo_end.ofx"
                                                     << "CCCCCCD"
                                                     << "001234-5";
    QTest::newRow("format without D") << "ofx_positional.ofx"
                                      << "CCCCCCC"
                                      << "1234567";
}

void TestZXOFXReader::accountFormat() {
    QFETCH(QString, file);
    QFETCH(QString, formato);
    QFETCH(QString, accountId);
    QCOMPARE(readFixture(file, formato).reader->AccountID, accountId);
}

void TestZXOFXReader::memoEndPosition_data() {
    QTest::addColumn<int>("posFinalMemo");
    QTest::addColumn<QString>("desc");
    QTest::newRow("not set: the rest of the line")
        << 0 << QStringLiteral("COMPRA CARTÃO      20240110 0001");
    // Position 21 is not counted in the memo text alone, whose first twenty characters would take
    // in the 2 that starts the date. Counted with the six characters of the tag in front, they
    // leave fourteen characters of text, and the blank at their end is trimmed.
    QTest::newRow("ends before position 21") << 21 << QStringLiteral("COMPRA CARTÃO");
}

// A memo without closing tag followed by fields of the bank on the same line.
void TestZXOFXReader::memoEndPosition() {
    QFETCH(int, posFinalMemo);
    QFETCH(QString, desc);
    const Read read = readFixture("ofx_memo_end.ofx", QString(), posFinalMemo);
    QCOMPARE(read.item(0).Desc, desc); // Windows-1252 accent
    // Checked for both positions: cutting the memo must leave the reading of the balance as it
    // was.
    QCOMPARE(read.reader->FinalBalance, 2500.75);
}

void TestZXOFXReader::xmlWithByteOrderMarkAndLowerCaseEncoding() {
    const Read read = readFixture("ofx_xml_bom.ofx");
    QVERIFY(read.ofx);
    // contains() tells upper from lower case, so this also shows that the encoding name is kept in
    // lower case as the file writes it, unlike the UTF- of the other fixtures.
    QVERIFY(read.reader->FormatLing.contains(QStringLiteral("utf")));
    QCOMPARE(read.reader->BankID, 707);
    QCOMPARE(read.reader->Count(), 1);
    QCOMPARE(read.item(0).MovDate, QDate(2024, 3, 15));
    QCOMPARE(read.item(0).Value, -7.5);
    // Already decoded through the byte-order mark; decoding again must not spoil it.
    QCOMPARE(read.item(0).Desc, QStringLiteral("Tarifa serviço"));
}

// The fields of the one-line fixture are compared with those of the fixture with line ends and not
// with literals. The two files must therefore keep the same content, and a change to one has to be
// made in the other.
void TestZXOFXReader::tagsSharingALineAreReadOnePerLine() {
    const Read oneLine = readFixture("ofx_xml_oneline.ofx");
    const Read lines = readFixture("ofx_xml_bom.ofx");
    QVERIFY(oneLine.ofx);
    QCOMPARE(oneLine.reader->BankID, lines.reader->BankID);
    QCOMPARE(oneLine.reader->AccountID, lines.reader->AccountID);
    QCOMPARE(oneLine.reader->FormatLing, lines.reader->FormatLing);
    QCOMPARE(oneLine.reader->Count(), 1);
    QCOMPARE(oneLine.item(0).Value, lines.item(0).Value);
    QCOMPARE(oneLine.item(0).ID, lines.item(0).ID);
    QCOMPARE(oneLine.item(0).Desc, lines.item(0).Desc);

    // A bank's SGML statement whose whole body is one line.
    const Read french = readFixture("real/fr_asgrim_oneline.ofx");
    QCOMPARE(french.reader->Count(), 8);
    QCOMPARE(french.reader->AccountID, QStringLiteral("XXXXXXXXXXX"));
    QCOMPARE(french.item(0).MovDate, QDate(2016, 7, 19));
    QCOMPARE(french.item(0).Value, -1.55);
    QCOMPARE(french.item(0).ID, QStringLiteral("PU3YMMLLQ9"));
}

// Only opening tags start lines of their own: a value keeps the closing tag after it,
// whatever it names, and a memo's text is never cut. Cutting these shapes shifted the
// positional reader (value 0, no FITID) or emptied the memo.
void TestZXOFXReader::linesTheSplitterLeavesWhole_data() {
    QTest::addColumn<QByteArray>("transaction");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("desc");
    // The closing tag after the DTUSER value belongs to another element. It must neither start a
    // line nor end up in a field, and the amount, id and memo after it have to stay in place.
    QTest::newRow("DTUSER closed by </DTPOSTED>")
        << QByteArray("<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20091017120000[-3:BRT]\n"
                      "<DTUSER>20091017120000[-3:BRT]</DTPOSTED>\n<TRNAMT>-10.00\n<FITID>A1\n"
                      "<MEMO>SAQUE\n</STMTTRN>\n")
        << -10.0 << "A1"
        << "SAQUE";
    // The line has to be split before <DTUSER>, <TRNAMT>, <FITID> and <MEMO>, but not before
    // </DTPOSTED>. The memo has no closing tag of its own here, and its text must end at
    // </STMTTRN>.
    QTest::newRow("the same on one line")
        << QByteArray("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20091017120000[-3:BRT]"
                      "<DTUSER>20091017120000[-3:BRT]</DTPOSTED><TRNAMT>-10.00<FITID>A1"
                      "<MEMO>SAQUE</STMTTRN>\n")
        << -10.0 << "A1"
        << "SAQUE";
    // The text between the tags, as the rule for a memo closed on its line gives it.
    QTest::newRow("memo in a CDATA section")
        << QByteArray("<STMTTRN>\n<TRNTYPE>DEBIT</TRNTYPE>\n<DTPOSTED>20091017</DTPOSTED>\n"
                      "<TRNAMT>-10.00</TRNAMT>\n<FITID>A1</FITID>\n"
                      "<MEMO><![CDATA[EFTPOS WDL STORE]]></MEMO>\n</STMTTRN>\n")
        << -10.0 << "A1"
        << "<![CDATA[EFTPOS WDL STORE]]>";
    // <FORNEC> looks like an opening tag and the single < like the start of one. Both lie between
    // <MEMO> and </MEMO>, so the splitter must leave them in the text.
    QTest::newRow("memo holding a tag-like text, all on one line")
        << QByteArray("<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20091017</DTPOSTED>"
                      "<TRNAMT>-10.00</TRNAMT><FITID>A1</FITID>"
                      "<MEMO>PAG <FORNEC> 10 < 20</MEMO></STMTTRN>\n")
        << -10.0 << "A1"
        << "PAG <FORNEC> 10 < 20";
}

void TestZXOFXReader::linesTheSplitterLeavesWhole() {
    QFETCH(QByteArray, transaction);
    QFETCH(double, value);
    QFETCH(QString, id);
    QFETCH(QString, desc);
    const Read read =
        readText("<OFX>\n<BANKTRANLIST>\n" + transaction + "</BANKTRANLIST>\n</OFX>\n");
    QCOMPARE(read.reader->Count(), 1);
    // The date is the same in all rows, and DTUSER repeats it where it occurs, so this line cannot
    // tell which of the two was read. A shift of the fields shows in the value and the id.
    QCOMPARE(read.item(0).MovDate, QDate(2009, 10, 17));
    QCOMPARE(read.item(0).Value, value);
    QCOMPARE(read.item(0).ID, id);
    QCOMPARE(read.item(0).Desc, desc);
}

// The splitter looked for the end of each "<" to the end of its line: a line of a
// hundred thousand "<" took seconds, a megabyte minutes.
void TestZXOFXReader::lineOfManyTagStartsIsReadInLinearTime() {
    // The pieces are a bare start, a start with a name and no end, and a whole tag. Dividing by
    // the size of the piece keeps each line near one megabyte: <A> is repeated 349525 times, which
    // makes 1048575 bytes.
    for (const QByteArray& piece : {QByteArray("<"), QByteArray("<A"), QByteArray("<A>")}) {
        QElapsedTimer clock;
        clock.start();
        const Read read = readText("<OFX>\n" + piece.repeated((1 << 20) / piece.size()) + "\n");
        QVERIFY(read.ofx);
        // The limit is wall-clock time and wide enough for a slow machine. Searching to the end of
        // the line from each of 1048576 starts would take about 550 thousand million steps, far
        // more than three seconds allow.
        QVERIFY2(clock.elapsed() < 3000,
                 qPrintable(piece + ": " + QByteArray::number(clock.elapsed()) + " ms"));
    }
}

// Process reports the missing <OFX> tag by returning false, not by throwing. The encoding has been
// set by then, but no item is made.
void TestZXOFXReader::withoutOfxTagOnlyTheEncodingIsTaken() {
    const Read read = readFixture("ofx_without_ofx_tag.ofx");
    QVERIFY(!read.ofx);
    QCOMPARE(read.reader->FormatLing, QStringLiteral("UTF-"));
    QCOMPARE(read.reader->Count(), 0);

    // A file that does not exist gives the same false and empty list as a file without the tag, so
    // the result alone does not tell a caller which of the two happened.
    const Read missing = readFixture("no-such-file.ofx");
    QVERIFY(!missing.ofx);
    QCOMPARE(missing.reader->Count(), 0);
}

void TestZXOFXReader::badStatements_data() {
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<QString>("message");
    // A comma alone would be read as the decimal sign, as in 300,00 above. Together with a dot for
    // the thousands the text is no number, and the reader must refuse it and not guess a value.
    QTest::newRow("amount with thousands separator")
        << QByteArray("<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240101\n<TRNAMT>-1.234,56\n"
                      "<FITID>1\n<MEMO>X\n</STMTTRN>\n")
        << "Linha 5: \"-1.234,56\"";
    // The eight digits have the right form, but February has no day 30, so the calendar has to be
    // checked and not just the pattern.
    QTest::newRow("posting date that is no date")
        << QByteArray("<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240230\n<TRNAMT>-1.00\n"
                      "<FITID>1\n<MEMO>X\n</STMTTRN>\n")
        << "Linha 4: \"20240230\"";
    // Read as 0 it was staged at 0; without its date it fell out of every period.
    QTest::newRow("a movement without TRNAMT")
        << QByteArray("<OFX>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20241202\n"
                      "<DTAVAIL>20241202\n<FITID>F1\n<NAME>X\n</STMTTRN>\n</BANKTRANLIST>\n")
        << "Linha 3: o movimento 1 (FITID \"F1\") não tem valor (TRNAMT).";
    QTest::newRow("a movement without DTPOSTED nor FITID, closing tag left out")
        << QByteArray("<OFX>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20241202\n"
                      "<TRNAMT>-1.00\n<FITID>F1\n<STMTTRN>\n<TRNTYPE>DEBIT\n<TRNAMT>-2.00\n"
                      "</BANKTRANLIST>\n")
        << "Linha 8: o movimento 2 não tem data de lançamento (DTPOSTED) válida.";
    // A tag that is present but empty counts as a bad number and is reported on its own line, 5,
    // not as a missing TRNAMT on the line of the block.
    QTest::newRow("an empty TRNAMT")
        << QByteArray("<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240101\n<TRNAMT>\n"
                      "<FITID>1\n</STMTTRN>\n")
        << "Linha 5: \"\" não é um valor numérico válido.";
    QTest::newRow("ends inside a transaction")
        << fixtureBytes("ofx_truncated.ofx") << "O arquivo OFX termina";
    // 1e64 is a valid floating-point number, so a check of the number format alone would let it
    // pass; the range check has to stop it.
    QTest::newRow("amount beyond what the staging columns hold")
        << QByteArray("<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240101\n<TRNAMT>1e64\n"
                      "<FITID>1\n<MEMO>X\n</STMTTRN>\n")
        << "Linha 5: \"1e64\" não é um valor de até 9999999999999,99.";
    // The largest amount accepted has thirteen whole digits. This one is one digit longer, and its
    // minus sign shows that the limit holds in both directions.
    QTest::newRow("amount of fourteen whole digits")
        << QByteArray("<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240101\n"
                      "<TRNAMT>-10000000000000.00\n<FITID>1\n<MEMO>X\n</STMTTRN>\n")
        << "Linha 5: \"-10000000000000.00\" não é um valor";
    // Cut after a whole transaction: every real statement closes its list.
    QTest::newRow("ends without closing the list of transactions")
        << QByteArray("<OFX>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240101\n"
                      "<TRNAMT>-1.00\n<FITID>1\n<MEMO>X\n</STMTTRN>\n")
        << "Estrutura do arquivo inválida! O arquivo OFX termina sem o fim da lista de "
           "lançamentos (</BANKTRANLIST>).";
    // The only transaction is complete and nothing follows it, not even a line end. What raises
    // the error is the list left open, which must also be noticed when the text was one line.
    QTest::newRow("cut inside the list, XML on one line")
        << QByteArray("<OFX><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240101"
                      "</DTPOSTED><TRNAMT>-1.00</TRNAMT><FITID>1</FITID><MEMO>X</MEMO></STMTTRN>")
        << "Estrutura do arquivo inválida! O arquivo OFX termina sem o fim";
}

void TestZXOFXReader::badStatements() {
    QFETCH(QByteArray, statement);
    QFETCH(QString, message);
    // The exception is caught by hand because its message has to be looked at. If the statement is
    // read without an error, QFAIL marks the row as failed.
    try {
        readText(statement);
        QFAIL("statement read");
    } catch (const Error& error) {
        // A mismatch prints the whole message, which also shows the part that the rows leave out.
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
    }
}

// Each row checks one file: its header data, its initial balance and one item in full, chosen by
// an index that counts from 0. Texts are given as they must be kept, so the account in the first
// row has a blank at its end.
void TestZXOFXReader::realStatements_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bankId");
    QTest::addColumn<QString>("accountId");
    QTest::addColumn<int>("index");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("desc");
    // Minus the sum of every amount (the ledger balance is 0 without a LEDGER line), to
    // the cent: a plain sum of the amounts drifts in the last binary digits.
    QTest::addColumn<double>("initialBalance");
    QTest::newRow("Banco do Brasil, Windows-1252, trailing blanks")
        << "real/bb_fnando_bb.ofx" << 1 << "12345-6 " << 1 << QDate(2010, 10, 1) << -18.34
        << "2010100111834"
        << "147021"
        << "COMPRA COM CARTÃO" << -6592.75;
    QTest::newRow("Bradesco, decimal comma") << "real/bradesco_fnando_comma.ofx" << 237 << "34545"
                                             << 0 << QDate(2015, 7, 30) << -530.86 << "5649673"
                                             << "5649673"
                                             << "PAGTO ELETRONICO TRIBUTO" << 2166.81;
    // An id of 0 is accepted: realStatements asks that an id is not empty, not that it is unique
    // or different from zero.
    QTest::newRow("Caixa, closed tags, mixed line ends")
        << "real/caixa_adelarcubs_caixa_julho.ofx" << 104 << "000104450" << 1 << QDate(2015, 7, 1)
        << -2.09 << "0"
        << "0"
        << "DEB.IOF" << 301.52;
    // An empty BALAMT must not raise an error, while badStatements expects one for an empty
    // TRNAMT.
    QTest::newRow("Itaú, blank lines, empty BALAMT")
        << "real/itau_asgrim_empty_balamt.ofx" << 341 << "3037198326" << 2 << QDate(2019, 9, 19)
        << 300.0 << "20190919002"
        << "20190919002"
        << "TBI 1430.35708-5HUGO" << -585.0;
    QTest::newRow("Sicredi, REFNUM between tags untrimmed")
        << "real/sicredi_ismaelstrey_real.ofx" << 748 << "1090000000025136" << 1
        << QDate(2024, 1, 2) << -6.0 << "COB000003 -2"
        << "COB000003 "
        << "TARIFA COM R LIQUIDACAO" << -20274.61;
    // The null QString tells realStatements to leave the description unchecked; a literal "" would
    // be an empty string that is not null and would be compared. The dashes inside the id stay,
    // whereas positionalReader shows an id with a leading dash having its dashes turned into
    // blanks.
    QTest::newRow("Nubank, FITID with inner dashes")
        << "real/nubank_finantza_conta.ofx" << 260 << "9939387-4" << 0 << QDate(2022, 5, 5)
        << 1000.0 << "62736684-643b-4066-acdc-b9c293388aac"
        << "" << QString() << -1.23;
    QTest::newRow("OFX 2 XML, NAME without MEMO")
        << "real/us_asgrim_xml200.ofx" << 987654321 << "098-121" << 2 << QDate(2007, 7, 9) << -100.0
        << "980309001"
        << "1025"
        << "Cheque" << -250.0;
}

// Every transaction block of a real statement becomes an item with its date and id.
void TestZXOFXReader::realStatements() {
    QFETCH(QString, file);
    QFETCH(int, bankId);
    QFETCH(QString, accountId);
    QFETCH(int, index);
    QFETCH(QDate, date);
    QFETCH(double, value);
    QFETCH(QString, id);
    QFETCH(QString, document);
    QFETCH(QString, desc);
    QFETCH(double, initialBalance);
    const Read read = readFixture(file);
    QVERIFY(read.ofx);
    QCOMPARE(read.reader->BankID, bankId);
    QCOMPARE(read.reader->AccountID, accountId);
    // Exactly, not QCOMPARE's fuzzy comparison of doubles.
    QVERIFY2(read.reader->InitialBalance == initialBalance,
             qPrintable(QString::number(read.reader->InitialBalance, 'g', 17)));
    // Counts the blocks in the raw bytes, independently of the reader. Latin-1 maps each byte to
    // one character, so accents in any one-byte code or in UTF-8 do not disturb the search for the
    // ASCII tag.
    const qsizetype blocks = QString::fromLatin1(fixtureBytes(file)).count(u"<STMTTRN>");
    // QCOMPARE needs the same type on both sides, hence the cast from qsizetype.
    QCOMPARE(read.reader->Count(), int(blocks));
    for (int i = 0; i < read.reader->Count(); ++i) {
        QVERIFY(read.item(i).MovDate.isValid());
        QVERIFY(!read.item(i).ID.isEmpty());
        // A field lost in reading would show as 0, so no transaction in these files may have an
        // amount of zero. A new file with one needs another check.
        QVERIFY(read.item(i).Value != 0.0);
    }
    const TOFXItem& item = read.item(index);
    QCOMPARE(item.MovDate, date);
    QCOMPARE(item.Value, value);
    QCOMPARE(item.ID, id);
    QCOMPARE(item.Document, document);
    if (!desc.isNull())
        QCOMPARE(item.Desc, desc);
}

// Positions count from 1, and 0 means that the text does not occur that many times. In <A><B> the
// second < is the fourth character.
void TestZXOFXReader::StrPos_data() {
    QTest::addColumn<QString>("iString");
    QTest::addColumn<QString>("fString");
    QTest::addColumn<int>("nOcorr");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << "<"
                           << "<A><B>" << 1 << 1;
    QTest::newRow("second") << "<"
                            << "<A><B>" << 2 << 4;
    QTest::newRow("fewer occurrences") << "<"
                                       << "<A><B>" << 3 << 0;
    // Matches may overlap: aa is found in aaaa at 1, 2 and 3, so the third is at 3. A search that
    // went on after the whole match would find only two.
    QTest::newRow("overlapping") << "aa"
                                 << "aaaa" << 3 << 3;
    QTest::newRow("absent") << "x"
                            << "abc" << 1 << 0;
}

void TestZXOFXReader::StrPos() {
    QFETCH(QString, iString);
    QFETCH(QString, fString);
    QFETCH(int, nOcorr);
    QFETCH(int, position);
    QCOMPARE(TZXOFXReader::StrPos(iString, fString, nOcorr), position);
}

void TestZXOFXReader::FormataString_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // In UTF-8 the letter Ó is the two bytes C3 93, which Windows-1252 shows as Ã and a curly
    // quote. Decoding therefore turns nine characters into eight.
    const QString utf8AsAnsi = QStringLiteral("DEPÃ“SITO"); // "DEPÓSITO" in UTF-8 read as ANSI
    QTest::newRow("UTF- decodes") << "UTF-" << utf8AsAnsi << QStringLiteral("DEPÓSITO");
    QTest::newRow("any letter case") << "x utf-8 x" << utf8AsAnsi << QStringLiteral("DEPÓSITO");
    QTest::newRow("other encodings unchanged") << "USASCI" << utf8AsAnsi << utf8AsAnsi;
    // As a single byte ç is E7, which in UTF-8 must be followed by two continuation bytes, and the
    // o after it is not one. The decoding fails and the text is returned as it came, so text that
    // is already decoded can go through a second time.
    QTest::newRow("text that is not UTF-8 stays")
        << "UTF-" << QStringLiteral("serviço") << QStringLiteral("serviço");
}

void TestZXOFXReader::FormataString() {
    QFETCH(QString, formato);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TZXOFXReader::FormataString(formato, text), result);
}

// A core application is enough because no test here makes a widget. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestZXOFXReader)
#include "tst_zxofxreader.moc"
