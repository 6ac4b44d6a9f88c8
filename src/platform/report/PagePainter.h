#pragma once
// Paints one laid-out page on any painter. The painter's units are device pixels of
// `dpi` dots per inch with the paper's top-left corner at the origin; a caller that
// zooms scales the painter first.
struct ReportPage;
class QPainter;

namespace PagePainter {

void paint(QPainter& painter, const ReportPage& page, double dpi);

} // namespace PagePainter
