/*
 * Reads bank statements of fixed-column records and checks the lines staged from them, the totals
 * and the errors. Two small fixtures are the base: withField() overwrites one field,
 * fileOfRecords() joins the records again, and read() returns a StatementFile or throws
 * FileStructureError or ConversionError. Column 8 tells a record's type: 1 lot header, 3 detail, 5
 * lot trailer, 9 file trailer. Record indexes in the tests start at 0, while the lines and columns
 * in messages start at 1.
 */
#include "ReaderFixtures.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/ReaderErrors.h"

#include <QTest>
#include <sys/resource.h>

// Needed to pass the member through a test column.
Q_DECLARE_METATYPE(FebrabanMember)

namespace {

// Two lots: the first header holds 1000.00 C and its trailer 1.50/987.65; the second
// header 2.50 D and its trailer 42.00/0.01. Details on 31/01, 01/02, 29/02 and
// 01/03/2024; the second detail has a blank agency digit and documents of zeros.
const QString kTwoLots = QStringLiteral("febraban_two_lots.ret");

// The default window leaves nothing out: all four details of the fixture are staged.
StatementFile readFixture(FebrabanMember member, const PeriodWindow& window = {}) {
    return FebrabanReader(member).read(BankFile::load(fixturePath(kTwoLots)), window);
}

// A credit cooperative's shape (bank 112): one lot of three details whose trailer holds
// the right record counts (lot 5, file 7) and leaves its debit and credit sums at zero.
const QString kZeroLotSums = QStringLiteral("febraban_zero_lot_sums.ret");

// A record of a fixture with `text` written from 1-based `column` on.
QList<QByteArray> withField(int record, int column, const QByteArray& text,
                            const QString& fixture = kTwoLots) {
    QList<QByteArray> records = fixtureRecords(fixture);
    // As many bytes are replaced as are written, so the record keeps its length and the reader
    // gets as far as the field. A text running past the end would lengthen the record and be
    // refused for that instead.
    records[record].replace(column - 1, text.size(), text);
    return records;
}

// The highest resident memory of the process so far, which Linux gives in KiB. It never falls, so
// a test can only measure by how much it rose.
long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestFebrabanReader : public QObject {
    Q_OBJECT
private slots:
    void memberForBank_data();
    void memberForBank();
    void membersDifferInHistoryDocumentAndAgencyDigit_data();
    void membersDifferInHistoryDocumentAndAgencyDigit();
    void sharedDetailColumns();
    void lastLotHeaderAndTrailerWin();
    void trailerFieldsLeftAtZeroAreNotChecked_data();
    void trailerFieldsLeftAtZeroAreNotChecked();
    void incompleteFileIsRefused_data();
    void incompleteFileIsRefused();
    void fileOfLineBreaksIsRefusedAtItsFirstLine();
    void periodWindow_data();
    void periodWindow();
    void wrongLineLengthRejectsTheFile_data();
    void wrongLineLengthRejectsTheFile();
    void conversionErrorNamesLineAndColumns_data();
    void conversionErrorNamesLineAndColumns();
    void realFiles_data();
    void realFiles();
};

// The code is matched as text, not as a number: 0237 and a blank before 237 have the same numeric
// value but go to the generic member.
void TestFebrabanReader::memberForBank_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<FebrabanMember>("member");
    QTest::newRow("237") << "237" << FebrabanMember::Bradesco;
    QTest::newRow("637") << "637" << FebrabanMember::Sofisa;
    QTest::newRow("341") << "341" << FebrabanMember::Generic;
    QTest::newRow("001") << "001" << FebrabanMember::Generic;
    QTest::newRow("0237 is another text") << "0237" << FebrabanMember::Generic;
    QTest::newRow("a blank before 237") << " 237" << FebrabanMember::Generic;
}

void TestFebrabanReader::memberForBank() {
    QFETCH(QString, code);
    QFETCH(FebrabanMember, member);
    QCOMPARE(febrabanMemberForBank(code), member);
}

