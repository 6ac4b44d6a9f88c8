// The browse-screen base over the demo banks: buttons that follow the rights and the rows,
// the filter with its remembered criteria, title sorts, Enter as Tab, the printout hook
// and the language.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/TitleSort.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// A browse screen of banks, shaped like the statement screen: its list is a sub-select,
// so a filter and a sort can be appended after it.
class TF_Bancos : public TF_EntryGrid5 {
public:
    QLineEdit* Edit_Nome;
    QLineEdit* Edit_Codigo;
    QTableView* DBGrid1;
    // Lower bound for CODIGO_BANCO, bound to :MINIMO when the form shows, so it must be set before
    // show(). With 700 only bank 748 is left, and with 100000 the list is empty.
    int minimo = 0;
    // Counts the searches that ran to the end: it is raised after the base handler returns, so a
    // search stopped by an exception is not counted.
    int searches = 0;
    // Each call of ListaGrade lands here as grid and title, in call order, in place of a real
    // printout.
    QList<QPair<QTableView*, QString>> listings;

    TF_Bancos() {
        setObjectName("F_Bancos");
        setWindowTitle("Bancos");
        Edit_Nome = new QLineEdit(this);
        Edit_Nome->setObjectName("Edit_Nome");
        Edit_Codigo = new QLineEdit(this);
        Edit_Codigo->setObjectName("Edit_Codigo");
        DBGrid1 = new QTableView(this);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->setModel(DS_MainTable);
        DS_MainTable->attachView(DBGrid1);
        ClientLayout()->addWidget(Edit_Nome);
        ClientLayout()->addWidget(Edit_Codigo);
        ClientLayout()->addWidget(DBGrid1);
        OrdenaPorTitulo(DBGrid1);

        // The statement takes two lines and ends with the closed sub-select B. Filters and sorts
        // go on later lines and see only the quoted aliases, so even the computed DOBRO can be
        // sorted by name.
        MainTable.SQL().Add("SELECT * FROM (SELECT CODIGO_BANCO AS \"CODIGO_BANCO\", NOME AS "
                            "\"NOME\", CODIGO_BANCO * 2 AS \"DOBRO\"");
        MainTable.SQL().Add("FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO >= :MINIMO) B");
        MainTable.AddField("CODIGO_BANCO", FieldType::Integer);
        MainTable.AddField("NOME", FieldType::String);
        MainTable.AddField("DOBRO", FieldType::Integer);
    }

    void FormShow() override {
        // The parameter needs its value before the base handler runs, as the query is expected to
        // be open once the form is shown.
        MainTable.ParamByName("MINIMO").SetAsInteger(minimo);
        TF_EntryGrid5::FormShow();
    }

    void B_LocalizaClick() override {
        TF_EntryGrid5::B_LocalizaClick();
        ++searches;
    }

    // Walks the whole query and collects one column in the current row order, so a test can check
    // filter and sort together. It moves the cursor and leaves it on the first row.
    QStringList column(const QString& name) {
        QStringList values;
        for (MainTable.First(); !MainTable.Eof(); MainTable.Next())
            values << MainTable.FieldByName(name).AsString();
        MainTable.First();
        return values;
    }

protected:
    void ListaGrade(QTableView* grid, const QString& title) override {
        listings.append({grid, title});
    }
};

