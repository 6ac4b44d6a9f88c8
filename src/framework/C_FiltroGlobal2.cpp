/*
 * Lets the user build a filter row by row and rewrites a query's SQL text with it. Filtro drives
 * the work: it lists the query's columns, runs the dialog, turns the criteria into condition
 * lines, has the server try them, and only then replaces the SQL and reopens the query. The
 * criteria are the rows of Q_Criterio, which selects nothing from the server and caches what is
 * typed. A grid shows them all, while one set of live controls lies over the current row;
 * storeField writes from the controls to the record and loadRowEditor goes the other way.
 */
#include "framework/C_FiltroGlobal2.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "framework/DialogToolBar.h"
#include "framework/TitleSort.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Formatter.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// References to the strings owned by TitleSort, so the text is cut here at the same markers that
// class defines.
const QString& kWhereMarker = TitleSort::WhereMarker;
const QString& kOrderMarker = TitleSort::OrderByMarker;

// The width is in characters: DefineCriteriosFiltro selects a literal of that many blanks for the
// field. The 40 of VALOR1 and VALOR2 goes with the length limit set on the two edits in
// buildRowEditor.
struct CriteriaColumn {
    const char* name;
    int width;
};
// The order matters: the constructor sets the grid's column widths by position and expects these
// five.
const CriteriaColumn kCriteriaColumns[] = {
    {"CONECTOR", 2}, {"CAMPO", 30}, {"OPERADOR", 15}, {"VALOR1", 40}, {"VALOR2", 40}};

// How an operator word writes its value.
enum class Shape { Plain, StartsWith, EndsWith, Contains, Between, InList, IsNull };

// The word is what a criterion stores, sql is what goes into the condition, and shape selects the
// branch of conditionLine that writes the value.
struct OperatorWord {
    const char* word;
    const char* sql;
    Shape shape;
};
// Only the sql texts of this table reach the statement as operators; a stored word is just a key
// to look them up. A new word also needs an entry in palavrasDoFiltro to be shown translated, and
// a new shape needs its branch in conditionLine. The order is free, because the list on screen is
// sorted.
const OperatorWord kOperators[] = {
    {"IGUAL", "=", Shape::Plain},
    {"DIFERENTE", "<>", Shape::Plain},
    {"MAIOR", ">", Shape::Plain},
    {"MAIOR IGUAL", ">=", Shape::Plain},
    {"MENOR", "<", Shape::Plain},
    {"MENOR IGUAL", "<=", Shape::Plain},
    {"INICIADO", "LIKE", Shape::StartsWith},
    {"FINALIZADO", "LIKE", Shape::EndsWith},
    {"CONTENDO", "LIKE", Shape::Contains},
    {"ENTRE", "BETWEEN", Shape::Between},
    {"DENTRO", "IN", Shape::InList},
    {"NULO", "IS NULL", Shape::IsNull},
};

// The words of the connector and operator lists as the user reads them; the criteria
// keep the Portuguese words, which build the condition.
const QHash<QString, Translations>& palavrasDoFiltro() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The keys must be spelled exactly like the stored words.
    static const QHash<QString, Translations> palavras = {
        {"E", {"E", "Y", "AND"}},
        {"OU", {"OU", "O", "OR"}},
        {"IGUAL", {"IGUAL", "IGUAL", "EQUAL"}},
        {"DIFERENTE", {"DIFERENTE", "DIFERENTE", "NOT EQUAL"}},
        {"MAIOR", {"MAIOR", "MAYOR", "GREATER"}},
        {"MAIOR IGUAL", {"MAIOR IGUAL", "MAYOR IGUAL", "GREATER OR EQUAL"}},
        {"MENOR", {"MENOR", "MENOR", "LESS"}},
        {"MENOR IGUAL", {"MENOR IGUAL", "MENOR IGUAL", "LESS OR EQUAL"}},
        {"INICIADO", {"INICIADO", "EMPIEZA POR", "STARTS WITH"}},
        {"FINALIZADO", {"FINALIZADO", "TERMINA EN", "ENDS WITH"}},
        {"CONTENDO", {"CONTENDO", "CONTIENE", "CONTAINS"}},
        {"ENTRE", {"ENTRE", "ENTRE", "BETWEEN"}},
        {"DENTRO", {"DENTRO", "DENTRO DE", "IN"}},
        {"NULO", {"NULO", "NULO", "NULL"}}};
    return palavras;
}

