/*
 * Draws the placed items of a report page with a QPainter, turning millimetres into device units.
 * One PiecePainter holds the scale for the whole page and picks the drawing by the kind of item.
 * Items are drawn in list order, so a later one covers an earlier one where they overlap.
 */
#include "platform/report/PagePainter.h"

#include "platform/report/ReportPage.h"
#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

class PiecePainter {
public:
    // An inch is 25.4 mm: at 254 dpi the scale is 10, and 5 mm become 50 device units.
    PiecePainter(QPainter& painter, double dpi) : painter_(painter), scale_(dpi / 25.4) {}

    QRectF toDevice(const QRectF& mm) const {
        return QRectF(mm.left() * scale_, mm.top() * scale_, mm.width() * scale_,
                      mm.height() * scale_);
    }
    double toDevice(double mm) const { return mm * scale_; }

    void paint(const PlacedItem& item) {
        switch (item.kind) {
        case PlacedItem::Kind::Text:
            text(item);
            break;
        case PlacedItem::Kind::Line:
            line(item);
            break;
        case PlacedItem::Kind::Box:
            box(item);
            break;
        case PlacedItem::Kind::Image:
            if (!item.image.isNull())
                painter_.drawImage(toDevice(item.rectMm), item.image);
            break;
        }
    }

private:
    void text(const PlacedItem& item) {
        if (item.text.isEmpty())
            return;
        // The font has to be set before the metrics below are built, since they read it back from
        // the painter.
        painter_.setFont(TextMeasure::deviceIndependent(item.font));
        painter_.setPen(item.color);
        const QRectF rect = toDevice(item.rectMm);
        const QStringList words = item.text.split(u' ', Qt::SkipEmptyParts);
        // A single word has no gap to widen, and the division by words.size() - 1 further down
        // would be by zero.
        if (!item.justify || words.size() < 2) {
            painter_.drawText(rect, int(item.alignment | Qt::AlignTop) | Qt::TextDontClip,
                              item.text);
            return;
        }
        // Full justification: the words from edge to edge, the spare width shared
        // evenly between them.
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        double wordsWidth = 0;
        for (const QString& word : words)
            wordsWidth += metrics.horizontalAdvance(word);
        // Three words of 70 units together in a width of 100 leave 30 for two gaps, 15 each. Words
        // wider than the rectangle make the gap negative, which draws them closer so that the last
        // still ends at the right edge.
        const double gap = (rect.width() - wordsWidth) / double(words.size() - 1);
        double x = rect.left();
        for (const QString& word : words) {
            // Drawing at a point places the baseline there, so the ascent brings the top of the
            // text to the top of the rectangle.
            painter_.drawText(QPointF(x, rect.top() + metrics.ascent()), word);
            x += metrics.horizontalAdvance(word) + gap;
        }
    }

    void line(const PlacedItem& item) {
        QPen pen(item.color);
        pen.setWidthF(toDevice(item.penMm));
        painter_.setPen(pen);
        const QRectF rect = toDevice(item.rectMm);
        // Only the top edge of the rectangle is used, so a line is horizontal whatever height its
        // item has.
        painter_.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()));
    }

    void box(const PlacedItem& item) {
        const QRectF rect = toDevice(item.rectMm);
        // The fill goes first so that the frame lies over it; an invalid colour means no fill.
        if (item.fill.isValid())
            painter_.fillRect(rect, item.fill);
        // The test is needed because Qt draws a pen of width 0 as a one-pixel line, not as
        // nothing.
        if (item.penMm > 0) {
            QPen pen(item.color);
            pen.setWidthF(toDevice(item.penMm));
            painter_.setPen(pen);
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(rect);
        }
    }

    QPainter& painter_;
    double scale_;
};

} // namespace

namespace PagePainter {

void paint(QPainter& painter, const ReportPage& page, double dpi) {
    // Fonts, pens, brushes and render hints set for the items are undone by the restore at the
    // end, so the caller's painter keeps its state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PiecePainter pieces(painter, dpi);
    for (const auto& item : page.items)
        pieces.paint(item);
    painter.restore();
}

} // namespace PagePainter
