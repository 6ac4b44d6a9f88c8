#pragma once
// A table for people on a terminal: columns padded to their widest cell (by
// characters, so "Agência" lines up), right-aligned where asked (numbers).
#include <QList>
#include <QStringList>
#include <cstdio>

class TextTable {
public:
    explicit TextTable(QStringList header, QList<bool> rightAligned)
        : rightAligned_(std::move(rightAligned)) {
        rows_.append(std::move(header));
    }
    void add(QStringList row) { rows_.append(std::move(row)); }
    void print(FILE* out) const {
        QList<qsizetype> widths(rows_.front().size(), 0);
        for (const QStringList& row : rows_)
            for (qsizetype c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], row[c].size());
        for (const QStringList& row : rows_) {
            QString line;
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c > 0)
                    line += QStringLiteral("  ");
                line += rightAligned_[c] ? row[c].rightJustified(widths[c])
                                         : row[c].leftJustified(widths[c]);
            }
            std::fprintf(out, "%s\n", line.trimmed().toUtf8().constData());
        }
    }

private:
    QList<QStringList> rows_;
    QList<bool> rightAligned_;
};