// The translations of a word list's items, in its order (its data are the words).
QList<Translations> traducoesDaLista(const QComboBox& lista) {
    QList<Translations> itens;
    for (int i = 0; i < lista.count(); ++i) {
        const QString palavra = lista.itemData(i).toString();
        // A word without a translation stands for itself in all three languages, so the result
        // keeps one entry per item and the positions stay aligned with the list.
        itens << palavrasDoFiltro().value(palavra, Translations{palavra, palavra, palavra});
    }
    return itens;
}

// Gives the word in the current language for display only. A word that is not in the table, an
// empty one included, comes back as it was given.
QString palavraDoFiltro(const QString& palavra) {
    const auto found = palavrasDoFiltro().find(palavra.trimmed());
    return found == palavrasDoFiltro().end()
               ? palavra
               : translated(*found, LanguageDispatcher::instance().language());
}

// Ignores case and surrounding blanks, so " maior igual " finds ">=". The pointer leads into the
// static table and needs no release; an unknown word gives null, which conditionLine turns into a
// refused criterion.
const OperatorWord* findOperator(const QString& word) {
    const QString w = word.trimmed().toUpper();
    for (const OperatorWord& op : kOperators)
        if (w == QLatin1String(op.word))
            return &op;
    return nullptr;
}

// A criterion that cannot become a condition: an unknown column or operator, or a value
// that is not a number on a numeric column. Reported like a condition the server refused.
struct RefusedCriterion {};
// A value on a date column that is not a date in the short format.
struct InvalidDate {};

enum class ValueKind { Text, Date, Number };

// Decides which literal a column's values are written as. Boolean columns count as numbers, so a
// value for them has to parse as a number too.
ValueKind kindOf(FieldType type) {
    switch (type) {
    case FieldType::Date:
    case FieldType::DateTime:
        return ValueKind::Date;
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Boolean:
        return ValueKind::Number;
    default:
        return ValueKind::Text; // declared text, and columns whose type nobody declared
    }
}

// Doubling the inner quotes keeps the whole name inside one quoted identifier: A"B becomes "A""B".
// Quoting also makes the name case-sensitive in standard SQL, so it must be the column's exact
// name.
QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// A value as the SQL text of its column's type: the only forms typed text may take there.
QString literal(const QString& text, ValueKind kind, const Dialect& dialect) {
    switch (kind) {
    case ValueKind::Text: {
        QString quoted = text;
        // A quote in the value is doubled so that it cannot end the literal: D'AGUA is written as
        // 'D''AGUA'.
        quoted.replace(u'\'', QLatin1String("''"));
        return u'\'' + quoted + u'\'';
    }
    case ValueKind::Date: {
        const auto date = Format::stringToDate(text);
        if (!date)
            throw InvalidDate{};
        // The dialect writes the parsed date, not the typed text, so the statement does not depend
        // on how the user entered it.
        return dialect.dateLiteral(*date);
    }
    case ValueKind::Number: {
        const auto number = Format::stringToFloat(text);
        // Infinity and NaN are refused as well, since they would be printed as words and not as
        // numbers.
        if (!number || !std::isfinite(*number))
            throw RefusedCriterion{};
        // QString::number uses a dot whatever the locale and keeps up to 15 significant digits, so
        // 1234.5 is written as 1234.5 even where the user types a decimal comma.
        return QString::number(*number, 'g', 15);
    }
    }
    return {};
}

QString fieldText(const Query& q, const char* name) {
    return q.FieldByName(QLatin1String(name)).AsString();
}

