#pragma once
// Text measured the same way for every device: on a fixed high-resolution reference,
// without hinting, in millimetres. The layout breaks memo lines here once, so the
// preview, the printer and the PDF file show the same lines.
#include <QFont>
#include <QString>
#include <QStringList>

namespace TextMeasure {

// The font as every device should use it (no hinting, so widths scale with resolution).
QFont deviceIndependent(QFont font);
// Distance from one line's top to the next.
double lineHeightMm(const QFont& font);
double widthMm(const QFont& font, const QString& text);
// `text` as it fits on one line of `widthMm`: whole when it fits, otherwise cut at the
// right and ended with an ellipsis ("…"). A width of 0 or less leaves the text whole.
QString elide(const QFont& font, const QString& text, double widthMm);
// The lines of `text` within `widthMm`: broken at its line breaks and, within a
// paragraph, between words (a word longer than the width is broken inside). Each line
// comes with whether it ends a paragraph.
struct Line {
    QString text;
    bool endsParagraph = false;
};
std::vector<Line> wrap(const QFont& font, const QString& text, double widthMm);

} // namespace TextMeasure
