// The search dialog of the statement screens over the demo database, on both backends:
// the wrapped statement, searches by column, comparison and case, the automatic choice of
// a single row, ROWID, sorting by title, and what Open returns.
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

#include "ScriptedDialogs.h"
#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/Errors.h"

using namespace SearchFixture;

namespace {
// Which letter case a search uses. The test rows carry it as an int, so it needs no registration
// with Qt's type system.
enum Case { Maiusculas, Minusculas, Identico };

QRadioButton* caseButton(TF_PesquisaGlobal5* f, int mode) {
    return mode == Maiusculas   ? f->RadioMaiuscula
           : mode == Minusculas ? f->RadioMinuscula
                                : f->RadioIdentico;
}

// Types the value and searches with Enter in the search box, as the user does.
void search(TF_PesquisaGlobal5* f, const QString& column, const QString& comparison,
            const QString& value) {
    f->ComboBox1->setCurrentText(column);
    f->ComboBox2->setCurrentText(comparison);
    ModalDriver::typeText(f->Word_Search, value);
    ModalDriver::pressKey(f->Word_Search, Qt::Key_Return);
}

QStringList items(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// The last lines of the statement, where the condition and the order stand. With one condition and
// one order the wrapped statement has 7 lines, so a count of 4 skips the 3 that hold the caller's
// text.
QStringList tail(const Query& q, int count) {
    return q.SQL().Lines().mid(q.SQL().Count() - count);
}
} // namespace

// One dialog serves nearly all the tests, as it serves many searches in the program, so the case
// button and the search text pass from one test to the next. A test that changes the case has to
// set it back. Qt Test calls initTestCase first and cleanupTestCase last.
class TestPesquisaGlobal5 : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Declared after the server, so it would also be destroyed before it.
    std::unique_ptr<TF_PesquisaGlobal5> dialog;

private slots:
    void initTestCase() {
        server = start();
        dialog = std::make_unique<TF_PesquisaGlobal5>();
    }
    // The dialog goes first, because its query works over the connection that the server provides.
    void cleanupTestCase() {
        dialog.reset();
        server.reset();
    }

    // What a search finds; a single row is chosen at once, more rows keep the dialog open.
    void searchesByColumnComparisonAndCase_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("found");

