#pragma once
// What a report reads its records from. The layout walks the rows by number, so a
// group footer can still read the last row of its group and the dataset's own cursor
// stays where the screen left it.
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class Query;

class DataPipeline {
public:
    virtual ~DataPipeline() = default;
    virtual int RecordCount() const = 0;
    // The value of `field` in `row` (0-based); Null for an unknown field.
    virtual QVariant value(int row, const QString& field) const = 0;
    // The text the dataset shows for it (its own display format).
    virtual QString displayText(int row, const QString& field) const;
};

// The rows of an open Query, as loaded.
class QueryPipeline : public DataPipeline {
public:
    explicit QueryPipeline(const Query& query) : query_(query) {}
    int RecordCount() const override;
    QVariant value(int row, const QString& field) const override;
    QString displayText(int row, const QString& field) const override;

private:
    const Query& query_;
};

// Any rows: one map of field name to value per row (names compared case-insensitively).
class RowPipeline : public DataPipeline {
public:
    RowPipeline() = default;
    explicit RowPipeline(std::vector<QVariantMap> rows) : rows_(std::move(rows)) {}
    void append(const QVariantMap& row) { rows_.push_back(row); }
    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    std::vector<QVariantMap> rows_;
};
