// The edit-screen bases over the demo banks: saving and deleting in transactions, the close
// question, the read-only mode and consultation with the states they give back, Enter.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ButtonLook.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "framework/DialogToolBar.h"
#include "framework/GridColumns.h"
#include "platform/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

using Dialog::Kind;

namespace {

// Drives the edit-screen bases as a user would, over a table of banks in the demo database, and
// checks the record, the server and the dialogs afterwards. `TF_Banco` is the screen under test
// and `Bancos` the cached-update query handed to it, while `nomeNoServidor` looks past that cache
// at the table itself. A modal screen blocks its caller, so the user's part goes into a
// ModalDriver callback registered before the call that opens the screen. Likewise a dialog has to
// be announced to `dialogs` before the click that raises it. Banks 237 and 999 are reset before
// each test, since the tests change and delete them.
const QString kBradesco = "BANCO BRADESCO S.A.";

// An edit screen for one bank: its name edit writes the record when it is left, and
// refuses the name "X".
class TF_Banco : public TF_DetailGrid5 {
public:
    // The widgets are children of the screen, which deletes them; the raw pointers own nothing.
    QLineEdit* Edit_Nome = new QLineEdit(this);
    QPlainTextEdit* Memo_Obs = new QPlainTextEdit(this);
    QTableView* DBGrid1 = new QTableView(this);
    // Two rows of three columns, so (1, 2) is the last cell, where the Enter test starts.
    QStandardItemModel lines{2, 3};
    // A button that the base class does not know by name, used to see whether the read-only mode
    // reaches the screen's own buttons as well.
    QToolButton* B_Extra;
    // Counts the runs of FormShow, which lets a test tell a fresh showing from a screen that
    // merely stayed open.
    int shows = 0;

    TF_Banco() {
        // ModalDriver is given controls by object name, such as "Edit_Nome", so the names must
        // match the strings used in the tests.
        setObjectName("F_Banco");
        Edit_Nome->setObjectName("Edit_Nome");
        Memo_Obs->setObjectName("Memo_Obs");
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->setModel(&lines);
        // Differs both from the read-only setting and from Qt's default, so a restore that put
        // back some general value instead of the screen's own would be noticed.
        DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked);
        ClientLayout()->addWidget(Edit_Nome);
        ClientLayout()->addWidget(Memo_Obs);
        ClientLayout()->addWidget(DBGrid1);
        B_Extra = ToolBar().addButton("B_Extra", "E&xtra");
        Edit_Nome->setFocus(); // the first field
        OnExit.Set(Edit_Nome, [this] {
            // The check comes before the write: a refused "X" throws here and does not reach the
            // record.
            if (Edit_Nome->text() == "X")
                throw Error("Nome inválido!");
            // The screen can be shown without a record, and a record that is merely consulted is
            // in Browse state. In both cases leaving the field writes nothing.
            if (MainTable && (MainTable->State() == DataSetState::Edit ||
                              MainTable->State() == DataSetState::Insert))
                MainTable->FieldByName("NOME").SetAsString(Edit_Nome->text());
        });
    }

    void FormShow() override {
        TF_DetailGrid5::FormShow();
        ++shows;
        // Reloads the edit from the current record at each showing, which is how a new record
        // after "Novo" starts with an empty name.
        Edit_Nome->setText(MainTable ? MainTable->FieldByName("NOME").AsString() : QString());
    }
};

// The browse screen's query of banks, with its update statements.
struct Bancos {
    // Declared before the query, which keeps a pointer to it. Members are destroyed in reverse
    // order, so the statements outlive the query.
    UpdateSql update;
    Query query{Data_Base()};

    Bancos() {
        query.SQL().SetText("SELECT CODIGO_BANCO, NOME FROM KORVA_FIN.BANCO ORDER BY CODIGO_BANCO");
        query.AddField("CODIGO_BANCO", FieldType::Integer);
        query.AddField("NOME", FieldType::String);
        update.InsertSQL = QStringList{
            "INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:CODIGO_BANCO, :NOME)"};
        update.ModifySQL = QStringList{
            "UPDATE KORVA_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"};
        update.DeleteSQL =
            QStringList{"DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"};
        // Changes wait in the query until they are applied, which is why the tests can ask for
        // UpdatesPending() and compare the record with the table.
        query.SetCachedUpdates(true);
        query.SetUpdateObject(&update);
        query.Open();
    }
    // Moves to the bank and returns the query, ready to be passed to a screen. A missing bank ends
    // the run, as the screen would otherwise work on whichever record happened to be current.
    Query& at(int codigo) {
        if (!query.Locate("CODIGO_BANCO", codigo))
            qFatal("bank %d missing", codigo);
        return query;
    }
};

