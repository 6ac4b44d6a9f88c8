#pragma once
// Reading the pages of a laid-out report in the report suites.
#include "platform/report/ReportPage.h"

#include <QStringList>
#include <vector>

// The left margin of the default page: band positions start there.
constexpr double kMargin = 6.35;

// The texts among `items` (pictures and shapes left out), in placing order.
inline QStringList textsOf(const std::vector<const PlacedItem*>& items) {
    QStringList texts;
    for (const PlacedItem* item : items)
        if (item->kind == PlacedItem::Kind::Text)
            texts << item->text;
    return texts;
}
