/*
 * Builds a small fixed-size dialog for starting a report and offers ways to show or export it. A
 * click on the preview or print button goes through ExecutaVisualiza or ExecutaImprime to guarded,
 * which lets one handler run at a time and then calls the virtual method a derived screen
 * overrides. Those overrides can use Preview and the export methods, which work on the caller's
 * report and query and take no ownership. BotaoClicado is the state the two buttons share; the
 * exports do not consult it.
 */
#include "framework/C_Print_Form5.h"

#include "framework/C_Preview.h"
#include "framework/DialogToolBar.h"
#include "framework/EnterNavigation.h"
#include "framework/QueryWorkbook.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Builds the tool bar first and the options area below it, then connects the buttons and applies
// the texts. A derived screen adds its own controls after this has finished, through
// clientLayout().
TF_Print_Form5::TF_Print_Form5(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(481, 199); // single border: not resizable

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(65, 26));
    B_Visualiza = toolBar_->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                      QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = toolBar_->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    B_Exportar = toolBar_->addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                     QStringLiteral("Exportar"));
    B_Envia = toolBar_->addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                  QStringLiteral("Enviar E-mail"));
    B_Sair = toolBar_->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"));
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    layout->addWidget(toolBar_->panel());
    // The stretch of 1 gives this area the height that the tool bar leaves over.
    client_ = new QVBoxLayout;
    client_->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(client_, 1);

    new EnterNavigation(this, EnterNavigation::Grids::MoveColumn); // the form previews keys

    // FormCreate: the two report buttons go through the guard.
    QCoreApplication::processEvents();
    // The lambdas call the guarded entry points, and the virtual handler is looked up at the
    // click, so a derived screen's override runs although the connection is made in the base
    // constructor.
    guardedConnect(B_Visualiza, &QToolButton::clicked, this,
                   [this] { ExecutaVisualiza(B_Visualiza); });
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprime(B_Imprime); });
    // Exit does not go through BotaoClicado, so a running report handler does not block it.
    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    BotaoClicado = false;

    // The lists hold the Portuguese, Spanish and English text, matched to the widgets by object
    // name. This apply() runs before a derived constructor's body, so it covers only the entries
    // given here.
    siLang_ = new TranslationTable(this);
    siLang_->windowTitle({"Relatorio", "Informe", "Report"})
        .caption(QStringLiteral("B_Visualiza"), {"&Visualiza", "&Visualiza", "&Preview"})
        .hint(QStringLiteral("B_Visualiza"),
              {"Exibir o relatório em vídeo", "Mostrar el informe en pantalla",
               "Show the report on screen"})
        .caption(QStringLiteral("B_Imprime"), {"&Imprime", "&Imprime", "&Print"})
        .hint(QStringLiteral("B_Imprime"),
              {"Imprimir o relatório", "Imprimir el informe", "Print the report"})
        .caption(QStringLiteral("B_Exportar"), {"E&xportar", "E&xportar", "E&xport"})
        .caption(QStringLiteral("B_Envia"), {"&Envia", "&Envía", "&Send"})
        .hint(QStringLiteral("B_Envia"), {"Enviar E-mail", "Enviar E-mail", "Send e-mail"})
        .caption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "&Exit"})
        .hint(QStringLiteral("B_Sair"),
              {"Fechar a janela", "Cerrar la ventana", "Close the window"});
    siLang_->apply();
}

// Done in the body, before QDialog's destructor deletes the child widgets.
TF_Print_Form5::~TF_Print_Form5() {
    delete toolBar_;
}

// Does nothing in the base: a screen that does not override it has a button without effect. The
// same holds for B_ImprimeClick.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick() {
    close();
}

// The member pointer names the base method, but calling through it still dispatches virtually and
// reaches the override.
void TF_Print_Form5::ExecutaVisualiza(QObject* sender) {
    guarded(&TF_Print_Form5::B_VisualizaClick, sender);
}

void TF_Print_Form5::ExecutaImprime(QObject* sender) {
    guarded(&TF_Print_Form5::B_ImprimeClick, sender);
}