// The same details are read by the three members, so rows with the same line number show how they
// differ. The generic history starts four columns later, at 181, which drops the prefix 0149 of
// "0149TARIFA BANCARIA".
void TestFebrabanReader::membersDifferInHistoryDocumentAndAgencyDigit_data() {
    QTest::addColumn<FebrabanMember>("member");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("numeroDocumento"); // empty: null
    QTest::addColumn<QString>("digitoAgencia");   // empty: null
    const auto B = FebrabanMember::Bradesco;
    const auto S = FebrabanMember::Sofisa;
    const auto G = FebrabanMember::Generic;
    QTest::newRow("Bradesco: 177-201 upper-cased, 212-221 without zeros")
        << B << 0 << "0149TARIFA BANCARIA"
        << "815"
        << "7";
    // A blank agency digit is kept as a value by this member, while a document of nothing but
    // zeros becomes null.
    QTest::newRow("Bradesco: blank digit kept, document of zeros null")
        << B << 1 << "DEP   DEPÓSITO EM CHEQUE"
        << ""
        << " ";
    QTest::newRow("Bradesco: leading zeros off") << B << 2 << "PIX PAGAMENTO FORNECEDOR"
                                                 << "12345"
                                                 << "7";
    QTest::newRow("Sofisa: document from 202-211") << S << 0 << "0149TARIFA BANCARIA"
                                                   << "4711"
                                                   << "7";
    QTest::newRow("Sofisa: document of zeros null, blank digit kept")
        << S << 1 << "DEP   DEPÓSITO EM CHEQUE"
        << ""
        << " ";
    // The field is "  00012   ": it begins with blanks, so no zero is leading and nothing is taken
    // off.
    QTest::newRow("Sofisa: only zeros come off, blanks stay")
        << S << 2 << "PIX PAGAMENTO FORNECEDOR"
        << "  00012   "
        << "7";
    // Columns 202-211 hold 0000004711 and 212-221 hold 0000000815. The generic member takes both
    // as one text with its zeros, where Sofisa reads 4711 and Bradesco 815.
    QTest::newRow("generic: 181-201, 202-240 trimmed with its zeros") << G << 0 << "TARIFA BANCARIA"
                                                                      << "00000047110000000815"
                                                                      << "7";
    QTest::newRow("generic: blank agency digit is null, zeros kept")
        << G << 1 << "DEPÓSITO EM CHEQUE"
        << "00000000000000000000"
        << "";
    QTest::newRow("generic: blanks inside the document kept") << G << 2 << "PAGAMENTO FORNECEDOR"
                                                              << "00012   0000012345 0099"
                                                              << "7";
}

void TestFebrabanReader::membersDifferInHistoryDocumentAndAgencyDigit() {
    QFETCH(FebrabanMember, member);
    QFETCH(int, line);
    QFETCH(QString, historico);
    QFETCH(QString, numeroDocumento);
    QFETCH(QString, digitoAgencia);
    // Copied, because the StatementFile is a temporary that ends with this statement. at() throws
    // if fewer lines were staged, instead of reading past the end.
    const StagingLine staged = readFixture(member).lines.at(size_t(line));
    QCOMPARE(staged.historico.value_or(QString()), historico);
    // Checked apart from the value: value_or() alone would make null and an empty text look alike.
    QCOMPARE(staged.numero_documento.has_value(), !numeroDocumento.isEmpty());
    QCOMPARE(staged.numero_documento.value_or(QString()), numeroDocumento);
    QCOMPARE(staged.digito_agencia.has_value(), !digitoAgencia.isEmpty());
    QCOMPARE(staged.digito_agencia.value_or(QString()), digitoAgencia);
}

void TestFebrabanReader::sharedDetailColumns() {
    const StatementFile file = readFixture(FebrabanMember::Bradesco);
    QCOMPARE(file.lines.size(), size_t(4));
    const StagingLine& debit = file.lines[0];
    QCOMPARE(debit.banco, 237);
    // Agency and account are numbers, so zeros on their left disappear, while the account digit
    // stays text.
    QCOMPARE(debit.agencia, 1234);
    QCOMPARE(debit.conta, 98765);
    QCOMPARE(debit.digito_conta, QStringLiteral("4"));
    QCOMPARE(debit.data_lancamento, QDate(2024, 1, 31));
    QCOMPARE(debit.valor, 1.50); // 150 right-aligned in zeros
    QCOMPARE(debit.tipo, QStringLiteral("D"));
    QCOMPARE(file.lines[1].valor, 987.65);
    QCOMPARE(file.lines[1].tipo, QStringLiteral("C"));
    QCOMPARE(file.lines[3].valor, 0.01);
}

