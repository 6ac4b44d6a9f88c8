/*
 * Runs a browse dialog over MainTable, whose cached changes are written through an update object.
 * Showing the screen opens the filter criteria, reads the user's rights and then opens MainTable.
 * The query's open, post and delete events all lead to Ativa_Desativa_Botoes, which derives the
 * state of the buttons and menu items from the rights and from whether there is a record.
 * Q_Criterio_Filtro2 keeps the criteria between uses of the filter dialog, which exists only while
 * it is in use. Sorting and printing start from the grid and find the data through it.
 */
#include "framework/C_EntryGrid5.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Preview.h"
#include "framework/DialogToolBar.h"
#include "framework/EnterNavigation.h"
#include "framework/MenuItems.h"
#include "framework/TitleSort.h"
#include "framework/U_Listagem5.h"
#include "framework/UserRights.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner)
    : QDialog(owner), MainTable(Data_Base(), this), Q_Criterio_Filtro2(Data_Base(), this) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 41, QSize(70, 26));
    layout->addWidget(toolBar_->panel());
    client_ = new QVBoxLayout;
    layout->addLayout(client_, 1);

    // The menu items are made from the tool bar's buttons, so the bar has to be built first.
    buildToolBar();
    buildMenu();

    MainTable.setObjectName(QStringLiteral("MainTable"));
    // Edits stay in the query until they are applied. TF_DetailGrid5 depends on this mode: its
    // FormClose asks about unsaved changes only when the query has cached updates.
    MainTable.SetCachedUpdates(true);
    MainTable.SetUpdateObject(&UPD_MainTable);
    MainTable.AfterOpen = [this](Query&) { MainTableAfterOpen(); };
    MainTable.AfterPost = [this](Query&) { MainTableAfterPost(); };
    MainTable.AfterDelete = [this](Query&) { MainTableAfterDelete(); };
    DS_MainTable = new DataSetModel(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Q_Criterio_Filtro2.setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    DefineCriteriosFiltro(Q_Criterio_Filtro2, Upd_Criterio);

    enterAsTab_ = new EnterNavigation(this, EnterNavigation::Grids::MoveColumn);
    buildTranslations();
}

TF_EntryGrid5::~TF_EntryGrid5() {
    MainTable.AfterOpen = nullptr; // the screen's handlers are gone with it
    MainTable.Close();
    // The model is a child of the dialog, and children are deleted by the base destructor, after
    // members such as MainTable are gone. Without this delete the model would outlive the query it
    // was built on.
    delete DS_MainTable; // the grids let go of it before the query goes
}