// One criterion of the current record of `criteria` as a condition line.
QString conditionLine(const Query& criteria, const Query& mainTable, bool first,
                      const Dialect& dialect) {
    // The column is looked up among the fields of the filtered query, and it is the found field's
    // own name that goes into the condition, not the text held in the criterion.
    const Field* column = mainTable.FindField(fieldText(criteria, "CAMPO").trimmed());
    const OperatorWord* op = findOperator(fieldText(criteria, "OPERADOR"));
    if (!column || !op)
        throw RefusedCriterion{};
    const ValueKind kind = kindOf(column->DataType());
    const QString value1 = fieldText(criteria, "VALOR1").trimmed();
    // All values go through this one function, so each of them is quoted or parsed according to
    // the type of the column.
    auto write = [&](const QString& text) { return literal(text, kind, dialect); };

    QString value;
    switch (op->shape) {
    case Shape::Plain:
        value = write(value1);
        break;
    case Shape::StartsWith:
        // The wildcard is joined before the literal is made, so that it ends up inside the quotes:
        // MAR becomes 'MAR%'.
        value = write(value1 + u'%');
        break;
    case Shape::EndsWith:
        value = write(u'%' + value1);
        break;
    case Shape::Contains:
        value = write(u'%' + value1 + u'%');
        break;
    case Shape::Between:
        // Each end becomes a literal of its own: 10 and 20 on a numeric column give 10 AND 20.
        // BETWEEN includes both ends.
        value = write(value1) + QStringLiteral(" AND ") +
                write(fieldText(criteria, "VALOR2").trimmed());
        break;
    case Shape::InList: {
        QStringList elements;
        // Each element is trimmed and written separately, so "1, 2,3" gives (1,2,3) on a numeric
        // column and ('1','2','3') on a text one. An empty value still yields one element, because
        // split returns a single empty string. A comma always separates and cannot be part of an
        // element.
        for (const QString& element : value1.split(u','))
            elements.append(write(element.trimmed()));
        value = u'(' + elements.join(u',') + u')';
        break;
    }
    // IS NULL takes no operand, so the value stays empty and whatever VALOR1 holds is ignored.
    case Shape::IsNull:
        break;
    }

    QString connector;
    // The first line follows WHERE directly, so its stored connector is dropped. On later lines
    // only OU gives OR; any other word, or none, gives AND.
    if (!first) {
        const QString word = fieldText(criteria, "CONECTOR").trimmed().toUpper();
        connector = word == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
    }
    // A second criterion on NOME with INICIADO and MAR comes out as: AND  "NOME" LIKE 'MAR%'. On
    // the first line the same text starts with the two blanks.
    return connector + QStringLiteral("  ") + quotedIdentifier(column->FieldName()) + u' ' +
           QLatin1String(op->sql) + u' ' + value;
}

// The index of the last line containing `marker`; a marker on the first line counts as none.
int lastMarker(const QStringList& lines, const QString& marker) {
    // Searching from the end finds the marker added last, so an earlier one inside the query's own
    // text is left alone. The loop stops before index 0.
    for (int i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(marker))
            return i;
    return -1;
}

// A parameter as it was before the SQL text is replaced; Filtro puts it back by position.
struct SavedParam {
    FieldType type;
    QVariant value;
};

} // namespace

