/*
 * Runs one fuzz input through a bank-file reader or the JSON writer and aborts when the outcome
 * breaks a rule. The target picks the path: statement layouts, OFX, or a JSON document built from
 * the raw bytes. An Error thrown while reading is a refusal and ends the input quietly; a file
 * that is read has its amounts checked against the staging limit, then is rendered in memory by
 * the same functions that `extrato inspect` prints with, and the text is parsed back.
 */
#include "FuzzInputs.h"

#include "cli/BankFileReport.h"
#include "cli/JsonWriter.h"
#include "import/readers/BankFile.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/StagingLine.h"
#include "import/readers/TextLayoutReader.h"
#include "import/readers/ZXOFXReader.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzInputs {

namespace {

// Aborts instead of throwing, so that no catch block on the way up can take a fault for a refused
// file. The detail is cut to 2000 bytes, and %s also ends it at the first zero byte.
[[noreturn]] void fault(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "fuzz fault: %s\n%s\n", what, detail.left(2000).constData());
    std::abort();
}

// What a writer puts on a FILE, in memory.
template <typename Write> QByteArray written(Write write) {
    char* buffer = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&buffer, &length);
    if (!out)
        fault("open_memstream");
    try {
        write(out);
    } catch (const Error&) {
        // The command fails with status 2: what was written is not looked at.
        std::fclose(out);
        std::free(buffer);
        return {};
    }
    // The close comes before the copy: open_memstream brings buffer and length up to date only on
    // a flush or a close. The buffer is ours to free afterwards.
    std::fclose(out);
    QByteArray text(buffer, qsizetype(length));
    std::free(buffer);
    return text;
}

// Empty text passes, because written() returns it when the writer threw an Error and there is
// nothing to judge.
void expectJson(const QByteArray& text) {
    if (text.isEmpty())
        return;
    QStringDecoder utf8(QStringConverter::Utf8);
    (void)utf8.decode(text);
    if (utf8.hasError())
        fault("output is not UTF-8", text);
    QJsonParseError error{};
    QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        fault("output is not JSON", text);
}

// Written as a negated range so that NaN fails too: each comparison with NaN is false, which makes
// the inner condition false. Infinities fall outside the limits by themselves.
void expectStageable(double amount) {
    if (!(amount >= -kMaxStagedAmount && amount <= kMaxStagedAmount))
        fault("an amount beyond what the staging columns hold",
              QByteArray::number(amount, 'g', 17));
}

// Both readers get the window that the inspect command passes without --from/--to.
void readStatement(Target target, const QByteArray& bytes) {
    StatementFile statement;
    try {
        const BankFile file = BankFile::fromBytes(bytes);
        if (target == Target::TextLayout) {
            statement = TextLayoutReader().read(file, {});
        } else {
            // Whatever is neither Bradesco nor Sofisa becomes Generic; run() sends only the
            // statement targets here.
            const FebrabanMember member =
                target == Target::FebrabanBradesco ? FebrabanMember::Bradesco
                : target == Target::FebrabanSofisa ? FebrabanMember::Sofisa
                                                   : FebrabanMember::Generic;
            statement = FebrabanReader(member).read(file, {});
        }
    } catch (const Error&) {
        return; // refused: the import's own answer
    }
    // The amounts are tested before the JSON, so one out of range is reported as such, whatever
    // the writer makes of it.
    expectStageable(statement.saldo_inicial);
    expectStageable(statement.total_debito);
    expectStageable(statement.total_credito);
    for (const StagingLine& line : statement.lines)
        expectStageable(line.valor);
    expectJson(written([&](FILE* out) { writeStatementJson(statement, out); }));
}

// A false result from Process is not a refusal: the reader's contents are still checked and
// written with "ofx" false, as inspect does.
void readOfx(bool withAccountFormat, const QByteArray& bytes) {
    TZXOFXReader reader;
    bool ofx = false;
    try {
        ofx = withAccountFormat
                  ? reader.Process(BankFile::fromBytes(bytes), QStringLiteral("XXCCCCCCD"), 40)
                  : reader.Process(BankFile::fromBytes(bytes), QString(), 0);
    } catch (const Error&) {
        return;
    }
    for (int i = 0; i < reader.Count(); ++i)
        expectStageable(reader.Get(i).Value);
    expectJson(written([&](FILE* out) { writeOfxJson(reader, ofx, out); }));
}

// The first eight bytes are a number, the rest UTF-16 text: both go through the writer and
// must come back as valid JSON.
void writeJson(const QByteArray& bytes) {
    // Starts at zero because a short input fills only part of it: three bytes of input set the
    // first three bytes and leave the other five zero.
    double number = 0;
    std::memcpy(&number, bytes.constData(), std::min<size_t>(sizeof number, size_t(bytes.size())));
    const QByteArray rest = bytes.size() > 8 ? bytes.mid(8) : QByteArray();
    // Two bytes make one UTF-16 unit, so a 13-byte input gives the number and two units, and the
    // odd last byte is dropped. Nothing pairs up surrogates, so the writer also meets lone halves.
    const QString text = QString(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2);
    expectJson(written([&](FILE* out) {
        JsonWriter json(out);
        json.beginObject();
        json.field("text", text);
        // Cutting at three units can split a surrogate pair: two letters followed by a pair leave
        // the high half alone at the end.
        json.field("optional", std::optional<QString>(text.left(3)));
        json.key("values");
        json.beginArray();
        json.value(number);
        // Converting a double that does not fit qint64 is undefined behaviour. The self-comparison
        // rejects NaN, and 9e18 lies just under the limit of about 9.22e18, so 1e19 is written as
        // 0.
        json.value(qint64(number == number && std::abs(number) < 9e18 ? qint64(number) : 0));
        json.value(QDate(2024, 2, 29));
        json.null();
        json.endArray();
        json.endObject();
        json.flush();
    }));
}

} // namespace

// The switch has no default, so a compiler can warn when a new target is not handled; Json leaves
// through the last return.
const char* name(Target target) {
    switch (target) {
    case Target::FebrabanBradesco:
        return "febraban_bradesco";
    case Target::FebrabanSofisa:
        return "febraban_sofisa";
    case Target::FebrabanGeneric:
        return "febraban_generic";
    case Target::TextLayout:
        return "text_layout";
    case Target::Ofx:
        return "ofx";
    case Target::OfxWithAccountFormat:
        return "ofx_account_format";
    case Target::Json:
        break;
    }
    return "json";
}

void run(Target target, const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    switch (target) {
    case Target::Ofx:
    case Target::OfxWithAccountFormat:
        readOfx(target == Target::OfxWithAccountFormat, bytes);
        return;
    case Target::Json:
        writeJson(bytes);
        return;
    case Target::FebrabanBradesco:
    case Target::FebrabanSofisa:
    case Target::FebrabanGeneric:
    case Target::TextLayout:
        break;
    }
    readStatement(target, bytes);
}

} // namespace FuzzInputs
