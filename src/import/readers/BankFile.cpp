/*
 * Loads a bank file and hands its content out as raw bytes, decoded text or lines. load() maps or
 * reads the bytes and passes them to fromBytes(), which decodes at once when a byte-order mark is
 * present and otherwise keeps the bytes for text() to decode on demand. lines() builds on text(),
 * and both cache their result in mutable members. The cut lines are views, so they are valid only
 * while the text or mapping behind them lives.
 */
#include "BankFile.h"

#include "ReaderErrors.h"
#include "Windows1252.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

char16_t unit(QChar c) {
    return c.unicode();
}
char16_t unit(char c) {
    return char16_t(static_cast<unsigned char>(c));
}

// The mark goes only when a line break precedes it or it is the whole text: "A\n" plus 0x1A
// shrinks from 3 units to 2, while "A" plus 0x1A stays whole.
template <typename View> qsizetype withoutEndOfFileMark(View all) {
    qsizetype size = all.size();
    if (size > 0 && unit(all[size - 1]) == 0x1A) {
        const char16_t before = size > 1 ? unit(all[size - 2]) : u'\n';
        if (before == u'\n' || before == u'\r')
            --size;
    }
    return size;
}

qsizetype countOf(QStringView all, char c) {
    return std::count(all.begin(), all.end(), QChar(c));
}

template <typename View> std::vector<View> cut(View text) {
    std::vector<View> lines;
    // One more than the LFs covers a last line without a break; a text of lone CRs outgrows this
    // and the vector reallocates.
    lines.reserve(size_t(countOf(text, '\n') + 1));
    LineCursor<View> cursor(text);
    for (View line; cursor.next(line);)
        lines.push_back(line);
    return lines;
}

// Expects a mark to be present: whatever is neither UTF-8 nor FF FE is taken as UTF-16 BE. The
// mark is sliced off so that it does not shift the columns of the first line.
QString decodeWithMark(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                        : QStringConverter::Utf16BE);
    return decoder.decode(bytes.sliced(2));
}

bool hasByteOrderMark(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

} // namespace

bool hasLoneCarriageReturn(QByteArrayView text) {
    // Eight bytes at a time (a file of megabytes is looked through in a fraction of a
    // millisecond): the high bit of each byte of zeroBytes(w) tells whether that byte of
    // w is zero, exactly, without carries between bytes.
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr quint64 kEach = 0x0101010101010101ULL;
    // Per byte, 0x00 gives 0x7F and inverts to 0x80; 0x01 carries into its own high bit and 0x80
    // already has it, so both give 0.
    const auto zeroBytes = [](quint64 w) { return ~(((w & kLow7) + kLow7) | w | kLow7); };
    const char* bytes = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    // The second load starts one byte later and ends at i + 8, hence nine bytes must remain.
    for (; i + 9 <= size; i += 8) {
        quint64 here, after;
        std::memcpy(&here, bytes + i, 8);
        std::memcpy(&after, bytes + i + 1, 8);
        // XOR turns each CR, or each LF in the shifted word, into a zero byte, so a bit survives
        // where a CR is not followed by an LF.
        if (zeroBytes(here ^ ('\r' * kEach)) & ~zeroBytes(after ^ ('\n' * kEach)))
            return true;
    }
    // Stops before the last byte, so a CR that ends the text does not count as lone.
    for (; i + 1 < size; ++i)
        if (bytes[i] == '\r' && bytes[i + 1] != '\n')
            return true;
    return false;
}

bool hasLoneCarriageReturn(QStringView text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] != u'\n')
            return true;
    return false;
}

// The special members are defined here because destroying the unique_ptr needs the complete QFile,
// which the header only forward-declares.
BankFile::BankFile() = default;
BankFile::BankFile(BankFile&&) noexcept = default;
BankFile& BankFile::operator=(BankFile&&) noexcept = default;
BankFile::~BankFile() = default;

BankFile BankFile::load(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw FileReadError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                .arg(path, file->errorString()));
    // Files beyond a few pages are mapped rather than copied (fewer page faults); the
    // mapping lives as long as the BankFile.
    constexpr qint64 kMapFrom = 64 << 10;
    if (file->size() >= kMapFrom) {
        if (uchar* mapped = file->map(0, file->size(), QFileDevice::MapPrivateOption)) {
            // fromRawData does not copy, so the bytes point into the mapping; moving the QFile
            // into mapped_ keeps it from being unmapped on return.
            BankFile loaded = fromBytes(
                QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file->size()));
            loaded.mapped_ = std::move(file);
            return loaded;
        }
    }
    QByteArray bytes = file->readAll();
    // readAll() can return a partial result on failure, so the error state is checked before the
    // bytes are used.
    if (file->error() != QFileDevice::NoError)
        throw FileReadError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                .arg(path, file->errorString()));
    return fromBytes(std::move(bytes));
}

BankFile BankFile::fromBytes(QByteArray bytes) {
    if (hasByteOrderMark(bytes))
        return fromText(decodeWithMark(bytes));
    BankFile file;
    file.bytes_ = std::move(bytes);
    file.singleByte_ = true;
    return file;
}

BankFile BankFile::fromText(QString text) {
    BankFile file;
    file.text_ = std::move(text);
    // Marks the text as ready, so text() does not replace it by decoding the empty bytes_.
    file.decoded_ = true;
    return file;
}

const QString& BankFile::text() const {
    if (!decoded_) {
        text_ = Windows1252::decode(bytes_);
        decoded_ = true;
    }
    return text_;
}

const std::vector<QStringView>& BankFile::lines() const {
    if (!linesCut_) {
        // The end-of-file mark is left out of the lines, though text() still contains it.
        lines_ = cut(content(QStringView(text())));
        linesCut_ = true;
    }
    return lines_;
}

QByteArrayView BankFile::content(QByteArrayView all) {
    return all.first(withoutEndOfFileMark(all));
}

QStringView BankFile::content(QStringView all) {
    return all.first(withoutEndOfFileMark(all));
}
