/*
 * Checks the balances that two statement readers and the OFX reader take from a file, against
 * amounts worked out by hand. The FEBRABAN and 200-column tests load a fixture, write a few fields
 * over it in memory, read the result and compare the single balance with the row's opening,
 * closing, difference and start. The OFX test and the last FEBRABAN test read complete files
 * unaltered. Balances are in hundredths with debits negative, except the OFX ledger balance, which
 * is a decimal amount.
 */
#include "ReaderFixtures.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/TextLayoutReader.h"
#include "import/readers/ZXOFXReader.h"

#include <QTest>

namespace {

// A balance field as a table row gives it: null is none, else hundredths.
QVariant cents(std::optional<qint64> value) {
    // An absent balance becomes an invalid QVariant, which differs from a QVariant holding 0, so a
    // row can tell "not stated" from "zero".
    return value ? QVariant(*value) : QVariant();
}

// The records of a fixture with fields written over, each {record, column, text}.
struct Field {
    // The record index counts from 0 while the column counts from 1, as layout positions do;
    // withFields subtracts the 1.
    int record;
    int column;
    QByteArray text;
};
// Each text replaces exactly as many bytes as it has, so a field that fits inside its record
// leaves the record length unchanged. The record index must exist in the fixture.
BankFile withFields(const QString& fixture, const QList<Field>& fields) {
    QList<QByteArray> records = fixtureRecords(fixture);
    for (const Field& field : fields)
        records[field.record].replace(field.column - 1, field.text.size(), field.text);
    return fileOfRecords(records);
}

} // namespace

// The balances each layout states, against the movements of the file: the opening balance
// the continuity uses, whether they add up, and the balance of a day inside the file.
class TestStatementBalance : public QObject {
    Q_OBJECT
private slots:
    void febraban_data();
    void febraban();
    void textLayout_data();
    void textLayout();
    void ofxLedgerBalance_data();
    void ofxLedgerBalance();
    void realFebrabanFiles_data();
    void realFebrabanFiles();
};

void TestStatementBalance::febraban_data() {
    // Two lots of one account (agency 1234, account 98765): headers 1000.00 C and 2.50 D;
    // movements D 1.50 on 31/01, C 987.65 on 01/02, D 42.00 on 29/02, C 0.01 on 01/03:
    // 944.16 in all. The trailers state no closing balance.
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QVariant>("opening");
    QTest::addColumn<QVariant>("closing");
    QTest::addColumn<QVariant>("difference");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("endOfFirstDay");
    const QVariant none;
    QTest::newRow("opening only") << QList<Field>{} << QVariant(100000) << none << none
                                  << QVariant(100000) << false;
    // Column 151 takes eighteen digits and a C or D. Record 1 supplies the opening balance and
    // record 8 the closing one. Here 100000 + 94416 = 194416, hence a difference of 0.
    QTest::newRow("closing that adds up")
        << QList<Field>{{8, 151, "000000000000194416C"}} << QVariant(100000) << QVariant(194416)
        << QVariant(0) << QVariant(100000) << false;
    // The difference is the stated closing less the expected one: 194400 - 194416 = -16. The start
    // is worked back from the closing, 194400 - 94416 = 99984, and so departs from the stated
    // opening.
    QTest::newRow("closing that does not add up")
        << QList<Field>{{8, 151, "000000000000194400C"}} << QVariant(100000) << QVariant(194400)
        << QVariant(-16) << QVariant(99984) << false;
    QTest::newRow("debit opening and closing")
        << QList<Field>{{1, 151, "000000000000100000D"}, {8, 151, "000000000000005584D"}}
        << QVariant(-100000) << QVariant(-5584) << QVariant(0) << QVariant(-100000) << false;
    // The header states 99850, which already includes the 1.50 debit of 31/01. The difference of
    // 150 is exactly that day's debit, so the opening is recognised as an end-of-day balance and
    // the start goes back to 194416 - 94416 = 100000.
    QTest::newRow("opening stated at the end of the first day")
        << QList<Field>{{1, 151, "000000000000099850C"}, {8, 151, "000000000000194416C"}}
        << QVariant(99850) << QVariant(194416) << QVariant(150) << QVariant(100000) << true;
    // With a blank where C or D belongs the digits are ignored. There is then no difference, and
    // the start falls back on the opening.
    QTest::newRow("closing without its letter is none")
        << QList<Field>{{8, 151, "000000000000194400 "}} << QVariant(100000) << none << none
        << QVariant(100000) << false;
}