// Uses a query of its own, so it reads the table and not the cached record. A null QVariant means
// there is no such row, which the deletion test relies on; a row with an empty name gives an empty
// string. It works on the same connection and would see changes not yet committed, so the
// failed-save test also checks that no transaction is open.
QVariant nomeNoServidor(int codigo) {
    Query q(Data_Base());
    q.SQL().SetText("SELECT NOME FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :C");
    q.ParamByName("C").SetAsInteger(codigo);
    q.Open();
    return q.IsEmpty() ? QVariant() : QVariant(q.Fields(0).AsString());
}

// Takes buttons and menu entries alike: what is not a widget must be a QAction.
bool enabled(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->isEnabled();
    return qobject_cast<QAction*>(object)->isEnabled();
}

// Keeps the order of the objects, so a result can be compared with a list written in the same
// order.
QList<bool> states(const QList<QObject*>& objects) {
    QList<bool> result;
    for (QObject* o : objects)
        result << enabled(o);
    return result;
}

} // namespace

class TestDetailGrid5 : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Made anew for each test, so answers and messages do not carry over. The fixture above is
    // costlier shared state, created once for the whole class.
    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void initTestCase() { server = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { server.reset(); }
    void init() {
        dialogs = std::make_unique<ScriptedDialogs>();
        // A test that saves leaves another name behind; this puts back the one that the others
        // compare with.
        Data_Base().exec("UPDATE KORVA_FIN.BANCO SET NOME = ? WHERE CODIGO_BANCO = 237",
                         {kBradesco});
        // The previous test may or may not have deleted bank 999. Deleting before inserting gives
        // exactly one row named TESTE either way.
        Data_Base().exec("DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 999");
        Data_Base().exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (999, 'TESTE')");
    }
    void cleanup() {
        // An answer still waiting means that an announced dialog did not appear, which fails the
        // test.
        QCOMPARE(dialogs->pendingAnswers(), 0);
        dialogs.reset();
        // Rights and language outlive a single test, so they go back to the defaults here: no
        // restriction, Portuguese.
        server->restrictSessionUser(false, false, false);
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QVERIFY(!Data_Base().InTransaction());
    }

    void failedSaveKeepsTheRecordInEdit_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("hookFails");
        QTest::addColumn<QString>("message"); // empty: the server's own text
        // Three places where a save can break: an empty name is refused by the server, the hook
        // throws while the save is under way, and "X" is stopped by the exit check before the
        // record is written. The first has no expected message because its wording depends on the
        // server.
        QTest::newRow("refused by the server") << "" << false << "";
        QTest::newRow("commit hook fails") << "BANCO NOVO" << true << "Falha no gancho";
        QTest::newRow("exit check refuses") << "X" << false << "Nome inválido!";
    }
    void failedSaveKeepsTheRecordInEdit() {
        QFETCH(QString, nome);
        QFETCH(bool, hookFails);
        QFETCH(QString, message);
        Bancos bancos;
        TF_Banco screen;
        if (hookFails)
            screen.OnCommit = [](bool) { throw Error("Falha no gancho"); };
        ModalDriver::whenModal([&](QWidget* modal) {
            QVERIFY(ModalDriver::typeText(modal, "Edit_Nome", nome));
            dialogs->expect(Kind::Error);
            // The click must leave the screen open, the record in Edit state and the transaction
            // closed, so the user can correct the entry and try again.
            QVERIFY(ModalDriver::click(modal, "B_Grava"));
            QVERIFY(modal->isVisible());
            QCOMPARE(bancos.query.State(), DataSetState::Edit);
            // With "X" the exit handler throws before it sets the field, so the typed text is not
            // in the record. In the other two rows it is.
            if (nome != "X")
                QCOMPARE(bancos.query.FieldByName("NOME").AsString(), nome);
            QVERIFY(!Data_Base().InTransaction());
            QCOMPARE(nomeNoServidor(237), QVariant(kBradesco));
            if (!message.isEmpty())
                QCOMPARE(dialogs->messageTexts().constLast(), message);
            // A name that the exit check accepts replaces the refused one; with "X" still there,
            // leaving the edit would throw again. The record now differs from the server, so
            // closing asks, and No discards the change.
            QVERIFY(ModalDriver::typeText(modal, "Edit_Nome", "BANCO ALTERADO"));
            dialogs->expect(Kind::Confirmation, Dialog::No);
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
        });
        screen.AlteraRegistro(bancos.at(237));
        QVERIFY(!screen.isVisible());
        // After the discard nothing may be left over: no edit state, no pending update, and the
        // old name in both the query and the table.
        QCOMPARE(bancos.query.State(), DataSetState::Browse);
        QVERIFY(!bancos.query.UpdatesPending());
        QCOMPARE(bancos.query.FieldByName("NOME").AsString(), kBradesco);
        QCOMPARE(nomeNoServidor(237), QVariant(kBradesco));
    }

    void closeQuestion_data() {
        QTest::addColumn<QString>("typed"); // empty: nothing typed
        // The button is stored as an int, and NoButton marks the row in which no question is
        // expected.
        QTest::addColumn<int>("answer");    // NoButton: no question expected
        QTest::addColumn<QString>("saved");
        QTest::newRow("unchanged closes at once") << "" << int(Dialog::NoButton) << kBradesco;
        QTest::newRow("Yes saves") << "BANCO NOVO" << int(Dialog::Yes) << "BANCO NOVO";
        QTest::newRow("No discards") << "BANCO NOVO" << int(Dialog::No) << kBradesco;
        QTest::newRow("Cancel stays") << "BANCO NOVO" << int(Dialog::Cancel) << kBradesco;
    }
    void closeQuestion() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, saved);
        Bancos bancos;
        TF_Banco screen;
        ModalDriver::whenModal([&](QWidget* modal) {
            if (!typed.isEmpty())
                QVERIFY(ModalDriver::typeText(modal, "Edit_Nome", typed));
            if (answer != Dialog::NoButton)
                dialogs->expect(Kind::Confirmation, Dialog::Button(answer));
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
            // With the other answers the first click has already closed the screen, so the
            // callback has nothing more to do. Cancel must leave it open with the typed text still
            // in the record.
            if (answer != Dialog::Cancel)
                return;
            QVERIFY(modal->isVisible());
            QCOMPARE(bancos.query.State(), DataSetState::Edit);
            QCOMPARE(bancos.query.FieldByName("NOME").AsString(), typed);
            // After Cancel the screen has to be closed a second time, or AlteraRegistro would not
            // return. The answer No is why the old name is the expected one in that row.
            dialogs->expect(Kind::Confirmation, Dialog::No);
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
        });
        screen.AlteraRegistro(bancos.at(237));
        QVERIFY(!screen.isVisible());
        QCOMPARE(nomeNoServidor(237), QVariant(saved));
        QCOMPARE(bancos.query.State(), DataSetState::Browse);
        QCOMPARE(bancos.query.FieldByName("NOME").AsString(), saved);
        // The first message is examined, as the Cancel row asks twice.
        if (answer != Dialog::NoButton) {
            const Dialog::Message asked = dialogs->messages().constFirst();
            QCOMPARE(asked.text, QString("Dados alterados. Deseja gravar o registro?"));
            QCOMPARE(asked.buttons, Dialog::YesNoCancel);
        } else {
            QVERIFY(dialogs->messages().isEmpty());
        }
    }

    // "Novo" saves the record, inserts the next one and runs the show handler again.
    void novoSavesAndStartsOver() {
        Bancos bancos;
        TF_Banco screen;
        ModalDriver::whenModal([&](QWidget* modal) {
            QCOMPARE(screen.shows, 1);
            QVERIFY(ModalDriver::typeText(modal, "Edit_Nome", "BANCO NOVO"));
            QVERIFY(ModalDriver::click(modal, "B_Novo"));
            // The save is visible in the table while the screen is still open, and the same click
            // has already begun the next record.
            QCOMPARE(nomeNoServidor(237), QVariant("BANCO NOVO"));
            QCOMPARE(bancos.query.State(), DataSetState::Insert);
            QCOMPARE(screen.shows, 2);
            QCOMPARE(screen.Edit_Nome->text(), QString());
            QVERIFY(ModalDriver::click(modal, "B_Sair")); // a blank new record: no question
        });
        screen.AlteraRegistro(bancos.at(237));
        QCOMPARE(bancos.query.State(), DataSetState::Browse);
        // The query was last on the blank record, so it has to be moved back to bank 237 before
        // its name is read.
        QVERIFY(bancos.query.Locate("CODIGO_BANCO", 237));
        QCOMPARE(bancos.query.FieldByName("NOME").AsString(), QString("BANCO NOVO"));
    }

    void excluiRegistro_data() {
        // `pergunta` says whether the user is asked. When it is false, `retorno` stands in for the
        // answer: 6 deletes and 7 does not, as the rows show. `answer` is then unused and set to
        // 0.
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("hookFails");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<bool>("deleted");
        QTest::newRow("asked, No")
            << true << 0 << int(Dialog::No) << 1 << false << "Deseja excluir registro?" << false;
        QTest::newRow("asked in English, Yes")
            << true << 0 << int(Dialog::Yes) << 3 << false << "Do you delete record?" << true;
        QTest::newRow("not asked, Yes given") << false << 6 << 0 << 1 << false << "" << true;
        QTest::newRow("not asked, No given") << false << 7 << 0 << 1 << false << "" << false;
        QTest::newRow("commit hook fails") << false << 6 << 0 << 1 << true << "" << false;
    }
    void excluiRegistro() {
        QFETCH(bool, pergunta);
        QFETCH(int, retorno);
        QFETCH(int, answer);
        QFETCH(int, language);
        QFETCH(bool, hookFails);
        QFETCH(QString, question);
        QFETCH(bool, deleted);
        // The language is set before the screen is built; both the question and the caption of
        // B_Novo are checked against it.
        LanguageDispatcher::instance().setLanguage(language);
        Bancos bancos;
        const int rows = bancos.query.RecordCount();
        TF_Banco screen;
        bool committedAsDeletion = false;
        // The hook has to run inside the transaction, with its argument telling a deletion. In the
        // failing row it throws before the assignment, so `committedAsDeletion` stays false, as it
        // does when the hook is not called at all.
        screen.OnCommit = [&](bool deleting) {
            QVERIFY(Data_Base().InTransaction());
            if (hookFails)
                throw Error("Falha no gancho");
            committedAsDeletion = deleting;
        };
        if (!question.isEmpty())
            dialogs->expect(Kind::Confirmation, Dialog::Button(answer));
        // An exception from the hook must reach the caller of ExcluiRegistro, and the record must
        // survive it.
        if (hookFails)
            QVERIFY_THROWS_EXCEPTION(Error,
                                     screen.ExcluiRegistro(bancos.at(999), pergunta, retorno));
        else
            screen.ExcluiRegistro(bancos.at(999), pergunta, retorno);

        QCOMPARE(dialogs->messageTexts(),
                 question.isEmpty() ? QStringList() : QStringList{question});
        // Table, query and hook have to agree. When the hook fails, bank 999 is still in the
        // table, the row count is unchanged and no update is pending; after a deletion the count
        // is one lower.
        QCOMPARE(nomeNoServidor(999).isNull(), deleted);
        QCOMPARE(bancos.query.RecordCount(), deleted ? rows - 1 : rows);
        QCOMPARE(committedAsDeletion, deleted);
        QVERIFY(!bancos.query.UpdatesPending());
        if (language == 3)
            QCOMPARE(screen.B_Novo->text(), QString("&New"));
    }

    // Without the right to change, the screen only closes; its controls get their own states
    // back with the next new record, even after two read-only showings in a row.
    void readOnlyModeSavesAndRestoresStates() {
        Bancos bancos;
        TF_Banco screen;
        // One button is disabled beforehand, so a restore that simply enabled everything would be
        // caught.
        screen.B_Extra->setEnabled(false);
        const QList<QObject*> controls{screen.B_Novo, screen.B_Grava, screen.B_Extra,
                                       screen.Novo1,  screen.Grava1,  screen.Adiciona1,
                                       screen.B_Sair, screen.Sair1};
        // Same order as `controls`: the false in third place is B_Extra. In the read-only list the
        // two entries left enabled are the last, B_Sair and Sair1, so the user can still close the
        // screen.
        const QList<bool> own{true, true, false, true, true, true, true, true};
        QCOMPARE(states(controls), own);
        const QList<bool> readOnly{false, false, false, false, false, false, true, true};

        server->restrictSessionUser(false, true, false);
        // The second showing is the critical one. If it saved the states again, it would record
        // the disabled ones as the screen's own, and the comparison after NovoRegistro would fail.
        for (int showing = 1; showing <= 2; ++showing) {
            ModalDriver::whenModal([&](QWidget* modal) {
                QCOMPARE(states(controls), readOnly);
                QCOMPARE(screen.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
                QCOMPARE(screen.Edit_Nome->text(), kBradesco); // the show handler ran
                // Text typed in read-only mode must be lost without a question; the server still
                // has the old name after the loop.
                QVERIFY(ModalDriver::typeText(modal, "Edit_Nome", "BANCO NOVO"));
                QVERIFY(ModalDriver::click(modal, "B_Sair")); // never asks
            });
            screen.AlteraRegistro(bancos.at(237));
            QVERIFY(!screen.isVisible());
            QCOMPARE(screen.shows, showing);
        }
        QCOMPARE(nomeNoServidor(237), QVariant(kBradesco));

        // Consulting another record still shows it.
        ModalDriver::whenModal([&](QWidget* modal) {
            QCOMPARE(screen.Edit_Nome->text(), QString("TESTE"));
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
        });
        // Still without the right to change: the screen must load the other record and not keep
        // showing bank 237.
        screen.ConsultaRegistro(bancos.at(999));

        server->restrictSessionUser(false, false, false);
        ModalDriver::whenModal([&](QWidget* modal) {
            QCOMPARE(states(controls), own);
            QCOMPARE(screen.DBGrid1->editTriggers(), QAbstractItemView::DoubleClicked);
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
        });
        screen.NovoRegistro(bancos.query);
        // Once the states are given back, none may stay stored, or a later showing could restore
        // outdated ones.
        QCOMPARE(screen.SavedObjectsCount(), 0);
        QCOMPARE(states(controls), own);
        QCOMPARE(bancos.query.State(), DataSetState::Browse);
    }

    void consultaRegistroGivesStatesBack() {
        Bancos bancos;
        TF_Banco screen;
        // One button and one menu entry start out disabled while their counterparts stay enabled.
        // The expected result {true, false, false, true} therefore shows that each control gets
        // its own state back.
        screen.B_Novo->setEnabled(false);
        screen.Grava1->setEnabled(false);
        const QList<QObject*> four{screen.B_Grava, screen.B_Novo, screen.Grava1, screen.Novo1};
        ModalDriver::whenModal([&](QWidget* modal) {
            QCOMPARE(states(four), (QList<bool>{false, false, false, false}));
            // Consulting must not put the record into Edit state.
            QCOMPARE(bancos.query.State(), DataSetState::Browse);
            QVERIFY(ModalDriver::click(modal, "B_Sair"));
        });
        screen.ConsultaRegistro(bancos.at(237));
        QCOMPARE(states(four), (QList<bool>{true, false, false, true}));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void enterMovesFocusOrColumn() {
        TF_Banco screen;
        screen.show();
        // Keyboard focus exists just in an active window, so the checks on focusWidget() need the
        // screen activated first.
        QApplication::setActiveWindow(&screen);
        QTRY_VERIFY(screen.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), screen.Edit_Nome); // the first field
        QTest::keyClick(screen.Edit_Nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.Memo_Obs);
        QTest::keyClick(screen.Memo_Obs, Qt::Key_Return); // a memo keeps its Enter
        QCOMPARE(QApplication::focusWidget(), screen.Memo_Obs);
        // The Enter was taken as text: one line break in the memo.
        QCOMPARE(screen.Memo_Obs->toPlainText(), QString("\n"));

        QTableView* grid = screen.DBGrid1;
        grid->setFocus();
        // Starts in the last column of the second row. Enter wraps to the first column of the same
        // row, from (1, 2) to (1, 0), without leaving the row.
        grid->setCurrentIndex(screen.lines.index(1, 2));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), screen.lines.index(1, 0));
        screen.close();
    }

    // A disabled tool-bar button looks disabled on every base (the edit base's navy caption
    // is for enabled buttons only), and every caption fits its button.
    void disabledButtonsLookDisabled() {
        TF_EntryGrid5 browse;
        browse.MainTable.SQL().SetText("SELECT CODIGO_BANCO FROM KORVA_FIN.BANCO");
        TF_Banco edit;
        TF_Single_Form5 single;
        TFilter5 filter;
        // The list type is spelled out because the four addresses have different types and need
        // the common base QWidget.
        for (QWidget* screen : std::initializer_list<QWidget*>{&browse, &edit, &single, &filter}) {
            screen->show();
            const auto buttons = screen->findChildren<QToolButton*>();
            // Without this a screen with no buttons would pass, as the loop would have nothing to
            // check.
            QVERIFY(!buttons.isEmpty());
            for (QToolButton* button : buttons) {
                // Buttons that a screen hides are skipped; their look does not matter.
                if (!button->isVisibleTo(screen))
                    continue;
                QVERIFY2(paintsDisabledDifferently(button), qPrintable(button->objectName()));
                QVERIFY2(fitsCaption(button), qPrintable(button->objectName()));
            }
            screen->hide();
        }
    }

    // Grids show their row numbers whole, however many rows, and columns as wide as their
    // titles and typical values, never narrower than designed.
    void gridColumnsFitTheirContent() {
        QTableView grid;
        QStandardItemModel model(500, 3);
        model.setHorizontalHeaderLabels({"Origem", "Descrição da conta", "ID"});
        for (int row = 0; row < model.rowCount(); ++row)
            model.setItem(row, 1,
                          new QStandardItem(QStringLiteral("BRADESCO AV. PAULISTA %1").arg(row)));
        grid.setModel(&model);
        GridColumns::numberRows(&grid, 20);
        // Each entry pairs a designed width with a sample text, which may be empty. Column 0 must
        // grow from 40 to hold "Automático", and column 1 from 30 to hold its long title.
        GridColumns::fit(&grid, {{40, QStringLiteral("Automático")}, {30, {}}, {200, {}}});
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QFontMetrics rows(grid.verticalHeader()->font());
        // 500 is the last row number and thus one of the widest the header has to show.
        QVERIFY(grid.verticalHeader()->width() > rows.horizontalAdvance("500"));
        QVERIFY(grid.columnWidth(0) > grid.fontMetrics().horizontalAdvance("Automático"));
        QVERIFY(grid.columnWidth(1) >= grid.horizontalHeader()->sectionSizeHint(1));
        // 200 is already wider than the title "ID", so the designed width stays as it is.
        QCOMPARE(grid.columnWidth(2), 200);

        // Now the cells count as well. Row numbers start at 0, so the last text ends in 499, and
        // the column must hold it.
        GridColumns::fitToContents(&grid, 400);
        QVERIFY(grid.columnWidth(1) >
                grid.fontMetrics().horizontalAdvance("BRADESCO AV. PAULISTA 499"));
    }

    // The single-purpose screens leave Enter to their grids; Esc closes them.
    void singleFormKeys() {
        TF_Single_Form5 screen;
        auto* edit = new QLineEdit(&screen);
        auto* grid = new QTableView(&screen);
        QStandardItemModel model(2, 3);
        grid->setModel(&model);
        screen.layout()->addWidget(edit);
        screen.layout()->addWidget(grid);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QTRY_VERIFY(screen.isActiveWindow());
        QCOMPARE(screen.B_Sair->text(), QString("&Sair"));
        grid->setFocus();
        // The last column, from which the edit base would wrap to the first. Here Enter must leave
        // the current cell alone.
        grid->setCurrentIndex(model.index(0, 2));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex(), model.index(0, 2));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // The edit was created before the grid and so precedes it in the tab order; outside a grid
        // Enter still moves to the next control.
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestDetailGrid5)
#include "tst_detailgrid5.moc"
