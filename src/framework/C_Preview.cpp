/*
 * Lays a report out into pages and shows them in a modal window, or sends them to the printer or a
 * PDF file. Execute keeps a pointer to the report and opens the window; showing it runs FormShow,
 * whose focus change reaches NumEdit1Enter through the event filter, and there the layout fills
 * the viewer. The Executed flag keeps this to one layout per showing. From then on the buttons,
 * the keys and the page field move the viewer, and its pageChanged signal writes the page number
 * back into the field.
 */
#include "framework/C_Preview.h"

#include "framework/NumEdit.h"

#include "framework/DialogToolBar.h"
#include "framework/MenuItems.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The order matters to FormShow and AdrockComboBox1Change, which go by index: 0 to 2 are the
// worded choices, and from 3 on the text itself is parsed as the percentage. An entry added after
// the third must therefore be a number with a percent sign.
const QStringList kZoomItems = {"Largura da Página",
                                "Página Inteira",
                                "Tamanho Normal",
                                "10%",
                                "25%",
                                "50%",
                                "75%",
                                "100%",
                                "150%"};

// A sunken panel of the tool bar with its caption above its controls.
QHBoxLayout* sunkenPanel(QWidget* toolBar, const QString& name, const QString& caption) {
    auto* panel = new QFrame(toolBar);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    auto* title = new QLabel(caption, panel);
    // translate() addresses the caption by this derived name: Panel_Paginacao gives
    // Panel_Paginacao_Caption.
    title->setObjectName(name + QStringLiteral("_Caption"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    column->addLayout(row);
    // The cast is unchecked, so the tool bar's layout has to be a QHBoxLayout. Inserting at count
    // - 1 puts the panel in front of the last item: with 4 items it lands at index 3 and the
    // former last one stays at the end.
    auto* bar = static_cast<QHBoxLayout*>(toolBar->layout());
    bar->insertWidget(bar->count() - 1, panel);
    return row;
}

QToolButton* smallButton(QWidget* parent, const QString& name, const QString& glyph,
                         const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    return button;
}

} // namespace

// The steps depend on each other: buildToolBar adds to the layout installed just before it,
// buildMenu needs B_Imprime and B_Sair, and translate() needs the named widgets and actions. The
// signals of the buttons, the zoom list and the viewer are connected after that, so setting the
// controls up runs none of their handlers.
TF_Preview::TF_Preview(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();

    ppViewer1 = new ReportViewer(this);
    layout->addWidget(ppViewer1, 1);

    L_Status = new QLabel(QStringLiteral("..."), this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFixedHeight(15);
    layout->addWidget(L_Status);

    buildMenu();
    translate();

    guardedConnect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    guardedConnect(B_Salva, &QToolButton::clicked, this, [this] { B_SalvaClick(); });
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    guardedConnect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    guardedConnect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    guardedConnect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    // activated is emitted for the user's choice only, so the setCurrentIndex in FormShow does not
    // come back here as a zoom change.
    guardedConnect(AdrockComboBox1, &QComboBox::activated, this,
                   [this] { AdrockComboBox1Change(); });
    guardedConnect(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    guardedConnect(ppViewer1, &ReportViewer::statusChanged, this,
                   [this] { ppViewer1StatusChange(); });
    // Focus changes and key presses of the page field arrive in eventFilter, which drives the
    // layout, the page jump and the scrolling keys.
    NumEdit1->installEventFilter(this);
}

// The body runs before QDialog's destructor deletes the child widgets, so the tool bar object goes
// while the dialog is still whole.
TF_Preview::~TF_Preview() {
    delete toolBar_;
}

void TF_Preview::buildToolBar() {
    auto* toolBar = toolBar_ =
        new DialogToolBar(this, QStringLiteral("ToolBar1"), 55, QSize(65, 50));
    static_cast<QVBoxLayout*>(layout())->addWidget(toolBar->panel());
    B_Sair = toolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                QStringLiteral("Fechar a janela"));
    B_Imprime = toolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                   QStringLiteral("Imprimir o relatório"));
    B_Salva = toolBar->addButton(QStringLiteral("B_Salva"), QStringLiteral("Sal&va"),
                                 QStringLiteral("Salvar o relatório em arquivo"));
    // Stays hidden until OfereceSalvar(true); PreviewListing is the caller here that asks for it.
    B_Salva->hide();
    toolBar->addSeparator(QStringLiteral("ToolButton1"), 8);

    QHBoxLayout* pages =
        sunkenPanel(toolBar->toolBar(), QStringLiteral("Panel_Paginacao"), "Paginação");
    SpeedButton3 = smallButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("|◀"),
                               QStringLiteral("Primeira página"));
    SpeedButton4 = smallButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("◀"),
                               QStringLiteral("Página anterior"));
    NumEdit1 = new TNumEdit(this);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->SetAlignment(Qt::AlignCenter);
    // Page numbers are whole, and fieldPage converts the value to int.
    NumEdit1->SetDecimals(0);
    NumEdit1->SetValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(50);
    SpeedButton5 = smallButton(this, QStringLiteral("SpeedButton5"), QStringLiteral("▶"),
                               QStringLiteral("Próxima página"));
    SpeedButton6 = smallButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▶|"),
                               QStringLiteral("Última página"));
    // The list gives the order from left to right. Adding a control to the row also moves it from
    // the dialog to the sunken panel as its parent.
    for (QWidget* control : std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, NumEdit1,
                                                            SpeedButton5, SpeedButton6})
        pages->addWidget(control);

    QHBoxLayout* zoom = sunkenPanel(toolBar->toolBar(), QStringLiteral("Panel_Zoom"), "Zoom");
    AdrockComboBox1 = new QComboBox(this);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->addItems(kZoomItems);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    zoom->addWidget(AdrockComboBox1);

    // The page-number field takes the focus first: the pages appear as the window opens.
    setTabOrder(NumEdit1, AdrockComboBox1);
    // A click on a button must not take the focus from the page field: its loss would run
    // NumEdit1Exit, and the paging keys work only while the field has the focus.
    for (QToolButton* button :
         {B_Sair, B_Imprime, B_Salva, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        button->setFocusPolicy(Qt::NoFocus);
}

void TF_Preview::buildMenu() {
    PopupMenu1 = MenuItems::PopupMenu(this, QStringLiteral("PopupMenu1"));
    // The print and exit items are made from their buttons, so buildToolBar has to run first.
    // Their texts are then set without the ampersand that the button captions carry.
    Imprime1 = MenuItems::ButtonItem(PopupMenu1, QStringLiteral("Imprime1"), B_Imprime,
                                     QKeySequence(Qt::CTRL | Qt::Key_P));
    Imprime1->setText(QStringLiteral("Imprime"));
    MenuItems::Separator(PopupMenu1, QStringLiteral("N1"));
    Irparapgina1 =
        MenuItems::Item(PopupMenu1, QStringLiteral("Irparapgina1"),
                        QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = MenuItems::Item(PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                            QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuItems::Separator(PopupMenu1, QStringLiteral("N2"));
    Sair1 = MenuItems::ButtonItem(PopupMenu1, QStringLiteral("Sair1"), B_Sair,
                                  QKeySequence(Qt::Key_Escape));
    Sair1->setText(QStringLiteral("Sair"));
    // These two items have no button behind them and need a handler of their own; both merely move
    // the focus.
    guardedConnect(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(); });
    guardedConnect(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(); });
}

void TF_Preview::translate() {
    siLang_ = new TranslationTable(this);
    // Each list holds the Portuguese, Spanish and English text in that order. Entries are matched
    // by object name, so renaming a widget or an action means changing its key here too. The zoom
    // list gets rows for its three worded items only, as the percentages read the same in each
    // language.
    siLang_->windowTitle({"Visualização", "Visualización", "Preview"})
        .caption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "&Exit"})
        .hint(QStringLiteral("B_Sair"),
              {"Fechar a janela", "Cerrar la ventana", "Close the window"})
        .caption(QStringLiteral("B_Imprime"), {"&Imprime", "&Imprime", "&Print"})
        .hint(QStringLiteral("B_Imprime"),
              {"Imprimir o relatório", "Imprimir el informe", "Print the report"})
        .caption(QStringLiteral("B_Salva"), {"Sal&va", "&Guarda", "Sa&ve"})
        .hint(QStringLiteral("B_Salva"),
              {"Salvar o relatório em arquivo", "Guardar el informe en un archivo",
               "Save the report to a file"})
        .caption(QStringLiteral("Panel_Paginacao_Caption"), {"Paginação", "Paginación", "Pages"})
        .hint(QStringLiteral("SpeedButton3"), {"Primeira página", "Primera página", "First page"})
        .hint(QStringLiteral("SpeedButton4"),
              {"Página anterior", "Página anterior", "Previous page"})
        .hint(QStringLiteral("SpeedButton5"), {"Próxima página", "Próxima página", "Next page"})
        .hint(QStringLiteral("SpeedButton6"), {"Última página", "Última página", "Last page"})
        .hint(QStringLiteral("NumEdit1"),
              {"Ir para a página ...", "Ir a la página ...", "Go to page ..."})
        .caption(QStringLiteral("Imprime1"), {"Imprime", "Imprime", "Print"})
        .caption(QStringLiteral("Irparapgina1"),
                 {"Ir para página ...", "Ir a la página ...", "Go to page ..."})
        .caption(QStringLiteral("Sair1"), {"Sair", "Salir", "Exit"})
        .caption(QStringLiteral("Zoom1"), {"Zoom", "Zoom", "Zoom"})
        .hint(QStringLiteral("AdrockComboBox1"), {"Zoom", "Zoom", "Zoom"})
        .items(QStringLiteral("AdrockComboBox1"),
               {{"Largura da Página", "Ancho de la Página", "Page Width"},
                {"Página Inteira", "Página Entera", "Whole Page"},
                {"Tamanho Normal", "Tamaño Normal", "Normal Size"}});
    siLang_->apply();
}

