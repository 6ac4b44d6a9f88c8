#pragma once
// The items a band holds. Each item places itself for one record: it turns into
// positioned pieces (text lines, lines, boxes, images) relative to the top of its band.
// A memo grows with its text, and so does the band around it. A one-line text never
// leaves its item's width: what does not fit is cut and ends with an ellipsis, so a
// long value cannot print over the next column.
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "platform/report/ReportPage.h"

class DataPipeline;
class ReportCalc;

// What an item may read while it is placed.
struct PlaceContext {
    const DataPipeline* data = nullptr;
    int row = -1; // the record of the band; -1 outside the data
    int pageNumber = 1;
    QDateTime printDateTime;
    BandKind band = BandKind::Detail;
    std::function<double(const ReportCalc&)> calcValue;

    QVariant value(const QString& field) const;
    QString displayText(const QString& field) const;
};

class ReportItem {
public:
    ReportItem(QString name, const QRectF& rectMm);
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    const QString& name() const { return name_; }
    QRectF rectMm;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;

    // Adds the item's pieces for the record of `context` to `out`.
    virtual void place(const PlaceContext& context, std::vector<PlacedItem>& out) const = 0;

protected:
    // A text piece of the item: one line, its whole text (the layout fits it to its room).
    PlacedItem textPiece(const QString& text, const PlaceContext& context) const;

private:
    QString name_;
};

// A fixed text; BeforePrint handlers may change it.
class ReportLabel : public ReportItem {
public:
    ReportLabel(QString name, const QRectF& rectMm, QString caption)
        : ReportItem(std::move(name), rectMm), caption(std::move(caption)) {}
    QString caption;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// A field of the record on one line, in its display format (FormatFloat or
// FormatDateTime pattern; the dataset's own text when empty).
class ReportDataField : public ReportItem {
public:
    ReportDataField(QString name, const QRectF& rectMm, QString field, QString displayFormat = {})
        : ReportItem(std::move(name), rectMm), field(std::move(field)),
          displayFormat(std::move(displayFormat)) {}
    QString field;
    QString displayFormat;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// Several lines of text, from a field or fixed, broken to the item's width. With
// `stretch` the item grows downwards to hold every line; without it the lines that do
// not fit its height are left out.
class ReportMemo : public ReportItem {
public:
    ReportMemo(QString name, const QRectF& rectMm, QString field)
        : ReportItem(std::move(name), rectMm), field(std::move(field)) {}
    QString field; // empty: `text` is printed
    QString text;
    bool stretch = true;
    bool justify = false;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// A horizontal rule along the top of its rectangle.
class ReportRule : public ReportItem {
public:
    ReportRule(QString name, const QRectF& rectMm, double penMm = 0.25)
        : ReportItem(std::move(name), rectMm), penMm(penMm) {}
    double penMm;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// A rectangle with an optional fill and border.
class ReportBox : public ReportItem {
public:
    ReportBox(QString name, const QRectF& rectMm, QColor fill = {}, double penMm = 0)
        : ReportItem(std::move(name), rectMm), fill(std::move(fill)), penMm(penMm) {}
    QColor fill;
    double penMm;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// The print date and time ("DD/MM/YYYY HH:MM" unless told otherwise), the page number
// or the page count.
class ReportSystemVariable : public ReportItem {
public:
    ReportSystemVariable(QString name, const QRectF& rectMm, SystemVariable variable)
        : ReportItem(std::move(name), rectMm), variable(variable) {}
    SystemVariable variable;
    QString displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

// A count or a sum of a field over the records printed so far: over the whole report,
// or, with `resetGroup`, over the current group of that field.
class ReportCalc : public ReportItem {
public:
    enum class Kind { Count, Sum };
    ReportCalc(QString name, const QRectF& rectMm, QString field, Kind kind = Kind::Count)
        : ReportItem(std::move(name), rectMm), field(std::move(field)), kind(kind) {}
    QString field;
    Kind kind;
    QString displayFormat; // FormatFloat pattern; plain number when empty
    QString resetGroup;    // group field; empty: the whole report
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};

class ReportImage : public ReportItem {
public:
    ReportImage(QString name, const QRectF& rectMm, QImage image = {})
        : ReportItem(std::move(name), rectMm), image(std::move(image)) {}
    QImage image;
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override;
};
