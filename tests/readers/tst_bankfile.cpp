/*
 * Checks how BankFile decodes raw bytes, where it cuts them into lines and that cutting stays
 * linear in the file's size. The line tests go through two paths that must agree: lines(), which
 * gives decoded text, and withLineCursor(), which hands out a cursor over the undecoded lines. The
 * test data is written as literal bytes, and the fixtures folder only serves to name a file that
 * does not exist.
 */
#include "ReaderFixtures.h"
#include "import/readers/FixedColumns.h"
#include "import/readers/ReaderErrors.h"

#include <QElapsedTimer>
#include <QTest>

class TestBankFile : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void cutsLines_data();
    void cutsLines();
    void lineBreaksOfAnyKindAreCutInLinearTime_data();
    void lineBreaksOfAnyKindAreCutInLinearTime();
    void missingFileIsAReadError();
};

void TestBankFile::decodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The A between the quotation marks is written \x41 because a hex escape takes every hex digit
    // that follows: \x93A would be a single escape.
    QTest::newRow("Windows-1252 accents and the 0x80-0x9F range")
        << QByteArray("DEP\xd3SITO \x80 \x93\x41\x94 \xe7\xe3")
        << QStringLiteral("DEPÓSITO € “A” çã");
    // The literal is split after the mark for the same reason: the D of DEP would join \xbf.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                              "DEP\xc3\x93SITO")
                                                << QStringLiteral("DEPÓSITO");
    // The length is given because the text holds zero bytes, at which QByteArray would otherwise
    // stop.
    QTest::newRow("UTF-16 LE with byte-order mark") << QByteArray("\xff\xfe"
                                                                  "D\0\xc7\0",
                                                                  6)
                                                    << QStringLiteral("DÇ");
    QTest::newRow("UTF-16 BE with byte-order mark")
        << QByteArray("\xfe\xff\0D\0\xc7", 6) << QStringLiteral("DÇ");
    // Without a mark no guess is made: the two bytes of Ó become the two characters Ã and “.
    QTest::newRow("UTF-8 bytes without a mark stay Windows-1252")
        << QByteArray("DEP\xc3\x93SITO") << QStringLiteral("DEPÃ“SITO");
}

void TestBankFile::decodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(BankFile::fromBytes(bytes).text(), text);
}

void TestBankFile::cutsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("A1\r\nB2\r\n") << QStringList{"A1", "B2"};
    QTest::newRow("LF, no break after the last line")
        << QByteArray("A1\nB2") << QStringList{"A1", "B2"};
    QTest::newRow("CR alone") << QByteArray("A1\rB2\r") << QStringList{"A1", "B2"};
    QTest::newRow("mixed") << QByteArray("A1\nB2\r\nC3\rD4") << QStringList{"A1", "B2", "C3", "D4"};
    // A break ends a line and does not open another: the first ends A1, the second an empty line,
    // and nothing follows it.
    QTest::newRow("empty line after the last record is a line")
        << QByteArray("A1\r\n\r\n") << QStringList{"A1", ""};
    QTest::newRow("blank lines inside")
        << QByteArray("A1\n\n\nB2\n") << QStringList{"A1", "", "", "B2"};
    // The mark is alone after the last break and must not count as a line.
    QTest::newRow("Ctrl-Z end-of-file mark") << QByteArray("A1\r\n\x1a") << QStringList{"A1"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("trailing blanks belong to the line")
        << QByteArray("A1  \n") << QStringList{"A1  "};
    // The search for a CR alone goes eight bytes at a time: CRs on either side of those
    // boundaries.
    QTest::newRow("CR LF across an eight-byte boundary")
        << QByteArray("ABCDEFG\r\nHIJKLM\r\n") << QStringList{"ABCDEFG", "HIJKLM"};
    // H is the eighth byte, so the CR is the first byte of the second group of eight.
    QTest::newRow("CR alone as the ninth byte")
        << QByteArray("ABCDEFGH\rIJ\r\nKL") << QStringList{"ABCDEFGH", "IJ", "KL"};
    // The first break is CR LF, so the file looks regular until the lone CR at byte 35.
    QTest::newRow("CR alone deep in a long CR LF file")
        << QByteArray("ABCDEFGHIJKLMNO\r\nABCDEFGHIJKLMNOPQ\rX\r\n")
        << QStringList{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOPQ", "X"};
}

void TestBankFile::cutsLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const BankFile file = BankFile::fromBytes(bytes);
    QStringList decoded;
    for (QStringView line : file.lines())
        decoded << line.toString();
    QCOMPARE(decoded, lines);
    // The readers walk the bytes themselves, without decoding.
    QStringList walked;
    // The cursor's type is chosen by the file, so the lambda is generic and takes the line type
    // from the cursor's View. next() fills the line and returns false at the end.
    file.withLineCursor([&](auto cursor) {
        for (typename decltype(cursor)::View line; cursor.next(line);)
            walked << FixedColumns::text(line);
    });
    QCOMPARE(walked, lines);
}

// Banks send files whose lines end at a CR alone: cutting them looked for the next LF to
// the end of the file for every line (a megabyte of CRs took 11 s). Linear, a few
// megabytes take milliseconds; the bound leaves room for a loaded machine and sanitizers.
void TestBankFile::lineBreaksOfAnyKindAreCutInLinearTime_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::newRow("CR alone") << QByteArray("\r");
    QTest::newRow("a line then CR alone") << QByteArray("0123456789\r");
    QTest::newRow("a lone CR first, then LF") << QByteArray("A\n");
}

void TestBankFile::lineBreaksOfAnyKindAreCutInLinearTime() {
    QFETCH(QByteArray, pattern);
    // About 4 MiB whatever the pattern's length: eleven bytes are repeated 381300 times.
    QByteArray bytes = pattern.repeated((4 << 20) / pattern.size());
    // One lone CR in front, followed by LF lines alone: a search for the next CR would then run to
    // the end of the file.
    if (!pattern.contains('\r'))
        bytes.prepend("\r");
    // Each pattern ends in its break, so counting that byte counts the lines; the CR put in front
    // adds one empty line.
    const qsizetype expected = bytes.count(pattern.back()) + (pattern.contains('\r') ? 0 : 1);
    QElapsedTimer clock;
    clock.start();
    qsizetype count = 0;
    // The temporary BankFile lives until this whole statement ends, so the cursor's lines stay
    // valid inside the lambda. The clock covers fromBytes() too.
    BankFile::fromBytes(bytes).withLineCursor([&](auto cursor) {
        for (typename decltype(cursor)::View line; cursor.next(line);)
            ++count;
    });
    QCOMPARE(count, expected);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed()) + " ms"));
}

void TestBankFile::missingFileIsAReadError() {
    // The error comes from load() itself, before any reader sees the file.
    QVERIFY_THROWS_EXCEPTION(FileReadError, BankFile::load(fixturePath("no-such-file.ret")));
}

QTEST_GUILESS_MAIN(TestBankFile)
#include "tst_bankfile.moc"
