/*
 * Shows the staged lines of a bank statement import one day per tab, lets the user correct their
 * histories, and posts the import once no inconsistency is left. A correction follows one path:
 * the edited line is posted to the cached query, GravaHistorico writes and commits it,
 * RevalidaEAtualiza validates the file again, and HabilitaBotao rebuilds the tabs, the buttons and
 * the open day from the result. Since that refresh may land on another day, a handler that
 * triggered a save must not go on using the line it started from. Private flags hold back the tab
 * and post events that the screen's own code causes.
 */
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/DataLabel.h"
#include "framework/DialogToolBar.h"
#include "framework/GridColumns.h"
#include "framework/UserRights.h"
#include "import/review/CorrespondenceDialog.h"
#include "import/review/ImportProgressDialog.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/ReviewQueries.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/LongWork.h"
#include "platform/ui/UpperCaseEdit.h"
#include "platform/ui/WaitCursor.h"

// Set as the last step of the constructor and cleared by the destructor, so it is null while no
// screen exists.
TF_ExtratoBancarioImportacaoExtrato* F_ExtratoBancarioImportacaoExtrato = nullptr;

namespace {

const QString kFormatoValor = QStringLiteral("###,###,##0.00");

// Also serves as the mark of a day with problems: MarcaAbasInconsistentes gives it to the tab text
// and ProximaInconsistencia compares the tab colour with it. A different red on either side would
// make F3 skip the marked days.
const QColor kVermelho(Qt::red);
const QColor kVerde(12, 192, 52);
const QColor kAmareloHistorico(255, 255, 128);
const QColor kCinzaAlternado(241, 240, 237);
// The same colour is written out as rgb(255, 221, 0) in the style sheet of MarcaAbaContinuidade;
// change both together, or the tab and the banner no longer match.
const QColor kAmareloAviso(255, 221, 0);

// One grid column: the dataset field, its title and its starting width in pixels. The order of the
// table is the order of the columns, and HISTORICO has to stay first because buildCentre stretches
// section 0.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};
// The titles are field labels of the catalogue.
const Coluna kColunas[] = {
    {"HISTORICO", QT_TRANSLATE_NOOP("FieldLabel", "Histórico"), 532},
    {"NUMERO_DOCUMENTO", QT_TRANSLATE_NOOP("FieldLabel", "Documento"), 135},
    {"DESC_TIPO", QT_TRANSLATE_NOOP("FieldLabel", "Espécie"), 98},
    {"VALOR", QT_TRANSLATE_NOOP("FieldLabel", "Valor"), 108},
};

// True while the current record is open for typing. Changes already posted to the cache do not
// count here; HistoricoPendente looks at both.
bool emEdicao(const Query& q) {
    return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert;
}

QString dataCurta(const QDate& data) {
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Works on a copy of the label's own palette, so its other colours are kept.
void pintaTexto(QLabel* label, const QColor& cor) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, cor);
    label->setPalette(palette);
}

// The pencil of "Alterar".
QIcon glifoAlterar() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawLine(5, 15, 15, 5);
    p.drawLine(4, 16, 6, 16);
    p.setPen(QPen(QColor(200, 120, 0), 3));
    p.drawLine(11, 6, 14, 9);
    return QIcon(pixmap);
}

// The plus of "Cadastrar Correspondência".
QIcon glifoCadastrar() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0, 128, 0), 3));
    p.drawLine(10, 4, 10, 16);
    p.drawLine(4, 10, 16, 10);
    return QIcon(pixmap);
}

// Without the focus the grid shows no selection: the current line is drawn as the others,
// its history yellow and, with an inconsistency, all of it red. A transparent highlight
// was not enough: the selected line kept the highlighted-text colour and lost both, so
// the first line of a day, current whenever a day is opened, never read red.
class DelegadoSemSelecaoSemFoco : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option arrives const, so the selected state is removed from a copy. Without that
        // state the base class paints the cell with the colours EstiloCelula supplies.
        QStyleOptionViewItem opcao(option);
        if (option.widget && !option.widget->hasFocus())
            opcao.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, opcao, index);
    }

    // The history is matched and staged upper-cased, as the readers stage it: the editor
    // shows the text upper-cased as it is typed, and the line receives it so.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            digitaEmMaiusculas(linha);
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Upper-cased again on the way to the model, so the stored text does not depend on what
        // the editor did while typing. An editor that is not a line edit goes through the base
        // class unchanged.
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            model->setData(index, linha->text().toUpper(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// ----------------------------------------------------------------------------- grid

void GradeInconsistencias::FinalizaEditor() {
    // Ends an open cell editor and keeps its text. The handlers call this first because their
    // buttons take no focus and F3 works inside the editor, so a typed history may not have
    // reached the dataset yet. With no editor open it does nothing.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Commit comes before close, or the typed text would be lost. The NoHint value also keeps
        // closeEditor below from emitting historicoConfirmado, which leaves the saving to the
        // caller.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The view closes its editor first and the signal follows. The screen is connected to it through a
// queued connection, so the save, which closes and reopens the query behind the grid, runs after
// the view has finished with the editor.
void GradeInconsistencias::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache) // Enter, not Esc or a click away
        emit historicoConfirmado();
}

// ----------------------------------------------------------------------------- screen

TF_ExtratoBancarioImportacaoExtrato::TF_ExtratoBancarioImportacaoExtrato(
    ImportReviewContext& context, QWidget* owner)
    : TF_Single_Form5(owner), Q_Data_Inconsistencias(context.session.DataBase()),
      Q_MovimentoExtrato(context.session.DataBase()), Q_Total(context.session.DataBase()),
      context_(context),
      posting_(std::make_unique<ImportPosting>(context.session, context.Sequencial_Conta_Corrente,
                                               context.banco, context.arquivo)) {
    setObjectName(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"));
    resize(958, 523);

    B_Grava = ToolBar().addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                  QStringLiteral("Gravar"));
    // Stays disabled until HabilitaBotao has read the inconsistencies and found none.
    B_Grava->setEnabled(false);
    B_Inconsistencia =
        ToolBar().addButton(QStringLiteral("B_Inconsistencia"), QStringLiteral("&Inconsistências"),
                            QStringLiteral("Relatório de Inconsistências"));
    B_Inconsistencia->setFixedWidth(116);
    guardedConnect(B_Grava, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioImportacaoExtrato::B_GravaClick);
    guardedConnect(B_Inconsistencia, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioImportacaoExtrato::B_InconsistenciaClick);

    // Read once, when the screen is built; HabilitaCorrespondencia combines it with the state of
    // the current line.
    semDireitoDeInclusao_ = UserRights::Le(context.session.DataBase()).NO_Insert;
    bindQueries(); // the grid's columns are the declared fields
    buildHeader();
    buildCentre();
    buildBottom();
    // The tool bar speaks the language of the base's "&Sair" beside it.
    siLang_F_Single_Form5()
        .caption(QStringLiteral("B_Grava"), {"&Grava", "&Graba", "&Save"})
        .hint(QStringLiteral("B_Grava"), {"Gravar", "Grabar", "Save"})
        .caption(QStringLiteral("B_Inconsistencia"),
                 {"&Inconsistências", "&Inconsistencias", "&Inconsistencies"})
        .hint(
            QStringLiteral("B_Inconsistencia"),
            {"Relatório de Inconsistências", "Informe de Inconsistencias", "Inconsistency Report"})
        .hint(QStringLiteral("B_Sair"), {"Fechar a tela", "Cerrar la pantalla", "Close the screen"})
        .caption(
            QStringLiteral("CadastrarCorrespondencia1"),
            {"Cadastrar Correspondência", "Registrar Correspondencia", "Register Correspondence"})
        .hint(QStringLiteral("btnCadastrarCorrespondencia"),
              {"Cadastrar Correspondência (Ctrl+H)", "Registrar Correspondencia (Ctrl+H)",
               "Register Correspondence (Ctrl+H)"});
    siLang_F_Single_Form5().apply();
    // Most captions are addressed by object name, and the labels are created without text, so the
    // build methods must have run before this table is applied. Renaming a label there means
    // renaming it here.
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Importação de Extrato"))
        .caption(QStringLiteral("Label_Conta"), QT_TR_NOOP("Conta Corrente"))
        .caption(QStringLiteral("Label_Banco"), QT_TR_NOOP("Banco"))
        .caption(QStringLiteral("Label_Agencia"), QT_TR_NOOP("Agência"))
        .hint(btnAlterar, QT_TR_NOOP("Alterar"))
        .hint(btnProximaInconsistencia, QT_TR_NOOP("Próxima inconsistência (F3)"))
        .caption(GroupBox_Totais, QT_TR_NOOP("Totais"))
        .caption(QStringLiteral("Label_Lancamentos"), QT_TR_NOOP("Lançamentos"))
        .caption(QStringLiteral("Label_Debito"), QT_TR_NOOP("Débito"))
        .caption(QStringLiteral("Label_Credito"), QT_TR_NOOP("Crédito"))
        .caption(QStringLiteral("GroupBox_Saldos"), QT_TR_NOOP("Saldos do arquivo"));
    texts->apply();
    // These texts are composed at run time with tr() and are not in the tables above, so a change
    // of language has to compose them again. mostraSituacao does nothing while there is no
    // validation result yet.
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this, [this] {
        mostraSituacao();
        MostraSaldos();
    });
    F_ExtratoBancarioImportacaoExtrato = this;
}

