#pragma once
// The paper a report is laid out on: size and margins in millimetres.
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

struct PageSetup {
    QSizeF paperMm{210.0, 297.0}; // A4, portrait
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

    static PageSetup a4(QPageLayout::Orientation orientation = QPageLayout::Portrait,
                        double marginMm = 6.35) {
        PageSetup page;
        page.orientation = orientation;
        page.marginsMm = QMarginsF(marginMm, marginMm, marginMm, marginMm);
        return page;
    }

    // The page as it lies: width and height swapped for landscape.
    QSizeF sizeMm() const {
        return orientation == QPageLayout::Landscape ? paperMm.transposed() : paperMm;
    }
    // The printable area: the page less its margins.
    QRectF printableMm() const { return QRectF(QPointF(0, 0), sizeMm()).marginsRemoved(marginsMm); }
};