// Turns a query into an empty table for the criteria. It must run before the query is opened, and
// it closes one that is open, since the SQL text is replaced.
void DefineCriteriosFiltro(Query& criteria, UpdateSql& update) {
    criteria.Close();
    QStringList columns;
    for (const CriteriaColumn& c : kCriteriaColumns)
        columns.append(QStringLiteral("'%1' AS %2").arg(QString(c.width, u' '), c.name));
    // Selecting blank literals under a false condition gives the five text columns without any row
    // and without a table of the application.
    criteria.SQL().SetText(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM DUAL WHERE 1 = 0"));
    // The fields are added only when there are none, so a second call on the same query does not
    // declare them twice.
    if (criteria.FieldCount() == 0)
        for (const CriteriaColumn& c : kCriteriaColumns)
            criteria.AddField(QLatin1String(c.name), FieldType::String);
    // The statements hold nothing but an SQL comment, so applying the cached rows would change no
    // table.
    update.InsertSQL = {QStringLiteral("/* os critérios ficam só na tela */")};
    update.ModifySQL = update.InsertSQL;
    update.DeleteSQL = update.InsertSQL;
    criteria.SetCachedUpdates(true);
    criteria.SetUpdateObject(&update);
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner)
    : QDialog(owner), Q_Criterio(Data_Base()), QryTeste(Data_Base()) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowTitleHint);
    setFixedSize(602, 309);
    Q_Criterio.setObjectName(QStringLiteral("Q_Criterio"));
    QryTeste.setObjectName(QStringLiteral("QryTeste"));
    DefineCriteriosFiltro(Q_Criterio, Upd_Criterio);
    // Hooked up before the dialog can insert anything, so that a new criterion gets its default
    // words.
    Q_Criterio.AfterInsert = [this](Query&) { Q_CriterioAfterInsert(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(67, 25));
    toolBar_->addSeparator(QStringLiteral("Template_Separator1"), 5);
    B_OK = toolBar_->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = toolBar_->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    layout->addWidget(toolBar_->panel());

    // heading: what the columns of the criteria hold, and the insert/delete navigator
    auto* heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("Panel2"));
    auto* headingRows = new QVBoxLayout(heading);
    headingRows->setContentsMargins(8, 4, 8, 0);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Critério de Seleção"), heading);
    title->setObjectName(QStringLiteral("Label4"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    DBNavigator1 = new QWidget(heading);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(0);
    auto* insertButton = new QToolButton(DBNavigator1);
    insertButton->setObjectName(QStringLiteral("nbInsert"));
    insertButton->setText(QStringLiteral("+"));
    insertButton->setToolTip(QStringLiteral("Inserir registro"));
    auto* deleteButton = new QToolButton(DBNavigator1);
    deleteButton->setObjectName(QStringLiteral("nbDelete"));
    deleteButton->setText(QStringLiteral("−"));
    deleteButton->setToolTip(QStringLiteral("Excluir registro"));
    navigator->addWidget(insertButton);
    navigator->addWidget(deleteButton);
    titleRow->addWidget(DBNavigator1);
    headingRows->addLayout(titleRow);
    auto* captions = new QHBoxLayout;
    captions->setSpacing(0);
    auto addCaption = [&](const char* name, const char* text, int width) {
        auto* label = new QLabel(QString::fromUtf8(text), heading);
        label->setObjectName(QLatin1String(name));
        if (width > 0)
            label->setFixedWidth(width);
        captions->addWidget(label, width > 0 ? 0 : 1);
    };
    addCaption("Label5", "", 56);
    addCaption("Label1", "Campo", 170);
    addCaption("Label2", "Operador", 130);
    addCaption("Label3", "Valor", 0);
    headingRows->addLayout(captions);
    layout->addWidget(heading);

    // the repeating panel grid: every criterion shown, the current one under live controls
    DBCtrlGrid1 = new QTableView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    criteriaModel_ = new DataSetModel(Q_Criterio, DBCtrlGrid1);
    // The other criteria's rows show the connector and operator as the lists do.
    criteriaModel_->cellStyle = [this](int row, const Field& field, int role) -> QVariant {
        // An invalid variant leaves the model's own answer in place. Only the text of the two word
        // columns is replaced; the record keeps the Portuguese word.
        if (role != Qt::DisplayRole ||
            (field.FieldName() != u"CONECTOR" && field.FieldName() != u"OPERADOR"))
            return {};
        return palavraDoFiltro(Q_Criterio.valueAt(row, field.Index()).toString());
    };
    DBCtrlGrid1->setModel(criteriaModel_);
    criteriaModel_->attachView(DBCtrlGrid1);
    DBCtrlGrid1->horizontalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->hide();
    DBCtrlGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBCtrlGrid1->verticalHeader()->setDefaultSectionSize(29);
    DBCtrlGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for eight rows of 29 pixels, 232 in all, plus 2 for the frame.
    DBCtrlGrid1->setFixedHeight(8 * 29 + 2);
    DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {56, 170, 130, 105, 105};
    for (int c = 0; c < 5; ++c)
        DBCtrlGrid1->setColumnWidth(c, widths[c]);
    layout->addWidget(DBCtrlGrid1);
    layout->addStretch(1);
    // Has to come after the grid, whose viewport becomes the editor's parent, and before the
    // connections and translations below, which use the controls it creates.
    rowEditor_ = buildRowEditor();

    // Moving to another criterion needs both steps: new contents for the controls and a new
    // position for the editor.
    connect(&Q_Criterio, &Query::currentRowChanged, this, [this] {
        loadRowEditor();
        placeRowEditor();
    });
    connect(&Q_Criterio, &Query::layoutReset, this, [this] {
        loadRowEditor();
        placeRowEditor();
    });
    connect(&Q_Criterio, &Query::rowRemoved, this, [this] { placeRowEditor(); });
    connect(DBCtrlGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeRowEditor(); });
    // The rows change size and place with the viewport, and eventFilter moves the editor after
    // them.
    DBCtrlGrid1->viewport()->installEventFilter(this);

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_OK1Click);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_Cancela1Click);
    guardedConnect(insertButton, &QToolButton::clicked, this, [this] {
        if (!Q_Criterio.Active())
            Q_Criterio.Open();
        Q_Criterio.Insert();
    });
    guardedConnect(deleteButton, &QToolButton::clicked, this, [this] {
        // A record still being inserted can be deleted even if the table counts as empty, so the
        // state is tested as well.
        if (Q_Criterio.Active() &&
            (!Q_Criterio.IsEmpty() || Q_Criterio.State() == DataSetState::Insert))
            Q_Criterio.Delete(); // no confirmation
    });

    // The item lists are read from the combo boxes, which is why this stands after buildRowEditor.
    translations_ = new TranslationTable(this);
    translations_->windowTitle({"Filtro", "Filtro", "Filter"})
        .caption(QStringLiteral("B_OK"), {"&OK", "&OK", "&OK"})
        .caption(QStringLiteral("B_Cancela"), {"&Cancela", "&Cancela", "&Cancel"})
        .caption(QStringLiteral("Label4"),
                 {"Critério de Seleção", "Criterio de Selección", "Selection Criteria"})
        .caption(QStringLiteral("Label1"), {"Campo", "Campo", "Field"})
        .caption(QStringLiteral("Label2"), {"Operador", "Operador", "Operator"})
        .caption(QStringLiteral("Label3"), {"Valor", "Valor", "Value"})
        .string(0, {"Data Inválida!", "¡Fecha Inválida!", "Invalid Date!"})
        .string(1, {"Formato válido : DD/MM/AAAA", "Formato válido : DD/MM/AAAA",
                    "Valid format : DD/MM/YYYY"})
        .string(2, {"Erro no Critério de Seleção!", "¡Error en el Criterio de Selección!",
                    "Error in the Selection Criteria!"})
        .items(QStringLiteral("DBComboBox3"), traducoesDaLista(*DBComboBox3))
        .items(QStringLiteral("DBComboBox2"), traducoesDaLista(*DBComboBox2));
    // The criteria rows follow a change of language too.
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this,
            [this] { DBCtrlGrid1->viewport()->update(); });
    translations_->apply();
}