TF_ExtratoBancarioImportacaoExtrato::~TF_ExtratoBancarioImportacaoExtrato() {
    // The pointer is cleared only when it still refers to this screen; if a later one has replaced
    // it, that one stays registered.
    if (F_ExtratoBancarioImportacaoExtrato == this)
        F_ExtratoBancarioImportacaoExtrato = nullptr;
}

// Runs the screen modally on the stack and returns when it closes, so the session in the context
// must outlive this call. The dialog result is not passed on: a successful posting reports itself
// through context.fechaDialogo.
void TF_ExtratoBancarioImportacaoExtrato::Executa(ImportReviewContext& context, QWidget* parent) {
    TF_ExtratoBancarioImportacaoExtrato screen(context, parent);
    screen.exec();
}

void TF_ExtratoBancarioImportacaoExtrato::buildHeader() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Cabecalho"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    // Puts a caption in the given grid column and its value in the next one, which is why the
    // calls below advance by two (0, 2, 4). Column 6 then takes the spare width and keeps the
    // fields to the left.
    const auto campo = [&](int coluna, const QString& titulo, QLabel*& valor, const QString& nome,
                           int largura, const QString& texto) {
        auto* rotulo = new QLabel(panel);
        rotulo->setObjectName(titulo);
        grid->addWidget(rotulo, 0, coluna);
        valor = criaRotuloDado(panel, nome, Qt::AlignLeft);
        valor->setFixedWidth(largura);
        valor->setText(texto);
        grid->addWidget(valor, 0, coluna + 1);
    };
    campo(0, QStringLiteral("Label_Conta"), Lbl_Conta, QStringLiteral("Lbl_Conta"), 120,
          context_.conta);
    campo(2, QStringLiteral("Label_Banco"), Lbl_Banco, QStringLiteral("Lbl_Banco"), 60,
          context_.banco);
    campo(4, QStringLiteral("Label_Agencia"), Lbl_Agencia, QStringLiteral("Lbl_Agencia"), 80,
          context_.agencia);
    grid->setColumnStretch(6, 1);
    ClientLayout()->addWidget(panel);
}

