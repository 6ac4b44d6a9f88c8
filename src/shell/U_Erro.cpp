/*
 * Turns an error message into what the user sees. Translate picks one of two paths: an ordinary
 * message is sent to the server for its display text and shown in TF_Erro, while one carrying the
 * on-line accounting marker makes the server record its inconsistencies and lists them in a
 * second, printable dialog. That dialog is built on the stack for a single showing, with its grid
 * and its printed report fed by the same query. Both paths go through the shared connection, so
 * the data module must exist first. The server's list is emptied again after the showing.
 */
#include "shell/U_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/data/Dialect.h"
#include "platform/data/ServerBlock.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Formatter.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

TF_Erro* F_Erro = nullptr;
// Points at a stack object in processaInconsistencias, so nothing may delete through it or keep a
// copy of it.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The marker of an error raised by the server's on-line accounting check.
const QLatin1String kContabilizacaoOnline("CTB_ONLINE");

// The printed list: A4 portrait, 10 mm margins (190 mm between them).
constexpr double kLargura = 190.0;

QFont fonte(int pontos, bool negrito = false) {
    QFont f(QStringLiteral("Arial"), pontos);
    f.setBold(negrito);
    return f;
}

// The columns of the printed list: left edge and width in millimetres.
struct Coluna {
    // Both values are measured from the left edge of the printable area, not from the edge of the
    // paper.
    double left;
    double width;
};
// The columns leave 1 mm between them: this one ends at 12 and the next starts at 13, then 31 and
// 32, 51 and 52, 74 and 75, 103 and 104. The last takes what is left, 190 - 104 = 86 mm. Widening
// one means shifting those to its right.
constexpr Coluna kEmpresa{0, 12};
constexpr Coluna kEspecie{13, 18};
constexpr Coluna kData{32, 19};
constexpr Coluna kChave{52, 22};
constexpr Coluna kDocumento{75, 28};
constexpr Coluna kDescricao{104, kLargura - 104};

// Places a column in a band; top counts from the band's own upper edge, so titles and detail
// fields share the same horizontal positions.
QRectF em(const Coluna& coluna, double top, double height) {
    return QRectF(coluna.left, top, coluna.width, height);
}

// Collects the calls in one block and sends them with a single Exec, in the order of the list. The
// dialect writes each call, so the names are given without any call syntax.
void runProcedures(const QStringList& routines) {
    ServerBlock block(Data_Base());
    const Dialect& dialect = Data_Base().dialect();
    for (const QString& routine : routines)
        block.Add(dialect.callProcedure(routine));
    block.Exec();
}

} // namespace

// ------------------------------------------------------------------------- TF_Erro

TF_Erro::TF_Erro(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(tr("Mensagem"));
    // The children are placed by hand for this size: the memo ends at 80 + 383 = 463, which leaves
    // the same 16 on the right as the icon has on the left.
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    // Created first and as large as the dialog, so the later children lie on top of it; its box
    // frame is the only border the frameless window draws.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setFrameShape(QFrame::Box);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, 48, 48);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(80, 16, 383, 136);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Makes the memo emit a signal instead of opening its standard edit menu; the connection
    // further down opens PopupMenu1 in its place.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(tr("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(200, 164, 80, 28);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = new QAction(this);
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = new QAction(this);
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return and the keypad's Enter are different keys in Qt, so both are listed.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    addAction(Fechar1); // its short-cut works while the dialog has the focus

    // The button and the menu entry share one handler, so a change to how the dialog closes
    // belongs in SpeedButton1Click.
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
    guardedConnect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    guardedConnect(Copiarinformaestcnicas1, &QAction::triggered, this,
                   &TF_Erro::Copiarinformaestcnicas1Click);
    // The position arrives in the memo's coordinates and the menu wants screen coordinates, hence
    // the mapping.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    // The two menu actions were created without text and get their captions from this table. It is
    // a child of the dialog and is freed with it.
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Mensagem"))
        .caption(SpeedButton1, QT_TR_NOOP("&OK"))
        .caption(Copiarinformaestcnicas1, QT_TR_NOOP("Copiar informações técnicas"))
        .caption(Fechar1, QT_TR_NOOP("Fechar"));
    texts->apply();
}

