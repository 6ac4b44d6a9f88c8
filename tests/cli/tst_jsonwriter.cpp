// The tool's JSON writer: what it writes for the values a statement holds is valid JSON
// that reads back the same value.
#include "JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

// The text a writer puts on its stream for `write`.
template <typename Write> QByteArray written(Write write) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    {
        JsonWriter json(stream);
        write(json);
    }
    std::fclose(stream);
    QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

} // namespace

class TestJsonWriter : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void controlCharactersAreEscaped();
};

void TestJsonWriter::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("cents") << -1234567.89 << QByteArray("-1234567.89");
    QTest::newRow("tenths") << 0.5 << QByteArray("0.5");
    QTest::newRow("whole") << 2.0 << QByteArray("2");
    // More than two decimals: written as they are, never rounded to cents.
    QTest::newRow("three decimals") << 1.005 << QByteArray("1.005");
    QTest::newRow("three decimals, negative") << -0.125 << QByteArray("-0.125");
    QTest::newRow("a sum that is no cent") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("tiny") << -1e-70 << QByteArray("-1e-70");
}

void TestJsonWriter::numbers() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    const QByteArray json = written([&](JsonWriter& w) {
        w.beginObject();
        w.field("v", value);
        w.endObject();
    });
    QCOMPARE(json, "{\"v\":" + text + "}");
    QCOMPARE(QJsonDocument::fromJson(json).object()["v"].toDouble(), value);
}

// A memo with a tab and U+0001 (seen in bank files) is a valid JSON string that reads
// back the same text.
void TestJsonWriter::controlCharactersAreEscaped() {
    const QString memo = QStringLiteral("PIX\tRECEBIDO\u0001 \"A\\B\"\r\n\b\f\u001f");
    const QByteArray json = written([&](JsonWriter& w) {
        w.beginObject();
        w.field("memo", memo);
        w.endObject();
    });
    QCOMPARE(json,
             QByteArray("{\"memo\":\"PIX\\tRECEBIDO\\u0001 \\\"A\\\\B\\\"\\r\\n\\b\\f\\u001f\"}"));
    QJsonParseError error{};
    QCOMPARE(QJsonDocument::fromJson(json, &error).object()["memo"].toString(), memo);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