        QTest::newRow("upper case finds xAbx") << int(Maiusculas) << "TEXTO"
                                               << "Contendo"
                                               << "ab" << QList<int>{1, 2, 3};
        QTest::newRow("lower case") << int(Minusculas) << "TEXTO"
                                    << "Contendo"
                                    << "AB" << QList<int>{1, 2, 3};
        // With exact case "ABC" is a different text, so only row 3 is left.
        QTest::newRow("exact, equal") << int(Identico) << "TEXTO"
                                      << "="
                                      << "abc" << QList<int>{3};
        // ABC begins with a capital and xAbx with another letter, so only abc remains.
        QTest::newRow("exact, starts with") << int(Identico) << "TEXTO"
                                            << "Iniciado"
                                            << "a" << QList<int>{3};
        // The value ends in a blank and still finds "Outro", which has none: the typed text is
        // trimmed before the search.
        QTest::newRow("ends with") << int(Maiusculas) << "TEXTO"
                                   << "Finalizado"
                                   << "RO " << QList<int>{5};
        // Ignoring case drops both ABC and abc, which leaves rows 1, 4 and 5.
        QTest::newRow("different") << int(Maiusculas) << "TEXTO"
                                   << "<>"
                                   << "abc" << QList<int>{1, 4, 5};
        QTest::newRow("quote searched literally") << int(Maiusculas) << "TEXTO"
                                                  << "="
                                                  << "o'brien" << QList<int>{4};
        // The quotes are part of the value, which is compared as one text; no row holds that text,
        // so nothing is found.
        QTest::newRow("quote cannot end the value") << int(Identico) << "TEXTO"
                                                    << "="
                                                    << "x' OR '1' = '1" << QList<int>{};
        QTest::newRow("number column, less than") << int(Identico) << "NUMERO"
                                                  << "<"
                                                  << "3" << QList<int>{1, 2};
        QTest::newRow("number column, at least") << int(Identico) << "NUMERO"
                                                 << ">="
                                                 << "4" << QList<int>{4, 5};
        // "Contendo" compares text, so the number is turned into text first; of 1 to 5 only 5
        // contains the digit 5.
        QTest::newRow("number column read as text") << int(Maiusculas) << "NUMERO"
                                                    << "Contendo"
                                                    << "5" << QList<int>{5};
    }
    // Runs one search for each data row and checks three things together: the rows found, whether
    // the dialog closed by itself, and the value returned.
    void searchesByColumnComparisonAndCase() {
        QFETCH(int, mode);
        QFETCH(QString, column);
        QFETCH(QString, comparison);
        QFETCH(QString, value);
        QFETCH(QList<int>, found);
        QList<int> rows;
        bool stayedOpen = false;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            caseButton(f, mode)->setChecked(true);
            search(f, column, comparison, value);
            // A single hit has already accepted the dialog by now, so it is no longer visible and
            // must not be rejected as well.
            stayedOpen = f->isVisible();
            // Read here because the query is closed once Open has returned.
            rows = numbers(f->Query(), "NUMERO");
            if (stayedOpen) {
                QCOMPARE(f->focusWidget(), f->DBGrid1); // Enter in the box goes on to the grid
                f->reject();
            }
        });
        // Result column 1 is NUMERO, so a single hit returns the same number that the data row
        // lists as found.
        const QVariant result = dialog->Open(kTextos, 1, 1, 1, pgWordSearch, "NUMERO");
        // Put back before the comparisons, since a failing one returns at once and would leave the
        // shared dialog in the wrong mode for the tests after it.
        RadioMaiusculaBack();

        QCOMPARE(rows, found);
        // Only exactly one row closes the dialog. No hit keeps it open just as several do, so the
        // user can try another value.
        QCOMPARE(stayedOpen, found.size() != 1);
        if (found.size() == 1)
            QCOMPARE(result.toInt(), found.first());
        else
            QVERIFY(result.isNull());
    }

    // The caller's statement between the markers, with its order column when given.
    void wrapsTheStatement() {
        QStringList lines;
        QStringList columns;
        QString firstName;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            lines = f->Query().SQL().Lines();
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                columns.append(f->ComboBox1->itemText(i));
            firstName = f->Query().FieldByName("NOME").AsString();
            QCOMPARE(f->ComboBox1->currentText(), QString("NOME"));
            QCOMPARE(f->ComboBox2->currentText(), QString("Contendo"));
            QVERIFY(f->Panel1->isVisible());
            f->reject();
        });
        // The order column comes with blanks around it and still ends up as ORDER BY "NOME": it is
        // trimmed before it is quoted.
        dialog->Open(kBancos, 1, 2, 3, pgWordSearch, " NOME ");
        // Before the first search nothing stands under the WHERE marker. The markers are there
        // from the start and show where the condition and the order belong.
        QCOMPARE(lines,
                 (QStringList{"SELECT * FROM (", kBancos, ") PESQUISA", "/* Clausula WHERE */",
                              "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        QCOMPARE(columns, (QStringList{"CODIGO", "NOME"}));
        // First by name and not by code, which shows that the order was applied by the database.
        QCOMPARE(firstName, QString("BANCO BRADESCO S.A."));
        QVERIFY(!dialog->Query().Active()); // closed between uses
    }

    // Columns named as the caller wrote them ("Número Conta") are searched and sorted by
    // that name, as the account search of the statement screen does.
    void keepsTheCallersColumnNames() {
        const QString sql = "SELECT C.NUMERO_CONTA AS \"Número Conta\", C.NOME AS \"Nome\", "
                            "C.SEQUENCIAL_CONTA_CORRENTE AS \"ID\" FROM KORVA_FIN.CONTA_CORRENTE C "
                            "WHERE C.CODIGO_EMPRESA = 1";
        QStringList columns;
        QString title;
        QList<int> sorted;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            columns = items(f->ComboBox1);
            title = f->DBGrid1->model()->headerData(0, Qt::Horizontal).toString();
            // Section 1 is "Nome", so the IDs read next come in the order of the account names.
            emit f->DBGrid1->horizontalHeader()->sectionClicked(1);
            sorted = numbers(f->Query(), "ID");
            // Only one account matches this text, so Enter also closes the dialog and the callback
            // needs no reject().
            ModalDriver::typeText(f->Word_Search, "2513");
            ModalDriver::pressKey(f->Word_Search, Qt::Key_Return);
        });
        // Result column 3 is "ID", and 5 is the ID of the account found.
        QCOMPARE(dialog->Open(sql, 3, 1, 1, pgWordSearch).toInt(), 5);
        QCOMPARE(columns, (QStringList{"Número Conta", "Nome", "ID"}));
        QCOMPARE(title, QString("Número Conta"));
        QCOMPARE(sorted, (QList<int>{3, 6, 7, 1, 4, 5, 2}));
    }

    // ROWID is neither shown nor offered, and still counts for the result column.
    void hidesRowIdButCountsIt() {
        // ROWID stands first on purpose: the numbers passed to Open count it, although the user
        // never sees it.
        const QString sql = "SELECT CODIGO_BANCO AS \"ROWID\", NOME AS \"NOME\", "
                            "CODIGO_BANCO * 10 AS \"DEZ\" FROM KORVA_FIN.BANCO";
        QStringList columns;
        bool rowIdHidden = false, nameShown = false;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                columns.append(f->ComboBox1->itemText(i));
            // The grid model still holds the column and only the view hides it, so NOME stays at
            // index 1.
            rowIdHidden = f->DBGrid1->isColumnHidden(0);
            nameShown = !f->DBGrid1->isColumnHidden(1);
            QCOMPARE(f->ComboBox1->currentText(), QString("NOME")); // the column asked for
            search(f, "NOME", "Contendo", "sofisa");
        });
        const QVariant rowId = dialog->Open(sql, 1, 2, 3, pgWordSearch);
        QCOMPARE(columns, (QStringList{"NOME", "DEZ"}));
        QVERIFY(rowIdHidden);
        QVERIFY(nameShown);
        // Result column 1 is the hidden ROWID, here the bank code 637.
        QCOMPARE(rowId.toInt(), 637);

        // The second use searches nothing: it moves the query to the bank by name, and B_OK takes
        // the current row.
        ModalDriver::whenModal([](QWidget* screen) {
            static_cast<TF_PesquisaGlobal5*>(screen)->Query().Locate("NOME", "BANCO SOFISA S.A.");
            QVERIFY(ModalDriver::click(screen, "B_OK"));
        });
        // Column 3 is DEZ only when ROWID is counted: 637 * 10 = 6370.
        QCOMPARE(dialog->Open(sql, 3, 2, 3, pgWordSearch).toInt(), 6370);
    }

    // A second search replaces the first; a sort keeps the condition and a search the sort.
    void searchAndSortKeepEachOther() {
        QStringList afterSort, afterSecondSearch;
        QList<int> sorted, searchedAgain;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            // The search that follows at once has to replace this condition; if the two were
            // joined, fewer banks would be left.
            search(f, "NOME", "Iniciado", "banco c");
            search(f, "NOME", "Iniciado", "banco");
            f->DBGrid1->horizontalHeader()->sectionClicked(1); // title "NOME"
            afterSort = tail(f->Query(), 4);
            sorted = numbers(f->Query(), "CODIGO");
            // Searches again after the sort, without touching a title, so the order in the result
            // can only come from the earlier click.
            search(f, "NOME", "Finalizado", "s.a.");
            afterSecondSearch = tail(f->Query(), 4);
            searchedAgain = numbers(f->Query(), "CODIGO");
            f->reject();
        });
        dialog->Open(kBancos, 1, 2, 1, pgWordSearch);
        // The column is cast to text so that LIKE works on any type, and Upper() comes from the
        // case button. The value is a parameter and does not show in the statement, so two
        // searches with different values on this column leave the same lines.
        const QString condition =
            "WHERE Upper(CAST(\"NOME\" AS VARCHAR(4000))) LIKE :VALOR_PESQUISA";
        QCOMPARE(afterSort, (QStringList{"/* Clausula WHERE */", condition,
                                         "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        // In name order, and without 341, whose name does not begin with "banco".
        QCOMPARE(sorted, (QList<int>{237, 748, 1, 637}));
        QCOMPARE(afterSecondSearch, afterSort);
        // All five names end in "S.A.", so 341 is back, in last place by name.
        QCOMPARE(searchedAgain, (QList<int>{237, 748, 1, 637, 341}));
    }

    void cancelGivesNull_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancela") << "B_Cancela";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("window closed") << "close";
    }
    // The three ways out have to give the same null result, even though the grid has rows that
    // could have been chosen.
    void cancelGivesNull() {
        QFETCH(QString, how);
        ModalDriver::whenModal([how](QWidget* screen) {
            if (how == "Esc")
                ModalDriver::pressKey(nullptr, Qt::Key_Escape);
            else if (how == "close")
                screen->close();
            else
                QVERIFY(ModalDriver::click(screen, how));
        });
        QVERIFY(dialog->Open(kBancos, 1, 2, 3, pgWordSearch).isNull());
        QVERIFY(!dialog->isVisible());
    }

    // The search text stays from one use to the next, selected; the rows start unfiltered.
    void keepsSearchTextBetweenUses() {
        ModalDriver::whenModal([&](QWidget*) {
            // No bank has such a name, so the grid is empty, and with no hit the dialog stays
            // open.
            search(dialog.get(), "NOME", "Contendo", "nenhum banco");
            QCOMPARE(dialog->Query().RecordCount(), 0);
            QVERIFY(dialog->B_Localiza->isEnabled());
            dialog->reject();
        });
        dialog->Open(kBancos, 1, 2, 3, pgWordSearch);
        ModalDriver::whenModal([&](QWidget*) {
            // The old text is selected, so typing replaces it and Enter repeats the search.
            QCOMPARE(dialog->Word_Search->text(), QString("nenhum banco"));
            QCOMPARE(dialog->Word_Search->selectedText(), QString("nenhum banco"));
            QCOMPARE(dialog->focusWidget(), dialog->Word_Search);
            // All five banks again: the text is kept, but the condition made from it is not.
            QCOMPARE(dialog->Query().RecordCount(), 5);
            // An empty search box disables the search button.
            ModalDriver::typeText(dialog->Word_Search, "");
            QVERIFY(!dialog->B_Localiza->isEnabled());
            dialog->reject();
        });
        dialog->Open(kBancos, 1, 2, 3, pgWordSearch);
    }

    // Choosing only: no search panel; Enter or a double click in the grid chooses the row.
    void choosesInTheGrid_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    // With pgSingle the search panel, its button and the menu entry are all out of use, and the
    // focus starts in the grid.
    void choosesInTheGrid() {
        QFETCH(bool, doubleClick);
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            QVERIFY(!f->Panel1->isVisible());
            QVERIFY(!f->B_Localiza->isVisible());
            QVERIFY(!f->Pesquisar1->isEnabled());
            QCOMPARE(f->focusWidget(), f->DBGrid1);
            const QModelIndex third = f->DBGrid1->model()->index(2, 1);
            f->DBGrid1->setCurrentIndex(third);
            // Sent as the view's own signal, so the test does not depend on where the row is
            // drawn.
            if (doubleClick)
                emit f->DBGrid1->doubleClicked(third);
            else
                ModalDriver::pressKey(f->DBGrid1, Qt::Key_Return);
        });
        // The rows are ordered by code, 1, 237, 341 and so on, so the third one returns 341.
        QCOMPARE(dialog->Open(kBancos, 1, 1, 1, pgSingle, "CODIGO").toInt(), 341);
    }

    // F3 searches even while the search button is disabled.
    void f3Searches() {
        QList<int> rows;
        ModalDriver::whenModal([&](QWidget*) {
            auto* f = dialog.get();
            f->ComboBox1->setCurrentText("CODIGO");
            f->ComboBox2->setCurrentText(">");
            ModalDriver::typeText(f->Word_Search, "500");
            // Disabled by force, so the result can come only from the key and not from a click on
            // the button.
            f->B_Localiza->setEnabled(false);
            ModalDriver::pressKey(f->Word_Search, Qt::Key_F3);
            rows = numbers(f->Query(), "CODIGO");
            f->reject();
        });
        dialog->RadioIdentico->setChecked(true);
        dialog->Open(kBancos, 1, 1, 1, pgWordSearch, "CODIGO");
        RadioMaiusculaBack();
        // Of the five bank codes only 637 and 748 are above 500, and the order column puts them in
        // this sequence.
        QCOMPARE(rows, (QList<int>{637, 748}));
    }

    // The table has no column NADA, so the database refuses the statement. The error leaves Open
    // as an exception and the dialog does not stay on screen, so no modal callback is registered.
    void refusedStatementReachesTheCaller() {
        ScriptedDialogs dialogs;
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, dialog->Open("SELECT NADA FROM KORVA_FIN.BANCO", 1, 1, 1, pgWordSearch));
        QVERIFY(!dialog->isVisible());
    }

    // The module creates its search dialogs before the data module, and frees the data
    // module while one of them lives on.
    void outlivesTheDataModule() {
        TDataModule_Library* shared = DataModule_Library;
        // The global pointer is emptied so that the dialog below is constructed while there is no
        // data module at all.
        DataModule_Library = nullptr;
        auto early = std::make_unique<TF_PesquisaGlobal5>();
        auto module = std::make_unique<TDataModule_Library>();
        DataModule_Library = module.get();
        // The new module borrows the session of the running fixture, so its queries see the same
        // demo database.
        Data_Base().SetHandle(server->sessionHandle());
        ModalDriver::whenModal([](QWidget* screen) { ModalDriver::click(screen, "B_OK"); });
        QCOMPARE(early->Open(kBancos, 1, 1, 1, pgSingle, "CODIGO").toInt(), 1);

        module.reset(); // freed by LibExit; the dialog stays
        // The dialog lives on after its first data module is gone, so the next Open has to work
        // with the module that is current at that moment.
        DataModule_Library = shared;
        ModalDriver::whenModal([](QWidget* screen) { ModalDriver::click(screen, "B_OK"); });
        // Result column 2 is the name, and the first row by code is bank 1.
        QCOMPARE(early->Open(kBancos, 2, 1, 1, pgSingle, "CODIGO").toString(),
                 QString("BANCO DO BRASIL S.A."));
        // Destroys the dialog while there is no data module, the other half of the lifetime rule;
        // the shared pointer comes back afterwards for the cleanup.
        DataModule_Library = nullptr;
        early.reset();
        DataModule_Library = shared;
    }

private:
    // Returns the shared dialog to the mode the other tests count on; searchAndSortKeepEachOther,
    // for one, expects Upper() in its condition.
    void RadioMaiusculaBack() { dialog->RadioMaiuscula->setChecked(true); }
};

QTEST_MAIN(TestPesquisaGlobal5)
#include "tst_pesquisaglobal5.moc"
