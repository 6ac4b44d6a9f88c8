#pragma once
// A horizontal strip of a report with its items. Its height is the least it takes; a
// memo that grows makes it taller for that record.
#include <memory>
#include <utility>
#include <vector>

#include "platform/report/ReportItem.h"

class Band {
public:
    explicit Band(BandKind kind) : kind_(kind) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return kind_; }
    double heightMm = 0;
    bool visible = true;

    template <typename T, typename... Args> T& add(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *item;
        items_.push_back(std::move(item));
        return added;
    }
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return items_; }
    ReportItem* find(const QString& name) const;
    void clear() { items_.clear(); }
    bool isEmpty() const { return items_.empty() && heightMm <= 0; }

private:
    BandKind kind_;
    std::vector<std::unique_ptr<ReportItem>> items_;
};

// One level of grouping: a new group starts where the field's value changes.
struct ReportGroup {
    explicit ReportGroup(QString field) : field(std::move(field)) {}
    QString field;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
    // The header and the first detail of a group go to the same page.
    bool keepHeaderWithDetail = true;
    // A group that goes on over a page break shows its header again at the top of the
    // next page, so the reader of that page knows what its lines belong to.
    bool reprintHeaderOnNextPage = false;
};
