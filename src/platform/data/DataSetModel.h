#pragma once
// A table model over a Query for grids. Columns are the query's visible fields (or a
// chosen list); the grid's current row and the dataset's record follow each other;
// edits go through the dataset; colours and fonts per cell come from the screen.
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class Field;
class Query;
class QTableView;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(Query& query, QObject* parent = nullptr);

    Query& query() const { return query_; }
    // Shows these fields, in this order (names); empty = every visible field.
    void setColumns(const QStringList& fieldNames);
    Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    void setColumnTitle(int column, const QString& title);
    void setEditable(bool editable) { editable_ = editable; }

    // Styling per cell: called with the row, the field and a role (BackgroundRole,
    // ForegroundRole, FontRole, TextAlignmentRole, or DisplayRole for a text shown in
    // place of the field's own); an invalid QVariant means no style.
    std::function<QVariant(int row, const Field& field, int role)> cellStyle;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Ties a view's current row to the dataset's record, both ways.
    void attachView(QTableView* view);

private:
    void rebuildColumns();

    Query& query_;
    QStringList wanted_;
    std::vector<int> fieldIndexes_;
    QMap<int, QString> titles_;
    bool editable_ = false;
    bool syncing_ = false;
};
