/*
 * Asks for a statement file, its layout and an optional period, stages the file's lines through an
 * ImportSession and opens the review window over them. The import button runs checkEntries and
 * then dispatch, which picks the text or the OFX import by the chosen layout; both end in
 * Tela_ImportacaoExtrato when there is something to review. Refusals leave by Abort or
 * Dialog::refuse, so the steps after them do not run. The review closes the dialog through a
 * callback to accept; accept and reject both pass through done, where FormClose ends the session's
 * transaction and rereads the statement screen's table.
 */
#include "import/dialog/U_ExtratoBancarioImportar.h"

#include "framework/DateEdit.h"
#include "framework/DialogToolBar.h"
#include "framework/RadioGroup.h"
#include "import/readers/ReaderErrors.h"
#include "import/report/RB_Inconsistencias.h"
#include "import/review/ImportProgressDialog.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "import/session/OfxImport.h"
#include "import/session/TextLayoutImport.h"
#include "platform/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>
#include <optional>

TF_ExtratoBancarioImportar* F_ExtratoBancarioImportar = nullptr;
// A replaceable function pointer: whatever is set here opens the review, and null makes the import
// stop after staging.
TF_ExtratoBancarioImportar::TelaRevisao TF_ExtratoBancarioImportar::AbreRevisao =
    &TF_ExtratoBancarioImportacaoExtrato::Executa;

namespace {

// The document that describes the 200-column layout, as the installation names it: a web
// address, or a file path. A relative path is looked for in the working folder, beside
// the program, and in the installed documentation (<prefix>/share/doc/extrato beside
// <prefix>/bin), so the button works wherever the host is started from. Nothing when the
// path names no file.
std::optional<QUrl> layoutDocument(const QString& address) {
    const QUrl url(address);
    // "C:/..." reads as a one-letter scheme: a Windows drive, not a web address
    if (url.scheme().size() > 1 && !url.isLocalFile())
        return url;
    // A file: address becomes a plain path here, so it passes the same tests as one typed as a
    // path.
    const QString path = url.isLocalFile() ? url.toLocalFile() : address;
    if (QFileInfo(path).isAbsolute()) {
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path);
        return std::nullopt;
    }
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& base : {QDir::currentPath(), program.absolutePath(),
                                program.absoluteFilePath(QStringLiteral("../share/doc/extrato"))}) {
        const QFileInfo file(QDir(base), path);
        if (file.isFile())
            return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return std::nullopt;
}

} // namespace

