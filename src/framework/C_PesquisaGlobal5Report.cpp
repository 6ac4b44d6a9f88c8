/*
 * Extends the column search with an activity filter and row marks, driven by parametrosPesquisa,
 * which must be filled before Open. The two check boxes feed condicaoAdicional, which the shared
 * search adds to its condition when it reopens the query. Marks are kept as row numbers in
 * marcadas_, shown through SelectionModel and dropped at every reopening. Open turns the chosen or
 * marked rows into display texts before it closes the query.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

// The grid's rows with the selection column SEL in front of the query's columns.
class TF_PesquisaGlobal5Report::SelectionModel : public QAbstractTableModel {
public:
    SelectionModel(TF_PesquisaGlobal5Report& dialog, DataSetModel& rows)
        : QAbstractTableModel(&dialog), dialog_(dialog), rows_(rows) {
        // Whatever changes in the underlying rows is passed on as a full reset, so no column
        // positions have to be translated between the two models.
        auto reset = [this] {
            beginResetModel();
            endResetModel();
        };
        connect(&rows, &QAbstractItemModel::modelReset, this, reset);
        connect(&rows, &QAbstractItemModel::layoutChanged, this, reset);
        connect(&rows, &QAbstractItemModel::rowsInserted, this, reset);
        connect(&rows, &QAbstractItemModel::rowsRemoved, this, reset);
        connect(&rows, &QAbstractItemModel::dataChanged, this, reset);
    }
    int rowCount(const QModelIndex& = {}) const override { return rows_.rowCount(); }
    int columnCount(const QModelIndex& = {}) const override { return rows_.columnCount() + 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == 0)
            return role == Qt::CheckStateRole
                       ? QVariant(dialog_.marcada(index.row()) ? Qt::Checked : Qt::Unchecked)
                       : QVariant();
        // Grid columns are one ahead of the query's: grid column 3 shows query column 2. Column 0
        // exists only here and is answered from the dialog's marks.
        return rows_.data(rows_.index(index.row(), index.column() - 1), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && section == 0)
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("SEL")) : QVariant();
        return rows_.headerData(orientation == Qt::Horizontal ? section - 1 : section, orientation,
                                role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.column() == 0 ? f | Qt::ItemIsUserCheckable : f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        // The model keeps no marks of its own; marca stores the mark and then calls changed, which
        // refreshes the view.
        dialog_.marca(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    void changed() { emit dataChanged(index(0, 0), index(rowCount() - 1, 0)); }

private:
    TF_PesquisaGlobal5Report& dialog_;
    DataSetModel& rows_;
};

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner)
    : TF_PesquisaPorColuna(owner,
                           {{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                            true,
                            true,
                            QStringLiteral("&Localizar")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    Panel1->setFixedHeight(84);
    auto* row = new QHBoxLayout;
    CheckAtivos = new QCheckBox(QStringLiteral("Ativos"), Panel1);
    CheckAtivos->setObjectName(QStringLiteral("CheckAtivos"));
    CheckAtivos->setChecked(true);
    CheckInativos = new QCheckBox(QStringLiteral("Inativos"), Panel1);
    CheckInativos->setObjectName(QStringLiteral("CheckInativos"));
    // Each button joins the row as it is made, so the calls have to follow the stretch for the
    // buttons to stand at the right.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        row->addWidget(b);
        return b;
    };
    row->addWidget(CheckAtivos);
    row->addWidget(CheckInativos);
    row->addStretch(1);
    B_MarcaTodos = button("B_MarcaTodos", "Marcar todos");
    B_DesmarcaTodos = button("B_DesmarcaTodos", "Desmarcar todos");
    B_Inverte = button("B_Inverte", "Inverter seleção");
    panelLayout()->addLayout(row);

    // Builds a click handler that passes each row's present mark to `change` and stores the
    // answer. With rows 0 and 2 of four marked, inverting leaves 1 and 3.
    auto forEachRow = [this](auto change) {
        return [this, change] {
            for (int r = 0; r < Query().RecordCount(); ++r)
                marca(r, change(marcada(r)));
        };
    };
    guardedConnect(B_MarcaTodos, &QToolButton::clicked, this,
                   forEachRow([](bool) { return true; }));
    guardedConnect(B_DesmarcaTodos, &QToolButton::clicked, this,
                   forEachRow([](bool) { return false; }));
    guardedConnect(B_Inverte, &QToolButton::clicked, this, forEachRow([](bool m) { return !m; }));
    // Connected after CheckAtivos got its initial tick, so building the dialog does not reopen the
    // query. Later toggles rebuild the condition from both boxes.
    guardedConnect(CheckAtivos, &QCheckBox::toggled, this, [this] { aplicaCondicao(); });
    guardedConnect(CheckInativos, &QCheckBox::toggled, this, [this] { aplicaCondicao(); });

    translations()
        .caption(QStringLiteral("CheckAtivos"), {"Ativos", "Activos", "Active"})
        .caption(QStringLiteral("CheckInativos"), {"Inativos", "Inactivos", "Inactive"})
        .caption(QStringLiteral("B_MarcaTodos"), {"Marcar todos", "Marcar todos", "Select all"})
        .caption(QStringLiteral("B_DesmarcaTodos"),
                 {"Desmarcar todos", "Desmarcar todos", "Clear all"})
        .caption(QStringLiteral("B_Inverte"),
                 {"Inverter seleção", "Invertir selección", "Invert selection"});
    translations().apply();
}

// The selection column SEL in front of the query's columns.
void TF_PesquisaGlobal5Report::mostraNaGrade() {
    // The old model is replaced, not reused, because it holds a reference to the DataSource1 it
    // was built on. On the first call the pointer is null and the delete does nothing.
    delete selection_;
    selection_ = new SelectionModel(*this, *DataSource1);
    ligaGrade(selection_, 1);
}

// The set holds each row once and in ascending order, which is also the order in which Open
// returns the marked rows. Marks can be set before the grid has its model, hence the null check.
void TF_PesquisaGlobal5Report::marca(int row, bool marked) {
    if (marked)
        marcadas_.insert(row);
    else
        marcadas_.erase(row);
    if (selection_)
        selection_->changed();
}

// A name given by the caller wins; otherwise ATIVO is tried when the statement's text contains it
// in any letter case. That text match may hit part of a longer word, so the field lookup decides.
// An empty result means no activity filter.
QString TF_PesquisaGlobal5Report::campoAtivo() const {
    const TParametrosPesquisa& p = parametrosPesquisa;
    QString name = p.nomeCampoAtivo.trimmed();
    if (name.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        name = QStringLiteral("ATIVO");
    // only a column of the statement itself may be named in the condition
    if (name.isEmpty() || !Query().FindField(name))
        return {};
    return Query().FindField(name)->FieldName();
}

// Active rows hold 'S' in the activity column; both boxes (or the hidden boxes) show all.
QString TF_PesquisaGlobal5Report::condicaoAdicional() const {
    if (parametrosPesquisa.EscondeCheckAtivoInativo)
        return {};
    const QString column = campoAtivo();
    // Without an activity column there is no filter. With one, both boxes ticked add nothing, and
    // neither ticked gives "1 = 0", which matches no row.
    if (column.isEmpty() || CheckAtivos->isChecked() == CheckInativos->isChecked())
        return CheckAtivos->isChecked() || column.isEmpty() ? QString() : QStringLiteral("1 = 0");
    const QString quotedColumn = quoted(column);
    if (CheckAtivos->isChecked())
        return quotedColumn + QStringLiteral(" = 'S'");
    // In SQL a comparison with NULL is not true, so without the IS NULL part rows with no activity
    // value would appear under neither box.
    return u'(' + quotedColumn + QStringLiteral(" IS NULL OR ") + quotedColumn +
           QStringLiteral(" <> 'S')");
}

void TF_PesquisaGlobal5Report::QueryAfterOpen() {
    // Row numbers mean nothing in a new result, so marks do not survive a search or a change of
    // the activity boxes.
    marcadas_.clear();
    // SEL is hidden, not removed, so the query's columns start at grid column 1 in both modes.
    DBGrid1->setColumnHidden(0, !parametrosPesquisa.utilizaMultiplasSelecao);
    TF_PesquisaPorColuna::QueryAfterOpen();
}

QStringList TF_PesquisaGlobal5Report::colunasDaLinha(int row) const {
    QStringList values;
    for (int i = 0; i < Query().FieldCount(); ++i)
        values.append(Query().displayTextAt(row, i));
    return values;
}

// No value means Cancel, while an empty list means OK with no row to return or nothing marked.
// ResultField counts from 0 here, unlike DefaultField and DefaultOperator.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    const TParametrosPesquisa& p = parametrosPesquisa;
    CheckAtivos->setVisible(!p.EscondeCheckAtivoInativo);
    CheckInativos->setVisible(!p.EscondeCheckAtivoInativo);
    B_MarcaTodos->setVisible(p.utilizaMultiplasSelecao);
    B_DesmarcaTodos->setVisible(p.utilizaMultiplasSelecao);
    B_Inverte->setVisible(p.utilizaMultiplasSelecao);

    std::optional<QStringList> result;
    // the activity column is only known once the statement has run: open, then filter
    if (abre(p.Sql, p.DefaultField, p.DefaultOperator, p.Style, {})) {
        QStringList values;
        // A single row is returned whole even with multiple selection on and whether or not it is
        // marked, so callers must expect all columns in that case.
        if (!p.utilizaMultiplasSelecao || Query().RecordCount() == 1) {
            if (!Query().IsEmpty())
                values = colunasDaLinha(Query().currentRow());
        } else {
            // With rows 0 and 2 marked and ResultField 1, the list holds the second column of
            // those two rows. A ResultField outside the columns adds nothing.
            for (int row : marcadas_)
                if (p.ResultField >= 0 && p.ResultField < Query().FieldCount())
                    values.append(Query().displayTextAt(row, p.ResultField));
        }
        result = values;
    }
    Query().Close();
    return result;
}
