/*
 * Shows the rows of a query as an editable table and reports column changes, keys and started
 * edits to the screen through callbacks. A column's position in kColunas, its ColunaItem value and
 * its model column are one number, so they must change together. Typed text goes from the
 * delegate's line edit through the model's setData, which can refuse it, to the base model. In the
 * view, movendo_ silences column reports during moves made by code, and colunaEditada_ remembers
 * an edit after its editor has closed.
 */
#include "statement/GradeLancamentos.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "framework/GridColumns.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Formatter.h"

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};

// In the order of ColunaItem; the titles are field labels of the catalogue.
const Coluna kColunas[] = {
    {"DESC_ORIGEM", QT_TRANSLATE_NOOP("FieldLabel", "Origem"), 80},
    {"CODIGO_HISTORICO_BANCARIO", QT_TRANSLATE_NOOP("FieldLabel", "Histórico"), 80},
    {"DESCRICAO", QT_TRANSLATE_NOOP("FieldLabel", "Descrição"), 220},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("FieldLabel", "Documento"), 100},
    {"CODIGO_ESPECIE_MOVIMENTO", QT_TRANSLATE_NOOP("FieldLabel", "Espécie"), 70},
    {"VALOR", QT_TRANSLATE_NOOP("FieldLabel", "Valor"), 110},
    {"CODIGO_EMPENHO", QT_TRANSLATE_NOOP("FieldLabel", "Conta Contábil"), 100},
    {"CODIGO_OBJETO_CUSTO", QT_TRANSLATE_NOOP("FieldLabel", "Obj. Custo"), 80},
    {"CODIGO_CLIENTE", QT_TRANSLATE_NOOP("FieldLabel", "Cliente"), 80},
};

const QString kFormatoValor = QStringLiteral(",0.00;-,0.00");

bool comPesquisa(ColunaItem c) {
    switch (c) {
    case ColunaItem::Historico:
    case ColunaItem::Especie:
    case ColunaItem::Empenho:
    case ColunaItem::ObjetoCusto:
    case ColunaItem::Cliente:
        return true;
    default:
        return false;
    }
}

// The small magnifier of the search buttons.
QIcon lupa() {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.6));
    p.drawEllipse(QRectF(1.5, 1.5, 7.5, 7.5));
    p.drawLine(QPointF(8, 8), QPointF(12.5, 12.5));
    return QIcon(pixmap);
}

} // namespace

// ----------------------------------------------------------------------------- model

ModeloLancamentos::ModeloLancamentos(Query& query, QObject* parent) : DataSetModel(query, parent) {
    QStringList campos;
    for (const Coluna& c : kColunas)
        campos.append(QString::fromLatin1(c.campo));
    setColumns(campos);
    // Colunas is the value of ColunaItem::Nenhuma, which therefore has to stay right behind the
    // last real column; were it larger than the number of kColunas entries, this loop would read
    // past the table.
    for (int i = 0; i < Colunas; ++i)
        setColumnTitle(i, QString::fromUtf8(kColunas[i].titulo));
    setEditable(true);
    somenteLeitura_.fill(true);
    // even rows plain, odd rows light grey
    cellStyle = [](int row, const Field&, int role) -> QVariant {
        if (role == Qt::BackgroundRole && row % 2 == 1)
            return QColor(0xF4, 0xF4, 0xF4);
        return {};
    };
}

// An invalid index has column -1, which becomes Nenhuma just like a number past the end.
ColunaItem ModeloLancamentos::ColunaDe(int coluna) {
    return coluna >= 0 && coluna < Colunas ? ColunaItem(coluna) : ColunaItem::Nenhuma;
}

void ModeloLancamentos::DefineSomenteLeitura(ColunaItem coluna, bool somenteLeitura) {
    // Nenhuma equals the size of the array, so it would index one past its end.
    if (coluna == ColunaItem::Nenhuma)
        return;
    somenteLeitura_[int(coluna)] = somenteLeitura;
}