// Builds the whole form in code. The screen is kept by reference and must outlive the dialog;
// session_ and Q_Database both work on the connection from Data_Base.
TF_ExtratoBancarioImportar::TF_ExtratoBancarioImportar(TF_ExtratoBancario& screen, QWidget* owner)
    : TFilter5(owner), screen_(screen), session_(std::make_unique<ImportSession>(Data_Base())),
      Q_Database(std::make_unique<Query>(Data_Base())) {
    setObjectName(QStringLiteral("F_ExtratoBancarioImportar"));
    setWindowTitle(QStringLiteral("Informe o arquivo do extrato a ser importado..."));
    Q_Database->SQL().SetText(QStringLiteral("select /*PRG# 8738*/  1 from dual"));

    toolBar().addSeparator(QStringLiteral("Divider"), 12);
    B_LayoutTXT = toolBar().addButton(QStringLiteral("B_LayoutTXT"), QStringLiteral("&Layout TXT"));
    DialogToolBar::navyCaption(B_LayoutTXT);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Arquivo "), this);
    fileLabel->setObjectName(QStringLiteral("Label1"));
    edArquivo = new QLineEdit(this);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    fileLabel->setBuddy(edArquivo);
    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(edArquivo, 1);
    fileRow->addWidget(b_arquivo);
    clientLayout()->addLayout(fileRow);

    // The caption order must match the PadraoFebraban, OFX and TXT constants, because ItemIndex is
    // compared with them in dispatch, b_arquivoClick and FormShow.
    RadioGroup1 = new RadioGroup(
        QStringLiteral("RadioGroup1"), QStringLiteral("Layout do Arquivo"),
        {QStringLiteral("Padrão Febraban"), QStringLiteral("OFX"), QStringLiteral("TXT")}, this);
    RadioGroup1->SetItemIndex(PadraoFebraban);
    rdgOpcoesImportacao = new RadioGroup(
        QStringLiteral("rdgOpcoesImportacao"), QStringLiteral("Opções de Importação"),
        {QStringLiteral("Toda movimentação do Arquivo"), QStringLiteral("Somente período")}, this);
    rdgOpcoesImportacao->SetItemIndex(TodaMovimentacao);
    edtDataInicial = criaEditorData(this, QStringLiteral("edtDataInicial"));
    edtDataFinal = criaEditorData(this, QStringLiteral("edtDataFinal"));
    auto* period = new QGridLayout;
    auto* dataInicial = new QLabel(QStringLiteral("Data Inicial"), this);
    dataInicial->setObjectName(QStringLiteral("Label2"));
    auto* dataFinal = new QLabel(QStringLiteral("Data Final"), this);
    dataFinal->setObjectName(QStringLiteral("Label3"));
    period->addWidget(dataInicial, 0, 0);
    period->addWidget(edtDataInicial, 0, 1);
    period->addWidget(dataFinal, 1, 0);
    period->addWidget(edtDataFinal, 1, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(rdgOpcoesImportacao);
    options->addLayout(period);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroup1, 1);
    groups->addLayout(options, 1);
    clientLayout()->addLayout(groups);
    clientLayout()->addStretch(1);
    resize(545, 262);

    // Every caption in the language of the base's "&OK" and "&Cancela".
    translations()
        .windowTitle({"Informe o arquivo do extrato a ser importado...",
                      "Informe el archivo del extracto a importar...",
                      "Choose the statement file to import..."})
        .caption(QStringLiteral("B_LayoutTXT"), {"&Layout TXT", "&Layout TXT", "TXT &Layout"})
        .caption(QStringLiteral("Label1"), {"Arquivo ", "Archivo ", "File "})
        .caption(QStringLiteral("RadioGroup1"),
                 {"Layout do Arquivo", "Formato del Archivo", "File Layout"})
        .caption(QStringLiteral("RadioGroup1_0"),
                 {"Padrão Febraban", "Estándar Febraban", "Febraban Standard"})
        .caption(QStringLiteral("rdgOpcoesImportacao"),
                 {"Opções de Importação", "Opciones de Importación", "Import Options"})
        .caption(QStringLiteral("rdgOpcoesImportacao_0"),
                 {"Toda movimentação do Arquivo", "Todo el movimiento del Archivo",
                  "Every movement in the File"})
        .caption(QStringLiteral("rdgOpcoesImportacao_1"),
                 {"Somente período", "Solo el período", "Period only"})
        .caption(QStringLiteral("Label2"), {"Data Inicial", "Fecha Inicial", "Start Date"})
        .caption(QStringLiteral("Label3"), {"Data Final", "Fecha Final", "End Date"});
    // The keys above are the object names given earlier, with _0 or _1 added for a radio button;
    // renaming a widget means renaming its key.
    translations().apply();

    // Connected after the selections above are set, so building the form runs none of these
    // handlers.
    guardedConnect(RadioGroup1, &RadioGroup::clicked, this, [this] { RadioGroup1Click(); });
    guardedConnect(rdgOpcoesImportacao, &RadioGroup::clicked, this,
                   [this] { rdgOpcoesImportacaoClick(); });
    guardedConnect(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(); });
    guardedConnect(B_LayoutTXT, &QToolButton::clicked, this, [this] { B_LayoutTXTClick(); });
    F_ExtratoBancarioImportar = this;
}