void TF_ExtratoBancarioImportacaoExtrato::buildCentre() {
    auto* centre = new QVBoxLayout;
    centre->setContentsMargins(4, 0, 4, 0);
    centre->setSpacing(0);

    TabControl_Data = new QTabBar(this);
    TabControl_Data->setObjectName(QStringLiteral("TabControl_Data"));
    TabControl_Data->setDocumentMode(true); // flat buttons
    TabControl_Data->setExpanding(false);
    TabControl_Data->setDrawBase(false);
    // The signal also fires while the code adds, removes or selects tabs; preenchendoAbas_ tells
    // TabControl_DataChange to ignore those.
    guardedConnect(TabControl_Data, &QTabBar::currentChanged, this,
                   &TF_ExtratoBancarioImportacaoExtrato::TabControl_DataChange);
    centre->addWidget(TabControl_Data);

    // The balance continuity warning. MarcaAbaContinuidade gives it its text and AbreMovimentoData
    // shows it on the day concerned, so it starts hidden. The background colour below is painted
    // only because the label fills its own background.
    Lbl_Continuidade = new QLabel(this);
    Lbl_Continuidade->setObjectName(QStringLiteral("Lbl_Continuidade"));
    Lbl_Continuidade->setWordWrap(true);
    Lbl_Continuidade->setContentsMargins(6, 3, 6, 3);
    Lbl_Continuidade->setAutoFillBackground(true);
    QPalette aviso = Lbl_Continuidade->palette();
    aviso.setColor(QPalette::Window, kAmareloAviso);
    aviso.setColor(QPalette::WindowText, Qt::black);
    Lbl_Continuidade->setPalette(aviso);
    Lbl_Continuidade->setVisible(false);
    centre->addWidget(Lbl_Continuidade);

    auto* area = new QHBoxLayout;
    area->setSpacing(0);
    View_Inconsistencia = new GradeInconsistencias(this);
    View_Inconsistencia->setObjectName(QStringLiteral("View_Inconsistencia"));
    DS_MovimentoExtrato = new DataSetModel(Q_MovimentoExtrato, View_Inconsistencia);
    DS_MovimentoExtrato->setObjectName(QStringLiteral("DS_MovimentoExtrato"));
    QStringList campos;
    for (const Coluna& c : kColunas)
        campos << QString::fromLatin1(c.campo);
    DS_MovimentoExtrato->setColumns(campos);
    for (int i = 0; i < int(std::size(kColunas)); ++i)
        DS_MovimentoExtrato->setColumnTitle(i, QString::fromUtf8(kColunas[i].titulo));
    DS_MovimentoExtrato->setEditable(true);
    // The model asks this for the look of each cell. EstiloCelula answers for the background and
    // the text colour and returns an empty value for the other roles, which leaves them without a
    // style of its own.
    DS_MovimentoExtrato->cellStyle = [this](int row, const Field& field, int role) {
        return EstiloCelula(row, field.FieldName(), role);
    };
    DS_MovimentoExtrato->attachView(View_Inconsistencia);
    // Widths are set after the model is attached, since the header has no sections before that.
    // The width given to column 0 is superseded by the stretch mode set below.
    for (int i = 0; i < int(std::size(kColunas)); ++i)
        View_Inconsistencia->setColumnWidth(i, kColunas[i].largura);
    // The history takes what the other three leave: a day of hundreds of lines brings a
    // scroll bar and wider row numbers, and the four columns would no longer fit, the
    // grid scrolling sideways a whole column (the history) at a time.
    View_Inconsistencia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    View_Inconsistencia->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    View_Inconsistencia->horizontalHeader()->setHighlightSections(false);
    GridColumns::numberRows(View_Inconsistencia, 20);
    View_Inconsistencia->setSelectionBehavior(QAbstractItemView::SelectRows);
    View_Inconsistencia->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers apply to the whole grid, but bindQueries makes the other three columns
    // read-only, so the history is the one that can be typed in, until HabilitaBotao locks it as
    // well.
    View_Inconsistencia->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The view does not take ownership of its delegate; having the view as parent is what frees
    // it.
    View_Inconsistencia->setItemDelegate(new DelegadoSemSelecaoSemFoco(View_Inconsistencia));
    area->addWidget(View_Inconsistencia, 1);

    Panel_Alterar = new QWidget(this);
    Panel_Alterar->setObjectName(QStringLiteral("Panel_Alterar"));
    Panel_Alterar->setFixedWidth(34);
    auto* botoes = new QVBoxLayout(Panel_Alterar);
    botoes->setContentsMargins(4, 4, 4, 4);
    btnAlterar = new QToolButton(Panel_Alterar);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnAlterar->setIcon(glifoAlterar());
    btnAlterar->setAutoRaise(true);
    btnAlterar->setFixedSize(26, 26);
    // Without a focus policy a click leaves the focus in the grid, so the selection stays visible
    // and an open editor is still open when the handler calls FinalizaEditor. The other two
    // buttons follow the same rule.
    btnAlterar->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(btnAlterar);
    btnProximaInconsistencia = new QToolButton(Panel_Alterar);
    btnProximaInconsistencia->setObjectName(QStringLiteral("btnProximaInconsistencia"));
    btnProximaInconsistencia->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnProximaInconsistencia->setAutoRaise(true);
    btnProximaInconsistencia->setFixedSize(26, 26);
    btnProximaInconsistencia->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(btnProximaInconsistencia);
    btnCadastrarCorrespondencia = new QToolButton(Panel_Alterar);
    btnCadastrarCorrespondencia->setObjectName(QStringLiteral("btnCadastrarCorrespondencia"));
    btnCadastrarCorrespondencia->setToolTip(QStringLiteral("Cadastrar Correspondência (Ctrl+H)"));
    btnCadastrarCorrespondencia->setIcon(glifoCadastrar());
    btnCadastrarCorrespondencia->setAutoRaise(true);
    btnCadastrarCorrespondencia->setFixedSize(26, 26);
    btnCadastrarCorrespondencia->setFocusPolicy(Qt::NoFocus);
    // Disabled until a line is current; HabilitaCorrespondencia switches this button and the
    // action below together.
    btnCadastrarCorrespondencia->setEnabled(false);
    botoes->addWidget(btnCadastrarCorrespondencia);
    botoes->addStretch(1);
    // A single action serves both Ctrl+H and the grid's context menu, so both share one enabled
    // state. It is added to the screen for the shortcut and to the grid because ActionsContextMenu
    // lists the actions of the widget itself.
    CadastrarCorrespondencia1 = new QAction(QStringLiteral("Cadastrar Correspondência"), this);
    CadastrarCorrespondencia1->setObjectName(QStringLiteral("CadastrarCorrespondencia1"));
    CadastrarCorrespondencia1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    CadastrarCorrespondencia1->setShortcutContext(Qt::WindowShortcut);
    CadastrarCorrespondencia1->setEnabled(false);
    addAction(CadastrarCorrespondencia1);
    View_Inconsistencia->setContextMenuPolicy(Qt::ActionsContextMenu);
    View_Inconsistencia->addAction(CadastrarCorrespondencia1);
    guardedConnect(btnCadastrarCorrespondencia, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioImportacaoExtrato::CadastraCorrespondencia);
    guardedConnect(CadastrarCorrespondencia1, &QAction::triggered, this,
                   &TF_ExtratoBancarioImportacaoExtrato::CadastraCorrespondencia);
    guardedConnect(btnAlterar, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioImportacaoExtrato::btnAlterarClick);
    guardedConnect(btnProximaInconsistencia, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioImportacaoExtrato::ProximaInconsistencia);
    // F3 wherever the focus is in the screen, the history editor included.
    auto* proxima = new QShortcut(QKeySequence(Qt::Key_F3), this);
    proxima->setContext(Qt::WindowShortcut);
    guardedConnect(proxima, &QShortcut::activated, this,
                   &TF_ExtratoBancarioImportacaoExtrato::ProximaInconsistencia);
    // Enter in the history saves it and validates the file again at once.
    connect(
        View_Inconsistencia, &GradeInconsistencias::historicoConfirmado, this,
        [this] { runGuarded([this] { GravaHistoricoPendente(); }); }, Qt::QueuedConnection);
    area->addWidget(Panel_Alterar);

    centre->addLayout(area, 1);
    ClientLayout()->addLayout(centre, 1);
}

