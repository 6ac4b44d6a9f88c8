/*
 * Measures and breaks text against a one-pixel image with a set resolution instead of the device
 * that will paint it. Callers deal in millimetres, and pixels exist just inside. Measuring,
 * cutting and wrapping all adjust the font through deviceIndependent first, so their results agree
 * with each other.
 */
#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

namespace {

constexpr double kReferenceDpi = 1200.0;
constexpr double kMmPerInch = 25.4;

// A paint device of the reference resolution for the font engine.
const QImage& reference() {
    static const QImage image = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        // QImage keeps its resolution in whole dots per metre: 1200 / 25.4 * 1000 is rounded to
        // 47244.
        const int dotsPerMeter = qRound(kReferenceDpi / kMmPerInch * 1000.0);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        return device;
    }();
    return image;
}

double toMm(double pixels) {
    return pixels / kReferenceDpi * kMmPerInch;
}

double toPixels(double mm) {
    return mm / kMmPerInch * kReferenceDpi;
}

} // namespace

namespace TextMeasure {

QFont deviceIndependent(QFont font) {
    font.setHintingPreference(QFont::PreferNoHinting);
    // A device that paints with kerning on would get other widths than those measured here.
    font.setKerning(false);
    return font;
}

double lineHeightMm(const QFont& font) {
    return toMm(QFontMetricsF(deviceIndependent(font), &reference()).lineSpacing());
}

double widthMm(const QFont& font, const QString& text) {
    return toMm(QFontMetricsF(deviceIndependent(font), &reference()).horizontalAdvance(text));
}

QString elide(const QFont& font, const QString& text, double widthMm) {
    // The small tolerance keeps text whole when its width was itself computed by widthMm and
    // differs by rounding.
    if (widthMm <= 0 || TextMeasure::widthMm(font, text) <= widthMm + 1e-6)
        return text;
    const QFontMetricsF metrics(deviceIndependent(font), &reference());
    return metrics.elidedText(text, Qt::ElideRight, toPixels(widthMm));
}

std::vector<Line> wrap(const QFont& font, const QString& text, double widthMm) {
    std::vector<Line> lines;
    const QFont measured = deviceIndependent(font);
    const double width = toPixels(widthMm);
    QString normalised = text;
    // The pair goes first, otherwise "a\r\nb" would become three paragraphs instead of two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normalised.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, measured, &reference());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const int first = static_cast<int>(lines.size());
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it is set before the range is
            // read and the next line is created.
            line.setLineWidth(width);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // The range includes the spaces at the break, which would push right-aligned text off
            // its edge.
            while (piece.endsWith(u' '))
                piece.chop(1);
            lines.push_back({piece, false});
        }
        layout.endLayout();
        // This also ensures that the line marked below belongs to this paragraph and not to the
        // one before.
        if (static_cast<int>(lines.size()) == first)
            lines.push_back({QString(), false}); // an empty paragraph still takes its line
        lines.back().endsParagraph = true;
    }
    return lines;
}

} // namespace TextMeasure