// The tool bar is deleted before the QDialog base takes down the child widgets.
TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    delete toolBar_;
}

// Builds the single set of controls that serves all criteria. It is a child of the viewport, so
// the rectangles placeRowEditor gets from the grid apply to it directly and it is clipped with the
// rows. It stays hidden until there is a current row.
QWidget* TF_FiltroGlobal2::buildRowEditor() {
    auto* editor = new QWidget(DBCtrlGrid1->viewport());
    editor->setObjectName(QStringLiteral("DBCtrlGrid1Panel"));
    editor->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    // A list of words shows each in the module's language and keeps the word as its data.
    auto combo = [&](const char* name, int width, const QStringList& items) {
        auto* box = new QComboBox(editor);
        box->setObjectName(QLatin1String(name));
        for (const QString& item : items)
            box->addItem(palavraDoFiltro(item), item);
        box->setCurrentIndex(-1);
        // The 2 pixels taken off are the layout's spacing: 54 + 2 gives the 56 of the first grid
        // column, so controls, cells and captions line up.
        box->setFixedWidth(width - 2);
        row->addWidget(box);
        return box;
    };
    auto edit = [&](const char* name) {
        auto* line = new QLineEdit(editor);
        line->setObjectName(QLatin1String(name));
        line->setMaxLength(40);
        row->addWidget(line, 1);
        return line;
    };
    DBComboBox3 = combo("DBComboBox3", 56, {QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = combo("DBComboBox1", 170, {});
    QStringList words;
    for (const OperatorWord& op : kOperators)
        words.append(QLatin1String(op.word));
    words.sort(); // the list is sorted
    DBComboBox2 = combo("DBComboBox2", 130, words);
    DBEdit1 = edit("DBEdit1");
    DBEdit2 = edit("DBEdit2");
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    // The activated signal, like textEdited on the edits, comes only from the user's action and
    // not from setCurrentIndex or setText. Filling the controls from a record therefore does not
    // write back to it.
    auto bindCombo = [this](QComboBox* box, const char* field) {
        guardedConnect(box, &QComboBox::activated, this, [this, box, field] {
            // The operator is stored first, and then DBComboBox2Change clears the values that no
            // longer apply to it.
            storeField(QLatin1String(field), box->currentData().toString());
            if (box == DBComboBox2)
                DBComboBox2Change();
        });
    };
    bindCombo(DBComboBox3, "CONECTOR");
    bindCombo(DBComboBox1, "CAMPO");
    bindCombo(DBComboBox2, "OPERADOR");
    guardedConnect(DBEdit1, &QLineEdit::textEdited, this,
                   [this](const QString& text) { storeField(QStringLiteral("VALOR1"), text); });
    guardedConnect(DBEdit2, &QLineEdit::textEdited, this,
                   [this](const QString& text) { storeField(QStringLiteral("VALOR2"), text); });
    editor->hide();
    return editor;
}

// Only watches: the event itself goes on to the base class. The timer has the dialog as its
// context, so the call is dropped if the dialog is destroyed first.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBCtrlGrid1->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] { placeRowEditor(); }); // once the rows are laid out
    return QDialog::eventFilter(watched, event);
}

// The live controls sit over the current criterion's row.
void TF_FiltroGlobal2::placeRowEditor() {
    const int row = Q_Criterio.Active() ? Q_Criterio.currentRow() : -1;
    // With no current criterion, or one the model does not show yet, there is no rectangle to
    // cover, so the editor is hidden.
    if (row < 0 || row >= criteriaModel_->rowCount()) {
        rowEditor_->hide();
        return;
    }
    const QModelIndex first = criteriaModel_->index(row, 0);
    const QModelIndex last = criteriaModel_->index(row, criteriaModel_->columnCount() - 1);
    // The first and last cell together span the row; the right edge is then drawn out to the
    // border of the viewport.
    QRect area = DBCtrlGrid1->visualRect(first).united(DBCtrlGrid1->visualRect(last));
    area.setRight(DBCtrlGrid1->viewport()->width() - 1);
    rowEditor_->setGeometry(area);
    rowEditor_->show();
}

void TF_FiltroGlobal2::loadRowEditor() {
    // While this is set, storeField returns at once, so that filling the controls cannot change
    // the record.
    loading_ = true;
    const bool onRecord = Q_Criterio.Active() && Q_Criterio.currentRow() >= 0;
    auto text = [&](const char* field) {
        return onRecord ? Q_Criterio.FieldByName(QLatin1String(field)).AsString().trimmed()
                        : QString();
    };
    // A text that is not in the list gives index -1 and leaves the box blank. The boxes are
    // matched by item data, the stored word, so this works in every language.
    DBComboBox3->setCurrentIndex(DBComboBox3->findData(text("CONECTOR")));
    DBComboBox1->setCurrentIndex(DBComboBox1->findData(text("CAMPO")));
    DBComboBox2->setCurrentIndex(DBComboBox2->findData(text("OPERADOR")));
    DBEdit1->setText(text("VALOR1"));
    DBEdit2->setText(text("VALOR2"));
    loading_ = false;
    // The two calls set the edits read-only or writable for the operator just loaded, so they must
    // follow the filling of DBComboBox2.
    DBEdit1Click();
    DBEdit2Click();
}

// A control changed by the user writes its value into the current criterion.
void TF_FiltroGlobal2::storeField(const QString& field, const QString& value) {
    if (loading_ || !Q_Criterio.Active())
        return;
    // A value needs a record to go into, so the first entry in an empty table creates one. A
    // record in browse state is put into edit; one already being edited or inserted is used as it
    // is.
    if (Q_Criterio.IsEmpty() && Q_Criterio.State() != DataSetState::Insert)
        Q_Criterio.Append();
    if (Q_Criterio.State() == DataSetState::Browse)
        Q_Criterio.Edit();
    Q_Criterio.FieldByName(field).SetAsString(value);
}

// Taking the focus away lets the current control finish its entry before the dialog closes. The
// open record is not posted here but by Filtro, once exec has returned.
void TF_FiltroGlobal2::B_OK1Click() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    accept();
}