void TF_ExtratoBancarioImportacaoExtrato::buildBottom() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Rodape"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 4, 8, 6);

    Lbl_Inconsistencia = new QLabel(panel);
    Lbl_Inconsistencia->setObjectName(QStringLiteral("Lbl_Inconsistencia"));
    QFont fonte = Lbl_Inconsistencia->font();
    fonte.setBold(true);
    fonte.setPixelSize(13);
    Lbl_Inconsistencia->setFont(fonte);
    row->addWidget(Lbl_Inconsistencia, 1);

    GroupBox_Totais = new QGroupBox(panel);
    GroupBox_Totais->setObjectName(QStringLiteral("GroupBox_Totais"));
    auto* totais = new QGridLayout(GroupBox_Totais);
    totais->setContentsMargins(8, 4, 8, 4);
    // Caption in row 0 and value in row 1 of the same column. Column 0 holds a count and is
    // narrower (70) than the two amounts (110).
    const auto total = [&](int coluna, const QString& titulo, QLabel*& valor, const QString& nome) {
        auto* rotulo = new QLabel(GroupBox_Totais);
        rotulo->setObjectName(titulo);
        totais->addWidget(rotulo, 0, coluna);
        valor = criaRotuloDado(GroupBox_Totais, nome, Qt::AlignRight);
        valor->setFixedWidth(coluna == 0 ? 70 : 110);
        totais->addWidget(valor, 1, coluna);
    };
    total(0, QStringLiteral("Label_Lancamentos"), Lbl_Lancamentos,
          QStringLiteral("Lbl_Lancamentos"));
    total(1, QStringLiteral("Label_Debito"), Lbl_Debito, QStringLiteral("Lbl_Debito"));
    total(2, QStringLiteral("Label_Credito"), Lbl_Credito, QStringLiteral("Lbl_Credito"));
    row->addWidget(GroupBox_Totais);
    ClientLayout()->addWidget(panel);

    GroupBox_Saldos = new QGroupBox(this);
    GroupBox_Saldos->setObjectName(QStringLiteral("GroupBox_Saldos"));
    auto* saldos = new QVBoxLayout(GroupBox_Saldos);
    saldos->setContentsMargins(8, 2, 8, 4);
    // Left empty here; MostraSaldos fills it and shows the group box when the file has balances.
    Grid_Saldos = new QGridLayout;
    Grid_Saldos->setHorizontalSpacing(16);
    Grid_Saldos->setVerticalSpacing(1);
    saldos->addLayout(Grid_Saldos);
    Lbl_SaldoInicial = new QLabel(GroupBox_Saldos);
    Lbl_SaldoInicial->setObjectName(QStringLiteral("Lbl_SaldoInicial"));
    Lbl_SaldoInicial->setWordWrap(true);
    saldos->addWidget(Lbl_SaldoInicial);
    GroupBox_Saldos->setVisible(false);
    auto* margem = new QHBoxLayout;
    margem->setContentsMargins(8, 0, 8, 4);
    margem->addWidget(GroupBox_Saldos);
    ClientLayout()->addLayout(margem);
}

// Declares the fields and connects the query events. It has to run before buildCentre, whose model
// looks up its columns among these fields, and before the first Open, so that the AfterOpen
// handlers are in place.
void TF_ExtratoBancarioImportacaoExtrato::bindQueries() {
    ReviewQueries::DefineDataInconsistencias(Q_Data_Inconsistencias);
    ReviewQueries::DefineMovimentoExtrato(Q_MovimentoExtrato, Upd_MovimentoExtrato);
    ReviewQueries::DefineTotal(Q_Total);
    Q_MovimentoExtrato.AfterOpen = [this](Query&) { Q_MovimentoExtratoAfterOpen(); };
    Q_MovimentoExtrato.AfterPost = [this](Query&) { Q_MovimentoExtratoAfterPost(); };
    Q_Total.AfterOpen = [this](Query&) { Q_TotalAfterOpen(); };
    // The right to register a correspondence depends on the current line, so it is worked out
    // again at each move.
    Q_MovimentoExtrato.AfterScroll = [this](Query&) { HabilitaCorrespondencia(); };
    for (const char* campo : {"NUMERO_DOCUMENTO", "DESC_TIPO", "VALOR"})
        Q_MovimentoExtrato.FieldByName(QString::fromLatin1(campo)).SetReadOnly(true);
}

QVariant TF_ExtratoBancarioImportacaoExtrato::EstiloCelula(int row, const QString& field,
                                                           int role) const {
    switch (role) {
    case Qt::BackgroundRole:
        // The history keeps its yellow on each row; the other cells alternate. Rows count from 0,
        // so rows 1, 3 and 5 (the second, fourth and sixth on screen) are grey.
        if (field == u"HISTORICO")
            return kAmareloHistorico;
        return row % 2 == 1 ? kCinzaAlternado : QColor(Qt::white);
    case Qt::ForegroundRole: {
        // The whole line reads red when it has an inconsistency.
        const Field* marcador = Q_MovimentoExtrato.FindField(QStringLiteral("INCONSISTENCIA"));
        // The marker is read by row number, not from the current record, since the grid paints
        // many rows. It relies on INCONSISTENCIA being declared by DefineMovimentoExtrato,
        // although no column shows it.
        const QString marca = Q_MovimentoExtrato.valueAt(row, marcador->Index()).toString();
        if (marca == u"E" || marca == u"I")
            return kVermelho;
        return QColor(Qt::black);
    }
    default:
        return {};
    }
}

// FormShow runs once, on the first show that comes from the program. Spontaneous events come from
// the window system, for instance when a minimised window is restored, and must not reload the
// screen. The flag is set before the call, so a failure there is not repeated by a later show
// event.
void TF_ExtratoBancarioImportacaoExtrato::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    if (mostrada_ || event->spontaneous())
        return;
    mostrada_ = true;
    runGuarded([this] { FormShow(); });
}

// ----------------------------------------------------------------------------- display

void TF_ExtratoBancarioImportacaoExtrato::FormShow() {
    // The totals are opened here and not again: a correction changes histories, never amounts,
    // kinds or the number of lines.
    Q_Total.Close();
    Q_Total.Open();
    // The file and the kept balances do not change while the screen is open.
    MostraSaldos();
    // Must be known before HabilitaBotao, since both the marking of the first tab and the opening
    // of the first day read continuidade_.
    continuidade_ = context_.session.ContinuidadeDosSaldos();
    HabilitaBotao();
    validacaoEmDia_ = true; // the import validated the file just before
}

void TF_ExtratoBancarioImportacaoExtrato::mostraSituacao() {
    if (!inconsistente_.has_value())
        return; // not validated yet
    if (*inconsistente_) {
        Lbl_Inconsistencia->setText(
            tr("Extrato Importado com Inconsistências! Por favor verifique!"));
        pintaTexto(Lbl_Inconsistencia, kVermelho);
    } else {
        Lbl_Inconsistencia->setText(tr("Extrato Importado com Sucesso!"));
        pintaTexto(Lbl_Inconsistencia, kVerde);
    }
}

