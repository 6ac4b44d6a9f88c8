#include "BankFile.h"

#include "ReaderErrors.h"
#include "Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString decodeWithMark(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(view.sliced(3));
    if (view.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(view.sliced(2));
    }
    if (view.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder.decode(view.sliced(2));
    }
    return Windows1252::decode(view);
}

} // namespace

BankFile BankFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                .arg(path, file.errorString()));
    return fromBytes(bytes);
}

BankFile BankFile::fromBytes(const QByteArray& bytes) {
    return fromText(decodeWithMark(bytes));
}

BankFile BankFile::fromText(QString text) {
    BankFile file;
    file.text_ = std::move(text);
    file.cutLines();
    return file;
}

void BankFile::cutLines() {
    const QChar* data = text_.constData();
    qsizetype size = text_.size();
    if (size > 0 && data[size - 1] == QChar(0x1A)) {
        const QChar before = size > 1 ? data[size - 2] : QChar('\n');
        if (before == QChar('\n') || before == QChar('\r'))
            --size;
    }
    lines_.clear();
    lines_.reserve(size / 64 + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        lines_.emplace_back(data + start, i - start);
        if (c == u'\r' && i + 1 < size && data[i + 1] == QChar('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines_.emplace_back(data + start, size - start);
}
