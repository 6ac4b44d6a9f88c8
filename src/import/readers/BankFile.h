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
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class QFile;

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

    // Calls `read` with the lines as they are held: std::vector<QByteArrayView> of
    // Windows-1252 bytes, or std::vector<QStringView> of decoded text.
    template <typename Reader> decltype(auto) withLines(Reader&& read) const {
        if (singleByte_)
            return read(byteLines_);
        return read(lines());
    }

private:
    BankFile();

    std::unique_ptr<QFile> mapped_; // declared first: released after the views on it
    QByteArray bytes_;
    std::vector<QByteArrayView> byteLines_;
    bool singleByte_ = false;
    mutable QString text_;
    mutable std::vector<QStringView> lines_;
    mutable bool decoded_ = false;
};