// Rebuilds the whole screen from the staging tables: on first show and after each validation. The
// order matters: the tabs are recreated first, because removing them drops their counts, colours
// and tooltips, then marked, and the day is opened last. It expects the inconsistencies to be
// those of a finished validation.
void TF_ExtratoBancarioImportacaoExtrato::HabilitaBotao() {
    Q_Data_Inconsistencias.Close();
    Q_Data_Inconsistencias.Open();
    context_.session.OpenInconsistencias();
    const bool inconsistente = !context_.session.Q_Inconsistencias().IsEmpty();
    B_Grava->setEnabled(!inconsistente);
    B_Inconsistencia->setEnabled(inconsistente);
    btnAlterar->setEnabled(inconsistente);
    btnProximaInconsistencia->setEnabled(inconsistente);
    inconsistente_ = inconsistente;
    if (!inconsistente) {
        // Ready to post: nothing can bring the inconsistencies back, so the history is
        // read-only from now on.
        historicoEditavel_ = false;
        Q_MovimentoExtrato.FieldByName(QStringLiteral("HISTORICO")).SetReadOnly(true);
    }
    mostraSituacao();
    PreencheAbas();
    // The screen opens on the first day that holds inconsistent lines (the first day when
    // none does), so the user sees at once where the problems are.
    const int primeira = inconsistente ? MarcaAbasInconsistentes() : 0;
    MarcaAbaContinuidade();
    // Selecting the tab is kept silent because the signal would not come at all when the index
    // stays the same, and would open the day twice when it changes. The call below opens it
    // exactly once. With no tabs the index is -1 and the day is an invalid date.
    preenchendoAbas_ = true;
    TabControl_Data->setCurrentIndex(TabControl_Data->count() > 0 ? primeira : -1);
    preenchendoAbas_ = false;
    AbreMovimentoData(diaDaAba(TabControl_Data->currentIndex()));
}

// Writes the number of marked lines on each tab that has some and returns the index of the first
// such tab, or 0 when there is none. The counts stay in vermelhasDoDia_ between calls, so a
// correction has to refresh only the days listed in diasCorrigidos_; an empty list means counting
// all days again.
int TF_ExtratoBancarioImportacaoExtrato::MarcaAbasInconsistentes() {
    // One statement counts every day's marked lines, with the grid's own marking, so a tab
    // counts exactly the lines the grid draws red on that day. A corrected history changes
    // the marks of its own day only: then that day alone is counted again.
    Query marcadas(Q_MovimentoExtrato.DataBase());
    // The second argument adds the :DATA_MOVIMENTO parameter to the statement. The loop over
    // diasCorrigidos_ below sets that parameter, and it runs exactly when the list is not empty.
    ReviewQueries::DefineLinhasMarcadasPorDia(marcadas, !diasCorrigidos_.empty());
    const auto conta = [&] {
        marcadas.Open();
        for (marcadas.First(); !marcadas.Eof(); marcadas.Next())
            vermelhasDoDia_.insert(
                marcadas.FieldByName(QStringLiteral("DATA")).AsDate(),
                int(marcadas.FieldByName(QStringLiteral("VERMELHAS")).AsInteger()));
    };
    if (diasCorrigidos_.empty()) {
        vermelhasDoDia_.clear();
        conta();
    }
    for (const QDate& dia : diasCorrigidos_) {
        // The old count goes first because the statement returns no row for a day without marked
        // lines. If a day had 1 marked line and the correction cleared it, nothing would be
        // inserted and the tab would still read 1. A day listed twice is merely counted twice,
        // with the same result.
        vermelhasDoDia_.remove(dia);
        marcadas.Close();
        marcadas.ParamByName(QStringLiteral("DATA_MOVIMENTO")).SetAsDate(dia);
        conta();
    }
    int primeira = -1;
    for (int aba = 0; aba < TabControl_Data->count(); ++aba) {
        // A day absent from the map yields 0, so its tab keeps the plain date and colour.
        const int vermelhas = vermelhasDoDia_.value(diaDaAba(aba));
        if (vermelhas == 0)
            continue;
        // For 3 marked lines on 5 March 2024 the caption becomes "05/03/2024 (3)". This is why the
        // day is taken from the tab's data and never parsed from its text.
        TabControl_Data->setTabText(aba, dataCurta(diaDaAba(aba)) +
                                             QStringLiteral(" (%1)").arg(vermelhas));
        TabControl_Data->setTabTextColor(aba, kVermelho);
        if (primeira < 0)
            primeira = aba;
    }
    return std::max(primeira, 0);
}

// An index of -1, which the tab bar reports when it has no tabs, gives an invalid date.
QDate TF_ExtratoBancarioImportacaoExtrato::diaDaAba(int aba) const {
    return aba < 0 ? QDate() : TabControl_Data->tabData(aba).toDate();
}

void TF_ExtratoBancarioImportacaoExtrato::PreencheAbas() {
    preenchendoAbas_ = true;
    // Resets the flag also when reading the days throws; left set, it would make the screen ignore
    // each later click on a tab.
    const auto fim = qScopeGuard([this] { preenchendoAbas_ = false; });
    // Removing tabs changes the current one and emits currentChanged, which the flag set above
    // silences.
    while (TabControl_Data->count() > 0)
        TabControl_Data->removeTab(0);
    View_Inconsistencia->setVisible(true);
    Panel_Alterar->setVisible(true);
    for (Q_Data_Inconsistencias.First(); !Q_Data_Inconsistencias.Eof();
         Q_Data_Inconsistencias.Next())
        AdicionaAba(int(Q_Data_Inconsistencias.FieldByName(QStringLiteral("TABINDEX")).AsInteger()),
                    Q_Data_Inconsistencias.FieldByName(QStringLiteral("DATA")).AsDate());
}

void TF_ExtratoBancarioImportacaoExtrato::AdicionaAba(int tabIndex, const QDate& data) {
    // the day itself travels with the tab: a marked tab's caption also holds a count
    TabControl_Data->setTabData(TabControl_Data->addTab(dataCurta(data)), data);
    // TABINDEX counts from 1 and tabs count from 0: the day with TABINDEX 3 is tab 2.
    TabControl_Data->setCurrentIndex(tabIndex - 1);
    // The strip paints as it fills.
    if (TabControl_Data->isVisible())
        TabControl_Data->repaint();
}

// Runs after the tab bar has moved but before the query has: the query still holds the lines of
// the previous day, so a pending history can be saved from it.
void TF_ExtratoBancarioImportacaoExtrato::TabControl_DataChange() {
    if (preenchendoAbas_ || TabControl_Data->currentIndex() < 0)
        return;
    // A history being edited is saved before the day changes, as when the line is left.
    View_Inconsistencia->FinalizaEditor();
    // When something was saved, the refresh has already rebuilt the tabs and opened a day of its
    // own choice, the first marked one. The tab that was clicked no longer counts, and opening it
    // here would undo that choice.
    if (GravaHistoricoPendente())
        return;
    AbreMovimentoData(diaDaAba(TabControl_Data->currentIndex()));
}

