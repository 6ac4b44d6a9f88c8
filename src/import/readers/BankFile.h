#pragma once
// A bank file read whole, decoded once and cut into lines without copying them.
//
// Decoding: a byte-order mark (UTF-8, UTF-16 LE/BE) selects its encoding; without one
// the file is in Windows-1252, the ANSI code page of the machines banks' files are
// made for. Lines end at CR LF, LF or CR; the break after the last line does not start
// another one, so "A\n" holds one line and "A\n\n" two (the second empty). An MS-DOS
// end-of-file mark (Ctrl-Z) after the last line break is dropped.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class BankFile {
public:
    // Throws FileReadError when the file cannot be opened or read.
    static BankFile load(const QString& path);
    static BankFile fromBytes(const QByteArray& bytes);
    // Wraps text that is already decoded (the OFX reader rebuilds files whose tags
    // share lines).
    static BankFile fromText(QString text);

    const QString& text() const { return text_; }
    const std::vector<QStringView>& lines() const { return lines_; }
    qsizetype lineCount() const { return qsizetype(lines_.size()); }

private:
    void cutLines();

    QString text_;
    std::vector<QStringView> lines_;
};