void TF_FiltroGlobal2::B_Cancela1Click() {
    reject();
}

// The first load shows whether the new record already has a column that is in the list. If not,
// CampoDefault, the query's first column, is stored, and the second load brings the controls up to
// date.
void TF_FiltroGlobal2::Q_CriterioAfterInsert() {
    Q_Criterio.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QStringLiteral("E"));
    Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QStringLiteral("IGUAL"));
    loadRowEditor();
    if (DBComboBox1->currentIndex() < 0)
        Q_Criterio.FieldByName(QStringLiteral("CAMPO")).SetAsString(CampoDefault);
    loadRowEditor();
}

// Empties the values the new operator does not use: NULO clears both, ENTRE clears none, and the
// others clear only VALOR2. Clearing an edit from code emits no textEdited, so the record has to
// be written explicitly.
void TF_FiltroGlobal2::DBComboBox2Change() {
    const QString word = DBComboBox2->currentData().toString();
    if (word == QLatin1String("NULO")) {
        DBEdit1->clear();
        storeField(QStringLiteral("VALOR1"), {});
    }
    if (word != QLatin1String("ENTRE")) {
        DBEdit2->clear();
        storeField(QStringLiteral("VALOR2"), {});
    }
    DBEdit1Click();
    DBEdit2Click();
}

