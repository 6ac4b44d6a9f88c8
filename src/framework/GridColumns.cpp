#include "framework/GridColumns.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace GridColumns {

namespace {

// Room a cell's text needs beside it: the item's margins and focus frame on both sides.
constexpr int kCellPadding = 12;

} // namespace

void numberRows(QTableView* grid, int rowHeight) {
    QHeaderView* rows = grid->verticalHeader();
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Not a fixed width: the view sizes the header from its size hint, which Qt computes
    // from the numbers of the first and last rows and renews when rows change.
    rows->setMinimumWidth(14);
    rows->setMaximumWidth(QWIDGETSIZE_MAX);
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void fit(QTableView* grid, const QList<Column>& columns) {
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics cells = grid->fontMetrics();
    for (int c = 0; c < columns.size(); ++c) {
        const Column& column = columns.at(c);
        int width = std::max(column.width, header->sectionSizeHint(c));
        if (!column.typical.isEmpty())
            width = std::max(width, cells.horizontalAdvance(column.typical) + kCellPadding);
        grid->setColumnWidth(c, width);
    }
}

void fitToContents(QTableView* grid, int maxWidth) {
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        grid->resizeColumnToContents(c); // the wider of its title and its rows
        if (grid->columnWidth(c) > maxWidth)
            grid->setColumnWidth(c, maxWidth);
    }
}

} // namespace GridColumns