void TF_Print_Form5::guarded(void (TF_Print_Form5::*handler)(QObject*), QObject* sender) {
    // The focused editor finishes its input first.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // A second click can arrive while the first handler runs, because a handler that opens a modal
    // window or processes events keeps the event loop going. It is dropped, not queued. The focus
    // has been cleared by then even for a dropped click.
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    // The destructor clears the flag on every way out, an exception included; otherwise one failed
    // report would leave both buttons dead. It holds a reference to the member, so the screen has
    // to exist until the handler returns.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{BotaoClicado};
    (this->*handler)(sender);
}

void TF_Print_Form5::Preview(QObject*, Report& report) {
    PreviewReport(report, this);
}

// The dialog gets plain pointers to the caller's objects. That holds because exec() blocks and the
// dialog is gone when this method returns.
void TF_Print_Form5::exportar_relatorio(Query& query, Report& report, int columns) {
    TF_RelatorioExportar dialog(this);
    dialog.Q_Registro = &query;
    dialog.ppRelatorio = &report;
    dialog.NumeroTotalColunas = columns;
    dialog.exec();
}

namespace {

// The question before a file is replaced; false when the user keeps the old one.
bool mayReplace(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    // Only an explicit Yes allows the replacement; any other result keeps the file.
    return Dialog::messageDlg(QCoreApplication::translate("TF_Print_Form5",
                                                          "O Arquivo informado já existe. \nDeseja "
                                                          "sobrescrever o arquivo existente?"),
                              Dialog::Kind::Warning, Dialog::YesNo) == Dialog::Yes;
}

void informExported() {
    Dialog::messageDlg(
        QCoreApplication::translate("TF_Print_Form5", "Relatório exportado com sucesso"),
        Dialog::Kind::Information);
}

} // namespace

// Writing, asking and opening share one try block, so a failure in any of them leads to the same
// message. Unlike the other two exports, it does not ask before writing.
void TF_Print_Form5::exportar_excel2(const Query& query, const QString& path) {
    try {
        QueryWorkbook::writeTyped(query, path);
        const Dialog::Button answer = Dialog::messageBox(
            tr("Exportação concluída! \nDeseja visualizar a planilha?"),
            tr(".:: Processo Concluído ::."), Dialog::Kind::Confirmation, Dialog::YesNo);
        if (answer == Dialog::Yes)
            AbrePlanilha(path);
    } catch (const Abort&) {
        // Abort goes on to the caller without a message. Handlers are tried in order, so this one
        // has to stand before the general one.
        throw;
    } catch (const std::exception&) {
        Dialog::messageDlg(tr("Erro ao Gerar Arquivo! Por favor verifique se esta "
                              "instalado o programa: Office ou OpenOffice."),
                           Dialog::Kind::Information);
    }
}

// Works by redirecting the report: PrintReport reads the device and the file name from it. Both
// fields keep these values afterwards, so a later PrintReport on the same object writes to this
// file again unless the caller resets them.
void TF_Print_Form5::exportar_pdf(Report& report, const QString& path) {
    if (!mayReplace(path))
        return;
    report.deviceType = Report::Device::PdfFile;
    report.textFileName = path;
    PrintReport(report, this);
    // Reached only if PrintReport did not throw.
    informExported();
}

void TF_Print_Form5::exportar_excel(const Query& query, const QString& path, int columns) {
    if (!mayReplace(path))
        return;
    {
        // The inner block ends the wait cursor before the success message appears; the question
        // about replacing the file comes before it for the same reason.
        WaitCursor hourglass;
        QueryWorkbook::writeAsTyped(query, path, columns);
    }
    informExported();
}

void TF_Print_Form5::AbrePlanilha(const QString& path) {
    // Whatever application the desktop opens spreadsheets with; the message stays the
    // one the users know.
    if (Dialog::openUrl(QUrl::fromLocalFile(path)))
        return;
    Dialog::messageBox(tr("Não foi possível iniciar o Microsoft Excel ou o "
                          "OpenOffice.\nVerifique se algum destes softwares estão "
                          "instalado!"),
                       tr(".:: Advertência ::."), Dialog::Kind::Warning);
}