void TF_EntryGrid5::buildToolBar() {
    DialogToolBar& bar = *toolBar_;
    // Buttons given an empty caption here receive it from buildTranslations.
    B_Novo = bar.addButton(QStringLiteral("B_Novo"), {}, QStringLiteral("Cria um novo registro"));
    B_Altera =
        bar.addButton(QStringLiteral("B_Altera"), {}, QStringLiteral("Altera o registro corrente"));
    B_Exclui =
        bar.addButton(QStringLiteral("B_Exclui"), {}, QStringLiteral("Exclui o registro corrente"));
    bar.addSeparator(QStringLiteral("Template_Separator1"), 8);
    B_Localiza =
        bar.addButton(QStringLiteral("B_Localiza"), {}, QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal =
        bar.addButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"));
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = bar.addButton(QStringLiteral("B_Filtro"), {}, QStringLiteral("Filtra os dados"));
    B_Print = bar.addButton(QStringLiteral("B_Print"), {},
                            QStringLiteral("Imprime relatório de conferência"));
    bar.addSeparator(QStringLiteral("Template_Separator2"), 8);
    B_Sair = bar.addButton(QStringLiteral("B_Sair"), {}, QStringLiteral("Fechar a janela"));
    bar.addSeparator(QStringLiteral("Template_Separator3"), 8);

    const auto handler = [this](QToolButton* button, void (TF_EntryGrid5::*method)()) {
        connect(button, &QToolButton::clicked, this,
                [this, method] { runGuarded([&] { (this->*method)(); }); });
    };
    handler(B_Novo, &TF_EntryGrid5::B_NovoClick);
    handler(B_Altera, &TF_EntryGrid5::B_AlteraClick);
    handler(B_Exclui, &TF_EntryGrid5::B_ExcluiClick);
    handler(B_Localiza, &TF_EntryGrid5::B_LocalizaClick);
    handler(B_Filtro, &TF_EntryGrid5::B_FiltroClick);
    handler(B_Print, &TF_EntryGrid5::B_PrintClick);
    handler(B_Sair, &TF_EntryGrid5::B_SairClick);
}

void TF_EntryGrid5::buildMenu() {
    using namespace MenuItems;
    PopupMenu1 = PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = ButtonItem(PopupMenu1, QStringLiteral("Novo1"), B_Novo, QKeySequence(Qt::Key_Insert));
    Altera1 = ButtonItem(PopupMenu1, QStringLiteral("Altera1"), B_Altera,
                         QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = ButtonItem(PopupMenu1, QStringLiteral("Exclui1"), B_Exclui,
                         QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Separator(PopupMenu1, QStringLiteral("N1"));
    Filtro1 = ButtonItem(PopupMenu1, QStringLiteral("Filtro1"), B_Filtro,
                         QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = ButtonItem(PopupMenu1, QStringLiteral("Imprime1"), B_Print,
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    Separator(PopupMenu1, QStringLiteral("N2"));
    Sair1 =
        ButtonItem(PopupMenu1, QStringLiteral("Sair1"), B_Sair, QKeySequence(Qt::ALT | Qt::Key_F4));
}

void TF_EntryGrid5::buildTranslations() {
    siLang_ = new TranslationTable(this);
    siLang_->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // A button and its menu item share one set of texts, so the two cannot drift apart in a
    // language.
    const auto both = [this](const char* button, const char* item, const Translations& texts) {
        siLang_->caption(QLatin1String(button), texts).caption(QLatin1String(item), texts);
    };
    both("B_Novo", "Novo1", {"&Novo", "&Nuevo", "&New"});
    both("B_Altera", "Altera1", {"&Altera", "&Edita", "&Edit"});
    both("B_Exclui", "Exclui1", {"&Exclui", "&Borra", "&Delete"});
    both("B_Filtro", "Filtro1", {"&Filtro", "&Filtro", "&Filter"});
    both("B_Print", "Imprime1", {"&Imprime", "&Imprime", "&Print"});
    both("B_Sair", "Sair1", {"&Sair", "&Salir", "E&xit"});
    siLang_->caption(QStringLiteral("B_Localiza"), {"&Localiza", "En&contra", "&Find"});
    siLang_->string(0, {"Listagem ", "Listado", "Report"});
    siLang_->caption(QStringLiteral("B_Pesquisa_Principal"), QT_TR_NOOP("&Pesquisa"));
    siLang_->apply();
}

// ------------------------------------------------------------------ showing and closing

void TF_EntryGrid5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a showing asked for by the program opens the queries; restoring a minimized window also
    // sends a show event, but a spontaneous one.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

void TF_EntryGrid5::FormShow() {
    // The order matters: opening MainTable runs AfterOpen, which sets the buttons from the NO_
    // flags, so the rights must be read before that. User input is held back during the repaint,
    // as a click handled there would find rights not yet read.
    Q_Criterio_Filtro2.Open();
    // The screen paints before the queries run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const UserRights rights = UserRights::Le(Data_Base());
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
    MainTable.Open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::done(int result) {
    // Only the criteria are closed here. This method leaves MainTable as it is, and the destructor
    // closes it.
    Q_Criterio_Filtro2.Close();
    QDialog::done(result);
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent* event) {
    // QDialog would turn Escape into reject() and close the screen. The test is for the bare key,
    // so Escape with a modifier still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore(); // a browse screen closes by "Sair" only
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_EntryGrid5::B_SairClick() {
    close();
}

// ----------------------------------------------------------------------- the buttons

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    // Active is tested first, so the question of emptiness is put only to an open query.
    const bool hasRecord = MainTable.Active() && !MainTable.IsEmpty();
    // isHidden tells whether the button itself was hidden, whereas isVisible would also be false
    // while the dialog is not yet on screen. Altera does not depend on NO_Update, because the edit
    // screen opens read-only for users without that right.
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRecord);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRecord && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRecord);
    // The menu items copy the buttons, so a disabled button's short-cut does nothing either. With
    // an empty table and the insert right, for example, Novo1 is enabled while a visible B_Altera,
    // B_Exclui and B_Print take their items down with them.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::MainTableAfterOpen() {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost() {
    Ativa_Desativa_Botoes();
}

// Deleting the last record leaves the table empty, and the buttons that need a record must then be
// disabled.
void TF_EntryGrid5::MainTableAfterDelete() {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_LocalizaClick() {
    OnExit.RunExit(this, false); // no control keeps the focus
}

// ------------------------------------------------------------------------- the filter

void TF_EntryGrid5::B_FiltroClick() {
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // The guard deletes the dialog and clears the pointer on every way out, including an exception
    // from Filtro, so the member never points to a deleted dialog.
    const auto release = qScopeGuard([this] {
        delete F_FiltroGlobal2;
        F_FiltroGlobal2 = nullptr;
    });
    // The dialog works on a copy of the criteria. They are copied back only after OK, so leaving
    // it any other way keeps the earlier ones for the next use.
    CopiaCriterios(Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(MainTable);
    if (F_FiltroGlobal2->OK)
        CopiaCriterios(F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
}

// Reopens the destination, then appends one row for each source row. It does so even when the
// source is closed, in which case nothing is copied. The source is left positioned at its end.
void TF_EntryGrid5::CopiaCriterios(Query& source, Query& destination) {
    destination.Close();
    destination.Open();
    if (!source.Active())
        return;
    source.Post(); // a criterion still being typed counts
    // Fields are paired by position, not by name, so both queries must list them in the same
    // order. With 5 source and 4 destination fields, fields 0 to 3 are copied and the last is
    // dropped.
    const int fields = std::min(source.FieldCount(), destination.FieldCount());
    for (source.First(); !source.Eof(); source.Next()) {
        destination.Append();
        for (int i = 0; i < fields; ++i)
            destination.Fields(i).SetValue(source.Fields(i).Value());
        destination.Post();
    }
}

// ------------------------------------------------------------------ sorting by title

void TF_EntryGrid5::CliqueTitulo(QTableView* grid, int column) {
    if (Field* field = TitleSort::FieldOfColumn(grid, column))
        TitleSort::OrdenaPor(field->DataSet(), field->FieldName());
}

void TF_EntryGrid5::CliqueTituloCxGrid(QTableView* view, int column) {
    Field* field = TitleSort::FieldOfColumn(view, column);
    if (!field)
        return;
    const QHeaderView* header = view->horizontalHeader();
    // The header flips its sort indicator before it reports the click.
    const bool ascending = header->isSortIndicatorShown() &&
                           header->sortIndicatorSection() == column &&
                           header->sortIndicatorOrder() == Qt::AscendingOrder;
    // A click that leaves the indicator ascending on this column sorts by ASC, and the next click
    // flips it and sorts by DESC. If the indicator is hidden or on another column, the order is
    // DESC.
    TitleSort::OrdenaPor(field->DataSet(), field->FieldName(),
                         ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

void TF_EntryGrid5::OrdenaPorTitulo(QTableView* grid) {
    // Sections that are not clickable do not report clicks, so the connection below depends on
    // this. As each call adds a connection, it belongs once in the setup of a grid.
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, grid](int column) { runGuarded([&] { CliqueTitulo(grid, column); }); });
}

// ---------------------------------------------------------------------- the printout

void TF_EntryGrid5::B_PrintClick() {
    // The first grid that is set wins, in the order Grid, cxGridTV, cxGridBandTV; with none of
    // them nothing is printed.
    QTableView* grid = Grid ? Grid.data() : cxGridTV ? cxGridTV.data() : cxGridBandTV.data();
    if (grid)
        ListaGrade(grid, siLang_->text(0) + windowTitle());
}

void TF_EntryGrid5::ListaGrade(QTableView* grid, const QString& title) {
    // The kind follows from which member holds the grid, not from its class: a grid that is
    // neither Grid nor cxGridTV is listed as a banded view.
    const auto kind = grid == Grid.data()       ? TF_Listagem5::GridKind::DataGrid
                      : grid == cxGridTV.data() ? TF_Listagem5::GridKind::TableView
                                                : TF_Listagem5::GridKind::BandedTableView;
    // The listing is a local object that owns the report, so PreviewListing has to be finished
    // with QuickRep by the time it returns.
    TF_Listagem5 listing;
    listing.CriaRelatorio(grid, kind);
    listing.QRLabel1->caption = title;
    PreviewListing(listing.QuickRep, this);
}