TF_ExtratoBancarioImportar::~TF_ExtratoBancarioImportar() {
    // A later dialog may already have taken the pointer, and then it must keep it.
    if (F_ExtratoBancarioImportar == this)
        F_ExtratoBancarioImportar = nullptr;
}

// Gives a default PeriodWindow for the whole file, and otherwise the two dates, read at the moment
// of the import. The item index decides, so the dates still held by the disabled editors have no
// effect.
PeriodWindow TF_ExtratoBancarioImportar::Periodo() const {
    if (rdgOpcoesImportacao->ItemIndex() != SomentePeriodo)
        return PeriodWindow();
    return PeriodWindow{edtDataInicial->date(), edtDataFinal->date()};
}

void TF_ExtratoBancarioImportar::showEvent(QShowEvent* event) {
    TFilter5::showEvent(event);
    // Qt does not support exceptions that leave an event handler, so FormShow, which reads
    // database fields, goes through runGuarded.
    runGuarded([this] { FormShow(); });
}

// Runs at each show and puts the period back to the whole file with both dates at today, while the
// chosen layout and the file name are kept. The editors are disabled directly, so this does not
// depend on SetItemIndex raising clicked.
void TF_ExtratoBancarioImportar::FormShow() {
    const Field* agencia = screen_.Q_Conta.Active() && !screen_.Q_Conta.IsEmpty()
                               ? &screen_.Q_Conta.FieldByName("SEQUENCIAL_AGENCIA")
                               : nullptr;
    // 0 means no agency known: importOfx then leaves the request's agency unset.
    sequencial_agencia = agencia ? agencia->AsFloat() : 0;
    B_LayoutTXT->setVisible(RadioGroup1->ItemIndex() == TXT);
    edtDataInicial->setDate(QDate::currentDate());
    edtDataFinal->setDate(QDate::currentDate());
    rdgOpcoesImportacao->SetItemIndex(TodaMovimentacao);
    edtDataInicial->setEnabled(false);
    edtDataFinal->setEnabled(false);
    edArquivo->setFocus();
}

void TF_ExtratoBancarioImportar::RadioGroup1Click() {
    B_LayoutTXT->setVisible(RadioGroup1->ItemIndex() == TXT);
}

// Either choice sets both dates back to today, so dates typed before a switch are lost. The
// editors are disabled first and enabled again only for the period option.
void TF_ExtratoBancarioImportar::rdgOpcoesImportacaoClick() {
    edtDataInicial->setEnabled(false);
    edtDataFinal->setEnabled(false);
    edtDataInicial->setDate(QDate::currentDate());
    edtDataFinal->setDate(QDate::currentDate());
    if (rdgOpcoesImportacao->ItemIndex() == SomentePeriodo) {
        edtDataInicial->setEnabled(true);
        edtDataFinal->setEnabled(true);
    }
}

