// The three other search dialogs, as they differ from F_PesquisaGlobal5: the comparisons
// and ROWID of PesquisaGlobal2, the caller's WordSearch parameter, two-way title sort and
// kept columns of PesquisaGlobal, and the activity filter and row marks of
// PesquisaGlobal5Report.
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "ScriptedDialogs.h"
#include "SearchFixture.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/ui/Language.h"

using namespace SearchFixture;

// Runs three search dialogs for real against a demo database and checks what they show and return.
// Each test builds a dialog, hands ModalDriver::whenModal a lambda and then calls Open, which
// blocks until the dialog closes; the lambda plays the user meanwhile and has to end by accepting
// or rejecting. What the lambda sees goes into locals captured by reference, mostly compared once
// Open has returned. The server is started once and shared by the tests, which only read from it.
class TestPesquisaVariantes : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;

    // Keeps the order of the box, so a comparison with the result checks the order of the entries
    // as well as their texts.
    static QStringList items(QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    }

private slots:
    void initTestCase() { server = start(); }
    void cleanupTestCase() { server.reset(); }

    // "Contendo" first, ROWID an ordinary column, one row found still waits for the user.
    void pesquisaGlobal2() {
        TF_PesquisaGlobal2 dialog;
        const QString sql = "SELECT CODIGO_BANCO AS \"ROWID\", NOME AS \"NOME\" "
                            "FROM KORVA_FIN.BANCO";
        QStringList columns;
        QString comparison;
        bool stayedOpen = false;
        ModalDriver::whenModal([&](QWidget*) {
            columns = items(dialog.ComboBox1);
            comparison = dialog.ComboBox2->currentText();
            // Inside the lambda a failing QVERIFY or QCOMPARE returns from the lambda alone, not
            // from the test function.
            QVERIFY(!dialog.DBGrid1->isColumnHidden(0));
            QCOMPARE(dialog.B_Localiza->text(), QString("&Pesquisar"));
            dialog.ComboBox1->setCurrentText("NOME");
            ModalDriver::typeText(dialog.Word_Search, "bradesco");
            ModalDriver::pressKey(dialog.Word_Search, Qt::Key_Return);
            // Read between the search and the Return on the grid: a dialog that accepted a single
            // hit by itself would already be hidden here.
            stayedOpen = dialog.isVisible();
            QCOMPARE(dialog.Query().RecordCount(), 1);
            ModalDriver::pressKey(dialog.DBGrid1, Qt::Key_Return);
        });
        // 237 comes from the column called ROWID, which shows that the alias is returned like
        // other data.
        QCOMPARE(dialog.Open(sql, 1, 2, 1, pgWordSearch).toInt(), 237);
        QCOMPARE(columns, (QStringList{"ROWID", "NOME"}));
        QCOMPARE(comparison, QString("Contendo"));
        QVERIFY(stayedOpen);
    }

    // In English the operators and the case choices read English, and the chosen
    // operator still searches as its Portuguese word does ("Contains": LIKE %...%).
    void pesquisaGlobal2InEnglish() {
        LanguageDispatcher::instance().setLanguage(LanguageId::English);
        TF_PesquisaGlobal2 dialog;
        const QString sql = "SELECT CODIGO_BANCO AS \"ROWID\", NOME AS \"NOME\" "
                            "FROM KORVA_FIN.BANCO";
        QStringList seen;
        int found = -1;
        ModalDriver::whenModal([&](QWidget*) {
            // Only the first four operators are compared; entries after them would go unnoticed.
            seen = items(dialog.ComboBox2).mid(0, 4);
            seen << dialog.RadioMaiuscula->text() << dialog.RadioMinuscula->text()
                 << dialog.RadioIdentico->text();
            dialog.ComboBox1->setCurrentText("NOME");
            // These letters stand in the middle of the bank's name, so a search for the start, the
            // end or the whole name would find nothing. No operator is picked here, so the one
            // preselected does the work.
            ModalDriver::typeText(dialog.Word_Search, "adesc");
            ModalDriver::pressKey(dialog.Word_Search, Qt::Key_Return);
            found = dialog.Query().RecordCount();
            ModalDriver::pressKey(dialog.DBGrid1, Qt::Key_Return);
        });
        const QVariant chosen = dialog.Open(sql, 1, 2, 1, pgWordSearch);
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the tests that follow would then run in English.
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QCOMPARE(seen, (QStringList{"Contains", "Starts with", "Ends with", "=", "&Upper case",
                                    "&Lower case", "&Exact"}));
        QCOMPARE(found, 1);
        QCOMPARE(chosen.toInt(), 237);
    }

    // The caller's statement with WordSearch; the modes fill it; every column stays after OK.
    void pesquisaGlobalFillsWordSearch_data() {
        // QFETCH looks the columns up by name and type, so both must agree with the test function.
        // The mode is the object name of a radio button, not its caption.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("found");
        // The name of bank 1 has a space on both sides of this word, so the row is found whether
        // or not the typed spaces are kept.
        QTest::newRow("Conteúdo") << "RadioConteudo"
                                  << " brasil " << QList<int>{1};
        // Bank 748 also starts with "banco" and has a later word in S, but only 637 has the S
        // directly after the first space.
        QTest::newRow("Iniciado por") << "RadioIniciado"
                                      << "banco s" << QList<int>{637};
        QTest::newRow("Finalizado por") << "RadioFinalizado"
                                        << "unibanco s.a." << QList<int>{341};
        QTest::newRow("nothing typed") << "RadioConteudo"
                                       << "" << QList<int>{1, 237, 341, 637, 748};
    }
    void pesquisaGlobalFillsWordSearch() {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(QList<int>, found);
        TF_PesquisaGlobal dialog;
        dialog.Query().SQL().SetText("SELECT CODIGO_BANCO AS \"CODIGO\", NOME AS \"NOME\" "
                                     "FROM KORVA_FIN.BANCO WHERE UPPER(NOME) LIKE :WordSearch "
                                     "ORDER BY CODIGO_BANCO");
        // Fields count from 1 in this dialog: 1 is CODIGO and 2 is NOME, so Open must return the
        // same value as GetResults(2).
        dialog.ResultField = 2;
        QCOMPARE(dialog.Word_Search->text(), QString("%"));
        QList<int> rows;
        ModalDriver::whenModal([&](QWidget* screen) {
            // F3 is the window's shortcut: it reaches an active window only
            screen->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(screen));
            QVERIFY(dialog.Word_Search->text().isEmpty()); // emptied when shown
            QCOMPARE(dialog.Query().RecordCount(), 5);
            ModalDriver::find<QRadioButton>(screen, mode)->setChecked(true);
            ModalDriver::typeText(dialog.Word_Search, typed);
            ModalDriver::pressKey(dialog.Word_Search, Qt::Key_F3);
            rows = numbers(dialog.Query(), "CODIGO");
            QVERIFY(ModalDriver::click(screen, "B_OK"));
        });
        const QVariant name = dialog.Open();
        QCOMPARE(rows, found);
        // No row is picked before OK, so the first one found is returned; with nothing typed that
        // is bank 1.
        QCOMPARE(dialog.GetResults(1).toInt(), found.first());
        QCOMPARE(name, dialog.GetResults(2));
        QVERIFY(!name.toString().isEmpty());
    }

    // Ascending, then descending on the same title; a sort the server refuses is undone.
    void pesquisaGlobalSortsBothWays() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        TF_PesquisaGlobal dialog;
        const QString sql = "SELECT CODIGO_BANCO AS \"CODIGO\", NOME AS \"NOME\" "
                            "FROM KORVA_FIN.BANCO WHERE NOME LIKE :WordSearch";
        dialog.Query().SQL().SetText(sql);
        QList<int> ascending, descending, third;
        QStringList restored;
        ModalDriver::whenModal([&](QWidget*) {
            QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
            // Emitting the header's signal stands in for a mouse click and needs no title
            // position.
            emit titles->sectionClicked(0);
            ascending = numbers(dialog.Query(), "CODIGO");
            emit titles->sectionClicked(0);
            descending = numbers(dialog.Query(), "CODIGO");
            // The sort is a line of its own at the end of the statement, and the second click
            // replaces the direction instead of adding another line.
            QCOMPARE(dialog.Query().SQL().Lines().last(), QString("ORDER BY \"CODIGO\" DESC"));
            emit titles->sectionClicked(0);
            third = numbers(dialog.Query(), "CODIGO");

            // a statement that cannot take a sort after it
            dialog.Query().Close();
            // SQL does not allow ORDER BY after LIMIT, so the sort appended by the next title
            // click makes the statement fail.
            dialog.Query().SQL().SetText(sql + " LIMIT 3");
            dialog.Query().Open();
            emit titles->sectionClicked(1);
            // Must be the single original line again, with the query open, so the user still has a
            // list after the error message.
            restored = dialog.Query().SQL().Lines();
            QVERIFY(dialog.Query().Active());
            dialog.reject();
        });
        dialog.Open();
        QCOMPARE(ascending, (QList<int>{1, 237, 341, 637, 748}));
        QCOMPARE(descending, (QList<int>{748, 637, 341, 237, 1}));
        QCOMPARE(third, ascending);
        QCOMPARE(dialogs.messageTexts(), QStringList{"Erro no filtro!"});
        QCOMPARE(restored, QStringList{sql + " LIMIT 3"});
    }

    // The accounts of the demo company: 6 is inactive ('N' in ATIVA).
    void pesquisaGlobal5ReportActivityFilter_data() {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("active") << true << false << QList<int>{1, 2, 3, 4, 5, 7};
        QTest::newRow("inactive") << false << true << QList<int>{6};
        QTest::newRow("both") << true << true << QList<int>{1, 2, 3, 4, 5, 6, 7};
    }
    void pesquisaGlobal5ReportActivityFilter() {
        QFETCH(bool, ativos);
        QFETCH(bool, inativos);
        QFETCH(QList<int>, found);
        TF_PesquisaGlobal5Report dialog;
        dialog.parametrosPesquisa.Sql =
            "SELECT SEQUENCIAL_CONTA_CORRENTE AS \"ID\", NOME AS \"NOME\", ATIVA AS \"ATIVA\" "
            "FROM KORVA_FIN.CONTA_CORRENTE WHERE CODIGO_EMPRESA = 1 "
            "ORDER BY SEQUENCIAL_CONTA_CORRENTE";
        // The statement selects ATIVA but sets no condition on it; the dialog filters by the
        // column named here.
        dialog.parametrosPesquisa.nomeCampoAtivo = "ATIVA";
        QList<int> atOpen, rows;
        ModalDriver::whenModal([&](QWidget*) {
            atOpen = numbers(dialog.Query(), "ID");
            // Inativos goes first so that the "inactive" case passes through both boxes checked,
            // never through none: Ativos alone, then both, then Inativos alone. In the "active"
            // case neither call changes a box, so the rows stay as they were at opening.
            dialog.CheckInativos->setChecked(inativos);
            dialog.CheckAtivos->setChecked(ativos);
            rows = numbers(dialog.Query(), "ID");
            dialog.reject();
        });
        QVERIFY(!dialog.Open().has_value());
        QCOMPARE(atOpen, (QList<int>{1, 2, 3, 4, 5, 7})); // "Ativos" alone at first
        QCOMPARE(rows, found);
    }

    // One dialog object is opened twice, so the parameters of the first round still hold in the
    // second, where only utilizaMultiplasSelecao changes. That switch decides whether the list
    // holds the columns of one row or one text per marked row.
    void pesquisaGlobal5ReportReturnsTexts() {
        TF_PesquisaGlobal5Report dialog;
        dialog.parametrosPesquisa.Sql = QString(kBancos) + " ORDER BY CODIGO_BANCO";
        // Counts from 0 here, unlike in TF_PesquisaGlobal: 1 is the name. It has no effect on the
        // first Open, which returns the code as well.
        dialog.parametrosPesquisa.ResultField = 1;
        dialog.parametrosPesquisa.EscondeCheckAtivoInativo = true;

        // one row chosen: all its columns
        ModalDriver::whenModal([&](QWidget*) {
            QVERIFY(dialog.DBGrid1->isColumnHidden(0)); // no selection column
            // Moves the current row, which is the one OK returns when there is no selection
            // column.
            dialog.Query().Locate("CODIGO", 341);
            dialog.B_OK->click();
        });
        QCOMPARE(dialog.Open(), (std::optional<QStringList>{{"341", "ITAÚ UNIBANCO S.A."}}));

        // marked rows: column ResultField of each
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        ModalDriver::whenModal([&](QWidget*) {
            QVERIFY(!dialog.DBGrid1->isColumnHidden(0));
            QCOMPARE(dialog.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
                     QString("SEL"));
            dialog.B_MarcaTodos->click();
            // Row 1 is the second bank by code, 237. Column 0 holds the mark, set through the
            // check state role.
            dialog.DBGrid1->model()->setData(dialog.DBGrid1->model()->index(1, 0), Qt::Unchecked,
                                             Qt::CheckStateRole);
            // With 237 unmarked, the first inversion leaves it as the only mark and the second
            // brings back 1, 341, 637 and 748. A button that marked or cleared everything would
            // not give that result.
            dialog.B_Inverte->click();
            dialog.B_Inverte->click();
            dialog.B_OK->click();
        });
        // The texts come in the order of the query, by bank code, with 237 left out.
        QCOMPARE(dialog.Open(), (std::optional<QStringList>{
                                    {"BANCO DO BRASIL S.A.", "ITAÚ UNIBANCO S.A.",
                                     "BANCO SOFISA S.A.", "BANCO COOPERATIVO SICREDI S.A."}}));
    }
};

// Supplies main with the application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPesquisaVariantes)
#include "tst_pesquisavariantes.moc"
