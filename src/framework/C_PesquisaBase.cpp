/*
 * Runs a modal lookup in which the user searches a statement's rows and picks one. The base class
 * ties a lazily made query to the grid, keeps their current rows equal in both directions and
 * turns buttons, menu items, Enter and double clicks into accept, reject or Localiza. The column
 * search built on it starts in abre, which wraps the caller's statement, opens it and runs the
 * dialog. Localiza then turns column, operator and typed text into predicado_ and valorPesquisa_,
 * and aplicaCondicao rewrites the WHERE part and reopens the query. valorDaColuna reads the
 * current row.
 */
#include "framework/C_PesquisaBase.h"

#include <QHash>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/DialogToolBar.h"
#include "framework/GridColumns.h"
#include "framework/TitleSort.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/WaitCursor.h"
#include "shell/U_Datamodule_Library.h"

namespace {
// The condition code here and the sort by column title must find the same marker lines, so these
// refer to TitleSort's own texts instead of repeating them.
const QString& kWhereMarker = TitleSort::WhereMarker;
const QString& kOrderMarker = TitleSort::OrderByMarker;
// Name of the bound parameter: Predicado writes it into the condition after a colon, and
// aplicaCondicao fills it under the same name.
const QString kValorPesquisa = QStringLiteral("VALOR_PESQUISA");

bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

// ---------------------------------------------------------------------------------------
// TF_PesquisaBase

TF_PesquisaBase::TF_PesquisaBase(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar2"), 37, QSize(70, 26));
    B_OK = toolBar_->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = toolBar_->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    toolBar_->addSeparator(QStringLiteral("ToolButton2"), 8);
    toolBar_->addSeparator(QStringLiteral("Panel2"), 1);
    B_Localiza = toolBar_->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
    // Starts disabled because the search box is empty; Word_SearchChange switches it with the
    // text.
    B_Localiza->setEnabled(false);
    B_Tabela = toolBar_->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->setVisible(false);
    layout->addWidget(toolBar_->panel());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    panelLayout_ = new QVBoxLayout(Panel1);
    panelLayout_->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    // the last column takes the dialog's spare width, so descriptions read on one line
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setWordWrap(false);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    Pesquisar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Pesquisar1); // F3 anywhere in the dialog
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Enter and Esc are shown in the menu; the grid and the dialog handle the keys themselves
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto popup = [this](QWidget* source) {
        return [this, source](const QPoint& at) { PopupMenu1->popup(source->mapToGlobal(at)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popup(this));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, popup(DBGrid1));

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_PesquisaBase::B_OKClick);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaBase::B_CancelaClick);
    guardedConnect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaBase::B_LocalizaClick);
    guardedConnect(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaBase::DBGrid1DblClick);
    guardedConnect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    guardedConnect(Pesquisar1, &QAction::triggered, this, &TF_PesquisaBase::Pesquisar1Click);
    guardedConnect(OK1, &QAction::triggered, this, &TF_PesquisaBase::OK1Click);
    guardedConnect(Cancela1, &QAction::triggered, this, &TF_PesquisaBase::Cancela1Click);

    // The captions are collected here but not applied: the TF_PesquisaPorColuna constructor adds
    // its own to the same table and then calls apply() once for both.
    translations_ = new TranslationTable(this);
    translations_->windowTitle({"Pesquisa ", "Búsqueda ", "Search "})
        .caption(QStringLiteral("B_OK"), {"&OK", "&OK", "&OK"})
        .caption(QStringLiteral("B_Cancela"), {"&Cancela", "&Cancela", "&Cancel"})
        .caption(QStringLiteral("OK1"), {"OK", "OK", "OK"})
        .caption(QStringLiteral("Cancela1"), {"Cancela", "Cancela", "Cancel"})
        .caption(QStringLiteral("B_Tabela"), QT_TR_NOOP("&Tabela"));
}

TF_PesquisaBase::~TF_PesquisaBase() {
    delete toolBar_;
    // a query whose connection went with the data module cannot be taken apart any more
    if (query_ && !queryDatabase_)
        (void)query_.release();
}

::Query& TF_PesquisaBase::Query() const {
    // The query is made on first use, and made again when the data module that held its connection
    // has gone, so a reference taken before that moment must not be used after it.
    if (query_ && queryDatabase_)
        return *query_;
    auto* self = const_cast<TF_PesquisaBase*>(this);
    if (query_) // the data module that held its connection is gone (see the destructor)
        (void)self->query_.release();
    self->query_ = std::make_unique<::Query>(Data_Base());
    // Both members are set before ligaQuery runs: a call to Query() from inside it would otherwise
    // find a query without a database, let it go and build another.
    self->queryDatabase_ = &Data_Base();
    self->ligaQuery();
    return *query_;
}

