#pragma once
// The devices that take laid-out pages off the screen: a PDF file and the printer.
// (The screen is ReportViewer.)
#include <QString>
#include <vector>

#include "platform/report/ReportPage.h"

class QPrinter;
class QWidget;

namespace ReportDevices {

// Writes the pages to a PDF file; Error when the file cannot be written.
void writePdf(const std::vector<ReportPage>& pages, const QString& path, const QString& title = {});

// Paints pages `from`..`to` (1-based, both included; 0 for all) on a printer already
// set up.
void printTo(QPrinter& printer, const std::vector<ReportPage>& pages, int from = 0, int to = 0);

// The print dialog (page numbers allowed), then the chosen pages on the chosen printer.
// False when the user cancels.
bool print(const std::vector<ReportPage>& pages, QWidget* parent);

} // namespace ReportDevices
