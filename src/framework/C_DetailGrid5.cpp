/*
 * Runs one reusable dialog over a record of the caller's query. An entry operation stores the
 * query in MainTable, prepares the record and, except for a deletion, shows the dialog modally;
 * accept, reject and close all reach done, where FormClose decides. Saving and deleting apply the
 * cached updates and run OnCommit before the database commit, and call CommitUpdates after it.
 * SaveObjectsNow requests the read-only mode, FormActivate carries it out and RestauraObjetos
 * undoes it from SavedObjects. The record operations use MainTable unchecked, so an entry
 * operation must have set it.
 */
#include "framework/C_DetailGrid5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/DialogToolBar.h"
#include "framework/EnterNavigation.h"
#include "framework/MenuItems.h"
#include "framework/TitleSort.h"
#include "framework/UserRights.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// A null query counts as not editing, which lets callers ask before an entry operation has
// supplied one. Insert counts as well as Edit, since both hold values that are not yet posted.
bool editing(const Query* query) {
    return query &&
           (query->State() == DataSetState::Edit || query->State() == DataSetState::Insert);
}

} // namespace

// The build order matters: the menu items are made from the tool bar's buttons, and the
// translations name objects of both. OnCommit gets an empty body at the end because Grava and
// ExcluiRegistro call it without a test, and calling an unset std::function throws.
TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(525, 347);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(70, 26));
    layout->addWidget(toolBar_->panel());
    client_ = new QVBoxLayout;
    layout->addLayout(client_, 1);

    buildToolBar();
    buildMenus();
    buildTranslations();
    enterKey_ = new EnterNavigation(this, EnterNavigation::Grids::MoveColumn);
    // FormCreate
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::buildToolBar() {
    DialogToolBar& bar = *toolBar_;
    bar.addSeparator(QStringLiteral("Template_Separator1"), 5);
    B_Novo =
        bar.addButton(QStringLiteral("B_Novo"), {}, QStringLiteral("Gravar e inserir um registro"));
    B_Grava = bar.addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                            QStringLiteral("Gravar e fechar a tela"));
    bar.addSeparator(QStringLiteral("Template_Separator2"), 8);
    B_Sair = bar.addButton(QStringLiteral("B_Sair"), {}, QStringLiteral("Fechar a janela"));
    for (QToolButton* button : {B_Novo, B_Grava, B_Sair})
        DialogToolBar::navyCaption(button);

    // Calling through a pointer to a virtual member still picks the override, so a derived
    // screen's B_GravaClick runs without a connection of its own.
    const auto handler = [this](QToolButton* button, void (TF_DetailGrid5::*method)()) {
        connect(button, &QToolButton::clicked, this,
                [this, method] { runGuarded([&] { (this->*method)(); }); });
    };
    handler(B_Novo, &TF_DetailGrid5::B_NovoClick);
    handler(B_Grava, &TF_DetailGrid5::B_GravaClick);
    handler(B_Sair, &TF_DetailGrid5::B_SairClick);
}