// Wires a newly made query to the dialog. It runs once for each query that Query() creates, so the
// handler, the model and the row connection belong to the current one.
void TF_PesquisaBase::ligaQuery() {
    ::Query& query = *query_;
    query.setObjectName(QStringLiteral("Query"));
    // QueryAfterOpen goes first so that the columns it hides are already hidden when the widths
    // are fitted. The handler also runs after each search, since a search reopens the query.
    query.AfterOpen = [this](::Query&) {
        QueryAfterOpen();
        // the columns fit their titles and values; the last one takes what is left
        GridColumns::fitToContents(DBGrid1, width() * 2 / 3);
    };
    delete DataSource1;
    DataSource1 = new DataSetModel(query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    // Query to grid: a row change in the query moves the grid's selection. A row the model does
    // not hold yet, or -1 for none, is ignored.
    connect(&query, &::Query::currentRowChanged, this, [this](int row) {
        QAbstractItemModel* model = DBGrid1->model();
        if (syncing_ || row < 0 || !model || row >= model->rowCount())
            return;
        // syncing_ is shared with the opposite connection in ligaGrade; without it, setting the
        // grid's current row would call back into the query while it is still moving.
        syncing_ = true;
        const QModelIndex current = DBGrid1->currentIndex();
        // Keeps the cell cursor in the column the user was in; with no current cell it goes to the
        // first column that shows a query field.
        const int column = current.isValid() ? current.column() : firstColumn_;
        DBGrid1->selectionModel()->setCurrentIndex(model->index(row, column),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
        syncing_ = false;
    });
    mostraNaGrade();
}

void TF_PesquisaBase::mostraNaGrade() {
    ligaGrade(DataSource1, 0);
}

void TF_PesquisaBase::B_OKClick() {
    accept();
}

void TF_PesquisaBase::B_CancelaClick() {
    reject();
}

void TF_PesquisaBase::B_LocalizaClick() {
    Localiza();
}

void TF_PesquisaBase::DBGrid1DblClick() {
    // Goes through the button instead of calling accept, so a disabled B_OK also blocks the double
    // click, and the Enter key by way of OK1Click.
    B_OK->click();
}

void TF_PesquisaBase::Pesquisar1Click() {
    Localiza(); // also while B_Localiza is disabled
}

void TF_PesquisaBase::OK1Click() {
    B_OK->click();
}

void TF_PesquisaBase::Cancela1Click() {
    B_Cancela->click();
}

// Shows a model in the grid and connects grid to query. firstColumn is the grid column where the
// query's fields begin; campoDaColuna subtracts it, so with firstColumn 1 a click on grid column 3
// means field 2.
void TF_PesquisaBase::ligaGrade(QAbstractItemModel* model, int firstColumn) {
    firstColumn_ = firstColumn;
    // setModel gives the grid a new selection model, so the old connection is dropped and a new
    // one is made after the model is set, not before.
    disconnect(gridToQuery_);
    DBGrid1->setModel(model);
    gridToQuery_ =
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // A move within the same row needs no seek in the query, and one that came
                    // from the query is stopped by syncing_.
                    if (syncing_ || !current.isValid() || current.row() == Query().currentRow())
                        return;
                    syncing_ = true;
                    // Grid rows count from 0 and record numbers from 1: selecting grid row 4 goes
                    // to record 5. runGuarded keeps an exception inside the lambda, so syncing_ is
                    // still reset below.
                    runGuarded([&] { Query().SetRecNo(current.row() + 1); });
                    syncing_ = false;
                });
}

Field* TF_PesquisaBase::campoDaColuna(int gridColumn) const {
    return DataSource1 ? DataSource1->fieldAt(gridColumn - firstColumn_) : nullptr;
}

void TF_PesquisaBase::DBGrid1TitleClick(int column) {
    // Null when there is no model or the clicked column holds no query field; such a title does
    // not sort.
    const Field* field = campoDaColuna(column);
    if (!field)
        return;
    TitleSort::OrdenaPor(Query(), field->FieldName());
}