// VALOR1 is locked for NULO alone, the one operator without a value.
void TF_FiltroGlobal2::DBEdit1Click() {
    const bool none = DBComboBox2->currentData().toString() == QLatin1String("NULO");
    DBEdit1->setReadOnly(none);
    DBEdit1->setCursor(none ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// VALOR2 is open for ENTRE alone, as the upper end of the range.
void TF_FiltroGlobal2::DBEdit2Click() {
    const bool between = DBComboBox2->currentData().toString() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!between);
    DBEdit2->setCursor(between ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// The server checks the condition without returning rows: it runs under a false predicate.
bool TF_FiltroGlobal2::condicaoAceita(const QStringList& lines) {
    QryTeste.Close();
    QryTeste.SQL().SetLines(lines);
    // Values are given by position, and the smaller of the two counts limits the loop, so a
    // surplus on either side is skipped.
    for (int i = 0; i < QryTeste.ParamCount() && i < ParametersValues.size(); ++i)
        QryTeste.Parameters()[i].SetValue(ParametersValues[i]);
    // Whatever exception the open raises counts as a refusal. The answer is taken from Active
    // afterwards, and the caller shows the message.
    try {
        QryTeste.Open();
    } catch (...) {
    }
    const bool accepted = QryTeste.Active();
    QryTeste.Close();
    return accepted;
}

// The new text is put together in copies, and mainTable keeps its SQL and its rows until the trial
// has passed. A cancel or a refused condition therefore leaves the screen as it was. The query's
// fields must be available on entry, as they fill the column list.
void TF_FiltroGlobal2::Filtro(Query& mainTable) {
    QStringList names;
    for (int i = 0; i < mainTable.FieldCount(); ++i)
        names.append(mainTable.Fields(i).FieldName());
    DBComboBox1->clear();
    for (const QString& name : names)
        DBComboBox1->addItem(name, name); // the column's name is what the criterion keeps
    // Gives an empty name when the query has no fields.
    CampoDefault = names.value(0);

    // Values and types are kept aside because the SQL text is replaced below. The criteria add
    // literals and not parameters, so the positions still match afterwards.
    std::vector<SavedParam> saved;
    ParametersValues.clear();
    for (int i = 0; i < mainTable.ParamCount(); ++i) {
        const Param& p = mainTable.Parameters()[i];
        saved.push_back({p.DataType(), p.Value()});
        ParametersValues.append(p.Value());
    }
    // Clears ParametersValues on every way out, early returns and exceptions included, so no
    // values stay behind for the next use.
    struct ClearSaved {
        QVariantList& values;
        ~ClearSaved() { values.clear(); }
    } clearSaved{ParametersValues};

    QStringList work = mainTable.SQL().Lines();
    QStringList sort;

    // A criteria query that is already open keeps its rows, so earlier criteria show up again.
    if (!Q_Criterio.Active())
        Q_Criterio.Open();
    Q_Criterio.First();
    // Called directly, so that the controls are right even if First did not move the current row.
    // The column list has just been refilled too and needs its selection back.
    loadRowEditor();
    placeRowEditor();
    OK = false;
    const int result = exec();
    // The record last typed in may still be open. It has to be posted before the loop below reads
    // the criteria, or dropped if the user cancelled.
    if (Q_Criterio.State() == DataSetState::Edit || Q_Criterio.State() == DataSetState::Insert) {
        if (result == QDialog::Accepted)
            Q_Criterio.Post();
        else
            Q_Criterio.Cancel();
    }
    if (result != QDialog::Accepted)
        return;

    const int where = lastMarker(work, kWhereMarker);
    const int order = lastMarker(work, kOrderMarker);
    if (order >= 0) {
        sort = work.mid(order);
        work = work.mid(0, order);
    }
    // A filter marker that stood after the sort marker has moved to sort with the rest, and its
    // index no longer points into work.
    if (where >= 0 && where < work.size())
        work = work.mid(0, where);

    bool any = false;
    qsizetype criteriaStart = -1;
    try {
        const Dialect& dialect = mainTable.DataBase().dialect();
        for (Q_Criterio.First(); !Q_Criterio.Eof(); Q_Criterio.Next()) {
            const QString line = conditionLine(Q_Criterio, mainTable, !any, dialect);
            if (!any) {
                work.append(kWhereMarker);
                work.append(QStringLiteral("WHERE "));
                criteriaStart = work.size();
            }
            work.append(line);
            any = true;
        }
    } catch (const InvalidDate&) {
        Dialog::refuse(translations_->text(0) + u'\n' + translations_->text(1),
                       Dialog::Kind::Error);
    } catch (const RefusedCriterion&) {
        Dialog::messageDlg(translations_->text(2), Dialog::Kind::Error, Dialog::OkOnly);
        return;
    }

    // The trial returns no row whatever the criteria: they are bracketed, so that "AND"
    // binds to all of them, also after criteria joined by "OU".
    QStringList trial = work;
    if (any) {
        // Only the trial copy gets the brackets and the false predicate; work stays as it will be
        // stored. The sort lines are not part of the trial.
        trial.insert(criteriaStart, QStringLiteral("("));
        trial.append(QStringLiteral(") AND 1 = 0"));
    } else {
        trial.append(QStringLiteral("WHERE 1 = 0"));
    }
    if (!condicaoAceita(trial)) {
        Dialog::messageDlg(translations_->text(2), Dialog::Kind::Error, Dialog::OkOnly);
        return;
    }

    // The trial has passed, and from here on the real query changes. The sort lines go back behind
    // the new conditions, so the chosen order survives the filter.
    mainTable.Close();
    mainTable.SQL().SetLines(work + sort);
    for (int i = 0; i < mainTable.ParamCount() && i < int(saved.size()); ++i) {
        mainTable.Parameters()[i].SetValue(saved[i].value);
        // Set after the value, so that the saved type is the one that stands.
        mainTable.Parameters()[i].SetDataType(saved[i].type);
    }
    mainTable.Open();
    // Reached only when the reopen raised no exception; after a cancel or a refused condition OK
    // is still false.
    OK = true;
}
