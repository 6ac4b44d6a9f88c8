/*
 * Looks up report items by name and lists the bands, the five fixed ones first and then each
 * group's header and footer in the order the groups were added; when two items share a name, the
 * first one met in that order is returned.
 */
#include "platform/report/Report.h"

#include "platform/report/DataPipeline.h"

ReportItem* Band::find(const QString& name) const {
    for (const auto& item : items_)
        if (item->name() == name)
            return item.get();
    return nullptr;
}

Report::Report() = default;
Report::~Report() = default;

ReportGroup& Report::addGroup(const QString& field) {
    groups_.push_back(std::make_unique<ReportGroup>(field));
    return *groups_.back();
}

std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all{&title, &pageHeader, &detail, &summary, &pageFooter};
    for (const auto& group : groups_) {
        all.push_back(&group->header);
        all.push_back(&group->footer);
    }
    return all;
}

ReportItem* Report::findItem(const QString& name) const {
    for (const Band* band : bands())
        if (ReportItem* found = band->find(name))
            return found;
    return nullptr;
}
