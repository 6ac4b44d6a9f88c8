#pragma once
// TF_EntryGrid5: the base of the module's browse screens. A tool bar with the standard
// actions (new, change, delete, search, filter, print, exit) and the same actions in a
// pop-up menu with short-cuts; one main query, MainTable, whose rows the derived screen
// shows in its grid; the user's rights read from the server; the filter dialog with the
// criteria remembered between uses; sorting by a click on a column title; a default
// printout of the grid. The derived screen supplies the grid, the query text, the update
// statements and the work behind new, change, delete and search; the base keeps the
// buttons in step with the rights and with whether the query has rows.
#include <QDialog>
#include <QPointer>

#include "framework/ControlExit.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

class DataSetModel;
class DialogToolBar;
class EnterNavigation;
class QAction;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TF_FiltroGlobal2;
class TranslationTable;

class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr);
    ~TF_EntryGrid5() override; // FormDestroy: closes MainTable

    // --- tool bar
    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QToolButton* B_Localiza;
    QToolButton* B_Pesquisa_Principal; // invisible
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QToolButton* B_Sair;

    // --- pop-up menu: each item clicks the button of the same action
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Sair1;

    // --- data
    UpdateSql UPD_MainTable; // statements supplied by the derived screen
    Query MainTable;         // cached updates through UPD_MainTable
    DataSetModel* DS_MainTable;
    UpdateSql Upd_Criterio;
    Query Q_Criterio_Filtro2; // the filter criteria, kept from show to close

    // --- the user's restrictions, read when the screen shows
    bool NO_Insert = false;
    bool NO_Update = false; // kept for derived screens; the base's buttons do not use it
    bool NO_Delete = false;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr; // while the filter dialog is open
    // What the default printout lists: the first of them that is set.
    QPointer<QTableView> Grid;
    QPointer<QTableView> cxGridTV;
    QPointer<QTableView> cxGridBandTV;

    // Exit handlers of the derived screen's controls (B_Localiza lets them run first).
    ControlExit OnExit;

    // --- handlers and operations
    // Opens the criteria, reads the rights, opens MainTable and sets the buttons. Runs when
    // the screen shows; a derived screen prepares what its query needs and calls it.
    virtual void FormShow();
    void Ativa_Desativa_Botoes();

    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    // Takes the focus away from the current control, so that its exit check runs before a
    // derived screen searches.
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();

    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    // Sorts the grid's query by the field of the clicked column (ascending).
    void CliqueTitulo(QTableView* grid, int column);
    // The same for a grid whose header shows a sort order: the direction follows it.
    void CliqueTituloCxGrid(QTableView* view, int column);
    // Binds the title clicks of `grid` to CliqueTitulo.
    void OrdenaPorTitulo(QTableView* grid);

    // Empties `destination` and copies every row of `source` into it, field by position.
    static void CopiaCriterios(Query& source, Query& destination);

    TranslationTable& siLang_F_EntryGrid5() const { return *siLang_; }

protected:
    // Where a derived screen puts its controls, below the tool bar.
    QVBoxLayout* ClientLayout() const { return client_; }
    DialogToolBar& ToolBar() const { return *toolBar_; }

    // The listing of a grid under a title ("Listagem " + caption), shown in the preview.
    virtual void ListaGrade(QTableView* grid, const QString& title);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override; // FormClose: the criteria are forgotten

private:
    void buildToolBar();
    void buildMenu();
    void buildTranslations();

    DialogToolBar* toolBar_;
    QVBoxLayout* client_;
    TranslationTable* siLang_;
    EnterNavigation* enterAsTab_;
};
