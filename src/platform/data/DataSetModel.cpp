/*
 * Presents a Query as a Qt table model and keeps views and the query on the same record. Cells are
 * read from the query when a view asks; what the model holds is the map from view column to field
 * index, the titles and a few settings. The query's signals are passed on as model signals, and
 * edits go back through the query's current record. attachView links the current row in both
 * directions, with syncing_ keeping one side's change from bouncing back. The model refers to the
 * query without owning it, so the query has to outlive its use here.
 */
#include "platform/data/DataSetModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "platform/data/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

DataSetModel::DataSetModel(Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query) {
    // A new layout may change the number of columns, so the map is rebuilt inside a reset and
    // views drop their old indexes.
    connect(&query_, &Query::layoutReset, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    // Without columns the last index would be at column -1, so there is nothing to announce.
    connect(&query_, &Query::rowChanged, this, [this](int row) {
        if (!fieldIndexes_.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Begin and end stand together because the model has no row storage of its own to update
    // between them.
    connect(&query_, &Query::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&query_, &Query::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    // Headings are shown in the module's language.
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this, [this] {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
    // The query may already have fields, and no layoutReset would come for those.
    rebuildColumns();
}

// The names are kept, so a later layout reset applies them again. An empty list goes back to the
// query's visible fields.
void DataSetModel::setColumns(const QStringList& fieldNames) {
    beginResetModel();
    wanted_ = fieldNames;
    rebuildColumns();
    endResetModel();
}

// Callers wrap this in a model reset, except the constructor, when no view can be attached yet.
// Names chosen by setColumns show their field even if it is not marked visible.
void DataSetModel::rebuildColumns() {
    fieldIndexes_.clear();
    if (!wanted_.isEmpty()) {
        for (const QString& name : wanted_) {
            // A name the query lacks is skipped and the following columns move up: A, X, B without
            // X gives A at 0 and B at 1.
            if (Field* f = query_.FindField(name))
                fieldIndexes_.push_back(f->Index());
        }
        return;
    }
    for (int i = 0; i < query_.FieldCount(); ++i) {
        if (query_.Fields(i).Visible())
            fieldIndexes_.push_back(i);
    }
}

// Takes any number and gives null outside the map, so the column -1 of an invalid index needs no
// check before the call.
Field* DataSetModel::fieldAt(int column) const {
    if (column < 0 || column >= static_cast<int>(fieldIndexes_.size()))
        return nullptr;
    return &query_.Fields(fieldIndexes_[column]);
}

// Gives the position in the view, not the field's index in the query, or -1 when the field is not
// shown.
int DataSetModel::columnOf(const QString& fieldName) const {
    for (int c = 0; c < static_cast<int>(fieldIndexes_.size()); ++c) {
        if (query_.Fields(fieldIndexes_[c]).FieldName().compare(fieldName, Qt::CaseInsensitive) ==
            0)
            return c;
    }
    return -1;
}

// Titles belong to the position, not the field: after setColumns reorders the columns, title 2 is
// still shown over column 2.
void DataSetModel::setColumnTitle(int column, const QString& title) {
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// A valid parent means a cell, and cells of a table have no children. A closed query counts as
// empty.
int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_.Active() ? 0 : query_.RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fieldIndexes_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    Field* field = fieldAt(index.column());
    if (!field || !index.isValid())
        return {};
    const int fieldIndex = fieldIndexes_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // cellStyle is an optional hook: an invalid result means it has nothing to say about this
        // cell, and the query's own text is used.
        if (cellStyle) {
            QVariant shown = cellStyle(index.row(), *field, role);
            if (shown.isValid())
                return shown;
        }
        return query_.displayTextAt(index.row(), fieldIndex);
    case Qt::EditRole:
        // Editors get the stored value rather than the display text, and cellStyle is not
        // consulted.
        return query_.valueAt(index.row(), fieldIndex);
    case Qt::TextAlignmentRole:
        if (cellStyle) {
            QVariant v = cellStyle(index.row(), *field, role);
            if (v.isValid())
                return v;
        }
        switch (field->DataType()) {
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Currency:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return cellStyle ? cellStyle(index.row(), *field, role) : QVariant();
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title set for the position wins over the field's label. Both pass through fieldLabel at
    // each request, so after a language change it is enough to announce the headings as changed.
    if (titles_.contains(section))
        return fieldLabel(titles_.value(section));
    Field* field = fieldAt(section);
    return field ? fieldLabel(field->DisplayLabel()) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    Field* field = fieldAt(index.column());
    // Editing needs all of these: the model set as editable, a field that is not read-only and a
    // query that can be modified now.
    if (editable_ && field && !field->ReadOnly() && query_.CanModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Field* field = fieldAt(index.column());
    if (role != Qt::EditRole || !field)
        return false;
    // an editor can outlive its row (a cancelled insert drops it): write nothing then
    if (!index.isValid() || !query_.Active() || index.row() >= query_.RecordCount())
        return false;
    bool done = false;
    runGuarded([&] {
        // SetValue writes to the query's current record, so the query moves to the edited row
        // first. Records count from 1: row 4 is record 5.
        if (query_.currentRow() != index.row())
            query_.SetRecNo(index.row() + 1);
        // An edit or insert already under way is carried on; Edit is called from browsing alone.
        if (query_.State() == DataSetState::Browse)
            query_.Edit();
        field->SetValue(value);
        // Set last, so a failure in moving, starting the edit or storing the value does not count
        // as done.
        done = true;
    });
    return done;
}

void DataSetModel::attachView(QTableView* view) {
    // setModel gives the view a new selection model, so it comes before the connection below;
    // setting a model again afterwards would leave that connection on the old one.
    view->setModel(this);
    QItemSelectionModel* selection = view->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Skips changes that came from the query itself, a cleared selection and a row the
                // query is already on.
                if (syncing_ || !current.isValid() || current.row() == query_.currentRow())
                    return;
                syncing_ = true;
                runGuarded([&] { query_.SetRecNo(current.row() + 1); });
                syncing_ = false;
            });
    QPointer<QTableView> guardView(view);
    // The view is the context object, so the connection ends with it.
    connect(&query_, &Query::currentRowChanged, view, [this, guardView](int row) {
        if (syncing_ || !guardView || row < 0)
            return;
        syncing_ = true;
        const QModelIndex current = guardView->currentIndex();
        // Keeps the user's column when the query moves to another row, and takes the first when no
        // cell was current.
        const int column = current.isValid() ? current.column() : 0;
        guardView->selectionModel()->setCurrentIndex(
            index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    });
}
