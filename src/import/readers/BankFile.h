#pragma once
// A bank file read whole and cut into lines without copying them.
//
// Decoding: a byte-order mark (UTF-8, UTF-16 LE/BE) selects its encoding; without one
// the file is in Windows-1252, the ANSI code page of the machines banks' files are
// made for. A Windows-1252 file keeps its bytes: one byte is one character, so the
// fixed-column readers slice the bytes and decode only the text fields they keep.
// lines() decodes the whole text the first time it is asked for.
//
// Lines end at CR LF, LF or CR; the break after the last line does not start another
// one, so "A\n" holds one line and "A\n\n" two (the second empty). An MS-DOS
// end-of-file mark (Ctrl-Z) after the last line break is dropped.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstring>
#include <memory>
#include <vector>

class QFile;

// Whether a CR stands anywhere but before an LF or at the very end (old Mac files, whose
// lines end at a CR alone).
bool hasLoneCarriageReturn(QByteArrayView text);
bool hasLoneCarriageReturn(QStringView text);

// Walks the lines of a text (Windows-1252 bytes or decoded text) one after the other
// without holding them: a line ends at CR LF, LF or a CR alone.
template <typename Text> class LineCursor {
public:
    using View = Text;

    explicit LineCursor(View text)
        : text_(text), loneCarriageReturns_(hasLoneCarriageReturn(text)) {}

    // The length of the whole text.
    qsizetype textSize() const { return text_.size(); }

    // The next line in `line`; false after the last one. Each character is looked at
    // once, whatever the line breaks: a file of CRs alone is cut as fast as one of LFs.
    bool next(View& line) {
        const qsizetype size = text_.size();
        if (start_ >= size)
            return false;
        if (!loneCarriageReturns_) {
            const qsizetype end = lineFeedFrom(text_, start_);
            line = text_.sliced(start_, end - start_);
            if (!line.isEmpty() && line.back() == '\r')
                line.chop(1);
            start_ = end + 1;
            return true;
        }
        const qsizetype end = lineBreakFrom(text_, start_);
        line = text_.sliced(start_, end - start_);
        const bool crLf = end + 1 < size && text_[end] == '\r' && text_[end + 1] == '\n';
        start_ = end + (crLf ? 2 : 1);
        return true;
    }

private:
    // Where the next LF is at or after `from`; the end of the text when there is none.
    static qsizetype lineFeedFrom(QByteArrayView text, qsizetype from) {
        if (from >= text.size())
            return text.size();
        const void* found = std::memchr(text.data() + from, '\n', size_t(text.size() - from));
        return found ? static_cast<const char*>(found) - text.data() : text.size();
    }
    static qsizetype lineFeedFrom(QStringView text, qsizetype from) {
        const qsizetype found = text.indexOf(u'\n', from);
        return found < 0 ? text.size() : found;
    }
    // Where the next CR or LF is at or after `from`; the end of the text when there is none.
    template <typename Any> static qsizetype lineBreakFrom(Any text, qsizetype from) {
        for (qsizetype i = from; i < text.size(); ++i)
            if (text[i] == '\n' || text[i] == '\r')
                return i;
        return text.size();
    }

    View text_;
    qsizetype start_ = 0;
    bool loneCarriageReturns_;
};

class BankFile {
public:
    // Throws FileReadError when the file cannot be opened or read.
    static BankFile load(const QString& path);
    static BankFile fromBytes(QByteArray bytes);
    // Wraps text that is already decoded (the OFX reader rebuilds files whose tags
    // share lines).
    static BankFile fromText(QString text);

    BankFile(BankFile&&) noexcept;
    BankFile& operator=(BankFile&&) noexcept;
    ~BankFile();

    const QString& text() const;
    const std::vector<QStringView>& lines() const;

    // Calls `read` with a LineCursor over the text as it is held (QByteArrayView of
    // Windows-1252 bytes or QStringView of decoded text): the readers go through the file
    // line after line (a copy of the cursor starts over) and never hold a list of lines,
    // so a file of millions of empty lines costs no more memory than its bytes.
    template <typename Reader> decltype(auto) withLineCursor(Reader&& read) const {
        if (singleByte_)
            return read(LineCursor<QByteArrayView>(content(QByteArrayView(bytes_))));
        return read(LineCursor<QStringView>(content(QStringView(text()))));
    }

private:
    BankFile();
    // The text without an end-of-file mark after its last line break.
    static QByteArrayView content(QByteArrayView all);
    static QStringView content(QStringView all);

    std::unique_ptr<QFile> mapped_; // declared first: released after the views on it
    QByteArray bytes_;
    bool singleByte_ = false;
    // Decoded text and the lists of lines are made the first time they are asked for.
    mutable QString text_;
    mutable bool decoded_ = false;
    mutable std::vector<QStringView> lines_;
    mutable bool linesCut_ = false;
};
