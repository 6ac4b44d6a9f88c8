/*
 * Lays a report out into pages in one pass over the records. For each record it closes the groups
 * that changed, clears their totals, adds the record's values, then prints the new group headers
 * and the detail. printBand moves a band that does not fit to a new page, and splits it when it is
 * too tall even there. These steps share a cursor and a bottom limit that newPage sets, so a page
 * must be open before a band is printed. Page counts are filled in last.
 */
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Slack in millimetres for comparing sums of doubles, so rounding does not push out a band that
// fits exactly.
constexpr double kEpsilon = 1e-6;

// Items that merely touch, one ending at 5 mm where the next starts, do not overlap, so the row
// below does not limit how far a text may widen.
bool overlapVertically(const QRectF& a, const QRectF& b) {
    return a.top() < b.bottom() - kEpsilon && b.top() < a.bottom() - kEpsilon;
}

// A caption or system variable wider than its item takes the room its band leaves beside
// it, on the side its alignment grows to (rightwards when left-aligned, leftwards when
// right-aligned), up to the next item or the box around it, and only then is cut with an ellipsis:
// a caption that another language or font makes longer prints whole where nothing stands next to
// it. Every other text is cut to its own item, so a column keeps to its place.
void fitTexts(std::vector<PlacedItem>& items, double bandWidth) {
    // Neighbours are measured as designed, not as widened earlier in the loop, so the result does
    // not depend on the order of the items.
    std::vector<QRectF> designed;
    designed.reserve(items.size());
    for (const auto& item : items)
        designed.push_back(item.rectMm);
    for (std::size_t i = 0; i < items.size(); ++i) {
        PlacedItem& text = items[i];
        if (text.kind != PlacedItem::Kind::Text || text.justify)
            continue;
        const double needed = TextMeasure::widthMm(text.font, text.text);
        const QRectF own = designed[i];
        if (needed <= own.width() + kEpsilon)
            continue;
        const bool growsLeft = text.alignment & Qt::AlignRight;
        const bool grows =
            text.takesRoomBeside && (growsLeft || !(text.alignment & Qt::AlignHCenter));
        double left = 0;
        double right = bandWidth;
        for (std::size_t j = 0; grows && j < items.size(); ++j) {
            const QRectF& other = designed[j];
            if (j == i || !overlapVertically(own, other))
                continue;
            // A neighbour on the right or left moves that limit in, and a box around the text
            // lends both its sides. A left-aligned caption at 20 to 50 mm that needs 45 mm, with
            // the next item at 60, gets 20 to 60 and is cut to 40 mm; with nothing beside it, it
            // would reach 65.
            if (other.left() >= own.right() - kEpsilon)
                right = std::min(right, other.left());
            else if (other.right() <= own.left() + kEpsilon)
                left = std::max(left, other.right());
            else if (items[j].kind == PlacedItem::Kind::Box && other.left() <= own.left() &&
                     other.right() >= own.right()) {
                left = std::max(left, other.left());
                right = std::min(right, other.right());
            }
        }
        if (growsLeft)
            text.rectMm.setLeft(std::min(own.left(), std::max(left, own.right() - needed)));
        else if (grows)
            text.rectMm.setRight(std::max(own.right(), std::min(right, own.left() + needed)));
        text.text = TextMeasure::elide(text.font, text.text, text.rectMm.width());
    }
}

struct PlacedBand {
    std::vector<PlacedItem> items; // relative to the band's top
    double height = 0;
};

class LayoutRun {
public:
    // Every calc of the report gets its total here, since accumulate and resetGroupTotals walk
    // this map and not the bands.
    explicit LayoutRun(Report& report) : report_(report), data_(report.pipeline()) {
        for (const Band* band : report.bands())
            for (const auto& item : band->items())
                if (auto* calc = dynamic_cast<const ReportCalc*>(item.get()))
                    totals_[calc] = 0;
    }

    std::vector<ReportPage> run();

private:
    // Without a pipeline there are no records, so the record loop never starts; groupKey and
    // accumulate, which use data_ unchecked, are reached only from that loop.
    int recordCount() const { return data_ ? data_->RecordCount() : 0; }
    QVariant groupKey(int row, int level) const {
        return data_->value(row, report_.groups()[level]->field);
    }
    int firstChangedGroup(int row) const;

    PlacedBand place(const Band& band, int row) const;
    void printBand(const Band& band, int row);
    void put(const std::vector<PlacedItem>& items);
    void split(const PlacedBand& placed);
    void newPage();
    void finishPage();
    void accumulate(int row);
    void resetGroupTotals(const QString& field);

    Report& report_;
    const DataPipeline* data_;
    QDateTime printDateTime_;
    std::vector<ReportPage> pages_;
    double y_ = 0;
    double contentTop_ = 0;
    double bottomLimit_ = 0;
    std::unordered_map<const ReportCalc*, double> totals_;
    // Per group level, a record of the group now printing (its header is out); -1 when
    // no group of that level is open.
    std::vector<int> openGroupRow_;
};