// Only the address of the report is kept, and it is not cleared on return, so the report has to
// outlive the use of this window.
void TF_Preview::Execute(Report& report) {
    report_ = &report;
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* where = parentWidget() ? parentWidget()->screen() : screen())
        setGeometry(where->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The modal loop starts here; the show event, the layout and all handling of the pages happen
    // before this call returns.
    exec();
}

// Qt does not support exceptions that pass through its event handling, hence the guard around
// FormShow.
void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TF_Preview::OfereceSalvar(bool oferece) {
    B_Salva->setVisible(oferece);
}

// Clearing Executed makes the report be laid out anew for this showing. The zoom is set before the
// focus moves, so it is in place when the pages arrive.
void TF_Preview::FormShow() {
    Executed = false;
    // Two opening zooms are told apart: whole page selects list index 1, and any other setting
    // opens as page width with index 0.
    const bool inteira = ZoomInicial == ReportViewer::ZoomSetting::WholePage;
    AdrockComboBox1->setCurrentIndex(inteira ? 1 : 0);
    ppViewer1->setZoomSetting(inteira ? ReportViewer::ZoomSetting::WholePage
                                      : ReportViewer::ZoomSetting::PageWidth);
    // Gaining the focus sends FocusIn through eventFilter to NumEdit1Enter, which produces the
    // pages.
    NumEdit1->setFocus();
    // Where the window system gives no focus (no active window), the pages still come.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires, a set flag means the focus route has already done the work.
        // The window is the timer's context object, so the call is dropped if the window is
        // destroyed first.
        if (!Executed)
            runGuarded([this] { NumEdit1Enter(); });
    });
}

