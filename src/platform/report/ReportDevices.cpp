/*
 * Sends laid-out pages to a PDF writer or a printer through one shared painting loop. The device
 * gets the layout of its first page before the painter begins; the loop sets the later ones
 * between pages. The print dialog yields a page range, and printTo turns it into page numbers that
 * exist.
 */
#include "platform/report/ReportDevices.h"

#include "platform/Errors.h"
#include "platform/report/PagePainter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

QPageLayout layoutOf(const ReportPage& page) {
    const QSizeF size = page.sizeMm;
    const bool landscape = size.width() > size.height();
    // The paper is given upright and the turn apart: a 297 x 210 page becomes a 210 x 297 paper in
    // landscape. Margins are zero because the pieces already carry them in their positions.
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints the pages on a paged device, one after the other; the device's page layout
// follows each page.
template <typename Device>
void paintPages(Device& device, QPainter& painter, const std::vector<ReportPage>& pages, int from,
                int to) {
    bool first = true;
    for (const ReportPage& page : pages) {
        if (page.number < from || page.number > to)
            continue;
        // The first page is already open once the painter has begun, so calling newPage for it
        // would leave a blank sheet in front. For the others the layout must be set before newPage
        // to take effect on that page.
        if (!first) {
            device.setPageLayout(layoutOf(page));
            device.newPage();
        }
        first = false;
        PagePainter::paint(painter, page, device.resolution());
    }
}

} // namespace

namespace ReportDevices {

void writePdf(const std::vector<ReportPage>& pages, const QString& path, const QString& title) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Extrato"));
    writer.setTitle(title);
    if (!pages.empty())
        writer.setPageLayout(layoutOf(pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(
            QCoreApplication::translate("ReportDevices", "Não foi possível gravar o arquivo %1.")
                .arg(path));
    paintPages(writer, painter, pages, 1, static_cast<int>(pages.size()));
    if (!painter.end())
        throw Error(
            QCoreApplication::translate("ReportDevices", "Não foi possível gravar o arquivo %1.")
                .arg(path));
}

void printTo(QPrinter& printer, const std::vector<ReportPage>& pages, int from, int to) {
    if (pages.empty())
        return;
    const int last = static_cast<int>(pages.size());
    // Zero or less leaves that end open: of 5 pages, 0 to 0 becomes 1 to 5, and 3 to 9 becomes 3
    // to 5.
    from = from <= 0 ? 1 : std::min(from, last);
    to = to <= 0 ? last : std::min(to, last);
    // Puts the origin at the paper's corner instead of the printer's printable area, as
    // PagePainter expects.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(pages.at(from - 1)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(
            QCoreApplication::translate("ReportDevices", "Não foi possível imprimir o relatório."));
    paintPages(printer, painter, pages, from, to);
    painter.end();
}

bool print(const std::vector<ReportPage>& pages, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!pages.empty())
        printer.setPageLayout(layoutOf(pages.front()));
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, std::max(1, static_cast<int>(pages.size())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Zeros stay unless the user picked a page range, and printTo reads them as first to last.
    int from = 0;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    printTo(printer, pages, from, to);
    return true;
}

} // namespace ReportDevices