// The outermost level whose key differs from the previous record's; the levels inside it count as
// changed too, even when their own keys are equal. The number of levels means no change, and the
// first record opens them all.
int LayoutRun::firstChangedGroup(int row) const {
    const int levels = static_cast<int>(report_.groups().size());
    if (row == 0)
        return 0;
    for (int level = 0; level < levels; ++level)
        if (groupKey(row, level) != groupKey(row - 1, level))
            return level;
    return levels;
}

PlacedBand LayoutRun::place(const Band& band, int row) const {
    PlaceContext context;
    context.data = data_;
    context.row = row;
    // The page being filled is the last one, so the size is its number.
    context.pageNumber = static_cast<int>(pages_.size());
    context.printDateTime = printDateTime_;
    context.band = band.kind();
    context.calcValue = [this](const ReportCalc& calc) {
        const auto found = totals_.find(&calc);
        return found == totals_.end() ? 0.0 : found->second;
    };
    PlacedBand placed;
    for (const auto& item : band.items())
        if (item->visible)
            item->place(context, placed.items);
    // Must come before the shift to the left margin, as fitTexts measures from 0 to the printable
    // width.
    fitTexts(placed.items, report_.page.printableMm().width());
    placed.height = band.heightMm;
    const double left = report_.page.printableMm().left(); // bands start at the left margin
    for (auto& item : placed.items) {
        // The band grows to its lowest piece: 10 mm by design with a memo ending at 23 becomes 23.
        placed.height = std::max(placed.height, item.rectMm.bottom());
        item.rectMm.translate(left, 0);
    }
    return placed;
}

void LayoutRun::printBand(const Band& band, int row) {
    if (!band.visible || band.isEmpty())
        return;
    PlacedBand placed = place(band, row);
    // On a page still empty below its header, a new page would offer no more room, so the band
    // goes straight to split. After a page change it is placed again, because its page number may
    // have changed.
    if (y_ + placed.height > bottomLimit_ + kEpsilon && y_ > contentTop_ + kEpsilon) {
        newPage();
        placed = place(band, row);
    }
    if (y_ + placed.height > bottomLimit_ + kEpsilon) {
        split(placed);
        return;
    }
    put(placed.items);
    y_ += placed.height;
}

// Puts the pieces of a band at the cursor.
void LayoutRun::put(const std::vector<PlacedItem>& items) {
    for (PlacedItem item : items) {
        item.rectMm.translate(0, y_);
        pages_.back().items.push_back(std::move(item));
    }
}

// A band taller than the room on an empty page: its pieces go on page after page, each
// page taking the pieces that end within it; a box or rule that crosses the cut stays,
// cut at the page foot.
void LayoutRun::split(const PlacedBand& placed) {
    std::vector<PlacedItem> rest = placed.items;
    // Taking pieces from the top down keeps the leftovers in order too. The sort is stable so that
    // pieces with the same top, such as a box and the text on it, keep their painting order.
    std::stable_sort(rest.begin(), rest.end(), [](const PlacedItem& a, const PlacedItem& b) {
        return a.rectMm.top() < b.rectMm.top();
    });
    double from = 0;
    for (;;) {
        // This page shows the band from `from` to `cut`. With 100 mm of room the first page covers
        // 0 to 100; if the first piece left over starts at 98, the next page covers 98 to 198.
        const double cut = from + (bottomLimit_ - y_);
        std::vector<PlacedItem> later;
        bool placedAny = false;
        for (PlacedItem& item : rest) {
            const bool fits = item.rectMm.bottom() <= cut + kEpsilon;
            const bool cuttable =
                item.kind != PlacedItem::Kind::Text && item.rectMm.top() < cut - kEpsilon;
            // Something must go on an empty page, even a line taller than the page.
            const bool forced = !placedAny && later.empty() && y_ <= contentTop_ + kEpsilon;
            if (!fits && !cuttable && !forced) {
                later.push_back(std::move(item));
                continue;
            }
            if (!fits && cuttable)
                item.rectMm.setBottom(cut);
            item.rectMm.translate(0, y_ - from);
            pages_.back().items.push_back(std::move(item));
            placedAny = true;
        }
        if (later.empty()) {
            // Only the part shown on this last page moves the cursor: a 250 mm band resumed at 196
            // takes 54.
            y_ += placed.height - from;
            return;
        }
        from = later.front().rectMm.top();
        rest = std::move(later);
        newPage();
    }
}

void LayoutRun::newPage() {
    // The footer must go out before the new page is added, since put writes to the last page and
    // place takes its number.
    if (!pages_.empty())
        finishPage();
    const PageSetup& setup = report_.page;
    ReportPage page;
    page.number = static_cast<int>(pages_.size()) + 1;
    page.sizeMm = setup.sizeMm();
    pages_.push_back(std::move(page));
    const double footer = report_.pageFooter.visible ? report_.pageFooter.heightMm : 0;
    // The footer's room is set aside beforehand: on upright A4 with 6.35 mm margins and a 10 mm
    // footer, bands end at 280.65 mm.
    bottomLimit_ = setup.printableMm().bottom() - footer;
    y_ = setup.printableMm().top();
    contentTop_ = y_;
    if (report_.pageHeader.visible && !report_.pageHeader.isEmpty()) {
        const PlacedBand header = place(report_.pageHeader, -1);
        put(header.items);
        y_ += header.height;
    }
    contentTop_ = y_;
    const auto& groups = report_.groups();
    // Groups still open repeat their header, filled from the record that opened them. It is put
    // directly, as printBand could call newPage again from here.
    for (std::size_t level = 0; level < openGroupRow_.size(); ++level) {
        const Band& header = groups[level]->header;
        if (openGroupRow_[level] < 0 || !groups[level]->reprintHeaderOnNextPage ||
            !header.visible || header.isEmpty())
            continue;
        const PlacedBand again = place(header, openGroupRow_[level]);
        put(again.items);
        y_ += again.height;
    }
}