// Counts the lines that contain the text, not its occurrences: a line holding it twice still adds
// one. The comparison is case-sensitive.
int countLines(const Query& query, const QString& text) {
    int n = 0;
    for (const QString& line : query.SQL().Lines())
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace

// Runs each test against one database fixture that lives for the whole class, while the scripted
// dialogs are made anew for each test. Rights and language outlive a single screen, so cleanup
// puts them back; a test that changes rows has to undo that itself, because later tests count on
// the same banks.
class TestEntryGrid5 : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Builds and shows a screen that the caller owns. The bound is set before show() because
    // FormShow reads it. Activation can arrive later than this call, so tests that depend on focus
    // wait for isActiveWindow() first.
    std::unique_ptr<TF_Bancos> shown(int minimo = 0) {
        auto screen = std::make_unique<TF_Bancos>();
        screen->minimo = minimo;
        screen->show();
        QApplication::setActiveWindow(screen.get());
        return screen;
    }

private slots:
    void initTestCase() { server = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { server.reset(); }
    void init() { dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() {
        // A dialog that was expected but never appeared leaves its answer pending, and this turns
        // that into a failure.
        QCOMPARE(dialogs->pendingAnswers(), 0);
        dialogs.reset();
        server->restrictSessionUser(false, false, false);
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
    }

    // Each row gives the three denied rights, the lower bound for the bank codes and the expected
    // state of four buttons. The bound 100000 lies above the demo codes, so those rows show an
    // empty list, where only B_Novo can stay enabled.
    void buttonsFollowRightsAndRows_data() {
        QTest::addColumn<bool>("noInsert");
        QTest::addColumn<bool>("noUpdate");
        QTest::addColumn<bool>("noDelete");
        QTest::addColumn<int>("minimo");
        // B_Novo, B_Altera, B_Exclui, B_Print
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("all rights")
            << false << false << false << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("no insert")
            << true << false << false << 0 << QList<bool>{false, true, true, true};
        QTest::newRow("no update: buttons ignore it")
            << false << true << false << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("no delete")
            << false << false << true << 0 << QList<bool>{true, true, false, true};
        QTest::newRow("no rows") << false << false << false << 100000
                                 << QList<bool>{true, false, false, false};
        QTest::newRow("no insert, no rows")
            << true << false << false << 100000 << QList<bool>{false, false, false, false};
    }
    void buttonsFollowRightsAndRows() {
        QFETCH(bool, noInsert);
        QFETCH(bool, noUpdate);
        QFETCH(bool, noDelete);
        QFETCH(int, minimo);
        QFETCH(QList<bool>, enabled);
        server->restrictSessionUser(noInsert, noUpdate, noDelete);
        auto screen = shown(minimo);
        QVERIFY(screen->MainTable.Active());
        // The denied update right reaches the screen as a flag even though no button reacts to it,
        // so it is checked separately.
        QCOMPARE(screen->NO_Update, noUpdate);
        const QStringList buttons{"B_Novo", "B_Altera", "B_Exclui", "B_Print"};
        const QStringList items{"Novo1", "Altera1", "Exclui1", "Imprime1"};
        // The two name lists run in parallel: index i pairs a button with its menu item, and both
        // must have the same state.
        for (int i = 0; i < buttons.size(); ++i) {
            auto* button = screen->findChild<QToolButton*>(buttons[i]);
            auto* item = screen->findChild<QAction*>(items[i]);
            QVERIFY2(button && item, qPrintable(buttons[i]));
            QCOMPARE(button->isEnabled(), enabled[i]);
            QCOMPARE(item->isEnabled(), enabled[i]);
        }
        // Filter and exit do not depend on rights or rows, so they are checked for each data row.
        // isHidden() asks whether the button itself was hidden, not whether a parent happens to be
        // invisible.
        QVERIFY(screen->findChild<QAction*>("Filtro1")->isEnabled());
        QVERIFY(screen->findChild<QAction*>("Sair1")->isEnabled());
        QVERIFY(screen->findChild<QToolButton*>("B_Pesquisa_Principal")->isHidden());
    }

    // A deleted last row and a posted row set the buttons again.
    void buttonsFollowDeleteAndPost() {
        auto screen = shown(700); // banks 748 only
        QCOMPARE(screen->MainTable.RecordCount(), 1);
        screen->MainTable.Delete();
        QVERIFY(!screen->B_Altera->isEnabled());
        QVERIFY(!screen->Exclui1->isEnabled());
        // The list is empty at this point, so the new row alone must bring the buttons back once
        // it is posted.
        screen->MainTable.Append();
        screen->MainTable.FieldByName("CODIGO_BANCO").SetAsInteger(999);
        screen->MainTable.Post();
        QVERIFY(screen->B_Altera->isEnabled());
        QVERIFY(screen->Exclui1->isEnabled());
        // Drops the delete and the insert made above. Later tests still expect bank 748 and no
        // bank 999.
        screen->MainTable.CancelUpdates();
    }

    void menuItemsClickTheirButtons() {
        auto screen = shown();
        int localiza = 0;
        // The counter named localiza counts clicks on B_Print here, which shows that the menu item
        // goes through its button and not straight to the listing.
        connect(screen->B_Print, &QToolButton::clicked, [&] { ++localiza; });
        // Printing needs a grid to list; without one the click would add nothing to listings.
        screen->Grid = screen->DBGrid1;
        screen->Imprime1->trigger();
        QCOMPARE(localiza, 1);
        QCOMPARE(screen->listings.size(), 1);
        QCOMPARE(screen->Novo1->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(screen->Altera1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
        QCOMPARE(screen->Exclui1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(screen->Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(screen->Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(screen->Sair1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        screen->Sair1->trigger();
        QVERIFY(!screen->isVisible());
        QVERIFY(!screen->Q_Criterio_Filtro2.Active()); // the criteria are forgotten
    }

    // The filter keeps a title sort; its criteria come back next time, unless cancelled.
    void filterKeepsSortAndRemembersCriteria() {
        auto screen = shown();
        QHeaderView* header = screen->DBGrid1->horizontalHeader();
        // The click goes to the header's viewport, which is the widget that receives mouse events,
        // a few pixels inside section 1, the NOME column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(screen->MainTable.SQL().Lines().constLast(), QString("ORDER BY \"NOME\""));

        // The callback is set up before the click because the filter dialog is modal: click()
        // below does not return until the dialog has closed.
        ModalDriver::whenModal([](QWidget* modal) {
            auto* filter = qobject_cast<TF_FiltroGlobal2*>(modal);
            QVERIFY(filter);
            QVERIFY(filter->Q_Criterio.IsEmpty());
            Query& criteria = filter->Q_Criterio;
            // One criterion, NOME starting with "BANCO ", has to be posted before B_OK is clicked.
            // It keeps four banks of the demo list.
            criteria.Append();
            criteria.FieldByName("CONECTOR").SetAsString("E");
            criteria.FieldByName("CAMPO").SetAsString("NOME");
            criteria.FieldByName("OPERADOR").SetAsString("INICIADO");
            criteria.FieldByName("VALOR1").SetAsString("BANCO ");
            criteria.Post();
            QVERIFY(ModalDriver::click(modal, "B_OK"));
        });
        screen->B_Filtro->click();
        // The screen's pointer to the dialog must be null again once the click returns.
        QVERIFY(!screen->F_FiltroGlobal2);
        const QStringList lines = screen->MainTable.SQL().Lines();
        // The filter has to go in ahead of the sort: the order marker and its ORDER BY remain the
        // last two lines, which keeps the statement in valid SQL order.
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList{TitleSort::OrderByMarker, "ORDER BY \"NOME\""}));
        QCOMPARE(countLines(screen->MainTable, TitleSort::WhereMarker), 1);
        // The names come back in alphabetical order, so the sort chosen before filtering still
        // applies to the filtered rows.
        QCOMPARE(screen->column("NOME"),
                 (QStringList{"BANCO BRADESCO S.A.", "BANCO COOPERATIVO SICREDI S.A.",
                              "BANCO DO BRASIL S.A.", "BANCO SOFISA S.A."}));
        QCOMPARE(screen->Q_Criterio_Filtro2.RecordCount(), 1);

        // Next time the dialog starts from the criteria; a cancelled edit is forgotten.
        const QString text = screen->MainTable.SQL().Text();
        ModalDriver::whenModal([](QWidget* modal) {
            auto* filter = qobject_cast<TF_FiltroGlobal2*>(modal);
            QVERIFY(filter);
            Query& criteria = filter->Q_Criterio;
            QCOMPARE(criteria.RecordCount(), 1);
            // Trimmed because the value was entered with a trailing blank, as "BANCO ".
            QCOMPARE(criteria.FieldByName("VALOR1").AsString().trimmed(), QString("BANCO"));
            criteria.Edit();
            criteria.FieldByName("VALOR1").SetAsString("ITA");
            criteria.Post();
            QVERIFY(ModalDriver::click(modal, "B_Cancela"));
        });
        screen->B_Filtro->click();
        // After the cancel the SQL is unchanged, and the remembered criterion still reads BANCO
        // although ITA was posted inside the dialog.
        QCOMPARE(screen->MainTable.SQL().Text(), text);
        QCOMPARE(screen->Q_Criterio_Filtro2.RecordCount(), 1);
        screen->Q_Criterio_Filtro2.First();
        QCOMPARE(screen->Q_Criterio_Filtro2.FieldByName("VALOR1").AsString().trimmed(),
                 QString("BANCO"));
        QVERIFY(screen->MainTable.Active());
    }

    void threeTitleClicksLeaveOneSort() {
        auto screen = shown(200); // banks 237, 341, 637, 748
        QHeaderView* header = screen->DBGrid1->horizontalHeader();
        // Clicks DOBRO, CODIGO_BANCO and NOME in turn. Each click must replace the sort before it,
        // so one ORDER BY is left, on NOME, and the codes come out as 237, 748, 637, 341: the
        // order of the names, not of the numbers.
        for (int column : {2, 0, 1})
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, 5));
        const Query& q = screen->MainTable;
        QCOMPARE(countLines(q, TitleSort::WhereMarker), 1);
        QCOMPARE(countLines(q, TitleSort::OrderByMarker), 1);
        QCOMPARE(countLines(q, "ORDER BY \""), 1);
        QCOMPARE(q.SQL().Lines().constLast(), QString("ORDER BY \"NOME\""));
        QCOMPARE(screen->column("CODIGO_BANCO"), (QStringList{"237", "748", "637", "341"}));
    }

    // The grid toolkit's variant takes the direction its header shows.
    void sortIndicatorGivesTheDirection() {
        auto screen = shown(300);
        QHeaderView* header = screen->DBGrid1->horizontalHeader();
        header->setSortIndicatorShown(true);
        // Removes the title click that the constructor connected through OrdenaPorTitulo.
        // Otherwise one click would run both sort variants, and the last line of the SQL would
        // depend on which ran second.
        disconnect(header, &QHeaderView::sectionClicked, screen.get(), nullptr);
        connect(header, &QHeaderView::sectionClicked, screen.get(),
                [&](int column) { screen->CliqueTituloCxGrid(screen->DBGrid1, column); });
        const QPoint codigo(header->sectionViewportPosition(0) + 5, 5);
        // The first click on the column turns the indicator to ascending and the second to
        // descending. With the bound 300 the rows are 341, 637 and 748, so the last check sees
        // them reversed.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, codigo);
        QCOMPARE(screen->MainTable.SQL().Lines().constLast(),
                 QString("ORDER BY \"CODIGO_BANCO\" ASC"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, codigo);
        QCOMPARE(screen->MainTable.SQL().Lines().constLast(),
                 QString("ORDER BY \"CODIGO_BANCO\" DESC"));
        QCOMPARE(screen->column("CODIGO_BANCO"), (QStringList{"748", "637", "341"}));
    }

    // The expected layout is always select, where marker, optional filter, order marker, ORDER BY.
    // Missing markers are added even when there is no filter, an existing filter is kept, and
    // whatever followed the order marker is replaced, including a DESC.
    void titleSortRewritesOnlyTheSort_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QString select = "SELECT * FROM (SELECT NOME AS \"NOME\" FROM KORVA_FIN.BANCO) B";
        const QString where = TitleSort::WhereMarker;
        const QString order = TitleSort::OrderByMarker;
        const QString filter = "WHERE \"NOME\" LIKE 'BANCO%'";
        QTest::newRow("no markers")
            << QStringList{select} << QStringList{select, where, order, "ORDER BY \"NOME\""};
        QTest::newRow("filtered") << QStringList{select, where, filter}
                                  << QStringList{select, where, filter, order, "ORDER BY \"NOME\""};
        QTest::newRow("sorted before")
            << QStringList{select, where, filter, order, "ORDER BY \"CODIGO\" DESC"}
            << QStringList{select, where, filter, order, "ORDER BY \"NOME\""};
        // A marker on the first line is part of the statement, not a sort.
        QTest::newRow("marker on the first line")
            << QStringList{order + " " + select}
            << QStringList{order + " " + select, where, order, "ORDER BY \"NOME\""};
    }
    void titleSortRewritesOnlyTheSort() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Query q(Data_Base());
        q.SQL().SetLines(before);
        // OrdenaPor both rewrites the text and opens the query, so each expected statement is also
        // run by the server.
        TitleSort::OrdenaPor(q, "NOME");
        QCOMPARE(q.SQL().Lines(), after);
        QVERIFY(q.Active());
    }

    // The server refuses the sorted text: the query stays closed with it, the cursor is back.
    void refusedSortLeavesQueryClosed() {
        Query q(Data_Base());
        q.SQL().Add("SELECT * FROM KORVA_FIN.NAO_EXISTE");
        // The table does not exist, so the error comes when the query is opened, after the sort
        // lines were written. That is why the last line already holds the new ORDER BY.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TitleSort::OrdenaPor(q, "NOME"));
        QVERIFY(!q.Active());
        QCOMPARE(q.SQL().Lines().constLast(), QString("ORDER BY \"NOME\""));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void enterMovesToTheNextControlOrColumn() {
        auto screen = shown();
        // Keyboard focus is only given inside an active window, so the test waits for activation
        // before it sets focus or reads focusWidget().
        QTRY_VERIFY(screen->isActiveWindow());
        screen->Edit_Nome->setFocus();
        QTest::keyClick(screen->Edit_Nome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->Edit_Codigo);

        QTableView* grid = screen->DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(2, 1));
        // The keypad key arrives as Key_Enter with the keypad modifier, the main one as
        // Key_Return, so both are tried. Column 1 moves to 2, then 2 wraps to 0, while the row
        // stays 2 and the grid keeps the focus.
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(grid->currentIndex(), grid->model()->index(2, 2));
        QTest::keyClick(grid, Qt::Key_Return); // from the last column to the first
        QCOMPARE(grid->currentIndex(), grid->model()->index(2, 0));
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // The search first lets the focused control check what was typed; a refusal stops it.
    void localizaRunsThePendingExitCheckFirst() {
        auto screen = shown();
        QTRY_VERIFY(screen->isActiveWindow());
        int checks = 0;
        // The check refuses only the text "X" and counts its runs, so the test can tell a check
        // that passed from one that was skipped.
        screen->OnExit.Set(screen->Edit_Nome, [&] {
            ++checks;
            if (screen->Edit_Nome->text() == "X")
                throw Error("Conta não encontrada!");
        });
        screen->Edit_Nome->setFocus();
        screen->Edit_Nome->setText("X");
        // The error dialog must be announced before the click, since it appears while the click is
        // being handled.
        dialogs->expect(Dialog::Kind::Error);
        screen->B_Localiza->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{"Conta não encontrada!"});
        QCOMPARE(screen->searches, 0);

        screen->Edit_Nome->setText("237");
        // The focus is set again so that a check is pending for the second click, whatever the
        // refused one left focused. One run per click gives the total of 2.
        screen->Edit_Nome->setFocus();
        screen->B_Localiza->click();
        QCOMPARE(checks, 2);
        QCOMPARE(screen->searches, 1);
        // A search that goes through leaves no control focused.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void captionsAndPrintTitleFollowTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("captions"); // B_Novo, Altera1, B_Localiza, Sair1
        QTest::addColumn<QString>("title");
        QTest::newRow("Portuguese")
            << 1 << QStringList{"&Novo", "&Altera", "&Localiza", "&Sair"} << "Listagem Bancos";
        QTest::newRow("Spanish") << 2 << QStringList{"&Nuevo", "&Edita", "En&contra", "&Salir"}
                                 << "ListadoBancos";
        QTest::newRow("English") << 3 << QStringList{"&New", "&Edit", "&Find", "E&xit"}
                                 << "ReportBancos";
    }
    // The window title "Bancos" gets a prefix in the current language when B_Print is clicked. The
    // switch therefore comes before the second click, and the captions must change without the
    // screen being shown again.
    void captionsAndPrintTitleFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        QFETCH(QString, title);
        auto screen = shown();
        screen->B_Print->click();
        QVERIFY(screen->listings.isEmpty()); // no grid to list: nothing happens
        // With both views set, the listing must take cxGridTV and leave the empty band view aside.
        // The new view belongs to the screen, which deletes it.
        screen->cxGridBandTV = new QTableView(screen.get());
        screen->cxGridTV = screen->DBGrid1;
        LanguageDispatcher::instance().setLanguage(language); // switched while shown
        QCOMPARE((QStringList{screen->B_Novo->text(), screen->Altera1->text(),
                              screen->B_Localiza->text(), screen->Sair1->text()}),
                 captions);
        screen->B_Print->click();
        // Exactly one entry also confirms that the earlier click, made with no grid set, recorded
        // nothing.
        QCOMPARE(screen->listings.size(), 1);
        QCOMPARE(screen->listings[0].first, screen->DBGrid1);
        QCOMPARE(screen->listings[0].second, title);
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEntryGrid5)
#include "tst_entrygrid5.moc"