// A file can hold several lots, but a StatementFile has one opening balance and one pair of
// totals: those of the last lot.
void TestFebrabanReader::lastLotHeaderAndTrailerWin() {
    const StatementFile file = readFixture(FebrabanMember::Generic);
    QCOMPARE(file.saldo_inicial, -2.50); // 250 with "D" in column 169
    QCOMPARE(file.total_debito, 42.00);
    QCOMPARE(file.total_credito, 0.01);
    // The lines of the first lot carry the second lot's values too, although that lot comes later
    // in the file. These fields are therefore final only when the whole file has been read.
    for (const StagingLine& line : file.lines) {
        QCOMPARE(line.saldo_inicial, -2.50);
        QCOMPARE(line.total_debito, 42.00);
        QCOMPARE(line.total_credito, 0.01);
    }
    // A blank in column 169 of that header leaves the balance positive.
    QList<QByteArray> records = fixtureRecords(kTwoLots);
    // Searches from the end, because the first lot's header has no effect on the result. Index 7
    // is column 8, the record type.
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        if (records[i].at(7) == '1') {
            // Index 168 is column 169, the sign of the opening balance.
            records[i][168] = ' ';
            break;
        }
    const StatementFile blank =
        FebrabanReader(FebrabanMember::Generic).read(fileOfRecords(records), {});
    QCOMPARE(blank.saldo_inicial, 2.50);
    QCOMPARE(blank.lines.front().saldo_inicial, 2.50);
}

// A bank that leaves a count or a sum of its trailers at zero (a cooperative writes its lot
// sums as zeros) or blank is not refused for it; the fields it did fill are checked.
void TestFebrabanReader::trailerFieldsLeftAtZeroAreNotChecked_data() {
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("totalDebito"); // as the last lot trailer holds it
    QTest::addColumn<double>("totalCredito");
    QTest::newRow("lot sums at zero, counts right")
        << fixtureRecords(kZeroLotSums) << 3 << 0.0 << 0.0;
    // Record 5 is this fixture's lot trailer, and its record count takes six digits from column
    // 171.
    QTest::newRow("lot sums and the lot count at zero")
        << withField(5, 171, "000000", kZeroLotSums) << 3 << 0.0 << 0.0;
    // Record 8 is the last lot trailer. Its debit sum, columns 177-194, is zeroed while the credit
    // sum of 0,01 stays and still has to match the details.
    QTest::newRow("counts blank, only the debit sum at zero")
        << withField(8, 177, "000000000000000000") << 4 << 0.0 << 0.01;
    // The count includes the header and the trailer: with two details the second lot has 4
    // records.
    QTest::newRow("counts right, sums filled")
        << withField(8, 171, "000004", kTwoLots) << 4 << 42.0 << 0.01;
}

void TestFebrabanReader::trailerFieldsLeftAtZeroAreNotChecked() {
    QFETCH(QList<QByteArray>, records);
    QFETCH(int, lines);
    QFETCH(double, totalDebito);
    QFETCH(double, totalCredito);
    const StatementFile file =
        FebrabanReader(FebrabanMember::Generic).read(fileOfRecords(records), {});
    QCOMPARE(int(file.lines.size()), lines);
    // The totals are the trailer's own, zeros included, and are not replaced by the sum of the
    // details.
    QCOMPARE(file.total_debito, totalDebito);
    QCOMPARE(file.total_credito, totalCredito);
}