// A history can be waiting in two places: typed into the current record but not posted, or posted
// to the cache but not yet written to the staging table.
bool TF_ExtratoBancarioImportacaoExtrato::HistoricoPendente() const {
    return Q_MovimentoExtrato.Active() &&
           ((emEdicao(Q_MovimentoExtrato) && Q_MovimentoExtrato.Modified()) ||
            Q_MovimentoExtrato.UpdatesPending());
}

// Returns true when it saved and validated. The tabs and the open day have then been rebuilt, so
// callers stop instead of working with the line or day they had before.
bool TF_ExtratoBancarioImportacaoExtrato::GravaHistoricoPendente() {
    if (!HistoricoPendente())
        return false;
    // The line is posted only if it is still being edited; otherwise it is already in the cache
    // and just needs writing.
    GravaHistorico(emEdicao(Q_MovimentoExtrato));
    RevalidaEAtualiza();
    return true;
}

void TF_ExtratoBancarioImportacaoExtrato::ProximaInconsistencia() {
    View_Inconsistencia->FinalizaEditor();
    if (GravaHistoricoPendente())
        return; // the screen now stands on the first day still with red lines
    const int abas = TabControl_Data->count();
    if (abas == 0)
        return;
    const int inicio = TabControl_Data->currentIndex();
    // This day after the current line, then each marked day in turn, then this day again
    // from its top.
    for (int passo = 0; passo <= abas; ++passo) {
        // With 3 tabs and tab 1 current, the steps visit tabs 1, 2, 0 and 1 again. The extra last
        // step covers the marked lines above the current one on the starting day.
        const int aba = (inicio + passo) % abas;
        // Step 0 looks at the current day without checking its colour; the later steps skip tabs
        // that are not marked, which avoids opening days with nothing to show.
        if (passo > 0 && TabControl_Data->tabTextColor(aba) != kVermelho)
            continue;
        if (aba != TabControl_Data->currentIndex())
            TabControl_Data->setCurrentIndex(aba); // opens the day
        // Only step 0 starts after the current row. The others pass -1, so their search begins at
        // row 0. The tab change above opens the day before returning, so the rows searched are
        // those of the new day.
        const int depoisDe = passo == 0 ? View_Inconsistencia->currentIndex().row() : -1;
        const int linha = ProximaLinhaVermelha(depoisDe);
        if (linha < 0)
            continue;
        const QModelIndex celula = DS_MovimentoExtrato->index(linha, 0);
        View_Inconsistencia->setCurrentIndex(celula);
        View_Inconsistencia->scrollTo(celula);
        View_Inconsistencia->setFocus();
        return;
    }
}

// Looks strictly below the given row and returns -1 when no marked row follows or no day is open.
// The test is the one EstiloCelula uses to paint a line red; keep the two alike.
int TF_ExtratoBancarioImportacaoExtrato::ProximaLinhaVermelha(int linha) const {
    const Field* marcador = Q_MovimentoExtrato.FindField(QStringLiteral("INCONSISTENCIA"));
    if (!Q_MovimentoExtrato.Active() || !marcador)
        return -1;
    for (int row = linha + 1; row < Q_MovimentoExtrato.RecordCount(); ++row) {
        const QString marca = Q_MovimentoExtrato.valueAt(row, marcador->Index()).toString();
        if (marca == u"E" || marca == u"I")
            return row;
    }
    return -1;
}

void TF_ExtratoBancarioImportacaoExtrato::MarcaAbaContinuidade() {
    // The days are in order: the first day's tab is the first tab.
    const bool aviso =
        continuidade_ && TabControl_Data->count() > 0 && diaDaAba(0) == continuidade_->firstDay;
    // QTabBar has a setter for a tab's text colour but none for its background, hence the style
    // sheet. An empty one removes the highlight when the warning does not apply.
    TabControl_Data->setStyleSheet(
        aviso ? QStringLiteral("QTabBar::tab:first { background: rgb(255, 221, 0); "
                               "padding: 3px 10px; }")
              : QString());
    if (aviso) {
        // The tooltip belongs to the tab and disappears when PreencheAbas recreates it, so this
        // method has to run after each rebuild.
        TabControl_Data->setTabToolTip(0, BalanceTexts::continuidade(*continuidade_));
        Lbl_Continuidade->setText(BalanceTexts::continuidade(*continuidade_));
    }
}