void TF_DetailGrid5::buildMenus() {
    using namespace MenuItems;
    // The items of this menu are created from the tool bar's buttons, so buildToolBar must have
    // run.
    PopupMenu1 = PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = ButtonItem(PopupMenu1, QStringLiteral("Novo1"), B_Novo, QKeySequence(Qt::Key_Insert));
    Grava1 = ButtonItem(PopupMenu1, QStringLiteral("Grava1"), B_Grava,
                        QKeySequence(Qt::CTRL | Qt::Key_S));
    Separator(PopupMenu1, QStringLiteral("N1"));
    Sair1 = ButtonItem(PopupMenu1, QStringLiteral("Sair1"), B_Sair, QKeySequence(Qt::Key_Escape));

    // Insert is the short-cut of both Novo1 and Adiciona1. They stay in separate menus because the
    // first concerns the record and the second a line of the grid that LigaMenuDaGrade binds to
    // this menu.
    PopupMenu2 = ControlMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = Item(PopupMenu2, QStringLiteral("Adiciona1"), {}, QKeySequence(Qt::Key_Insert));
    Modifica1 = Item(PopupMenu2, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                     QKeySequence(Qt::Key_Return));
    Exclui1 =
        Item(PopupMenu2, QStringLiteral("Exclui1"), {}, QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TF_DetailGrid5::buildTranslations() {
    siLang_ = new TranslationTable(this);
    siLang_->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    // Each list holds Portuguese, Spanish and English in that order. The buttons and items created
    // with an empty caption get their text here. The string numbers are used elsewhere:
    // ExcluiRegistro asks with text 0 and FormClose with text 1, so renumbering means changing
    // those calls too.
    siLang_->caption(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"})
        .caption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"})
        .caption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"})
        .caption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"})
        .caption(QStringLiteral("Adiciona1"), {"&Adiciona", "&Añade", "&Adds"})
        .caption(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"})
        .string(0,
                {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"})
        .string(1, {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                    "Do you save record?"})
        .caption(QStringLiteral("B_Grava"), QT_TR_NOOP("&Grava"))
        .caption(QStringLiteral("Grava1"), QT_TR_NOOP("&Grava"))
        .caption(QStringLiteral("Modifica1"), QT_TR_NOOP("&Modifica"));
    siLang_->apply();
}

// ------------------------------------------------------------------ entry operations

void TF_DetailGrid5::LeRestricoes() {
    // The rights are read through the query's own database, so MainTable must already point to the
    // caller's query.
    const UserRights rights = UserRights::Le(MainTable->DataBase());
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

void TF_DetailGrid5::MostraModal() {
    // exec blocks until done lets the dialog close, so the code below sees the state in which the
    // user left the record.
    exec();
    // Whatever was not saved through Grava or the close question is discarded.
    if (editing(MainTable))
        MainTable->Cancel();
}

// Starts from a fully usable screen: RestauraObjetos gives back what an earlier read-only showing
// disabled, and clearing SaveObjectsNow keeps the next activation from disabling it again. The
// record enters insert state before the dialog shows, so the show handler already finds the new
// record.
void TF_DetailGrid5::NovoRegistro(Query& MTable) {
    MainTable = &MTable;
    LeRestricoes();
    EntradaAtual = Entrada::Novo;
    RestauraObjetos();
    SaveObjectsNow = false;
    Novo();
    MostraModal();
}

void TF_DetailGrid5::AlteraRegistro(Query& MTable) {
    MainTable = &MTable;
    LeRestricoes();
    EntradaAtual = Entrada::Altera;
    // An earlier read-only showing detached the show handler; its controls stay as they
    // are until the next NovoRegistro.
    if (!showAttached_ && !SavedObjects.empty())
        showAttached_ = SavedObjects.front().OnShow;
    // This only requests the read-only mode. FormActivate performs it after the show handler has
    // run, because the switch detaches that handler. The record is put in edit state even then,
    // and MostraModal cancels whatever edit is left over.
    SaveObjectsNow = NO_Update;
    Altera();
    MostraModal();
}

void TF_DetailGrid5::ConsultaRegistro(Query& MTable) {
    MainTable = &MTable;
    EntradaAtual = Entrada::Consulta;
    // The screen shows the record it is given: its show handler runs even after a
    // read-only showing detached it.
    if (!showAttached_ && !SavedObjects.empty())
        showAttached_ = SavedObjects.front().OnShow;
    struct Remembered {
        QObject* object;
        bool enabled;
    };
    // The states are remembered as they are now, not assumed to be enabled. If an earlier
    // read-only showing left B_Grava disabled, it is remembered as false and stays disabled
    // afterwards, so that RestauraObjetos remains the one to enable it.
    const Remembered remembered[] = {{B_Grava, B_Grava->isEnabled()},
                                     {B_Novo, B_Novo->isEnabled()},
                                     {Grava1, Grava1->isEnabled()},
                                     {Novo1, Novo1->isEnabled()}};
    // Buttons are widgets and menu items are actions, with no common base that has setEnabled,
    // hence the two casts.
    const auto setEnabled = [](QObject* object, bool enabled) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setEnabled(enabled);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setEnabled(enabled);
    };
    for (const Remembered& r : remembered)
        setEnabled(r.object, false);
    // The guard gives the states back also when exec is left by an exception; otherwise the reused
    // screen would open later with saving disabled.
    const auto restore = qScopeGuard([&] {
        for (const Remembered& r : remembered)
            setEnabled(r.object, r.enabled);
    });
    exec();
}

// With Pergunta the user's answer replaces Retorno, so the value passed in counts only when no
// question is asked. Anything but Yes returns before MainTable or a transaction is touched.
void TF_DetailGrid5::ExcluiRegistro(Query& MTable, bool Pergunta, int Retorno) {
    if (Pergunta)
        Retorno = Dialog::modalResult(
            Dialog::messageDlg(siLang_->text(0), Dialog::Kind::Confirmation, Dialog::YesNo));
    if (Retorno != Dialog::modalResult(Dialog::Yes))
        return;
    MainTable = &MTable;
    Database& database = MTable.DataBase();
    // A transaction that the caller already opened is joined, not nested, and the commit or
    // rollback below ends it for the caller too.
    if (!database.InTransaction())
        database.StartTransaction();
    try {
        MTable.Delete();
        MTable.ApplyUpdates();
        OnCommit(true);
        if (database.InTransaction())
            database.Commit();
    } catch (...) {
        if (database.InTransaction())
            database.Rollback();
        // Cancela works on MainTable, which is why it was set before the try block. Unlike a
        // failed save, a failed deletion leaves no input worth keeping, so the cached updates are
        // cancelled.
        Cancela();
        throw;
    }
    // Reached only after the database commit has succeeded; until then the cached changes must
    // remain open to cancelling.
    MTable.CommitUpdates();
}

// ------------------------------------------------------------------ record operations

void TF_DetailGrid5::Novo() {
    MainTable->Insert();
}

void TF_DetailGrid5::Altera() {
    MainTable->Edit();
}

// Either the whole save is committed or it is rolled back and the exception goes on to the caller.
// That exception is what stops B_NovoClick from starting another record and B_GravaClick from
// closing the screen.
void TF_DetailGrid5::Grava() {
    Database& database = MainTable->DataBase();
    if (!database.InTransaction())
        database.StartTransaction();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        OnCommit(false);
        // Ends whatever transaction is open now, also one the caller had started.
        if (database.InTransaction())
            database.Commit();
    } catch (...) {
        if (database.InTransaction())
            database.Rollback();
        try {
            Altera(); // the user's values stay on screen, ready to be corrected
        } catch (...) {
            // the failure being reported is the save's
        }
        // The inner catch has ended by now, so this rethrows the save's exception even when Altera
        // failed as well.
        throw;
    }
    MainTable->CommitUpdates();
}

void TF_DetailGrid5::Cancela() {
    MainTable->CancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    OnExit.RunExit(this);
}

// -------------------------------------------------------------------------- handlers

void TF_DetailGrid5::B_NovoClick() {
    // The exit handler of the focused control comes first, so that whatever it does to the record
    // is part of what Grava posts.
    ExecutaOnExit();
    Grava();
    Novo();
    RunShowHandler(); // the screen starts over for the new record
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    // accept ends in done, so FormClose runs here too; it asks a question only if something is
    // still pending or altered after the save.
    accept();
}

void TF_DetailGrid5::B_SairClick() {
    // close() reaches done by way of reject(), so leaving with this button gets the same question
    // about unsaved changes as leaving by the window's close button.
    close();
}

void TF_DetailGrid5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Running the show handler then would move the focus away from the field in use.
    if (event->spontaneous())
        return;
    // Later showings must not take it again: the dialog is reused, and focusWidget() would then
    // give the control where the last showing ended.
    if (!firstFieldTaken_) {
        FirstTabField = focusWidget();
        firstFieldTaken_ = true;
    }
    RunShowHandler();
    // FormActivate must follow the show handler, since it may detach it. The window activation
    // event calls it too; whichever call comes first does the work and clears SaveObjectsNow, so
    // the other returns at once.
    runGuarded([this] { FormActivate(); });
}

bool TF_DetailGrid5::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        runGuarded([this] { FormActivate(); });
    return QDialog::event(event);
}

void TF_DetailGrid5::RunShowHandler() {
    if (showAttached_)
        runGuarded([this] { FormShow(); });
}

void TF_DetailGrid5::FormShow() {
    // The pointer becomes null if the control is destroyed. A disabled control or one that takes
    // no focus is passed over, leaving the focus where it is.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

// The read-only mode: only closing remains possible through the buttons and menus.
// A control saved by an earlier read-only showing keeps the state saved then: saving it
// again would record its disabled state as the one to give back.
void TF_DetailGrid5::FormActivate() {
    if (!SaveObjectsNow)
        return;
    raise();
    // Entry 0 is written once and keeps the handler state from before the first read-only showing.
    // It has to be pushed before the line below clears showAttached_, and RestauraObjetos relies
    // on its position.
    if (SavedObjects.empty()) {
        TSavedObject screen;
        screen.SavedObject = this;
        screen.SavedClass = QString::fromLatin1(metaObject()->className());
        screen.OnShow = showAttached_;
        SavedObjects.push_back(screen);
    }
    showAttached_ = false;

    // The search starts after entry 0, which is the screen itself; the push above guarantees that
    // the entry exists.
    const auto alreadySaved = [this](QObject* object) {
        return std::any_of(SavedObjects.begin() + 1, SavedObjects.end(),
                           [object](const TSavedObject& s) { return s.SavedObject == object; });
    };
    // Exact classes only: a derived kind of button, menu item or grid is left alone.
    for (QObject* object : findChildren<QObject*>()) {
        const QString kind = QString::fromLatin1(object->metaObject()->className());
        TSavedObject saved;
        saved.SavedObject = object;
        saved.SavedClass = kind;
        // The close button is skipped here and its menu item below, otherwise the user could not
        // leave by them. The static casts are valid because the class name has just been matched.
        if (kind == QLatin1String("QToolButton") && object != B_Sair) {
            auto* button = static_cast<QToolButton*>(object);
            saved.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (kind == QLatin1String("QAction") && object != Sair1) {
            auto* item = static_cast<QAction*>(object);
            saved.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (kind == QLatin1String("QTableView")) {
            auto* grid = static_cast<QTableView*>(object);
            saved.EditTriggers = int(grid->editTriggers());
            saved.ReadOnly = grid->editTriggers() == QAbstractItemView::NoEditTriggers;
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else {
            continue;
        }
        // The control is disabled again on every read-only showing, but its entry is kept. If
        // B_Grava was enabled at first, its entry says true; a second showing reads false, and
        // storing that would leave the button disabled for good.
        if (!alreadySaved(object))
            SavedObjects.push_back(saved);
    }
    // The request is used up, so later activations of the same showing change nothing.
    SaveObjectsNow = false;
}

// Entry 0 gives back the show handler and the others give back their control's state, chosen by
// the class name saved with them. Controls destroyed since then have a null pointer and are
// skipped. Emptying the list at the end lets the next read-only showing record fresh states; with
// an empty list nothing changes.
void TF_DetailGrid5::RestauraObjetos() {
    for (std::size_t i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& saved = SavedObjects[i];
        if (i == 0) {
            showAttached_ = saved.OnShow;
            continue;
        }
        if (!saved.SavedObject)
            continue;
        if (saved.SavedClass == QLatin1String("QToolButton"))
            static_cast<QToolButton*>(saved.SavedObject.data())->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("QAction"))
            static_cast<QAction*>(saved.SavedObject.data())->setEnabled(saved.Enabled);
        else if (saved.SavedClass == QLatin1String("QTableView"))
            static_cast<QTableView*>(saved.SavedObject.data())
                ->setEditTriggers(QAbstractItemView::EditTriggers(saved.EditTriggers));
    }
    SavedObjects.clear();
}

bool TF_DetailGrid5::FormClose() {
    if (!MainTable || NO_Update)
        return true;
    // The focused control's exit handler may still change the record, so it runs before the test
    // for changes below.
    if (editing(MainTable))
        ExecutaOnExit();
    if (!MainTable->CachedUpdates() ||
        !(MainTable->UpdatesPending() || RegistroAlterado(MainTable)))
        return true;
    // Yes closes only if Grava returns; when it throws, done keeps the screen open. No drops the
    // cached changes, and any other answer returns to the screen.
    switch (Dialog::messageDlg(siLang_->text(1), Dialog::Kind::Confirmation, Dialog::YesNoCancel)) {
    case Dialog::Yes:
        Grava();
        return true;
    case Dialog::No:
        Cancela();
        return true;
    default:
        return false;
    }
}

void TF_DetailGrid5::done(int result) {
    // It starts as false so that an exception from FormClose, such as a failed save, leaves the
    // dialog open with the user's values.
    bool mayClose = false;
    runGuarded([&] { mayClose = FormClose(); });
    if (mayClose)
        QDialog::done(result);
}

// ----------------------------------------------------------------------------- grids

void TF_DetailGrid5::CliqueTitulo(QTableView* grid, int column) {
    // A column without a field is ignored.
    if (Field* field = TitleSort::FieldOfColumn(grid, column))
        TitleSort::OrdenaPor(field->DataSet(), field->FieldName());
}

// Call this once for each grid: every call adds another connection, and two would sort twice on a
// single click.
void TF_DetailGrid5::OrdenaPorTitulo(QTableView* grid) {
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, grid](int column) { runGuarded([&] { CliqueTitulo(grid, column); }); });
}

void TF_DetailGrid5::LigaMenuDaGrade(QAbstractItemView* grid) {
    MenuItems::BindMenu(PopupMenu2, grid);
}