// A file cut short or whose lots do not add up is refused before anything is staged,
// saying what is missing.
void TestFebrabanReader::incompleteFileIsRefused_data() {
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QString>("message");
    const QList<QByteArray> records = fixtureRecords(kTwoLots);
    // The number filled in is the last line read before the trailer was missed.
    const QString lotTrailer =
        QStringLiteral("Estrutura do arquivo inválida! Falta o trailer do lote (registro tipo 5) "
                       "depois da linha %1.");
    const QString fileTrailer = QStringLiteral("Estrutura do arquivo inválida! Falta o trailer "
                                               "do arquivo (registro tipo 9) no fim do arquivo.");
    QTest::newRow("cut after a detail") << records.mid(0, 8) << lotTrailer.arg(8);
    // Both lots are closed here, and only the record of type 9 is missing.
    QTest::newRow("cut after the last lot trailer") << records.mid(0, 9) << fileTrailer;
    QList<QByteArray> firstTrailerLost = records;
    firstTrailerLost.removeAt(4);
    QTest::newRow("a lot without its trailer") << firstTrailerLost << lotTrailer.arg(4);
    // Details without a header still count as an open lot, so the missing trailer is reported
    // after the fourth.
    QList<QByteArray> details;
    for (const QByteArray& record : records)
        if (record.at(7) == '3')
            details << record;
    QTest::newRow("details alone") << details << lotTrailer.arg(4);
    // No lot was opened, so the file trailer is what is missing.
    QTest::newRow("empty file") << QList<QByteArray>{} << fileTrailer;
    // 151 cents against a detail of 150. The altered trailer belongs to the first lot, which shows
    // that each lot is checked and not just the last, whose totals are kept.
    QTest::newRow("lot trailer's debits differ from its details")
        << withField(4, 177, "000000000000000151")
        << "Estrutura do arquivo inválida! Os totais do trailer do lote da linha 5 (débitos "
           "1,51, créditos 987,65) não conferem com os lançamentos do lote (débitos 1,50, "
           "créditos 987,65).";
    QTest::newRow("lot trailer's credits differ from its details")
        << withField(8, 195, "000000000000000002")
        << "Estrutura do arquivo inválida! Os totais do trailer do lote da linha 9 (débitos "
           "42,00, créditos 0,02) não conferem com os lançamentos do lote (débitos 42,00, "
           "créditos 0,01).";
    // With the sums left at zero, the counts are what tells a lot cut or altered.
    QTest::newRow("lot trailer whose count is wrong")
        << withField(5, 171, "000006", kZeroLotSums)
        << "Estrutura do arquivo inválida! O trailer do lote da linha 6 informa 6 registros, mas "
           "o lote tem 5.";
    QList<QByteArray> detailLost = fixtureRecords(kZeroLotSums);
    detailLost.removeAt(3);
    QTest::newRow("a detail lost from a lot whose sums are zero")
        << detailLost
        << "Estrutura do arquivo inválida! O trailer do lote da linha 5 informa 5 registros, mas "
           "o lote tem 4.";
    QList<QByteArray> detailAdded = fixtureRecords(kZeroLotSums);
    detailAdded.insert(3, detailAdded.at(3));
    QTest::newRow("a detail written twice, lot count wrong")
        << detailAdded
        << "Estrutura do arquivo inválida! O trailer do lote da linha 7 informa 5 registros, mas "
           "o lote tem 6.";
    // Columns 24-29 of the file trailer count every record, the file's own header and trailer
    // included: seven here.
    QTest::newRow("file trailer whose count is wrong")
        << withField(6, 24, "000008", kZeroLotSums)
        << "Estrutura do arquivo inválida! O trailer do arquivo da linha 7 informa 8 registros, "
           "mas o arquivo tem 7.";
    QTest::newRow("zero sums, without the trailers")
        << fixtureRecords(kZeroLotSums).mid(0, 5) << lotTrailer.arg(5);
}

void TestFebrabanReader::incompleteFileIsRefused() {
    QFETCH(QList<QByteArray>, records);
    QFETCH(QString, message);
    // An empty list is handled apart, because fileOfRecords() would turn it into one empty line
    // and the file would no longer be empty.
    const BankFile file = records.isEmpty() ? BankFile::fromBytes({}) : fileOfRecords(records);
    try {
        FebrabanReader(FebrabanMember::Bradesco).read(file, {});
        // Reached only if nothing was thrown. An exception of another type passes the catch and
        // fails the test as well.
        QFAIL("file read");
    } catch (const FileStructureError& error) {
        QCOMPARE(error.message(), message);
    }
}