QVariant ModeloLancamentos::data(const QModelIndex& index, int role) const {
    const ColunaItem coluna = ColunaDe(index.column());
    if (role == Qt::DisplayRole && coluna == ColunaItem::Valor) {
        // EditRole gives the number itself. A null amount leaves the cell empty, while zero is
        // formatted.
        const QVariant v = DataSetModel::data(index, Qt::EditRole);
        return v.isNull() ? QString() : Format::formatFloat(kFormatoValor, v.toDouble());
    }
    if (role == Qt::ForegroundRole && coluna == ColunaItem::Descricao)
        return QColor(Qt::black); // not focusable, yet not greyed out
    if (role == Qt::TextAlignmentRole && coluna == ColunaItem::Historico)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return DataSetModel::data(index, role);
}

Qt::ItemFlags ModeloLancamentos::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = DataSetModel::flags(index);
    const ColunaItem coluna = ColunaDe(index.column());
    // Without the enabled flag Qt gives the cell no focus and ignores clicks on it, hence the
    // view's own handling in Focavel and mousePressEvent.
    if (coluna == ColunaItem::Descricao)
        return f & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (coluna == ColunaItem::Origem || SomenteLeitura(coluna))
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool ModeloLancamentos::setData(const QModelIndex& index, const QVariant& value, int role) {
    // flags() only keeps the view from opening editors; this test also stops an editor that was
    // open before the block was set. Rows count from 0, so with 3 records row 3 is already gone.
    if (bloqueado_ || !index.isValid() || index.row() >= query().RecordCount())
        return false;
    return DataSetModel::setData(index, value, role);
}

// ----------------------------------------------------------------------------- editors

EditorLancamentos::EditorLancamentos(Pesquisa pesquisa, QObject* parent)
    : QStyledItemDelegate(parent), pesquisa_(std::move(pesquisa)) {}

QWidget* EditorLancamentos::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    const ColunaItem coluna = ModeloLancamentos::ColunaDe(index.column());
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setObjectName(QStringLiteral("editor_") +
                          QString::fromLatin1(kColunas[index.column()].campo));
    if (coluna == ColunaItem::Valor)
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (comPesquisa(coluna)) {
        QAction* botao = editor->addAction(lupa(), QLineEdit::TrailingPosition);
        botao->setObjectName(QStringLiteral("pesquisa"));
        auto* self = const_cast<EditorLancamentos*>(this);
        // The editor is the connection's context, so the connection ends with it. NoHint closes
        // the editor without opening a neighbouring cell, which would get in the way of the
        // search.
        connect(botao, &QAction::triggered, editor, [self, editor, coluna] {
            // what was typed reaches the line first; the search then replaces it
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            runGuarded([&] { self->pesquisa_(coluna); });
        });
    }
    return editor;
}

void EditorLancamentos::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QVariant v = index.data(Qt::EditRole);
    if (ModeloLancamentos::ColunaDe(index.column()) == ColunaItem::Valor)
        line->setText(v.isNull() ? QString()
                                 : Format::formatFloat(QStringLiteral("#,0.00"), v.toDouble()));
    else
        line->setText(index.data(Qt::DisplayRole).toString());
    line->selectAll();
}

void EditorLancamentos::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    // the field reads the text in the user's form ("1.234,56", "31/12/2026")
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    // The text is trimmed before the comparison, so "105 " counts as unchanged when the cell shows
    // "105". Valor is exempt and is written each time, because its editor and its cell use
    // different number patterns.
    if (text == index.data(Qt::DisplayRole).toString() &&
        ModeloLancamentos::ColunaDe(index.column()) != ColunaItem::Valor)
        return; // nothing typed: the line is left as it is
    model->setData(index, text, Qt::EditRole);
}

void EditorLancamentos::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// ----------------------------------------------------------------------------- view

GradeLancamentos::GradeLancamentos(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("grd_Item"));
    setFrameShape(QFrame::StyledPanel);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    GridColumns::numberRows(this, 20);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
}