void TestStatementBalance::febraban() {
    QFETCH(QList<Field>, fields);
    QFETCH(QVariant, opening);
    QFETCH(QVariant, closing);
    QFETCH(QVariant, difference);
    QFETCH(QVariant, start);
    QFETCH(bool, endOfFirstDay);
    // Only February is staged: the balances take every movement of the file all the same.
    const StatementFile file =
        FebrabanReader(FebrabanMember::Generic)
            .read(withFields(QStringLiteral("febraban_two_lots.ret"), fields),
                  {QDate(2024, 2, 1), QDate(2024, 2, 29)});
    // The staged lines are the movements of 01/02 and 29/02; those of 31/01 and 01/03 fall outside
    // the window.
    QCOMPARE(file.lines.size(), size_t(2));
    // Both lots belong to one account, so they yield one balance; its opening is the first
    // header's, not the 2.50 D of the second.
    QCOMPARE(file.balances.size(), size_t(1));
    const StatementBalance& balance = file.balances.front();
    QCOMPARE(balance.agencia, 1234);
    QCOMPARE(balance.conta, 98765);
    QCOMPARE(cents(balance.openingCents), opening);
    QCOMPARE(cents(balance.closingCents), closing);
    // 98765 + 1 in credits, and 150 + 4200 in debits on the next line.
    QCOMPARE(balance.creditCents, 98766);
    QCOMPARE(balance.debitCents, 4350);
    QCOMPARE(cents(balance.differenceCents()), difference);
    QCOMPARE(cents(balance.startCents()), start);
    QCOMPARE(balance.openingIsEndOfFirstDay(), endOfFirstDay);
    QCOMPARE(balance.firstDay(), QDate(2024, 1, 31));
    // Before 29/02: the start and the movements of 31/01 and 01/02; at its end, 42.00 less.
    QCOMPARE(cents(balance.balanceBefore(QDate(2024, 2, 29))),
             QVariant(start.toLongLong() + 98615));
    // In the row that adds up this is 100000 + 98615 - 4200 = 194415; the 0.01 credit of 01/03
    // then brings it to the closing 194416.
    QCOMPARE(cents(balance.balanceAtEndOf(QDate(2024, 2, 29))),
             QVariant(start.toLongLong() + 98615 - 4200));
}

void TestStatementBalance::textLayout_data() {
    // Balance record 999.99 C before the movements and 123.45 D after them; movements
    // D 25.00 on 29/02, D 1.50 on 05/03, C 987.65 on 31/03, C 10.00 on 01/04/24: 971.15.
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QVariant>("opening");
    QTest::addColumn<QVariant>("closing");
    QTest::addColumn<QVariant>("difference");
    QTest::addColumn<QVariant>("start");
    // The expected closing is 99999 + 97115 = 197114, so the stated -12345 differs by -209459, and
    // the start is -12345 - 97115 = -109460.
    QTest::newRow("a balance after the movements is the closing one")
        << QList<Field>{} << QVariant(99999) << QVariant(-12345) << QVariant(-209459)
        << QVariant(-109460);
    QTest::newRow("adds up") << QList<Field>{{6, 87, "000000000000197114C"}} << QVariant(99999)
                             << QVariant(197114) << QVariant(0) << QVariant(99999);
    QTest::newRow("debit opening")
        << QList<Field>{{1, 87, "000000000000099999D"}, {6, 87, "000000000000002884D"}}
        << QVariant(-99999) << QVariant(-2884) << QVariant(0) << QVariant(-99999);
    // Changing the first column of record 6 stops it counting as a balance record, which leaves no
    // closing; the net of the movements must stay the same.
    QTest::newRow("opening only") << QList<Field>{{6, 1, "3"}} << QVariant(99999) << QVariant()
                                  << QVariant() << QVariant(99999);
}