// Only the line count of a file of line breaks is wrong: it is refused at its first line,
// without a list of its lines (fifty megabytes of them took gigabytes).
void TestFebrabanReader::fileOfLineBreaksIsRefusedAtItsFirstLine() {
    const QByteArray breaks(32 << 20, '\n');
    // Taken once the 32 MiB buffer exists, so that the difference covers only what reading adds.
    const long before = peakMemoryKiB();
    QVERIFY_THROWS_EXCEPTION(
        FileStructureError,
        FebrabanReader(FebrabanMember::Generic).read(BankFile::fromBytes(breaks), {}));
    // The limit of 64 MiB has room for another copy of the bytes but not for a list of the lines:
    // at only eight bytes each, 33 million of them would need 256 MiB.
    QVERIFY2(peakMemoryKiB() - before < 64 * 1024,
             qPrintable(QStringLiteral("%1 KiB more").arg(peakMemoryKiB() - before)));
}

void TestFebrabanReader::periodWindow_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<QDate>>("dates");
    const QDate jan31(2024, 1, 31), feb1(2024, 2, 1), feb29(2024, 2, 29), mar1(2024, 3, 1);
    // Both limits lie far outside the fixture's dates, so no line is dropped.
    QTest::newRow("whole file") << QDate(1890, 1, 1) << QDate(2300, 1, 1)
                                << QList<QDate>{jan31, feb1, feb29, mar1};
    QTest::newRow("February, both ends included") << feb1 << feb29 << QList<QDate>{feb1, feb29};
    QTest::newRow("one day") << feb29 << feb29 << QList<QDate>{feb29};
    // A period without movements is no error: the list of lines is just empty.
    QTest::newRow("nothing inside") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << QList<QDate>{};
}

void TestFebrabanReader::periodWindow() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<QDate>, dates);
    // The window drops lines from the result only: the dates come back in file order.
    const StatementFile file = readFixture(FebrabanMember::Generic, {from, to});
    QList<QDate> actual;
    for (const StagingLine& line : file.lines)
        actual << line.data_lancamento;
    QCOMPARE(actual, dates);
    QCOMPARE(file.saldo_inicial, -2.50); // header values come from the whole file
}

void TestFebrabanReader::wrongLineLengthRejectsTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QList<QByteArray> records = fixtureRecords(kTwoLots);
    QList<QByteArray> shortLast = records;
    // One missing character at the very end is enough to refuse the whole file.
    shortLast.last().chop(1);
    QTest::newRow("last line one short") << shortLast.join("\r\n") + "\r\n";
    // The extra break makes a line of length zero, which is not skipped as blank.
    QTest::newRow("empty line after the last record") << records.join("\r\n") + "\r\n\r\n";
    QList<QByteArray> longDetail = records;
    // A trailing blank changes no field, yet the record is too long and is refused.
    longDetail[3].append(' ');
    QTest::newRow("a detail one long") << longDetail.join("\r\n");
}

void TestFebrabanReader::wrongLineLengthRejectsTheFile() {
    QFETCH(QByteArray, bytes);
    try {
        FebrabanReader(FebrabanMember::Bradesco).read(BankFile::fromBytes(bytes), {});
        QFAIL("file read");
    } catch (const FileStructureError& error) {
        // The whole message is compared: a wrong length gives the bare sentence, without the line
        // numbers that the trailer checks add.
        QCOMPARE(error.message(), QStringLiteral("Estrutura do arquivo inválida!"));
    }
}

