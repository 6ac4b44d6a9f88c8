/*
 * Shows one page at a time as a sheet of paper inside a scroll area. New pages, page changes, zoom
 * changes and resizes pass through updateScale, which derives the scale from the current page's
 * size and the available room, then resizes the inner widget so that the scroll bars follow.
 * Painting reads the page number, scale and page size back from the viewer, so these must be
 * settled before a repaint.
 */
#include "platform/report/ReportViewer.h"

#include "platform/ui/Language.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportDevices.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

class ReportViewer::PageWidget : public QWidget {
public:
    explicit PageWidget(ReportViewer& viewer) : QWidget(&viewer), viewer_(viewer) {
        setObjectName(QStringLiteral("PageArea"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        // Without pages page_ is 0 and there is no entry to look up, so just the dark background
        // is drawn.
        if (viewer_.page_ < 1)
            return;
        const ReportPage& page = viewer_.pages_.at(viewer_.page_ - 1);
        const QSizeF size = viewer_.pageSizePixels() * viewer_.scale_;
        const QRectF paper(kDeadSpace, kDeadSpace, size.width(), size.height());
        painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(paper, palette().color(QPalette::Base));
        // The painter carries both margin and zoom, so the page is painted in unzoomed pixels at
        // the screen's DPI.
        painter.translate(paper.topLeft());
        painter.scale(viewer_.scale_, viewer_.scale_);
        PagePainter::paint(painter, page, logicalDpiX());
    }

private:
    ReportViewer& viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ppViewer1"));
    pageWidget_ = new PageWidget(*this);
    setWidget(pageWidget_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // Needs pageWidget_ to exist already, because updateScale resizes it.
    updateScale();
}

void ReportViewer::setPages(std::vector<ReportPage> pages) {
    pages_ = std::move(pages);
    // An old number could lie past the end of the new list when updateScale looks up the page
    // size. Starting from 0 also makes gotoPage(1) count as a change, so pageChanged is emitted
    // even if page 1 was showing before.
    page_ = 0;
    if (pages_.empty()) {
        updateScale();
        setStatus(tr("Nenhuma página"));
        return;
    }
    gotoPage(1);
}

void ReportViewer::gotoPage(int number) {
    if (pages_.empty())
        return;
    // Of 5 pages, 0 gives 1 and 9 gives 5. The list must not be empty here, or the upper bound
    // would fall below the lower one.
    number = std::clamp(number, 1, pageCount());
    const bool changed = number != page_;
    page_ = number;
    // Pages may differ in size, so a fitted scale is worked out again for each one.
    updateScale();
    pageWidget_->update();
    if (changed) {
        setStatus(translated({QStringLiteral("Página %1 de %2"), QStringLiteral("Página %1 de %2"),
                              QStringLiteral("Page %1 of %2")},
                             LanguageDispatcher::instance().language())
                      .arg(page_)
                      .arg(pageCount()));
        emit pageChanged(page_);
    }
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScale();
}

void ReportViewer::setZoomPercentage(int percentage) {
    zoomSetting_ = ZoomSetting::Percentage;
    zoomPercentage_ = std::max(1, percentage);
    updateScale();
}

bool ReportViewer::print() {
    return ReportDevices::print(pages_, this);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateScale();
}

QSizeF ReportViewer::pageSizePixels() const {
    // With no pages an A4 sheet stands in, which keeps the divisions in updateScale defined. At 96
    // DPI its 210 mm become about 794 pixels.
    const QSizeF mm = page_ >= 1 ? pages_.at(page_ - 1).sizeMm : QSizeF(210, 297);
    const double perMm = logicalDpiX() / 25.4;
    return mm * perMm;
}

void ReportViewer::updateScale() {
    const QSizeF page = pageSizePixels();
    // The maximum viewport size ignores visible scroll bars, so a bar that appears or goes does
    // not change the fitted scale.
    const QSize room = maximumViewportSize() - QSize(2 * kDeadSpace, 2 * kDeadSpace);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth: {
        // The vertical scroll bar takes its width from the room when the page is taller.
        const int bar = verticalScrollBar()->sizeHint().width();
        // A viewport 900 wide leaves 840 of room; less a bar of 15 that is 825, and over a 794
        // pixel page the scale is about 1.04. The floor of 0.05 keeps the scale positive when the
        // window is smaller than the margins.
        scale_ = std::max(0.05, (room.width() - bar) / page.width());
        break;
    }
    case ZoomSetting::WholePage:
        scale_ =
            std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
        break;
    case ZoomSetting::Percentage:
        scale_ = zoomPercentage_ / 100.0;
        break;
    }
    const QSizeF shown = page * scale_;
    pageWidget_->resize(qCeil(shown.width()) + 2 * kDeadSpace,
                        qCeil(shown.height()) + 2 * kDeadSpace);
    pageWidget_->update();
}

void ReportViewer::setStatus(const QString& status) {
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged(status_);
}
