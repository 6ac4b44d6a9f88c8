#include "ReaderFixtures.h"
#include "import/readers/ReaderErrors.h"
#include "import/readers/TextLayoutReader.h"

#include <QTest>

namespace {

// Balance records 999.99 C then 123.45 D; movements: code 199 on 05/03/24 (document
// 004711), code 200 on 31/03/24 (document 000000, alternative 000815, blank agency
// digit), code 205 on 01/04/24 (both documents zero), code 105 on 29/02/24.
const QString kLayout = QStringLiteral("layout200.txt");

StatementFile readFixture(const PeriodWindow& window = {}) {
    return TextLayoutReader().read(BankFile::load(fixturePath(kLayout)), window);
}

} // namespace

class TestTextLayoutReader : public QObject {
    Q_OBJECT
private slots:
    void movementsAsStaged();
    void totalsCoverTheWholeFile();
    void wrongLineLengthRejectsTheFile();
    void conversionErrorNamesLineAndColumns_data();
    void conversionErrorNamesLineAndColumns();
    void totalBeyondTheColumnIsRefused();
    void extractOfAnotherRecordSetHasNoMovements();
};

void TestTextLayoutReader::movementsAsStaged() {
    const StatementFile file = readFixture();
    QCOMPARE(file.lines.size(), size_t(4));

    const StagingLine& debit = file.lines[0];
    QCOMPARE(debit.tipo, QStringLiteral("D")); // code 199
    QCOMPARE(debit.data_lancamento, QDate(2024, 3, 5));
    QCOMPARE(debit.valor, 1.50);
    QCOMPARE(debit.historico, QStringLiteral("tarifa bancária")); // as read, not upper-cased
    QCOMPARE(debit.numero_documento, QStringLiteral("4711"));
    QCOMPARE(debit.banco, 1);
    QCOMPARE(debit.agencia, 123);
    QCOMPARE(debit.digito_agencia, QStringLiteral("4"));
    QCOMPARE(debit.conta, 98765);
    QCOMPARE(debit.digito_conta, QStringLiteral("2"));

    const StagingLine& credit = file.lines[1];
    QCOMPARE(credit.tipo, QStringLiteral("C")); // code 200
    QCOMPARE(credit.historico, QStringLiteral("DEPOSITO"));
    QCOMPARE(credit.numero_documento, QStringLiteral("815")); // from 195-200
    QCOMPARE(credit.digito_agencia, QStringLiteral(" "));
    QCOMPARE(credit.valor, 987.65);

    QCOMPARE(file.lines[2].numero_documento, std::nullopt);
    QCOMPARE(file.lines[3].numero_documento, QStringLiteral("120000"));
    QCOMPARE(file.lines[3].data_lancamento, QDate(2024, 2, 29));
}

void TestTextLayoutReader::totalsCoverTheWholeFile() {
    const StatementFile march = readFixture({QDate(2024, 3, 1), QDate(2024, 3, 31)});
    QCOMPARE(march.lines.size(), size_t(2));
    QCOMPARE(march.saldo_inicial, -123.45); // the last balance record, "D"
    QCOMPARE(march.total_debito, 26.50);    // codes 199 and 105, February's too
    QCOMPARE(march.total_credito, 997.65);  // codes 200 and 205, April's too
    QCOMPARE(march.lines[1].total_credito, 997.65);
}

void TestTextLayoutReader::wrongLineLengthRejectsTheFile() {
    QList<QByteArray> records = fixtureRecords(kLayout);
    records.last().chop(1);
    QVERIFY_THROWS_EXCEPTION(FileStructureError,
                             TextLayoutReader().read(fileOfRecords(records), {}));
}

void TestTextLayoutReader::conversionErrorNamesLineAndColumns_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("movement code") << 2 << 43 << QByteArray("1A9") << "Linha 3, colunas 43-45";
    QTest::newRow("impossible date") << 3 << 81 << QByteArray("300224") << "Linha 4, colunas 81-86";
    QTest::newRow("balance") << 6 << 87 << QByteArray("12,45") << "Linha 7, colunas 87-104";
    // The staging columns hold up to 9999999999999,99.
    QTest::newRow("amount beyond the column")
        << 2 << 87 << QByteArray("001000000000000000") << "Linha 3, colunas 87-104";
}

// Amounts that each fit but whose total does not: refused at the line that overflows it
// (eleven amounts of eighteen nines wrapped the sum round to a negative total).
void TestTextLayoutReader::totalBeyondTheColumnIsRefused() {
    QList<QByteArray> records = fixtureRecords(kLayout);
    for (int record : {2, 5})
        records[record].replace(86, 18, "000999999999999999");
    try {
        TextLayoutReader().read(fileOfRecords(records), {});
        QFAIL("file read");
    } catch (const ConversionError& error) {
        QCOMPARE(
            error.message(),
            QStringLiteral("Linha 6: o total de débitos do arquivo passa de 9999999999999,99."));
    }
}

void TestTextLayoutReader::conversionErrorNamesLineAndColumns() {
    QFETCH(int, record);
    QFETCH(int, column);
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QList<QByteArray> records = fixtureRecords(kLayout);
    records[record].replace(column - 1, text.size(), text);
    try {
        TextLayoutReader().read(fileOfRecords(records), {});
        QFAIL("file read");
    } catch (const ConversionError& error) {
        QVERIFY2(error.message().startsWith(where), qPrintable(error.message()));
    }
}

// A bank's 200-column extract with its own record types ("1" for every entry) reads
// without error: its records count as balance records, the last one wins.
void TestTextLayoutReader::extractOfAnotherRecordSetHasNoMovements() {
    const StatementFile file = TextLayoutReader().read(
        BankFile::load(fixturePath("real/bb_anteros_EXT_CNAB200_BancoBrasil.RET")), {});
    QVERIFY(file.lines.empty());
    QCOMPARE(file.saldo_inicial, 246751.93);
}

QTEST_GUILESS_MAIN(TestTextLayoutReader)
#include "tst_textlayoutreader.moc"