// The record index is one less than the reported line: record 2 is "Linha 3". Each altered text
// fills its field exactly, so the column range in the message is the field's own.
void TestFebrabanReader::conversionErrorNamesLineAndColumns_data() {
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QString>("where");
    QTest::newRow("detail amount")
        << withField(2, 151, "00000000000000A150") << "Linha 3, colunas 151-168";
    // All digits, in day-month-year order, but 30 February does not exist.
    QTest::newRow("detail date") << withField(2, 143, "30022024") << "Linha 3, colunas 143-150";
    QTest::newRow("detail account") << withField(3, 59, "00000009876X") << "Linha 4, colunas 59-70";
    // Blanks in an amount are an error, not a zero.
    QTest::newRow("lot header balance")
        << withField(1, 151, "                  ") << "Linha 2, colunas 151-168";
    // A minus sign among the digits is refused: the field takes digits only.
    QTest::newRow("lot trailer credits")
        << withField(8, 195, "0000000000000000-1") << "Linha 9, colunas 195-212";
    // The staging columns hold up to 9999999999999,99.
    QTest::newRow("detail amount beyond the column")
        << withField(2, 151, "100000000000000000") << "Linha 3, colunas 151-168";
    // Eighteen digits with two decimals leave sixteen before the comma, where the column holds
    // thirteen.
    QTest::newRow("lot header balance beyond the column")
        << withField(1, 151, "999999999999999999") << "Linha 2, colunas 151-168";
}

void TestFebrabanReader::conversionErrorNamesLineAndColumns() {
    QFETCH(QList<QByteArray>, records);
    QFETCH(QString, where);
    try {
        FebrabanReader(FebrabanMember::Bradesco).read(fileOfRecords(records), {});
        QFAIL("file read");
    } catch (const ConversionError& error) {
        // Only the place is fixed, not the rest of the sentence. The actual message is printed on
        // failure.
        QVERIFY2(error.message().startsWith(where), qPrintable(error.message()));
    }
}

void TestFebrabanReader::realFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("saldoInicial");
    QTest::addColumn<QDate>("firstDate");
    QTest::addColumn<QString>("firstHistory");
    QTest::newRow("Bradesco") << "real/bradesco_marcodpt_synthetic.txt"
                              << "237" << 9 << 932410.81 << QDate(2022, 12, 14)
                              << "ANTONIO E VERA INFORMATIC";
    QTest::newRow("HSBC") << "real/hsbc_anteros_EXT_CNAB240_Hsbc.RET"
                          << "399" << 2 << 26644.15 << QDate(2016, 6, 10) << "TRANSF CONNECT BANK";
    QTest::newRow("Itaú") << "real/itau_anteros_EXT_CNAB240_Itau.RET"
                          << "341" << 15 << 179086.69 << QDate(2016, 7, 4) << "APLIC AUT MAIS";
}

// The details of a real file add up to the totals of its own lot trailer.
void TestFebrabanReader::realFiles() {
    QFETCH(QString, file);
    QFETCH(QString, bank);
    QFETCH(int, count);
    QFETCH(double, saldoInicial);
    QFETCH(QDate, firstDate);
    QFETCH(QString, firstHistory);
    const StatementFile statement =
        FebrabanReader(febrabanMemberForBank(bank)).read(BankFile::load(fixturePath(file)), {});
    QCOMPARE(int(statement.lines.size()), count);
    QCOMPARE(statement.saldo_inicial, saldoInicial);
    QCOMPARE(statement.lines.front().data_lancamento, firstDate);
    QCOMPARE(statement.lines.front().historico, firstHistory);
    // Sums are kept in whole cents, because adding doubles gathers small errors. Rounding comes
    // before adding: 1.15 * 100 is 114.99999999999999 and has to count as 115.
    qint64 debitCents = 0, creditCents = 0;
    for (const StagingLine& line : statement.lines) {
        QCOMPARE(line.banco, bank.toLongLong());
        // Must come before the sum below, which would add any type other than D to the credits.
        QVERIFY(line.tipo == u"D" || line.tipo == u"C");
        (line.tipo == u"D" ? debitCents : creditCents) += qRound64(line.valor * 100);
    }
    // The totals come from the last lot trailer alone, so this comparison suits files with a
    // single lot. A fixture with several lots would need its sums split by lot.
    QCOMPARE(debitCents, qRound64(statement.total_debito * 100));
    QCOMPARE(creditCents, qRound64(statement.total_credito * 100));
}

QTEST_GUILESS_MAIN(TestFebrabanReader)
#include "tst_febrabanreader.moc"
