#pragma once
// Lays a report out into pages once: runs its BeforePrint, walks the records with their
// groups, places every band where it falls and starts a new page where a band no longer
// fits above the page footer. A band taller than a whole page goes on over the next
// pages, cut between its lines. The page count is written into the pages at the end.
#include <vector>

#include "platform/report/ReportPage.h"

class Report;

namespace ReportLayout {

std::vector<ReportPage> run(Report& report);

} // namespace ReportLayout