// Rebuilds the grid of balances from nothing, because it runs on first show and again at each
// change of language. The amounts come from the session, not from the staging tables.
void TF_ExtratoBancarioImportacaoExtrato::MostraSaldos() {
    // takeAt hands the layout item over to the caller and leaves its widget alive, so both are
    // deleted; otherwise the old labels would stay on screen under the new ones.
    while (QLayoutItem* item = Grid_Saldos->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<StatementBalance>& saldos = context_.session.SaldosDoArquivo();
    GroupBox_Saldos->setVisible(!saldos.empty());
    // A balance the file does not give is shown as "-", which keeps it apart from a balance of
    // zero.
    const auto texto = [](const std::optional<qint64>& cents) {
        return cents ? BalanceTexts::valor(*cents) : QStringLiteral("-");
    };
    const QStringList titulos = {tr("Conta"),   tr("Saldo inicial"), tr("Créditos"),
                                 tr("Débitos"), tr("Saldo final"),   tr("Diferença")};
    for (int coluna = 0; coluna < titulos.size(); ++coluna)
        Grid_Saldos->addWidget(new QLabel(titulos[coluna], GroupBox_Saldos), 0, coluna,
                               coluna == 0 ? Qt::AlignLeft : Qt::AlignRight);
    QStringList divergentes;
    int linha = 1;
    for (const StatementBalance& saldo : saldos) {
        // Three outcomes: no value shows "-", zero shows "confere", and another amount is shown in
        // red and adds a sentence about the opening balance below the grid.
        const auto diferenca = saldo.differenceCents();
        const QStringList valores = {
            saldo.agencia ? QStringLiteral("%1 / %2").arg(*saldo.agencia).arg(saldo.conta)
                          : QString::number(saldo.conta),
            texto(saldo.openingCents),
            BalanceTexts::valor(saldo.creditCents),
            BalanceTexts::valor(saldo.debitCents),
            texto(saldo.closingCents),
            diferenca ? (*diferenca == 0 ? tr("confere") : BalanceTexts::valor(*diferenca))
                      : QStringLiteral("-")};
        for (int coluna = 0; coluna < valores.size(); ++coluna) {
            auto* valor = new QLabel(valores[coluna], GroupBox_Saldos);
            // Rows start at 1, under the titles, so Lbl_Saldo_2_5 is the difference (column 5) of
            // the second balance. The column number is tied to the order of titulos and valores.
            valor->setObjectName(QStringLiteral("Lbl_Saldo_%1_%2").arg(linha).arg(coluna));
            if (coluna == 5 && diferenca && *diferenca != 0)
                pintaTexto(valor, kVermelho);
            Grid_Saldos->addWidget(valor, linha, coluna,
                                   coluna == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
        if (diferenca && *diferenca != 0)
            divergentes << BalanceTexts::saldoInicialDivergente(saldo);
        ++linha;
    }
    Grid_Saldos->setColumnStretch(0, 1);
    Lbl_SaldoInicial->setText(divergentes.join(u'\n'));
    Lbl_SaldoInicial->setVisible(!divergentes.isEmpty());
}

// Loads the lines of one day, closing the query first so that the new parameter applies to a fresh
// read. An edit still pending has to be saved before coming here, as TabControl_DataChange does.
// An invalid day hides the banner.
void TF_ExtratoBancarioImportacaoExtrato::AbreMovimentoData(const QDate& dia) {
    Lbl_Continuidade->setVisible(continuidade_ && dia.isValid() && dia == continuidade_->firstDay);
    Q_MovimentoExtrato.Close();
    Q_MovimentoExtrato.ParamByName(QStringLiteral("DATA_MOVIMENTO")).SetAsDate(dia);
    Q_MovimentoExtrato.Open();
}

void TF_ExtratoBancarioImportacaoExtrato::Q_MovimentoExtratoAfterOpen() {
    Q_MovimentoExtrato.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(kFormatoValor);
    // Evaluated for the line the day opens on; a day without lines switches the command off.
    HabilitaCorrespondencia();
}

// The command needs an open day with a current line, a history that no correspondence in use
// matches, and the right to insert. The emptiness tests come first so that the field is not read
// without a record.
void TF_ExtratoBancarioImportacaoExtrato::HabilitaCorrespondencia() {
    const bool semCorrespondencia =
        Q_MovimentoExtrato.Active() && !Q_MovimentoExtrato.IsEmpty() &&
        Q_MovimentoExtrato.FieldByName(QStringLiteral("SEM_CORRESPONDENCIA")).AsString() == u"S";
    const bool habilita = semCorrespondencia && !semDireitoDeInclusao_;
    btnCadastrarCorrespondencia->setEnabled(habilita);
    CadastrarCorrespondencia1->setEnabled(habilita);
}

void TF_ExtratoBancarioImportacaoExtrato::Q_TotalAfterOpen() {
    Q_Total.FieldByName(QStringLiteral("TOTAL_DEBITO")).SetDisplayFormat(kFormatoValor);
    Q_Total.FieldByName(QStringLiteral("TOTAL_CREDITO")).SetDisplayFormat(kFormatoValor);
    MostraTotais();
}

void TF_ExtratoBancarioImportacaoExtrato::MostraTotais() {
    // DefineTotal returns no row when nothing is staged; the three labels are then blank instead
    // of showing zeros.
    const bool vazio = !Q_Total.Active() || Q_Total.IsEmpty();
    const auto texto = [&](const char* campo) {
        return vazio ? QString() : Q_Total.FieldByName(QString::fromLatin1(campo)).DisplayText();
    };
    Lbl_Lancamentos->setText(texto("QTDE_LANCAMENTO"));
    Lbl_Debito->setText(texto("TOTAL_DEBITO"));
    Lbl_Credito->setText(texto("TOTAL_CREDITO"));
}

// ----------------------------------------------------------------------------- corrections

void TF_ExtratoBancarioImportacaoExtrato::btnAlterarClick() {
    // Brings a history still in the editor into the dataset, so that the save below includes it.
    View_Inconsistencia->FinalizaEditor();
    if (!Q_MovimentoExtrato.Active() || Q_MovimentoExtrato.IsEmpty())
        return;
    // Saved even when nothing changed: pressing "Alterar" always validates every line
    // again (a history registered meanwhile clears the lines it names).
    GravaHistorico(true);
    RevalidaEAtualiza(true);
}

// Writes the cached history to the staging table in a transaction of its own and notes which
// documents and days changed. With postaLinha the current line is posted first, even if untouched;
// without it, only changes already in the cache are written. It does not validate: callers follow
// it with RevalidaEAtualiza.
void TF_ExtratoBancarioImportacaoExtrato::GravaHistorico(bool postaLinha) {
    LongWork trabalho(&context_.session); // refused while the import posts or validates
    Query& linhas = Q_MovimentoExtrato;
    Database& database = linhas.DataBase();
    // A transaction that is already open is joined rather than nested, and the commit below ends
    // it too.
    if (!database.InTransaction())
        database.StartTransaction();
    try {
        if (postaLinha) {
            if (!emEdicao(linhas))
                linhas.Edit();
            // Tells Q_MovimentoExtratoAfterPost that this post comes from a save in progress.
            // Without it the handler would queue a second save and validation.
            gravandoHistorico_ = true;
            const auto fim = qScopeGuard([this] { gravandoHistorico_ = false; });
            linhas.Post();
        }
        linhas.ApplyUpdates();
        if (database.InTransaction())
            database.Commit();
    } catch (...) {
        if (database.InTransaction())
            database.Rollback();
        // After the rollback the line goes back to editing, so the user can correct the history
        // and try again. The exception is then passed on, which keeps the callers from validating.
        if (!emEdicao(linhas) && !linhas.IsEmpty()) {
            try {
                linhas.Edit();
            } catch (...) {
                // the original failure is the one to report
            }
        }
        throw;
    }
    const Field& documento = linhas.FieldByName(QStringLiteral("NUMERO_DOCUMENTO"));
    const Field& dia = linhas.FieldByName(QStringLiteral("DATA_LANCAMENTO"));
    // The modified rows are collected before CommitUpdates settles them. Document and day are
    // enough to find the lines again: the update also changes other staging lines, but just those
    // with the same document and day as the edited one.
    for (const int row : linhas.ModifiedRows())
        corrigidos_.push_back({linhas.valueAt(row, documento.Index()).toString(),
                               linhas.valueAt(row, dia.Index()).toDate()});
    linhas.CommitUpdates();
}

void TF_ExtratoBancarioImportacaoExtrato::Q_MovimentoExtratoAfterPost() {
    if (gravandoHistorico_)
        return; // the save that posted the line validates when it is done
    // The user left the edited line: once the move is over, the history is saved and the
    // file validated again with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This runs from the event loop, outside any guarded slot, so it needs its own guard
            // to report an exception.
            runGuarded([this] {
                // Checked again on arrival: between the post and this call, a tab change or a
                // button may already have saved the line, and then nothing is pending.
                if (!Q_MovimentoExtrato.Active() || !Q_MovimentoExtrato.UpdatesPending())
                    return;
                GravaHistorico(false);
                RevalidaEAtualiza();
            });
        },
        Qt::QueuedConnection);
}

// Validates the file again and refreshes the screen. By default the work is limited to the lines
// in corrigidos_ and their days; todasAsLinhas empties that list, and an empty list stands for all
// lines.
void TF_ExtratoBancarioImportacaoExtrato::RevalidaEAtualiza(bool todasAsLinhas) {
    LongWork trabalho(&context_.session);
    WaitCursor ocupado;
    validacaoEmDia_ = false; // until the validation and the refresh have both run
    if (todasAsLinhas)
        corrigidos_.clear();
    // Clears the list of days even when the validation throws; a leftover day would make a later
    // refresh count that day alone and keep old counts for the others.
    const auto recontadas = qScopeGuard([this] { diasCorrigidos_.clear(); });
    diasCorrigidos_.clear();
    // The days are copied before the validation because RevalidaLinhasImportadas empties
    // corrigidos_, while MarcaAbasInconsistentes needs them afterwards. If two lines of 5 March
    // were corrected, that day appears twice, which does no harm.
    for (const ImportSession::DocumentoDoDia& corrigido : corrigidos_)
        diasCorrigidos_.push_back(corrigido.dia);
    RevalidaLinhasImportadas();
    HabilitaBotao();
    validacaoEmDia_ = true;
}

void TF_ExtratoBancarioImportacaoExtrato::RevalidaLinhasImportadas() {
    // The list is taken out before the call, so a validation that fails does not leave its entries
    // behind for the next one.
    const std::vector<ImportSession::DocumentoDoDia> corrigidos = std::exchange(corrigidos_, {});
    // The validation hands back a text when it declines to run or to finish, and that text is what
    // the user sees.
    if (const auto recusa = posting_->RevalidaLinhasImportadas(corrigidos))
        Dialog::refuse(*recusa, Dialog::Kind::Warning);
}

// Registers a correspondence for the history of the current line. If a typed history had to be
// saved first, it stops there, because the refresh may have moved to another line. The action's
// enabled state is tested as well, since it holds the verdict of HabilitaCorrespondencia on the
// current line.
void TF_ExtratoBancarioImportacaoExtrato::CadastraCorrespondencia() {
    View_Inconsistencia->FinalizaEditor();
    // A history typed but not saved is saved first: it may need no correspondence.
    if (GravaHistoricoPendente() || !CadastrarCorrespondencia1->isEnabled())
        return;
    const Query& linha = Q_MovimentoExtrato;
    TF_CadastroCorrespondencia cadastro(
        linha.DataBase(), qint64(linha.FieldByName(QStringLiteral("BANCO")).AsFloat()),
        linha.FieldByName(QStringLiteral("HISTORICO")).AsString(), this);
    // Leaving the dialog without accepting changes nothing here, so the costly validation is
    // skipped.
    if (cadastro.exec() != QDialog::Accepted)
        return;
    // A correspondence matches by bank and history, so it can clear lines on several days; with no
    // corrections waiting in corrigidos_, all of them are validated.
    RevalidaEAtualiza();
}

void TF_ExtratoBancarioImportacaoExtrato::B_InconsistenciaClick() {
    View_Inconsistencia->FinalizaEditor();
    // The line being edited is saved and the file validated again first, unless nothing
    // changed since the last validation: on a large file that takes seconds and would
    // give the same list.
    if (HistoricoPendente() || !validacaoEmDia_) {
        // An open line is put into editing so that the save has a record to post; on an empty day
        // btnAlterarClick returns without validating.
        if (Q_MovimentoExtrato.Active() && !Q_MovimentoExtrato.IsEmpty() &&
            !emEdicao(Q_MovimentoExtrato))
            Q_MovimentoExtrato.Edit();
        btnAlterarClick();
    } else if (emEdicao(Q_MovimentoExtrato)) {
        Q_MovimentoExtrato.Cancel(); // an edit that changed nothing
    }
    // Tested after the validation above, which may just have cleared the last inconsistency
    // although the button was enabled when pressed.
    if (context_.session.Q_Inconsistencias().IsEmpty()) {
        Dialog::messageDlg(tr("Não existe Inconsistências"), Dialog::Kind::Information);
        return;
    }
    if (context_.previewInconsistencias)
        context_.previewInconsistencias(this);
}

// ----------------------------------------------------------------------------- posting

void TF_ExtratoBancarioImportacaoExtrato::B_GravaClick() {
    // Starts as a failure, so that only an outcome the posting really assigned can lead to the
    // success branch.
    ImportPosting::Outcome resultado{ImportPosting::Outcome::Failed, {}};
    {
        WaitCursor ocupado; // until the posting is over, not over its messages
        // The posting runs inside the progress dialog and its outcome comes out through the
        // captured variable. It is examined after this block, when the wait cursor is gone.
        ImportProgressDialog::run(context_.session, this, B_Sair,
                                  [&] { resultado = posting_->Grava(); });
    }
    switch (resultado.kind) {
    case ImportPosting::Outcome::ConciliatedDays:
    case ImportPosting::Outcome::ExistingStatement:
        // These two outcomes carry a text for the user. Control cannot reach the success steps
        // from here, as the next case aborts.
        Dialog::refuse(resultado.text, Dialog::Kind::Warning);
    case ImportPosting::Outcome::Inconsistent:
        // Ends the click without a message of its own, and the screen stays open.
        throw Abort();
    case ImportPosting::Outcome::Failed:
        Dialog::showMessage(resultado.text);
        throw Abort();
    case ImportPosting::Outcome::Posted:
        break;
    }
    B_Grava->setEnabled(false); // posted once: a click that arrives now posts nothing
    Dialog::messageDlg(resultado.text, Dialog::Kind::Information);
    // The callback is optional and runs before this screen ends, while the import dialog behind it
    // still exists.
    if (context_.fechaDialogo)
        context_.fechaDialogo();
    done(QDialog::Accepted);
}

void TF_ExtratoBancarioImportacaoExtrato::B_SairClick() {
    // An enabled B_Grava means the import is valid but not posted, so leaving would discard work
    // that is ready. With inconsistencies, or after a posting, the question is not asked.
    if (B_Grava->isEnabled() &&
        Dialog::messageDlg(tr("Deseja realmente sair sem gravar o extrato importado?"),
                           Dialog::Kind::Confirmation, Dialog::YesNo) != Dialog::Yes)
        return;
    // Leaving without posting undoes the session's open transaction before the import is ended,
    // and the screen closes last. If the user answers no, none of this happens.
    context_.session.DesfazTransacao();
    context_.session.EncerraImportacao();
    TF_Single_Form5::B_SairClick();
}