// Clears the global only when it points at this instance, so destroying another TF_Erro leaves the
// registered one reachable.
TF_Erro::~TF_Erro() {
    if (F_Erro == this)
        F_Erro = nullptr;
}

// The marker may stand anywhere in the message but must match in upper case. The sender plays no
// part in the choice.
void TF_Erro::Translate(QObject* /*sender*/, const QString& message) {
    if (message.contains(kContabilizacaoOnline, Qt::CaseSensitive))
        processaInconsistencias();
    else
        mostraMensagem(message);
}

// Blocks until the user closes the dialog. The raw text is stored before the server is asked, so
// the technical copy holds the original message and not the display text.
void TF_Erro::mostraMensagem(const QString& message) {
    sMensagemTecnica = message;
    {
        // The inner block frees the query before exec, so no cursor stays open while the dialog
        // waits for the user.
        Query query(Data_Base(), this);
        query.SQL().SetText(
            QStringLiteral("select ") +
            Data_Base().dialect().routine(QStringLiteral("KORVA.PKG_ERRO.MENSAGEM_ERRO"),
                                          {QStringLiteral(":1")}) +
            QStringLiteral(" mensagem from dual"));
        query.AddField(QStringLiteral("MENSAGEM"), FieldType::String);
        // The message travels as a parameter, so quotes or other special characters inside it
        // cannot break the statement.
        query.ParamByName(QStringLiteral("1")).SetAsString(message);
        query.Open();
        Memo1->setPlainText(query.FieldByName(QStringLiteral("MENSAGEM")).AsString());
    }
    exec();
}

