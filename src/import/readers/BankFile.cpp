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

template <typename View> qsizetype withoutEndOfFileMark(View all) {
    qsizetype size = all.size();
    if (size > 0 && unit(all[size - 1]) == 0x1A) {
        const char16_t before = size > 1 ? unit(all[size - 2]) : u'\n';
        if (before == u'\n' || before == u'\r')
            --size;
    }
    return size;
}

// How many times `c` occurs: memchr for bytes, a plain loop for decoded text.
qsizetype countOf(QByteArrayView all, qsizetype size, char c) {
    qsizetype count = 0;
    const char* end = all.data() + size;
    for (const char* p = all.data(); (p = static_cast<const char*>(std::memchr(p, c, end - p)));
         ++p)
        ++count;
    return count;
}

qsizetype countOf(QStringView all, qsizetype size, char c) {
    return std::count(all.data(), all.data() + size, QChar(c));
}

// Cuts at LF, dropping the CR of CR LF; with `loneCr`, a CR alone ends a line too.
template <typename View>
std::vector<View> cutAt(View all, qsizetype size, qsizetype breaks, bool loneCr, qsizetype& crlf) {
    std::vector<View> lines;
    lines.reserve(size_t(breaks + 1));
    crlf = 0;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0 || end > size)
            end = size;
        View line = all.sliced(start, end - start);
        qsizetype next = end + 1;
        const qsizetype cr = loneCr ? line.indexOf('\r') : -1;
        if (cr >= 0 && cr + 1 < line.size()) {
            line = line.first(cr);
            next = start + cr + 1;
        } else if (!line.isEmpty() && unit(line.back()) == u'\r') {
            line.chop(1);
            ++crlf;
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

template <typename View> std::vector<View> cut(View all) {
    const qsizetype size = withoutEndOfFileMark(all);
    const qsizetype lineFeeds = countOf(all, size, '\n');
    const qsizetype carriageReturns = countOf(all, size, '\r');
    qsizetype crlf = 0;
    std::vector<View> lines = cutAt(all, size, lineFeeds, false, crlf);
    // Every CR ended a CR LF pair in nearly all files; otherwise cut again at lone CRs
    // (old Mac files).
    if (crlf != carriageReturns)
        lines = cutAt(all, size, lineFeeds + carriageReturns, true, crlf);
    return lines;
}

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
            BankFile loaded = fromBytes(
                QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file->size()));
            loaded.mapped_ = std::move(file);
            return loaded;
        }
    }
    QByteArray bytes = file->readAll();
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
    file.byteLines_ = cut(QByteArrayView(file.bytes_));
    return file;
}

BankFile BankFile::fromText(QString text) {
    BankFile file;
    file.text_ = std::move(text);
    file.lines_ = cut(QStringView(file.text_));
    file.decoded_ = true;
    return file;
}

const QString& BankFile::text() const {
    if (!decoded_) {
        text_ = Windows1252::decode(bytes_);
        lines_ = cut(QStringView(text_));
        decoded_ = true;
    }
    return text_;
}

const std::vector<QStringView>& BankFile::lines() const {
    text();
    return lines_;
}
