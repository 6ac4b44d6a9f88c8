#pragma once
// TF_DetailGrid5: the base of the modal edit screens that work on one record of a query
// owned by the calling browse screen. The browse screen hands its query to one of the
// entry operations (new, alter, consult, delete); the edit screen puts the record into
// insert or edit state, shows itself modally, saves the record inside a transaction, asks
// before closing with unsaved changes and cancels what is left in edit state when it
// closes. Users without the right to change records get a read-only screen.
//
// One instance lives as long as its owner and is reused, so its fields keep their values
// from one opening to the next.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "framework/ControlExit.h"

class DialogToolBar;
class EnterNavigation;
class QAbstractItemView;
class QAction;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;
class Query;
class TranslationTable;

// The state of one control that the read-only mode changed, to be given back later.
// Entry 0 belongs to the screen itself and keeps whether its show handler was attached.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass; // "QToolButton", "QAction" or "QTableView" when saved
    bool Enabled = true;
    bool ReadOnly = false;
    int EditTriggers = 0; // of a grid, to make it editable again
    bool OnShow = false;  // entry 0: the show handler was attached
};

class TF_DetailGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);
    ~TF_DetailGrid5() override;

    // --- state kept between openings
    std::vector<TSavedObject> SavedObjects; // in use: SavedObjectsCount() entries
    int SavedObjectsCount() const { return int(SavedObjects.size()); }
    bool SaveObjectsNow = false; // the next activation switches to read-only
    Query* MainTable = nullptr;  // the caller's query, set by every entry operation
    QPointer<QWidget> FirstTabField;
    // Runs inside the save and delete transactions, before the commit: false after a
    // save, true after a deletion. A failure rolls the work back.
    std::function<void(bool deleting)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The entry operation of the current (or last) showing.
    enum class Entrada { Nenhuma, Novo, Altera, Consulta };
    Entrada EntradaAtual = Entrada::Nenhuma;
    // Nothing may be written from this showing: a consultation, or a change opened for a
    // user without the update right.
    bool SomenteConsulta() const {
        return EntradaAtual == Entrada::Consulta || (EntradaAtual == Entrada::Altera && NO_Update);
    }

    // --- tool bar and menus
    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* Sair1;
    // Line actions for a derived screen's item grid (bound with LigaMenuDaGrade); the
    // derived screen connects them.
    QMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;

    // Exit handlers of the derived screen's controls; ExecutaOnExit runs the focused one.
    ControlExit OnExit;

    // --- entry operations, called by a browse screen with its query on the record
    void NovoRegistro(Query& MTable);
    void AlteraRegistro(Query& MTable);
    void ConsultaRegistro(Query& MTable);
    // Deletes the current record in a transaction; asks first when `Pergunta`, otherwise
    // `Retorno` decides (6 is Yes).
    void ExcluiRegistro(Query& MTable, bool Pergunta, int Retorno);

    // --- record operations
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    // --- handlers; a derived screen calls the base handler first
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void FormShow();
    void FormActivate();
    // True when the screen may close.
    virtual bool FormClose();

    // Sorts the grid's query by the field of the clicked column.
    void CliqueTitulo(QTableView* grid, int column);
    void OrdenaPorTitulo(QTableView* grid);
    // Gives `grid` the line actions of PopupMenu2 (right click and short-cuts).
    void LigaMenuDaGrade(QAbstractItemView* grid);

    TranslationTable& siLang_F_DetailGrid5() const { return *siLang_; }

protected:
    QVBoxLayout* ClientLayout() const { return client_; }
    DialogToolBar& ToolBar() const { return *toolBar_; }

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void buildToolBar();
    void buildMenus();
    void buildTranslations();
    void LeRestricoes();
    void RestauraObjetos();
    void MostraModal();
    void RunShowHandler();

    DialogToolBar* toolBar_;
    QVBoxLayout* client_;
    TranslationTable* siLang_;
    EnterNavigation* enterKey_;
    bool showAttached_ = true;     // the show handler runs when the screen shows
    bool firstFieldTaken_ = false; // FirstTabField is taken once, at the first showing
};
