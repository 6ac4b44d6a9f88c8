#pragma once
// What the layout produces: pages of positioned items in millimetres from the paper's
// top-left corner. Devices paint them; tests read them.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

enum class BandKind { Title, PageHeader, GroupHeader, GroupFooter, Detail, Summary, PageFooter };

enum class SystemVariable { None, PrintDateTime, PageNumber, PageCount };

struct PlacedItem {
    enum class Kind { Text, Line, Box, Image };

    Kind kind = Kind::Text;
    QString name; // the item's component name; memo lines share it
    BandKind band = BandKind::Detail;
    QRectF rectMm;

    // Text: one line, drawn from the top of rectMm. A justified line is spread over the
    // whole width (every line of a justified memo but a paragraph's last).
    QString text;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool justify = false;
    SystemVariable variable = SystemVariable::None; // page count is filled in at the end
    // A caption or a system variable: wider than its item, it takes the room beside it
    // before it is cut. A field's text keeps to its item, so columns stay aligned.
    bool takesRoomBeside = false;

    // Line and box: pen in millimetres (0: no border); a box's fill (invalid: none).
    double penMm = 0.25;
    QColor fill;

    QImage image;
};

struct ReportPage {
    int number = 1;
    QSizeF sizeMm;
    std::vector<PlacedItem> items;

    // Every text in placing order (memo lines one by one).
    QStringList texts() const {
        QStringList all;
        for (const auto& item : items)
            if (item.kind == PlacedItem::Kind::Text)
                all << item.text;
        return all;
    }
    // The items of one band, or with one name, in placing order.
    std::vector<const PlacedItem*> inBand(BandKind band) const {
        std::vector<const PlacedItem*> found;
        for (const auto& item : items)
            if (item.band == band)
                found.push_back(&item);
        return found;
    }
    std::vector<const PlacedItem*> named(const QString& name) const {
        std::vector<const PlacedItem*> found;
        for (const auto& item : items)
            if (item.name == name)
                found.push_back(&item);
        return found;
    }
};