// Reads a field of the current row by its position counted from 1, so index 2 is Fields(1). A
// closed or empty query, or an index out of range, gives an invalid QVariant rather than an error.
QVariant TF_PesquisaBase::valorDaColuna(int index) const {
    if (!Query().Active() || Query().IsEmpty() || index < 1 || index > Query().FieldCount())
        return {};
    return Query().Fields(index - 1).Value();
}

// Makes an SQL identifier, doubling quotes inside it: a"b becomes "a""b". A quoted name is
// case-sensitive, so it has to be spelled as the statement's result names it.
QString TF_PesquisaBase::quoted(const QString& identifier) {
    QString name = identifier;
    name.replace(u'"', QLatin1String("\"\""));
    return u'"' + name + u'"';
}

// Searches from the end because the caller's statement, nested inside the wrapper, may carry
// markers of its own; the last one is the wrapper's. Gives -1 when the marker is absent.
int TF_PesquisaBase::ultimaLinha(const QStringList& lines, const QString& marker) {
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

void TF_PesquisaBase::setSearchBox(QLineEdit* box) {
    searchBox_ = box;
    box->installEventFilter(this);
}

void TF_PesquisaBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (focoInicial_) {
        focoInicial_->setFocus();
        if (auto* box = qobject_cast<QLineEdit*>(focoInicial_))
            box->selectAll();
    }
}

