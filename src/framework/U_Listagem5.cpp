/*
 * Turns the columns of a grid into a printable listing by adding one heading and one data field
 * per column to the bands of the default report page. CriaRelatorio() attaches the grid's query
 * and walks the header; AdicionaColuna() places each column to the right of those already in
 * columns_. The page starts in portrait and turns to landscape at most once, when a column first
 * passes the right margin.
 */
#include "framework/U_Listagem5.h"

#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/ReportItem.h"

#include <QHeaderView>
#include <QTableView>

namespace {

constexpr double kHeaderTopPixels = 66; // the column titles stand under the page header
constexpr double kColumnHeaderPixels = 20;
constexpr double kDetailPixels = 17;
constexpr double kGapPixels = 10; // the report places a new item this far right of the last
// On A4 with 10 mm margins the band grows from 190 mm to 277 mm when the page turns; the 87 mm
// gained are about 328 pixels at 96 per inch.
constexpr double kFooterShiftPixels = 328; // the footer's right part on a landscape page
constexpr double kEpsilon = 1e-6;

// Numbers go right for every kind. FieldType::Date falls to the default and stays left, unlike
// FieldType::DateTime.
bool rightAligned(FieldType type, TF_Listagem5::GridKind kind) {
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    case FieldType::String:
    case FieldType::DateTime:
        return kind != TF_Listagem5::GridKind::DataGrid;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5() : DetailBand1(QuickRep.detail) {
    QRImage1->rectMm.setSize(QSizeF(mm(145), mm(61)));
    QRShape2->visible = false;
    ShapeRodape->visible = false;
    // The page header grows from 66 to 86 pixels to hold the strip, which is an item of that band
    // and not a band of its own.
    QRBand2.heightMm = mm(kHeaderTopPixels + kColumnHeaderPixels);
    ColumnHeaderBand1 = &QRBand2.add<ReportBox>(
        QStringLiteral("ColumnHeaderBand1"),
        QRectF(0, mm(kHeaderTopPixels), bandWidthMm(), mm(kColumnHeaderPixels)),
        QColor(Qt::lightGray));
    DetailBand1.heightMm = mm(kDetailPixels);
}

TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::CriaRelatorio(QTableView* grid, GridKind kind) {
    auto* model = grid ? qobject_cast<DataSetModel*>(grid->model()) : nullptr;
    if (!model)
        return; // no dataset: the listing stays empty
    QuickRep.setPipeline(std::make_shared<QueryPipeline>(model->query()));
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the positions on screen, so columns the user has dragged are listed in the order
    // shown; logicalIndex() gives the model's column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const bool hidden = grid->isColumnHidden(column);
        if (hidden && kind == GridKind::BandedTableView)
            continue;
        const Field* field = model->fieldAt(column);
        if (!field)
            continue;
        // A hidden column of the other grids is listed at the header's usual width.
        const int width = hidden ? header->defaultSectionSize() : grid->columnWidth(column);
        AdicionaColuna(*field,
                       model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), width,
                       kind);
    }
}

double TF_Listagem5::nextLeftMm() const {
    double right = 0;
    for (const Column& column : columns_)
        right = std::max(right, column.title->rectMm.right());
    // With no columns yet the first starts at 10 pixels. A column left out is not in columns_, so
    // it takes no room.
    return right + mm(kGapPixels);
}

void TF_Listagem5::AdicionaColuna(const Field& field, const QString& title, int widthPixels,
                                  GridKind kind) {
    const Qt::Alignment alignment =
        rightAligned(field.DataType(), kind) ? Qt::AlignRight : Qt::AlignLeft;
    const double left = nextLeftMm();
    const double width = mm(widthPixels);
    const double textTop = mm(2);

    // Example in pixels, with 718 usable in portrait: columns of 300 and 300 end at 310 and 620,
    // so one of 100 would start at 630, end at 730 and turn the page. The orientation test keeps
    // the footer items from being shifted twice.
    if (left + width > bandWidthMm() + kEpsilon &&
        QuickRep.page.orientation == QPageLayout::Portrait) {
        turnLandscape();
        ColumnHeaderBand1->rectMm.setWidth(bandWidthMm());
        for (ReportItem* item :
             {static_cast<ReportItem*>(QRLabel5), static_cast<ReportItem*>(QRSysData1),
              static_cast<ReportItem*>(QRLabel6), static_cast<ReportItem*>(QRSysData2)})
            item->rectMm.translate(mm(kFooterShiftPixels), 0);
    }
    if (left + width > bandWidthMm() + kEpsilon)
        return; // not even a landscape page holds it; the next column is still tried

    auto& label = QRBand2.add<ReportLabel>(
        QStringLiteral("ColumnHeader_%1").arg(field.FieldName()),
        QRectF(left, mm(kHeaderTopPixels) + textTop, width, mm(kColumnHeaderPixels) - textTop),
        title);
    label.font.setBold(true);
    label.alignment = alignment;
    auto& text = DetailBand1.add<ReportDataField>(
        QStringLiteral("Detail_%1").arg(field.FieldName()),
        QRectF(left, textTop, width, mm(kDetailPixels) - textTop), field.FieldName());
    text.alignment = alignment;
    columns_.append({&label, &text});
}