void TestStatementBalance::textLayout() {
    QFETCH(QList<Field>, fields);
    QFETCH(QVariant, opening);
    QFETCH(QVariant, closing);
    QFETCH(QVariant, difference);
    QFETCH(QVariant, start);
    const StatementFile file =
        TextLayoutReader().read(withFields(QStringLiteral("layout200.txt"), fields), {});
    QCOMPARE(file.balances.size(), size_t(1));
    const StatementBalance& balance = file.balances.front();
    QCOMPARE(balance.conta, 98765);
    QCOMPARE(cents(balance.openingCents), opening);
    QCOMPARE(cents(balance.closingCents), closing);
    QCOMPARE(balance.netCents(), 97115);
    QCOMPARE(cents(balance.differenceCents()), difference);
    QCOMPARE(cents(balance.startCents()), start);
    // The earliest date counts, not the first movement in file order: the fixture's 29/02 entry
    // comes last.
    QCOMPARE(balance.firstDay(), QDate(2024, 2, 29));
}

void TestStatementBalance::ofxLedgerBalance_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVariant>("ledger");
    QTest::addColumn<int>("bank");
    QTest::newRow("BB, positional") << "real/bb_fnando_bb.ofx" << QVariant(6529.19) << 1;
    QTest::newRow("Caixa, closing tag")
        << "real/caixa_adelarcubs_caixa_julho.ofx" << QVariant(207.70) << 104;
    QTest::newRow("one line, not AVAILBAL")
        << "real/fr_asgrim_oneline.ofx" << QVariant(100.00) << 0;
    // An empty amount must give no balance at all, not 0.00.
    QTest::newRow("empty BALAMT states none")
        << "real/itau_asgrim_empty_balamt.ofx" << QVariant() << 341;
    QTest::newRow("tag loop of bank 21") << "ofx_tagloop_utf8.ofx" << QVariant(1500.50) << 21;
}

void TestStatementBalance::ofxLedgerBalance() {
    QFETCH(QString, file);
    QFETCH(QVariant, ledger);
    QFETCH(int, bank);
    TZXOFXReader reader;
    QVERIFY(reader.Process(BankFile::load(fixturePath(file)), QString(), 0));
    QCOMPARE(reader.BankID, bank);
    QCOMPARE(reader.LedgerBalance ? QVariant(*reader.LedgerBalance) : QVariant(), ledger);
}

void TestStatementBalance::realFebrabanFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<qint64>("closing");
    QTest::addColumn<qint64>("difference");
    QTest::newRow("HSBC adds up") << "real/hsbc_anteros_EXT_CNAB240_Hsbc.RET"
                                  << "399" << qint64(2110193) << qint64(0);
    QTest::newRow("Itaú, a debit closing balance") << "real/itau_anteros_EXT_CNAB240_Itau.RET"
                                                   << "341" << qint64(-3316702) << qint64(0);
    // The terms in brackets make 92739766, so the expected difference is 21136549 - 92739766 =
    // -71603217.
    QTest::newRow("a synthetic file that does not")
        << "real/bradesco_marcodpt_synthetic.txt"
        << "237" << qint64(21136549) << qint64(21136549 - (93241081 - 1633622 + 1132307));
}

void TestStatementBalance::realFebrabanFiles() {
    QFETCH(QString, file);
    QFETCH(QString, bank);
    QFETCH(qint64, closing);
    QFETCH(qint64, difference);
    const StatementFile read =
        FebrabanReader(febrabanMemberForBank(bank)).read(BankFile::load(fixturePath(file)), {});
    QCOMPARE(read.balances.size(), size_t(1));
    // An empty optional never equals a number, so a closing balance that was not read fails here
    // too.
    QCOMPARE(read.balances.front().closingCents, closing);
    QCOMPARE(read.balances.front().differenceCents(), difference);
}

QTEST_GUILESS_MAIN(TestStatementBalance)
#include "tst_statementbalance.moc"