bool TF_PesquisaBase::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so Enter in the grid does not also reach the dialog's
    // default button handling.
    if (watched == DBGrid1 && isEnter(event)) {
        runGuarded([this] { OK1Click(); });
        return true;
    }
    if (searchBox_ && watched == searchBox_ && isEnter(event)) {
        // Localiza may accept the dialog when it finds a single row, hence the visibility test
        // before the grid takes the focus. If Localiza throws, setFocus is skipped and the user
        // stays in the search box.
        runGuarded([this] {
            Localiza();
            if (isVisible())
                DBGrid1->setFocus();
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// TF_PesquisaPorColuna

namespace {
enum class Like { None, StartsWith, EndsWith, Contains };

// Recognises the Portuguese words of the variant's own list, not the translated text on screen.
// Signs such as "=" and unknown words both give None; Predicado tells them apart with
// isComparison.
Like likeOf(const QString& operador) {
    if (operador == QLatin1String("Iniciado"))
        return Like::StartsWith;
    if (operador == QLatin1String("Finalizado"))
        return Like::EndsWith;
    if (operador == QLatin1String("Contendo"))
        return Like::Contains;
    return Like::None;
}

// The operator list in the three languages: the words translated, the signs as they are.
QList<Translations> comparacoesTraduzidas(const QStringList& comparacoes) {
    static const QHash<QString, Translations> palavras = {
        {"Iniciado", {"Iniciado", "Empieza por", "Starts with"}},
        {"Finalizado", {"Finalizado", "Termina en", "Ends with"}},
        {"Contendo", {"Contendo", "Contiene", "Contains"}}};
    QList<Translations> itens;
    for (const QString& comparacao : comparacoes)
        itens << palavras.value(comparacao, Translations{comparacao, comparacao, comparacao});
    return itens;
}

// The operator is written into the statement as text, so these six signs are the complete list
// that Predicado lets through.
bool isComparison(const QString& operador) {
    static const QStringList operators = {"=", "<", "<=", ">", ">=", "<>"};
    return operators.contains(operador);
}
} // namespace

TF_PesquisaPorColuna::TF_PesquisaPorColuna(QWidget* owner, Variante variante)
    : TF_PesquisaBase(owner), variante_(std::move(variante)) {
    // The parameter was moved into variante_, so the constructor body must read the options from
    // the member.
    B_Localiza->setText(variante_.legendaLocaliza);
    auto* row = new QHBoxLayout;
    panelLayout()->addLayout(row);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(130);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(variante_.comparacoes);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // The three radio buttons share Panel1 as parent, which makes them exclusive; upper case is
    // the starting choice.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);
    auto* cases = new QHBoxLayout;
    cases->addStretch(1);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    panelLayout()->addLayout(cases);
    setSearchBox(Word_Search);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(Qt::Key_Return); // shown; the search box handles the key itself
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    guardedConnect(Localizar1, &QAction::triggered, this, &TF_PesquisaPorColuna::Localizar1Click);
    guardedConnect(Word_Search, &QLineEdit::textChanged, this,
                   &TF_PesquisaPorColuna::Word_SearchChange);

    translations()
        .caption(QStringLiteral("B_Localiza"),
                 {variante_.legendaLocaliza, QStringLiteral("&Buscar"), QStringLiteral("&Find")})
        .caption(QStringLiteral("Pesquisar1"), {"&Localizar", "&Buscar", "&Find"})
        .caption(QStringLiteral("Localizar1"), {"Localizar", "Buscar", "Find"})
        .caption(QStringLiteral("RadioMaiuscula"), {"&Maiúsculas", "&Mayúsculas", "&Upper case"})
        .caption(QStringLiteral("RadioMinuscula"), {"Mi&núsculas", "Mi&núsculas", "&Lower case"})
        .caption(QStringLiteral("RadioIdentico"), {"&Idêntico", "&Idéntico", "&Exact"})
        .items(QStringLiteral("ComboBox2"), comparacoesTraduzidas(variante_.comparacoes));
    translations().apply();
    // The column list shows the columns' headings, in the module's language.
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this, [this] {
        // The item data holds the field's position, not the list row: once abre has removed ROWID,
        // the rows after it no longer match the field numbers. Changing the text alone keeps the
        // user's choice.
        for (int i = 0; i < ComboBox1->count(); ++i) {
            const int column = ComboBox1->itemData(i).toInt();
            if (column >= 0 && column < Query().FieldCount())
                ComboBox1->setItemText(i, fieldLabel(Query().Fields(column).FieldName()));
        }
    });
}

void TF_PesquisaPorColuna::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaPorColuna::Localizar1Click() {
    Localiza();
}

// Gives the part of the condition that follows the column: "Contendo" becomes LIKE :VALOR_PESQUISA
// and ">=" becomes >= :VALOR_PESQUISA. Any other word throws before a statement is built.
QString TF_PesquisaPorColuna::Predicado(const QString& operador, const QString& valor) const {
    Q_UNUSED(valor); // the value is bound, never written into the statement
    if (likeOf(operador) != Like::None)
        return QStringLiteral("LIKE :") + kValorPesquisa;
    if (!isComparison(operador))
        throw Error(tr("Comparação desconhecida: %1").arg(operador));
    return operador + QStringLiteral(" :") + kValorPesquisa;
}

// Gives the value to bind, trimmed and with the wildcards the operator needs: " ana " becomes ana%
// for "Iniciado", %ana for "Finalizado", %ana% for "Contendo" and plain ana for a sign.
QString TF_PesquisaPorColuna::ValorPredicado(const QString& operador, const QString& valor) const {
    const QString value = valor.trimmed();
    switch (likeOf(operador)) {
    case Like::StartsWith:
        return value + u'%';
    case Like::EndsWith:
        return u'%' + value;
    case Like::Contains:
        return u'%' + value + u'%';
    case Like::None:
        break;
    }
    return value;
}

// Opens the caller's statement in the dialog and returns true when the user accepts. defaultField
// and defaultOperator count from 1, list rows from 0, so 1 chooses the first entry.
bool TF_PesquisaPorColuna::abre(const QString& sql, int defaultField, int defaultOperator,
                                pgStyle style, const QString& orderField) {
    Query().Close();
    // The query and these members outlive a call. Left over from the last search, the old
    // predicate would be applied to the new statement as soon as aplicaCondicao runs.
    predicado_.clear();
    valorPesquisa_.clear();
    // the caller's statement as a sub-select (named, as PostgreSQL wants), so that the
    // condition and the sort can follow it
    QStringList lines = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA"),
                         kWhereMarker, kOrderMarker};
    if (!orderField.trimmed().isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + quoted(orderField.trimmed()));
    Query().SQL().SetLines(lines);
    Query().Open();
    // a condition of the variant's own may name the statement's columns: known from now on
    if (!condicaoAdicional().isEmpty())
        aplicaCondicao();

    const bool wordSearch = style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    B_Localiza->setVisible(wordSearch);
    // The action needs its own switch because Pesquisar1Click searches whatever the state of
    // B_Localiza; without it, F3 would still search while the panel is hidden.
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        ComboBox1->clear();
        for (int i = 0; i < Query().FieldCount(); ++i)
            ComboBox1->addItem(fieldLabel(Query().Fields(i).FieldName()), i);
        ComboBox1->setCurrentIndex(defaultField - 1);
        if (variante_.escondeRowId) {
            for (int i = ComboBox1->count() - 1; i >= 0; --i) {
                if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                    // the column the caller named stays chosen when ROWID came before it
                    ComboBox1->removeItem(i);
                    break;
                }
            }
            // Covers a default that chose nothing: a defaultField of 0 sets row -1, and the first
            // remaining column is taken instead.
            if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0)
                ComboBox1->setCurrentIndex(0);
        }
        ComboBox2->setCurrentIndex(defaultOperator - 1);
        setFocoInicial(Word_Search);
    } else {
        setFocoInicial(DBGrid1);
    }
    return exec() == QDialog::Accepted;
}