// Runs in a fixed order: the server records its list, the screen reads and shows it, the list is
// wiped, and only then is a failure of the screen passed on.
void TF_Erro::processaInconsistencias() {
    // Stands outside the try block: when recording fails, the error leaves at once and neither the
    // screen nor the wiping below is reached.
    runProcedures({QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA")});
    std::exception_ptr failure;
    try {
        // Lives inside the try block, so the screen and its query are gone before the table they
        // read is emptied.
        TF_ProcessarContabilizacaoInconsistencia screen;
        F_ProcessarContabilizacaoInconsistencia = &screen;
        screen.Q_Inconsistencia.Close();
        screen.Q_Inconsistencia.Open();
        if (!screen.Q_Inconsistencia.IsEmpty())
            MostraInconsistencias(screen);
    } catch (...) {
        // Kept rather than thrown on, because the wiping below has to run first; the caller still
        // gets this error at the end.
        failure = std::current_exception();
    }
    F_ProcessarContabilizacaoInconsistencia = nullptr;

    // The server's list is emptied again whatever happened above.
    ServerBlock clear(Data_Base());
    clear.Add(Data_Base().dialect().callProcedure(
        QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA")));
    // Goes into the same block as the procedure call, so one Exec covers both.
    clear.Add(QStringLiteral("DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    clear.Exec();
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::MostraInconsistencias(TF_ProcessarContabilizacaoInconsistencia& screen) {
    screen.exec();
}

// Ends the exec call that mostraMensagem is waiting in; the dialog object itself stays alive for
// the next error.
void TF_Erro::SpeedButton1Click() {
    accept();
}

// Builds the displayed text, an empty line and the raw text, each part under its heading. With "A"
// shown and "B" as the raw message the result has five lines: heading, A, empty, heading, B. An
// empty memo adds no line under the first heading.
QString TF_Erro::InformacoesTecnicas() const {
    QStringList lines;
    lines << QStringLiteral("****** Mensagem Exibida ******");
    const QString shown = Memo1->toPlainText();
    if (!shown.isEmpty())
        lines << shown.split(u'\n');
    lines << QString() << QStringLiteral("****** Mensagem Técnica ******") << sMensagemTecnica;
    return lines.join(u'\n');
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(InformacoesTecnicas());
}

// ------------------------------------------ TF_ProcessarContabilizacaoInconsistencia

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      Q_Inconsistencia(Data_Base(), this), DS_Inconsistencia(Q_Inconsistencia, this) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(885, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; }"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Both tool buttons are created without text; their captions and hints come from the
    // translation table below.
    B_Sair = new QToolButton(ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));

    ToolBar1->addWidget(B_Sair);
    ToolBar1->addSeparator();
    B_Imprime = new QToolButton(ToolBar1);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));

    ToolBar1->addWidget(B_Imprime);
    layout->addWidget(ToolBar1);

    Q_Inconsistencia.setObjectName(QStringLiteral("Q_Inconsistencia"));
    // Reads every column and adds the first 250 characters of the description as DESCRICAO. The
    // grid shows that short form, while the report prints DESCRICAO_ERRO in full.
    Q_Inconsistencia.SQL().SetLines(
        {QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) AS DESCRICAO"),
         QStringLiteral("FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
         QStringLiteral("ORDER BY I.DATA, I.ESPECIE")});
    Q_Inconsistencia.AddField(QStringLiteral("CODIGO_EMPRESA"), FieldType::Integer,
                              QT_TRANSLATE_NOOP("FieldLabel", "Empresa"));
    Q_Inconsistencia.AddField(QStringLiteral("DATA"), FieldType::Date,
                              QT_TRANSLATE_NOOP("FieldLabel", "Data"));
    Q_Inconsistencia.AddField(QStringLiteral("CHAVE"), FieldType::String,
                              QT_TRANSLATE_NOOP("FieldLabel", "Chave"));
    Q_Inconsistencia.AddField(QStringLiteral("ESPECIE"), FieldType::String,
                              QT_TRANSLATE_NOOP("FieldLabel", "Espécie"));
    Q_Inconsistencia.AddField(QStringLiteral("DOCUMENTO"), FieldType::String,
                              QT_TRANSLATE_NOOP("FieldLabel", "Documento"));
    // Has no label because the grid does not show it; the report's memo needs the field.
    Q_Inconsistencia.AddField(QStringLiteral("DESCRICAO_ERRO"), FieldType::String);
    Q_Inconsistencia.AddField(QStringLiteral("DESCRICAO"), FieldType::String,
                              QT_TRANSLATE_NOOP("FieldLabel", "Descrição"));
    DS_Inconsistencia.setObjectName(QStringLiteral("DS_Inconsistencia"));
    // Sets which fields the grid shows and in what order; DESCRICAO comes last and so takes the
    // stretched section of the header.
    DS_Inconsistencia.setColumns({QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),
                                  QStringLiteral("CHAVE"), QStringLiteral("ESPECIE"),
                                  QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO")});

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(&DS_Inconsistencia);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DS_Inconsistencia.attachView(cxGrid1);
    layout->addWidget(cxGrid1, 1);

    L_Total = new QLabel(this);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    layout->addWidget(L_Total);
    // Opening the query is meant to reach the footer through this signal, so the code that opens
    // it does not touch the label.
    connect(&Q_Inconsistencia, &Query::layoutReset, this, [this] { updateFooter(); });
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Inconsistências Contábeis"))
        .caption(B_Sair, QT_TR_NOOP("&Sair"))
        .hint(B_Sair, QT_TR_NOOP("Fechar a tela"))
        .caption(B_Imprime, QT_TR_NOOP("&Imprime"))
        .hint(B_Imprime, QT_TR_NOOP("Imprimir o relatório"));
    texts->apply();
    // The footer is put together from a translated pattern and a number, which the translation
    // table does not cover, so it is rebuilt when the language changes.
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this,
            [this] { updateFooter(); });
    // The query is still closed here, so the footer starts with a total of 0.
    updateFooter();

    // Enter moves to the next control, as on every single-form screen.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* next = new QShortcut(QKeySequence(key), this);
        connect(next, &QShortcut::activated, this, [this] { focusNextChild(); });
    }
    guardedConnect(B_Sair, &QToolButton::clicked, this,
                   &TF_ProcessarContabilizacaoInconsistencia::B_SairClick);
    guardedConnect(B_Imprime, &QToolButton::clicked, this,
                   &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
    // Comes after the fields are declared, because the report is bound to this query and names its
    // fields.
    criaRelatorio();
    auto* sair = new QShortcut(QKeySequence(Qt::Key_Escape), this); // the same action as B_Sair
    guardedConnect(sair, &QShortcut::activated, this,
                   &TF_ProcessarContabilizacaoInconsistencia::B_SairClick);
    // Asks the server for the company and the date, so a database error here leaves the
    // constructor and the screen is never shown.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

// Prepares the two header texts of the report. The period runs from today to today, by the
// server's clock and not the workstation's.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = NomeEmpresa(EmpresaAtual());
    const QString hoje = Format::dateToString(DataServidor().date());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    cxGrid1->setFocus();
}

// The focus is set through runGuarded because an exception must not escape from an event handler
// into Qt's event loop.
void TF_ProcessarContabilizacaoInconsistencia::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TF_ProcessarContabilizacaoInconsistencia::B_SairClick() {
    close();
}

// Builds the report once per screen; nothing is laid out until B_ImprimeClick. The titles are
// translated here, so they keep the language that was active when the screen was created.
void TF_ProcessarContabilizacaoInconsistencia::criaRelatorio() {
    Relatorio = std::make_unique<Report>();
    Report& r = *Relatorio;
    // A4 is 210 mm wide, and two margins of 10 mm leave the 190 mm of kLargura; changing the
    // margin means changing that constant too.
    r.page = PageSetup::a4(QPageLayout::Portrait, 10.0);
    r.setPipeline(std::make_shared<QueryPipeline>(Q_Inconsistencia)); // Q_Relatorio

    Band& cabecalho = r.pageHeader;
    // The 22 mm hold, from the top: company 0 to 6, period 6.5 to 11.5, rule at 13, titles 14.5 to
    // 19.5 and rule at 20.5.
    cabecalho.heightMm = 22;
    // Left empty on purpose; RelatorioBeforePrint finds this label and the next by name and fills
    // them, so the names must stay the same in both places.
    cabecalho.add<ReportLabel>("pplbEmpresa", QRectF(0, 0, kLargura, 6), QString()).font =
        fonte(11, true);
    cabecalho.add<ReportLabel>("pplbPeriodo", QRectF(0, 6.5, kLargura, 5), QString()).font =
        fonte(9);
    cabecalho.add<ReportRule>("ppLinhaCabecalho", QRectF(0, 13, kLargura, 0), 0.3);
    const auto titulo = [&](const char* nome, const Coluna& coluna, const char* texto) {
        cabecalho.add<ReportLabel>(nome, em(coluna, 14.5, 5), tr(texto)).font = fonte(9, true);
    };
    titulo("ppLabelEspecie", kEspecie, QT_TR_NOOP("Espécie"));
    titulo("ppLabelDocumento", kDocumento, QT_TR_NOOP("Documento"));
    titulo("ppLabelDescricao", kDescricao, QT_TR_NOOP("Descrição"));
    titulo("ppLabelData", kData, QT_TR_NOOP("Data"));
    titulo("ppLabelChave", kChave, QT_TR_NOOP("Chave"));
    cabecalho.add<ReportRule>("ppLinhaTitulos", QRectF(0, 20.5, kLargura, 0));

    Band& detalhe = r.detail;
    detalhe.heightMm = 5;
    // Adds one data field per column; the last argument must be the name of a field declared on
    // Q_Inconsistencia.
    const auto campo = [&](const char* nome, const Coluna& coluna, const char* field) {
        detalhe.add<ReportDataField>(nome, em(coluna, 0.5, 4.5), QString::fromLatin1(field)).font =
            fonte(8);
    };
    campo("ppDBEmpresa", kEmpresa, "CODIGO_EMPRESA");
    campo("ppDBEspecie", kEspecie, "ESPECIE");
    campo("ppDBData", kData, "DATA");
    campo("ppDBChave", kChave, "CHAVE");
    campo("ppDBDocumento", kDocumento, "DOCUMENTO");
    // the whole description, not the 250 characters of the grid
    detalhe.add<ReportMemo>("ppDBMemoDescricao", em(kDescricao, 0.5, 4.5), "DESCRICAO_ERRO").font =
        fonte(8);

    Band& rodape = r.pageFooter;
    rodape.heightMm = 7;
    rodape.add<ReportRule>("ppLinhaRodape", QRectF(0, 0.5, kLargura, 0), 0.3);
    rodape
        .add<ReportLabel>("ppLabelKorva", QRectF(0, 1.5, 90, 4.5),
                          QStringLiteral("Korva - Sistemas Corporativos - RB"))
        .font = fonte(8, true);
    const QFont texto = fonte(8);
    // Measures a sample as long as a printed stamp in the footer's own font, plus 0.5 mm to spare,
    // so the date field is wide enough whatever the font's metrics.
    const double carimbo = TextMeasure::widthMm(texto, QStringLiteral("00/00/0000 00:00")) + 0.5;
    auto& emissaoLabel =
        rodape.add<ReportLabel>("ppLabelEmissao", QRectF(100, 1.5, 16, 4.5), tr("Emissão:"));
    emissaoLabel.font = texto;
    emissaoLabel.alignment = Qt::AlignRight;
    // Starts at 117, 1 mm after the right-aligned label that ends at 100 + 16 = 116, so label and
    // value read as a pair.
    auto& emissao = rodape.add<ReportSystemVariable>(
        "ppSystemVariableEmissao", QRectF(117, 1.5, carimbo, 4.5), SystemVariable::PrintDateTime);
    emissao.font = texto;
    // Spans 164 to 176, and the page number takes 177 to 190, flush with the right margin.
    auto& paginaLabel =
        rodape.add<ReportLabel>("ppLabelPagina", QRectF(kLargura - 26, 1.5, 12, 4.5), tr("Pag.:"));
    paginaLabel.font = texto;
    paginaLabel.alignment = Qt::AlignRight;
    auto& pagina = rodape.add<ReportSystemVariable>(
        "ppSystemVariablePagina", QRectF(kLargura - 13, 1.5, 13, 4.5), SystemVariable::PageNumber);
    pagina.font = texto;
    pagina.alignment = Qt::AlignRight;

    // Capturing this is sound because the screen owns the report, so the callback cannot outlive
    // it.
    r.BeforePrint = [this](Report&) { RelatorioBeforePrint(); };
}

// Copies the texts at print time, so a value assigned to either string after FormCreate still
// reaches the paper.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio->item<ReportLabel>(QStringLiteral("pplbEmpresa"))->caption = sEmpresaContabil;
    Relatorio->item<ReportLabel>(QStringLiteral("pplbPeriodo"))->caption = sPeriodoContabil;
}

// The device is chosen before the layout runs; the finished pages then go to the printing step
// with this screen as parent.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    Relatorio->deviceType = Report::Device::Printer;
    ReportDevices::print(ReportLayout::run(*Relatorio), this);
}

// Counts only while the query is open; a closed one gives 0 instead of being asked for its
// records.
void TF_ProcessarContabilizacaoInconsistencia::updateFooter() {
    const int rows = Q_Inconsistencia.Active() ? Q_Inconsistencia.RecordCount() : 0;
    L_Total->setText(tr("Total:%1").arg(Format::formatFloat(QStringLiteral(",0"), rows)));
}