void LayoutRun::finishPage() {
    if (!report_.pageFooter.visible || report_.pageFooter.isEmpty())
        return;
    const PlacedBand footer = place(report_.pageFooter, -1);
    // The footer starts at the limit kept free for it, however far the bands came; newPage resets
    // the cursor afterwards.
    y_ = bottomLimit_;
    put(footer.items);
}

// A count adds one for each record whose field is not null. A sum takes nulls and text that is no
// number as zero.
void LayoutRun::accumulate(int row) {
    for (auto& [calc, total] : totals_) {
        const QVariant value = data_->value(row, calc->field);
        if (calc->kind == ReportCalc::Kind::Count)
            total += value.isNull() ? 0 : 1;
        else
            total += value.toDouble();
    }
}

// Calcs without a reset group are left alone and run over the whole report.
void LayoutRun::resetGroupTotals(const QString& field) {
    for (auto& [calc, total] : totals_)
        if (!calc->resetGroup.isEmpty() &&
            calc->resetGroup.compare(field, Qt::CaseInsensitive) == 0)
            total = 0;
}

std::vector<ReportPage> LayoutRun::run() {
    // The handler comes before the first band is placed, so the captions it sets are the ones
    // printed.
    if (report_.BeforePrint)
        report_.BeforePrint(report_);
    // Taken once, so every page shows the same time.
    printDateTime_ =
        report_.printDateTime.isValid() ? report_.printDateTime : QDateTime::currentDateTime();
    const auto& groups = report_.groups();
    const int levels = static_cast<int>(groups.size());
    const int rows = recordCount();
    openGroupRow_.assign(groups.size(), -1);

    newPage();
    printBand(report_.title, rows > 0 ? 0 : -1);
    for (int row = 0; row < rows; ++row) {
        const int changed = firstChangedGroup(row);
        // Footers close from the innermost level outwards, on the last record of the old group and
        // before the totals are cleared. Groups are still marked open here, so a footer pushed to
        // a new page may have its header repeated above it.
        if (row > 0)
            for (int level = levels - 1; level >= changed; --level)
                printBand(groups[level]->footer, row - 1);
        // Marks the old groups closed, so a page break before the new headers does not repeat the
        // old ones.
        for (int level = changed; level < levels; ++level)
            openGroupRow_[level] = -1;
        for (int level = changed; level < levels; ++level)
            resetGroupTotals(groups[level]->field);
        // After the reset and before printing: with sums 10 and 20 in one group and 5 in the next,
        // the first footer shows 30, and the new group starts at 5 with its first record already
        // counted.
        accumulate(row);
        // The new headers and the detail are measured together, so a header is not left alone at
        // the page foot: with 30 mm left, headers of 12 and 8 and a detail of 15 need 35 and start
        // a new page. The outermost changed group decides for those inside it.
        if (changed < levels && groups[changed]->keepHeaderWithDetail) {
            double together = place(report_.detail, row).height;
            for (int level = changed; level < levels; ++level)
                if (groups[level]->header.visible && !groups[level]->header.isEmpty())
                    together += place(groups[level]->header, row).height;
            if (y_ + together > bottomLimit_ + kEpsilon && y_ > contentTop_ + kEpsilon)
                newPage();
        }
        for (int level = changed; level < levels; ++level) {
            printBand(groups[level]->header, row);
            // Set after printing, or a header that moves to a new page would appear there twice.
            openGroupRow_[level] = row;
        }
        printBand(report_.detail, row);
    }
    if (rows > 0)
        for (int level = levels - 1; level >= 0; --level)
            printBand(groups[level]->footer, rows - 1);
    // Placed on the last record, with the report's totals complete; an empty report still gets its
    // title and summary, without a record.
    printBand(report_.summary, rows > 0 ? rows - 1 : -1);
    finishPage();

    // These pieces were fitted while empty, so they kept their designed width and the count is cut
    // to it.
    const QString count = QString::number(pages_.size());
    for (auto& page : pages_)
        for (auto& item : page.items)
            if (item.variable == SystemVariable::PageCount)
                item.text = TextMeasure::elide(item.font, count, item.rectMm.width());
    // A member is not moved on return by itself, so the move is spelled out; it empties this
    // object, and ReportLayout::run makes a new one for each call.
    return std::move(pages_);
}

} // namespace

namespace ReportLayout {

std::vector<ReportPage> run(Report& report) {
    return LayoutRun(report).run();
}

} // namespace ReportLayout