void TF_PesquisaPorColuna::aplicaCondicao() {
    QStringList lines = Query().SQL().Lines();
    int where = ultimaLinha(lines, kWhereMarker);
    int order = ultimaLinha(lines, kOrderMarker);
    // Without a WHERE marker, one goes in before the sort, or at the end when there is no sort
    // either. The insertion moves the ORDER BY marker down a line, so it is looked up again.
    if (where < 0) {
        where = order >= 0 ? order : int(lines.size());
        lines.insert(where, kWhereMarker);
        order = ultimaLinha(lines, kOrderMarker);
    }
    const int end = order > where ? order : int(lines.size());
    lines.erase(lines.begin() + where, lines.begin() + end);
    QStringList parts;
    if (!predicado_.isEmpty())
        parts.append(predicado_);
    if (const QString extra = condicaoAdicional(); !extra.isEmpty())
        parts.append(extra);
    // The marker was erased with the old condition and goes back even when no condition follows,
    // so the next call finds its place.
    lines.insert(where, kWhereMarker);
    if (!parts.isEmpty())
        lines.insert(where + 1, QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND ")));
    Query().Close();
    Query().SQL().SetLines(lines);
    // The parameter is bound after the new text is set and before the query opens, and only when a
    // search predicate is there to use it.
    if (!predicado_.isEmpty())
        Query().ParamByName(kValorPesquisa).SetAsString(valorPesquisa_);
    Query().Open();
}

void TF_PesquisaPorColuna::Localiza() {
    WaitCursor wait;
    // With nothing chosen, currentData is invalid and toInt gives 0, a valid field number; that is
    // why the test below checks currentIndex as well.
    const int index = ComboBox1->currentData().toInt();
    if (ComboBox1->currentIndex() < 0 || index < 0 || index >= Query().FieldCount())
        throw Error(tr("Escolha a coluna da pesquisa."));
    const Field& column = Query().Fields(index);
    // The operator as the variant names it, whatever language the list shows.
    const QString operador = variante_.comparacoes.value(ComboBox2->currentIndex());
    QString value = Word_Search->text();
    // text functions need text: the column is read as text for them and for LIKE
    QString expression = quoted(column.FieldName());
    // "Idêntico" with a sign is the one case that compares the column in its own type; the other
    // combinations go through text.
    const bool asText = !RadioIdentico->isChecked() || likeOf(operador) != Like::None;
    if (asText)
        expression = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(expression);
    // Column and value get the same case, so the search ignores it. Column NOME, "Contendo" and
    // ana in upper case give Upper(CAST("NOME" AS VARCHAR(4000))) LIKE :VALOR_PESQUISA with %ANA%
    // bound.
    if (RadioMaiuscula->isChecked()) {
        expression = QStringLiteral("Upper(%1)").arg(expression);
        value = value.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        expression = QStringLiteral("Lower(%1)").arg(expression);
        value = value.toLower();
    }
    // Predicado throws on an unknown operator, or on the empty one that a list without a choice
    // gives, before the assignment, so the earlier condition and value stay together.
    predicado_ = expression + u' ' + Predicado(operador, value);
    valorPesquisa_ = ValorPredicado(operador, value);
    aplicaCondicao();

    // A single hit closes the dialog with OK when the variant asks for it; several hits put the
    // user on the first. With no hit the dialog stays open for another try.
    if (variante_.escolheLinhaUnica && Query().RecordCount() == 1)
        B_OKClick();
    else if (Query().RecordCount() > 1)
        Query().First();
}

void TF_PesquisaPorColuna::QueryAfterOpen() {
    if (!variante_.escondeRowId)
        return;
    // Sets the state of each column both ways, so one hidden for an earlier statement shows again
    // when its place now holds another field. The grid column is the field's position plus
    // primeiraColuna().
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        const Field* field = DataSource1->fieldAt(c);
        DBGrid1->setColumnHidden(c + primeiraColuna(),
                                 field && field->FieldName().toUpper() == QLatin1String("ROWID"));
    }
}