// The cast is unchecked: the model set on this view must be a ModeloLancamentos. It is null before
// one is set.
ModeloLancamentos* GradeLancamentos::Modelo() const {
    return static_cast<ModeloLancamentos*>(model());
}

bool GradeLancamentos::Focavel(int coluna) {
    return ModeloLancamentos::ColunaDe(coluna) != ColunaItem::Descricao;
}

ColunaItem GradeLancamentos::ColunaFocada() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? ModeloLancamentos::ColunaDe(current.column()) : ColunaItem::Nenhuma;
}

void GradeLancamentos::FocaColuna(ColunaItem coluna) {
    if (!model() || coluna == ColunaItem::Nenhuma)
        return;
    // The old value is put back at the end, not simply false, because ColunaMudou may call this
    // while currentChanged still holds the flag.
    const bool antes = movendo_;
    movendo_ = true;
    setFocus(Qt::OtherFocusReason);
    const int row = std::max(0, Modelo()->query().currentRow());
    setCurrentIndex(model()->index(row, int(coluna)));
    // The move may have closed an open editor; without this reset the next move would report that
    // old edit again.
    colunaEditada_ = -1;
    movendo_ = antes;
}

QWidget* GradeLancamentos::editorAberto() const {
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    // The focus may sit in a child of the editor, so the walk goes up until it meets a direct
    // child of the viewport, where Qt places cell editors.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->parentWidget() == viewport())
            return w;
    }
    // the editor of the current cell, when the focus is elsewhere
    for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLineEdit*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

void GradeLancamentos::FinalizaEditor() {
    if (QWidget* editor = editorAberto()) {
        // The commit comes first, because closing with NoHint does not write the text by itself.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GradeLancamentos::DescartaEditor() {
    // This hint also makes closeEditor clear colunaEditada_, so discarded text does not count as
    // an edit.
    if (QWidget* editor = editorAberto())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void GradeLancamentos::ProximaCelula() {
    // The value has to be in the line before the cursor moves, since setCurrentIndex below can run
    // the ColunaMudou check.
    FinalizaEditor();
    if (!model() || model()->rowCount() == 0)
        return;
    QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int coluna = current.isValid() ? current.column() : -1;
    // From Histórico (1) the next number is the description (2), so the loop goes on to Documento
    // (3). Past the last column it restarts at 0, one row lower unless this is the last row. It
    // relies on at least one focusable column being visible.
    do {
        ++coluna;
        if (coluna >= ModeloLancamentos::Colunas) {
            coluna = 0;
            if (row + 1 < model()->rowCount())
                ++row;
        }
    } while (!Focavel(coluna) || isColumnHidden(coluna));
    setCurrentIndex(model()->index(row, coluna));
}

void GradeLancamentos::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Taken before the base call, which closes the editor and so loses the state. colunaEditada_
    // covers an editor closed before the move, as ProximaCelula does.
    const bool editada = Editando() || (previous.isValid() && colunaEditada_ == previous.column());
    QTableView::currentChanged(current, previous); // an open editor writes its value here
    if (movendo_)
        return;
    if (current.isValid() && !Focavel(current.column())) {
        // the description column takes no focus: on to its neighbour
        const int passo = previous.isValid() && previous.column() > current.column() ? -1 : 1;
        // Coming from column 3 the step is -1 and lands on 1; coming from 1 it lands on 3. The
        // nested currentChanged stops after its base call, and this outer one goes on with the
        // final cell.
        const int coluna = current.column() + passo;
        movendo_ = true;
        setCurrentIndex(model()->index(current.row(), coluna));
        movendo_ = false;
    }
    // Queued, so the rows are compared after this cursor change has finished and the cursor is not
    // moved again in the middle of it.
    if (current.isValid() && previous.isValid() && current.row() != previous.row())
        QMetaObject::invokeMethod(this, &GradeLancamentos::AlinhaComALinha, Qt::QueuedConnection);
    const QModelIndex agora = currentIndex();
    if (!previous.isValid() || !agora.isValid() || previous.column() == agora.column())
        return;
    // Cleared before the callback, because an editor opened from inside it sets the mark anew and
    // that mark has to last.
    colunaEditada_ = -1;
    if (ColunaMudou) {
        // Moves made by the callback, such as FocaColuna sending the focus back, must not report a
        // column change again.
        movendo_ = true;
        runGuarded([&] {
            ColunaMudou(ModeloLancamentos::ColunaDe(previous.column()),
                        ModeloLancamentos::ColunaDe(agora.column()), editada);
        });
        movendo_ = false;
    }
}

void GradeLancamentos::AlinhaComALinha() {
    // a line whose post was refused keeps the cursor: the grid goes back to it
    const int linha = model() ? Modelo()->query().currentRow() : -1;
    const QModelIndex atual = currentIndex();
    // If the cursor went to row 5 but the query stayed on 4, the cursor returns to row 4 in the
    // same column, without a column report.
    if (linha < 0 || !atual.isValid() || atual.row() == linha)
        return;
    const bool antes = movendo_;
    movendo_ = true;
    setCurrentIndex(model()->index(linha, atual.column()));
    movendo_ = antes;
}

QModelIndex GradeLancamentos::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (next.isValid() && !Focavel(next.column())) {
        // Left and Previous turn column 2 into 1, other actions into 3. Skipping here keeps the
        // description from becoming current even for a moment.
        const bool paraTras = action == MoveLeft || action == MovePrevious;
        next = model()->index(next.row(), next.column() + (paraTras ? -1 : 1));
    }
    return next;
}