// Runs each time the field gains the focus, but lays the report out only the first time after
// FormShow. Without a report it just selects the text.
void TF_Preview::NumEdit1Enter() {
    if (!Executed && report_) {
        // Set before the layout starts, so a further focus event during a long layout cannot start
        // a second one. If the layout throws, the flag stays set and it is not tried again until
        // the next FormShow.
        Executed = true;
        ppViewer1->setPages(ReportLayout::run(*report_));
    }
    // With the old number selected, typing replaces it.
    NumEdit1->selectAll();
}

// The number is passed on as typed, with no check against the page count.
int TF_Preview::fieldPage() const {
    return int(NumEdit1->Value());
}

void TF_Preview::NumEdit1Exit() {
    // The viewer decides what a number out of range shows; the field then shows that.
    ppViewer1->gotoPage(fieldPage());
    // Called directly as well as by the signal, so the field is corrected even if the viewer stays
    // on its page and emits nothing.
    ppViewer1PageChange();
}

// While the field has the focus, the arrows, Home, End and the page keys move the document and not
// the text cursor. Returning true makes eventFilter swallow the key, so Enter does not go on to
// the dialog's default button either.
bool TF_Preview::NumEdit1KeyDown(QKeyEvent* key) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const int step = vertical->singleStep();
    // Compares for equality: Ctrl+End goes to the last page, while Ctrl+Shift+End only scrolls to
    // the bottom of the current one.
    const bool ctrlAlone = key->modifiers() == Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // Scrolls by ten single steps until the top is reached, and only then turns the page. The
        // scroll bar clamps the value: with a step of 20, going up from 150 asks for -50 and stops
        // at 0, and the next press shows the prior page.
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - 10 * step);
        } else {
            ppViewer1->priorPage();
            // Starts at the bottom, so reading upwards continues without a gap; the maximum is
            // read after the page change.
            vertical->setValue(vertical->maximum());
        }
        return true;
    case Qt::Key_PageDown:
        // Mirrors PageUp. A page that fits the window has a maximum of 0, equal to the value, so
        // the key turns the page at once.
        if (vertical->value() != vertical->maximum()) {
            vertical->setValue(vertical->value() + 10 * step);
        } else {
            ppViewer1->nextPage();
            vertical->setValue(0);
        }
        return true;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - step);
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + step);
        return true;
    default:
        // Other keys, digits among them, go on to the field for normal editing.
        return false;
    }
}

