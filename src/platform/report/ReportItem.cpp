/*
 * Turns report items into positioned pieces for one record. Each place() reads the PlaceContext
 * and appends pieces whose rectangles are relative to the band's top; the layout later moves them
 * onto the page. One-line texts leave here whole and are fitted afterwards, while a memo is
 * already broken into one piece per line.
 */
#include "platform/report/ReportItem.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Formatter.h"

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString formatted(const QVariant& value, const QString& format) {
    if (value.isNull())
        return {};
    if (isNumber(value))
        return Format::formatFloat(format, value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return Format::formatDateTime(format, value.toDate().startOfDay());
    if (value.typeId() == QMetaType::QDateTime)
        return Format::formatDateTime(format, value.toDateTime());
    return value.toString();
}

} // namespace

// With no pipeline or with row -1 the result is a null value, so a field item in a page header or
// footer prints empty.
QVariant PlaceContext::value(const QString& field) const {
    return data && row >= 0 ? data->value(row, field) : QVariant();
}

QString PlaceContext::displayText(const QString& field) const {
    return data && row >= 0 ? data->displayText(row, field) : QString();
}

ReportItem::ReportItem(QString name, const QRectF& rectMm)
    : rectMm(rectMm), font(QStringLiteral("Arial"), 8), name_(std::move(name)) {}

PlacedItem ReportItem::textPiece(const QString& text, const PlaceContext& context) const {
    PlacedItem piece;
    piece.kind = PlacedItem::Kind::Text;
    piece.name = name_;
    piece.band = context.band;
    piece.rectMm = rectMm;
    piece.text = text; // fitted to the room of its band when the band is laid out
    piece.font = font;
    piece.color = color;
    piece.alignment = alignment;
    return piece;
}

void ReportLabel::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    PlacedItem piece = textPiece(caption, context);
    // Lets fitTexts widen the caption into free room next to it before cutting it.
    piece.takesRoomBeside = true;
    out.push_back(piece);
}

void ReportDataField::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    const QString text = displayFormat.isEmpty() ? context.displayText(field)
                                                 : formatted(context.value(field), displayFormat);
    out.push_back(textPiece(text, context));
}

void ReportMemo::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    const QString content = field.isEmpty() ? text : context.displayText(field);
    const double lineHeight = TextMeasure::lineHeightMm(font);
    const auto lines = TextMeasure::wrap(font, content, rectMm.width());
    double top = rectMm.top();
    for (const auto& line : lines) {
        // Without stretch, an item 10 mm high with 4 mm lines keeps the lines ending at 4 and 8
        // and drops the one ending at 12. The small tolerance keeps a line that ends right on the
        // bottom edge despite rounding.
        if (!stretch && top + lineHeight > rectMm.bottom() + 1e-6)
            break;
        PlacedItem piece = textPiece(line.text, context);
        piece.rectMm = QRectF(rectMm.left(), top, rectMm.width(), lineHeight);
        // The last line of a paragraph is left unjustified, or its few words would be spread over
        // the whole width.
        piece.justify = justify && !line.endsParagraph;
        out.push_back(piece);
        top += lineHeight;
    }
}

void ReportRule::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    PlacedItem piece;
    piece.kind = PlacedItem::Kind::Line;
    piece.name = name();
    piece.band = context.band;
    // Zero height, so the band grows no further than the line itself, whatever height the item's
    // rectangle has.
    piece.rectMm = QRectF(rectMm.left(), rectMm.top(), rectMm.width(), 0);
    piece.color = color;
    piece.penMm = penMm;
    out.push_back(piece);
}

void ReportBox::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    PlacedItem piece;
    piece.kind = PlacedItem::Kind::Box;
    piece.name = name();
    piece.band = context.band;
    piece.rectMm = rectMm;
    piece.color = color;
    piece.penMm = penMm;
    piece.fill = fill;
    out.push_back(piece);
}

void ReportSystemVariable::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    PlacedItem piece = textPiece({}, context);
    // The mark travels with the piece, so that LayoutRun::run can find the page counts and fill
    // them in at the end.
    piece.variable = variable;
    piece.takesRoomBeside = true;
    switch (variable) {
    case SystemVariable::PrintDateTime:
        piece.text = Format::formatDateTime(displayFormat, context.printDateTime);
        break;
    case SystemVariable::PageNumber:
        piece.text = QString::number(context.pageNumber);
        break;
    case SystemVariable::PageCount: // known once every page is laid out
    case SystemVariable::None:
        break;
    }
    out.push_back(piece);
}

void ReportCalc::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    // The running total is kept by the layout, which finds it by this object's address; without a
    // callback the value is zero.
    const double value = context.calcValue ? context.calcValue(*this) : 0.0;
    out.push_back(textPiece(displayFormat.isEmpty() ? Format::floatToString(value)
                                                    : Format::formatFloat(displayFormat, value),
                            context));
}

void ReportImage::place(const PlaceContext& context, std::vector<PlacedItem>& out) const {
    PlacedItem piece;
    piece.kind = PlacedItem::Kind::Image;
    piece.name = name();
    piece.band = context.band;
    piece.rectMm = rectMm;
    piece.image = image;
    out.push_back(piece);
}