void TF_ExtratoBancarioImportar::b_arquivoClick() {
    Dialog::FileRequest request;
    request.title = tr("Selecione o arquivo a ser importado");
    request.fileName = edArquivo->text();
    // filterIndex below counts from 0 in this list: 0 is .ret, 1 .txt, 2 .ofx. A change of the
    // order here needs the same change in the switch.
    request.filters = {tr("Arquivos Texto (*.ret)"), tr("Arquivos Texto (*.txt)"),
                       tr("Arquivos OFX (*.ofx)"), tr("Todos (*.*)")};
    switch (RadioGroup1->ItemIndex()) {
    case OFX:
        request.defaultSuffix = QStringLiteral("ofx");
        request.filterIndex = 2;
        break;
    case TXT:
        request.defaultSuffix = QStringLiteral("txt");
        request.filterIndex = 1;
        break;
    default:
        request.defaultSuffix = QStringLiteral("ret");
        request.filterIndex = 0;
        break;
    }
    const QString chosen = Dialog::getOpenFileName(request);
    if (!chosen.isEmpty())
        edArquivo->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

// Tells apart three failures: no address configured, a path that names no file, and a document
// that could not be opened. A web address passes the second step unchecked.
void TF_ExtratoBancarioImportar::B_LayoutTXTClick() {
    const QString address = LeConfiguracao(QStringLiteral("ENDERECO_LAYOUT_TXT")).toString();
    if (address.trimmed().isEmpty())
        Dialog::refuse(tr("O endereço do documento do layout TXT não está configurado."),
                       Dialog::Kind::Information);
    const std::optional<QUrl> document = layoutDocument(address.trimmed());
    if (!document)
        Dialog::refuse(tr("O documento do layout TXT não foi encontrado: ") + address.trimmed(),
                       Dialog::Kind::Warning);
    // The code relies on refuse not returning: document is dereferenced here without another
    // check.
    if (!Dialog::openUrl(*document))
        Dialog::refuse(tr("Não foi possível abrir o documento do layout TXT: ") +
                           document->toDisplayString(QUrl::PreferLocalFile),
                       Dialog::Kind::Warning);
}

void TF_ExtratoBancarioImportar::SpeedButton2Click() {
    // The dialog has closed (the import was posted): a click that arrives now imports
    // nothing.
    if (closed_)
        throw Abort();
    // Has to come before dispatch: besides refusing bad entries it loads
    // Sequencial_Conta_Corrente, which both imports pass on.
    checkEntries();
    dispatch(edArquivo->text());
}

// Validates in a fixed order, period, then file name, then existence, and shows only the first
// problem. Each failure leaves the method early, so a normal return means the import may start.
void TF_ExtratoBancarioImportar::checkEntries() {
    Q_Database->Close();
    Q_Database->Open();
    Sequencial_Conta_Corrente = screen_.Sequencial_Conta_Corrente.toDouble();
    // Equal dates pass and select one day: 10 to 10 is accepted, 10 to 9 is refused. With the
    // whole file selected both editors hold today, so the test passes.
    if (edtDataFinal->date() < edtDataInicial->date()) {
        Dialog::messageDlg(tr("ATENÇÃO! A Data Inicial deve ser menor ou igual a "
                              "Data Final. Por favor verifique."),
                           Dialog::Kind::Error);
        edtDataInicial->setFocus();
        throw Abort();
    }
    if (edArquivo->text().trimmed().isEmpty())
        Dialog::refuse(tr("É necessário informar um arquivo para ser importado !"),
                       Dialog::Kind::Error);
    if (!QFileInfo(edArquivo->text()).isFile())
        Dialog::refuse(tr("Arquivo Inexistente !"), Dialog::Kind::Error);
}

void TF_ExtratoBancarioImportar::dispatch(const QString& path) {
    const QString bankCode = screen_.L_Banco->text();
    // The Febraban layout is the default branch, so it also takes an index that is neither TXT nor
    // OFX.
    switch (RadioGroup1->ItemIndex()) {
    case TXT:
        importTextLayout(path, true, bankCode);
        break;
    case OFX:
        importOfx(path, bankCode);
        break;
    default:
        importTextLayout(path, false, bankCode);
        break;
    }
}

// ImportaArquivoBradesco, ImportaArquivoSofisa and ImportaArquivoRetorno (chosen by the
// bank code) and ImportaArquivoTXT.
void TF_ExtratoBancarioImportar::importTextLayout(const QString& path, bool txt,
                                                  const QString& bankCode) {
    const TextLayoutParser parser{txt ? TextLayout::Txt : TextLayout::Febraban, bankCode};
    ImportSession::Outcome outcome;
    try {
        // The lambda fills outcome by reference, so it may be read only after run has come back
        // without an exception.
        ImportProgressDialog::run(*session_, this, SpeedButton1, [&] {
            outcome = importTextLayoutFile(*session_, parser, path, Periodo(),
                                           qint64(Sequencial_Conta_Corrente));
        });
    } catch (const FileStructureError& error) {
        Dialog::refuse(error.message(), Dialog::Kind::Error);
    }
    if (outcome == ImportSession::Outcome::NoLinesInPeriod)
        Dialog::refuse(tr("Não existe dados para o período selecionado.! "),
                       Dialog::Kind::Information);
    arquivoImportado_ = path;
    Tela_ImportacaoExtrato();
}

// ImportaArquivoOFX.
void TF_ExtratoBancarioImportar::importOfx(const QString& path, const QString& bankCode) {
    OfxImportRequest request;
    request.path = path;
    request.bankCode = bankCode;
    request.window = Periodo();
    request.Sequencial_Conta_Corrente = qint64(Sequencial_Conta_Corrente);
    if (sequencial_agencia != 0)
        request.sequencial_agencia = qint64(sequencial_agencia);
    OfxImportResult result;
    ImportProgressDialog::run(*session_, this, SpeedButton1,
                              [&] { result = OfxImport(*session_).ImportaArquivoOFX(request); });
    // Every outcome but Staged ends here with the message the result carries. The box starts as
    // Information and is raised to Error or Warning; Abort is thrown even after reject, so the
    // review does not open over a closed dialog.
    if (result.outcome != OfxImportResult::Outcome::Staged) {
        Dialog::Kind kind = Dialog::Kind::Information;
        if (result.box() == OfxImportResult::Box::Error)
            kind = Dialog::Kind::Error;
        else if (result.box() == OfxImportResult::Box::Warning)
            kind = Dialog::Kind::Warning;
        Dialog::messageDlg(result.message, kind);
        if (result.closesDialog())
            reject();
        throw Abort();
    }
    arquivoImportado_ = path;
    Tela_ImportacaoExtrato();
}

// Hands the review what it works with: the session by reference, the account's texts, the file
// name and two callbacks. The first closes this dialog, the second previews the inconsistencies.
// As accept leads to FormClose, the review has to have committed its work before it calls the
// first one.
void TF_ExtratoBancarioImportar::Tela_ImportacaoExtrato() {
    if (!AbreRevisao)
        return;
    const auto text = [this](const char* name) {
        return screen_.Q_Conta.Active() ? screen_.Q_Conta.FieldByName(name).AsString() : QString();
    };
    ImportReviewContext context{
        *session_,
        qint64(Sequencial_Conta_Corrente),
        text("CONTADIGITO"),
        text("CODIGO_BANCO"),
        text("CODIGO_AGENCIA"),
        arquivoImportado_,
        [this] { accept(); },
        [this](QWidget* parent) { previewInconsistencias(*session_, parent); }};
    AbreRevisao(context, this);
}

void TF_ExtratoBancarioImportar::done(int result) {
    // closed_ is set before FormClose runs, so a second call of done, even one made from inside
    // it, does not repeat the clean-up. It also makes SpeedButton2Click turn away late clicks.
    if (!closed_) {
        closed_ = true;
        runGuarded([this] { FormClose(); });
    }
    TFilter5::done(result);
}

void TF_ExtratoBancarioImportar::FormClose() {
    // An import that was not posted is not kept: a parse that found nothing in the
    // period leaves its transaction open, and the module's connection must not stay in
    // it once the dialog is gone.
    session_->DesfazTransacao();
    // Closing and reopening makes the table read its rows again, so a posted import shows up; a
    // table that was not open stays closed.
    if (screen_.MainTable.Active()) {
        screen_.MainTable.Close();
        screen_.MainTable.Open();
    }
}

// Runs the dialog modally on the stack and drops its result, since FormClose has already refreshed
// the screen by the time exec returns.
void AbreImportacaoExtrato(TF_ExtratoBancario& screen) {
    TF_ExtratoBancarioImportar dialog(screen, &screen);
    dialog.exec();
}