// Focus events are observed and then passed on, since the field still needs them for its own
// handling; only a key that NumEdit1KeyDown has used stops here.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            runGuarded([this] { NumEdit1Enter(); });
            break;
        case QEvent::FocusOut:
            runGuarded([this] { NumEdit1Exit(); });
            break;
        case QEvent::KeyPress: {
            // Assigned only when the handler returns, so a handler ended by an exception leaves
            // the key unused.
            bool used = false;
            runGuarded([&] { used = NumEdit1KeyDown(static_cast<QKeyEvent*>(event)); });
            if (used)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// After construction this is the one place that writes the field's number, whichever way the page
// was changed.
void TF_Preview::ppViewer1PageChange() {
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setText(ppViewer1->status());
}

// The four navigation handlers leave the page field alone; it follows through the viewer's
// pageChanged signal.
void TF_Preview::SpeedButton3Click() {
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click() {
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click() {
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click() {
    ppViewer1->lastPage();
}

void TF_Preview::AdrockComboBox1Change() {
    // By position: the first three items are words, shown in the module's language.
    const int choice = AdrockComboBox1->currentIndex();
    // The percentage comes from kZoomItems and not from the displayed text: index 6 gives "75%",
    // and without the sign 75. An index of -1, nothing selected, matches no branch and leaves the
    // zoom as it is.
    if (choice == 0)
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    else if (choice == 1)
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    else if (choice == 2)
        ppViewer1->setZoomPercentage(100);
    else if (choice > 2)
        ppViewer1->setZoomPercentage(QString(kZoomItems.at(choice)).remove(u'%').toInt());
    // Gives the focus back to the page field, so the paging keys work again right after a zoom
    // choice.
    NumEdit1->setFocus();
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->print();
}

// Writes the pages the viewer already holds, so the file matches what is on the screen and no
// second layout is needed.
void TF_Preview::B_SalvaClick() {
    if (!report_)
        return;
    Dialog::FileRequest request;
    request.title = tr("Salvar relatório");
    request.filters = {tr("Arquivo PDF (*.pdf)")};
    request.filterIndex = 0;
    request.defaultSuffix = QStringLiteral("pdf");
    QString path = Dialog::getSaveFileName(request);
    // An empty path means that no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    // A name without an extension gets one: "vendas" becomes "vendas.pdf", while "vendas.txt"
    // keeps its name. The content is PDF in both cases.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // If the pages have not been produced yet, they are laid out now; report_ was checked above,
    // so this call does run the layout.
    if (!Executed)
        NumEdit1Enter();
    ReportDevices::writePdf(ppViewer1->pages(), path, windowTitle());
}

// Closing ends the modal loop, and with it Execute returns.
void TF_Preview::B_SairClick() {
    close();
}

// The focus change also selects the number, so the user can type the page at once and confirm with
// Enter.
void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus();
}

void TF_Preview::Zoom1Click() {
    AdrockComboBox1->setFocus();
}

// Execute blocks until the window closes, so the local pointer can own it. Having a Qt parent does
// no harm: a deleted child takes itself off its parent's list.
void PreviewReport(Report& report, QWidget* owner) {
    auto preview = std::make_unique<TF_Preview>(owner);
    preview->Execute(report);
}

// Both options have to be set before Execute, because FormShow reads ZoomInicial while the window
// opens.
void PreviewListing(Report& report, QWidget* owner) {
    auto preview = std::make_unique<TF_Preview>(owner);
    preview->ZoomInicial = ReportViewer::ZoomSetting::WholePage;
    preview->OfereceSalvar(true);
    preview->Execute(report);
}

// Only the screen case opens the preview; the other two lay the report out here and hand the pages
// straight to the device. The PDF case takes its path from textFileName, so the caller fills that
// in first, as exportar_pdf does. A device outside the three does nothing.
void PrintReport(Report& report, QWidget* owner) {
    switch (report.deviceType) {
    case Report::Device::Screen:
        PreviewReport(report, owner);
        break;
    case Report::Device::Printer:
        ReportDevices::print(ReportLayout::run(report), owner);
        break;
    case Report::Device::PdfFile:
        ReportDevices::writePdf(ReportLayout::run(report), report.textFileName);
        break;
    }
}