void GradeLancamentos::keyPressEvent(QKeyEvent* event) {
    if (TeclaGrade && event->modifiers() == Qt::NoModifier) {
        bool usada = false;
        runGuarded([&] { usada = TeclaGrade(event->key()); });
        if (usada) {
            event->accept();
            return;
        }
    }
    // With 5 rows this applies on row 4, and on an empty grid at once. The key is used up even
    // when NovaLinha is not set.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && !Editando() &&
        model() && (model()->rowCount() == 0 || currentIndex().row() == model()->rowCount() - 1)) {
        if (NovaLinha)
            runGuarded([&] { NovaLinha(); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GradeLancamentos::mousePressEvent(QMouseEvent* event) {
    // A click on a cell that takes no focus (the description) still points at its line:
    // the line becomes the current one, in the column the cursor was in, so the line
    // buttons act on the line the user clicked. Qt ignores a press on such a cell.
    const QModelIndex clicada = indexAt(event->position().toPoint());
    if (!clicada.isValid() || Focavel(clicada.column())) {
        QTableView::mousePressEvent(event);
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    const QModelIndex atual = currentIndex();
    const int coluna = atual.isValid() && Focavel(atual.column())
                           ? atual.column()
                           : int(ColunaItem::Historico); // the description's own code
    // movendo_ is not set here, so the row change gets its later check against the query's line.
    // The column is kept, so no column change is reported.
    if (!atual.isValid() || atual.row() != clicada.row())
        setCurrentIndex(model()->index(clicada.row(), coluna));
}

bool GradeLancamentos::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // a check that sent the focus back keeps the next cell's editor closed
    if (index.isValid() && index != currentIndex())
        return trigger == AllEditTriggers && !event; // (the view's own next-cell call: quietly)
    // The true returned above opens no editor; it avoids the warning Qt prints when its own
    // edit(index) call fails. The state is compared before and after because the base call can
    // return true without opening an editor, and EdicaoIniciada is for a fresh opening.
    const bool antes = Editando();
    const bool resultado = QTableView::edit(index, trigger, event);
    if (resultado && !antes && Editando()) {
        colunaEditada_ = index.column();
        if (EdicaoIniciada)
            runGuarded([&] { EdicaoIniciada(); });
    }
    return resultado;
}

void GradeLancamentos::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Qt sends the same hint when the user cancels with Escape. Other hints leave the mark, which
    // currentChanged needs when the editor closes before the cursor moves.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        colunaEditada_ = -1;
    QTableView::closeEditor(editor, hint);
}
