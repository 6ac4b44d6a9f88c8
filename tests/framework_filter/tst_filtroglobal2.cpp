// The filter dialog over a statement list shaped like the statement screen's, on the
// embedded database and on PostgreSQL: the condition lines each operator writes, what the
// server then returns, the refusals, the sort and the parameters that survive a filter.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_FiltroGlobal2.h"
#include "platform/Errors.h"
#include "platform/data/Dialect.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// One row of the dialog's criteria as plain text, with members in the order the test tables
// brace-initialize them and fill() posts them. The values are what a user would type, such as
// "24/11/2026" or "4,5", so the dialog still has to convert them. valor2 is the upper end of an
// ENTRE and stays empty or ignored otherwise.
struct Criterion {
    QString conector, campo, operador, valor1, valor2;
};
using Criteria = QList<Criterion>;

// The account's statements as the statement screen lists them; the list ends with the
// closing parenthesis of its sub-select, so the filter and the sort work from outside.
const QStringList kStatementList = {
    "SELECT * FROM (",
    "SELECT E.ID_EXTRATO_BANCARIO AS \"ID_EXTRATO_BANCARIO\",",
    "       E.DATA_MOVIMENTO AS \"DATA_MOVIMENTO\",",
    "       CASE WHEN E.ORIGEM = 'A' THEN 'Automático' ELSE 'Manual' END AS \"DESC_ORIGEM\",",
    "       E.ORIGEM AS \"ORIGEM\", E.SITUACAO AS \"SITUACAO\"",
    "  FROM KORVA_FIN.EXTRATO_BANCARIO E",
    " WHERE E.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    ") EXTRATO",
};

// Asks the connected database's own dialect for the literal, so one expected text holds on
// whichever server the test runs. It needs the connection that initTestCase sets up; QTest calls
// the _data functions after that, so they can use it too.
QString dateLiteral(int y, int m, int d) {
    return Data_Base().dialect().dateLiteral(QDate(y, m, d));
}

} // namespace

// QTest keeps table columns as metatypes, so addColumn and QFETCH need this declaration. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Criteria)

class TestFiltroGlobal2 : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;

    // The main query of a browse screen over account 1 (statements 1 to 6).
    std::unique_ptr<Query> statementList(const QStringList& extraLines = {}) {
        // Text, fields and parameter are set before Open, because opening runs the statement with
        // the account bound.
        auto q = std::make_unique<Query>(Data_Base());
        // The extra lines land after ") EXTRATO", outside the sub-select, which is where a filter
        // or a sort can name the quoted aliases.
        q->SQL().SetLines(kStatementList + extraLines);
        q->AddField("ID_EXTRATO_BANCARIO", FieldType::Float);
        q->AddField("DATA_MOVIMENTO", FieldType::Date);
        q->AddField("DESC_ORIGEM", FieldType::String);
        q->AddField("ORIGEM", FieldType::String);
        q->AddField("SITUACAO", FieldType::String);
        q->ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsInteger(1);
        q->Open();
        return q;
    }

    // Posts the criteria straight into the dialog's criteria dataset, without going through its
    // controls. It has to run before Filtro, which reads them. The rows keep the order of the
    // list, and that matters because the first connector is treated differently from the rest.
    static void fill(TF_FiltroGlobal2& dialog, const Criteria& criteria) {
        Query& q = dialog.Q_Criterio;
        q.Open();
        for (const Criterion& c : criteria) {
            q.Append();
            q.FieldByName("CONECTOR").SetAsString(c.conector);
            q.FieldByName("CAMPO").SetAsString(c.campo);
            q.FieldByName("OPERADOR").SetAsString(c.operador);
            q.FieldByName("VALOR1").SetAsString(c.valor1);
            q.FieldByName("VALOR2").SetAsString(c.valor2);
            q.Post();
        }
    }

    // Runs the dialog on `mainTable` and confirms it with OK.
    static void runConfirmed(TF_FiltroGlobal2& dialog, Query& mainTable) {
        // The handler is armed before Filtro is called, since Filtro shows the dialog modally and
        // comes back only once the dialog is finished.
        ModalDriver::whenModal([](QWidget* screen) { ModalDriver::click(screen, "B_OK"); });
        dialog.Filtro(mainTable);
    }

    // Collects the ids in the order the query returns them, so it checks the sort as well as the
    // filter. The walk leaves the cursor at the end; a test that cares about the current record
    // has to look at RecNo instead.
    static QStringList idsOf(Query& q) {
        QStringList ids;
        for (q.First(); !q.Eof(); q.Next())
            ids.append(q.FieldByName("ID_EXTRATO_BANCARIO").AsString());
        return ids;
    }

private slots:
    // One fixture serves all the tests of the class, so the expected ids rely on every test only
    // reading the statements.
    void initTestCase() { server = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { server.reset(); }

    // "condition" holds just the lines that follow "WHERE ". Each one is the connector (nothing
    // for the first criterion), two spaces and the comparison.
    void writesConditionPerOperator_data() {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QStringList>("condition");
        QTest::addColumn<QStringList>("ids");

        // "Manual" is the text the CASE builds and not a stored value, so this works only because
        // the filter applies outside the sub-select. Statement 4 has a null ORIGEM and reads
        // "Manual" through the ELSE.
        QTest::newRow("IGUAL on text")
            << Criteria{{"E", "DESC_ORIGEM", "IGUAL", "Manual", ""}}
            << QStringList{"  \"DESC_ORIGEM\" = 'Manual'"} << QStringList{"1", "4", "5", "6"};
        // Both criteria carry OU, but only the second one shows it: the first line starts with
        // blanks and the second with "OR".
        QTest::newRow("first connector never written, OU is OR")
            << Criteria{{"OU", "SITUACAO", "IGUAL", "C", ""}, {"OU", "SITUACAO", "IGUAL", "D", ""}}
            << QStringList{"  \"SITUACAO\" = 'C'", "OR  \"SITUACAO\" = 'D'"}
            << QStringList{"1", "2"};
        // Statement 1 is the one in situation C, so the first condition leaves 2 to 6, and
        // "Automático" then narrows them to 2 and 3.
        QTest::newRow("E is AND") << Criteria{{"E", "SITUACAO", "DIFERENTE", "C", ""},
                                              {"E", "DESC_ORIGEM", "IGUAL", "Automático", ""}}
                                  << QStringList{"  \"SITUACAO\" <> 'C'",
                                                 "AND  \"DESC_ORIGEM\" = 'Automático'"}
                                  << QStringList{"2", "3"};
        // The blanks around " utom " are trimmed before the value is wrapped in percent signs;
        // otherwise the pattern would look for a blank inside "Automático" and find nothing.
        QTest::newRow("CONTENDO") << Criteria{{"E", "DESC_ORIGEM", "CONTENDO", " utom ", ""}}
                                  << QStringList{"  \"DESC_ORIGEM\" LIKE '%utom%'"}
                                  << QStringList{"2", "3"};
        QTest::newRow("INICIADO") << Criteria{{"E", "DESC_ORIGEM", "INICIADO", "Man", ""}}
                                  << QStringList{"  \"DESC_ORIGEM\" LIKE 'Man%'"}
                                  << QStringList{"1", "4", "5", "6"};
        QTest::newRow("FINALIZADO")
            << Criteria{{"E", "DESC_ORIGEM", "FINALIZADO", "tico", ""}}
            << QStringList{"  \"DESC_ORIGEM\" LIKE '%tico'"} << QStringList{"2", "3"};
        // Both ends count: statement 2 is dated the 24th, as it also passes the "MENOR IGUAL" row
        // for that day, and it has to appear here.
        QTest::newRow("ENTRE dates")
            << Criteria{{"E", "DATA_MOVIMENTO", "ENTRE", "24/11/2026", "26/11/2026"}}
            << QStringList{"  \"DATA_MOVIMENTO\" BETWEEN " + dateLiteral(2026, 11, 24) + " AND " +
                           dateLiteral(2026, 11, 26)}
            << QStringList{"2", "3", "4"};
        QTest::newRow("MENOR IGUAL date")
            << Criteria{{"E", "DATA_MOVIMENTO", "MENOR IGUAL", "24/11/2026", ""}}
            << QStringList{"  \"DATA_MOVIMENTO\" <= " + dateLiteral(2026, 11, 24)}
            << QStringList{"1", "2"};
        // DENTRO splits the value at its commas and trims each part; on a numeric field the parts
        // are written without quotes.
        QTest::newRow("DENTRO numbers")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO", "DENTRO", "1, 2,3", ""}}
            << QStringList{"  \"ID_EXTRATO_BANCARIO\" IN (1,2,3)"} << QStringList{"1", "2", "3"};
        // The same split on a text field, where each trimmed part gets its own quotes: "C , D"
        // becomes 'C','D'.
        QTest::newRow("DENTRO texts")
            << Criteria{{"E", "SITUACAO", "DENTRO", "C , D", ""}}
            << QStringList{"  \"SITUACAO\" IN ('C','D')"} << QStringList{"1", "2"};
        // Outside DENTRO a comma in a number is the decimal sign, so "4,5" is written as 4.5 and
        // statement 5 is the first id above it.
        QTest::newRow("MAIOR with a decimal comma")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO", "MAIOR", "4,5", ""}}
            << QStringList{"  \"ID_EXTRATO_BANCARIO\" > 4.5"} << QStringList{"5", "6"};
        QTest::newRow("MENOR") << Criteria{{"E", "ID_EXTRATO_BANCARIO", "MENOR", "2", ""}}
                               << QStringList{"  \"ID_EXTRATO_BANCARIO\" < 2"} << QStringList{"1"};
        // The point groups thousands: "1.000" has to become 1000. Read as 1 it would return all
        // six statements instead of none.
        QTest::newRow("MAIOR IGUAL")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO", "MAIOR IGUAL", "1.000", ""}}
            << QStringList{"  \"ID_EXTRATO_BANCARIO\" >= 1000"} << QStringList{};
        // Neither "x" nor "y" may reach the text. The blank after NULL belongs to the line, as the
        // comparison is exact.
        QTest::newRow("NULO ignores its values")
            << Criteria{{"E", "ORIGEM", "NULO", "x", "y"}} << QStringList{"  \"ORIGEM\" IS NULL "}
            << QStringList{"4"};
        // a value that tries to leave its literal is searched for as it is
        QTest::newRow("quote stays inside the literal")
            << Criteria{{"E", "DESC_ORIGEM", "IGUAL", "x' OR '1' = '1", ""}}
            << QStringList{"  \"DESC_ORIGEM\" = 'x'' OR ''1'' = ''1'"} << QStringList{};
        // The quote is doubled inside the percent signs too, so the whole value remains one
        // pattern, which no DESC_ORIGEM contains.
        QTest::newRow("quote inside a LIKE pattern")
            << Criteria{{"E", "DESC_ORIGEM", "CONTENDO", "'; DELETE FROM KORVA.CLAUSULA_IN --", ""}}
            << QStringList{"  \"DESC_ORIGEM\" LIKE '%''; DELETE FROM KORVA.CLAUSULA_IN --%'"}
            << QStringList{};
    }
    // Checks the written text first and the returned rows after it, so a failure tells a wrongly
    // built condition from one the server understands differently.
    void writesConditionPerOperator() {
        QFETCH(Criteria, criteria);
        QFETCH(QStringList, condition);
        QFETCH(QStringList, ids);
        ScriptedDialogs dialogs;
        auto list = statementList();
        TF_FiltroGlobal2 dialog;
        fill(dialog, criteria);
        runConfirmed(dialog, *list);

        QVERIFY(dialog.OK);
        QVERIFY(dialogs.messages().isEmpty());
        // The comment line marks where the filter starts. keepsSortAndReplacesEarlierFilter begins
        // from a text with the same marker, so a change of its wording has to be made in both
        // places.
        const QStringList expected =
            kStatementList + QStringList{"/* Clausula WHERE */", "WHERE "} + condition;
        QCOMPARE(list->SQL().Lines(), expected);
        QVERIFY(list->Active());
        QCOMPARE(idsOf(*list), ids);
        // The text has changed and the query was run again; without the account's value the list
        // would no longer be that of account 1.
        QCOMPARE(list->ParamByName("SEQUENCIAL_CONTA_CORRENTE").Value().toInt(), 1);
        QVERIFY(dialog.ParametersValues.isEmpty());
    }

    // The filter tries its condition first; the trial reads no row, also when the
    // criteria are joined by OU ("AND 1 = 0" binds to all of them).
    void trialReadsNoRow() {
        ScriptedDialogs dialogs;
        auto list = statementList();
        TF_FiltroGlobal2 dialog;
        fill(dialog, {{"OU", "SITUACAO", "IGUAL", "C", ""}, {"OU", "SITUACAO", "IGUAL", "D", ""}});
        // Starts at -1 so that a trial that never opened is not taken for one that returned 0
        // rows. The hook counts while the trial is open. Since AND binds tighter than OR, "C OR D
        // AND 1 = 0" without grouping would still return statement 1.
        int trialRows = -1;
        dialog.QryTeste.AfterOpen = [&](Query& trial) { trialRows = trial.RecordCount(); };
        runConfirmed(dialog, *list);
        QVERIFY(dialog.OK);
        QCOMPARE(trialRows, 0);
        QCOMPARE(idsOf(*list), (QStringList{"1", "2"}));
    }

    // Nothing changes on a refusal: the main query keeps its text, its rows and stays open.
    void refusesWithoutTouchingTheQuery_data() {
        // "aborts" tells the two ways of refusing apart: a bad date leaves Filtro with an Abort
        // exception, while the other refusals return normally with OK false. Both show exactly one
        // error message.
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("aborts");
        const QString invalidDate = "Data Inválida!\nFormato válido : DD/MM/AAAA";
        const QString refused = "Erro no Critério de Seleção!";
        // The date itself is a real one; it is INICIADO on a date field that leads to the date
        // message.
        QTest::newRow("INICIADO on a date")
            << Criteria{{"E", "DATA_MOVIMENTO", "INICIADO", "24/11/2026", ""}} << invalidDate
            << true;
        // November has 30 days, so the 31st is refused although the first value is good. Both ends
        // of ENTRE have to be checked before anything is written.
        QTest::newRow("second date of ENTRE")
            << Criteria{{"E", "DATA_MOVIMENTO", "ENTRE", "24/11/2026", "31/11/2026"}} << invalidDate
            << true;
        QTest::newRow("not a number")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO", "IGUAL", "1 OR 1=1", ""}} << refused << false;
        QTest::newRow("not a number in a list")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO", "DENTRO", "1,2)--", ""}} << refused << false;
        // The field name is written between double quotes, so a name carrying quotes of its own
        // could change the condition. It is refused because it matches no field of the query.
        QTest::newRow("column the query does not have")
            << Criteria{{"E", "ID_EXTRATO_BANCARIO\" IS NOT NULL OR \"X", "NULO", "", ""}}
            << refused << false;
        QTest::newRow("unknown operator")
            << Criteria{{"E", "SITUACAO", "PARECIDO", "A", ""}} << refused << false;
        // CALCULADO is a field of the query, so its name is accepted, but the statement has no
        // such column and the condition fails when it is tried on the server.
        QTest::newRow("server refuses the condition")
            << Criteria{{"E", "CALCULADO", "IGUAL", "x", ""}} << refused << false;
    }
    // Compares the query before and after a refusal in three ways: its text, whether it is open,
    // and its rows.
    void refusesWithoutTouchingTheQuery() {
        QFETCH(Criteria, criteria);
        QFETCH(QString, message);
        QFETCH(bool, aborts);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        // The list starts with a filter already in place. With an unfiltered list, a refusal that
        // wrongly dropped the old condition would go unnoticed; here it would bring back
        // statements 1 and 2.
        auto list = statementList({"/* Clausula WHERE */", "WHERE ", "  \"SITUACAO\" = 'A'"});
        // The field is added while the query is closed, and reopening it brings back the rows that
        // the last check expects.
        list->Close();
        list->AddCalculatedField("CALCULADO", FieldType::String); // a field with no column
        list->Open();
        const QStringList before = list->SQL().Lines();
        TF_FiltroGlobal2 dialog;
        fill(dialog, criteria);

        // Only Abort is caught, so another kind of exception fails the test instead of counting as
        // a refusal.
        bool aborted = false;
        try {
            runConfirmed(dialog, *list);
        } catch (const Abort&) {
            aborted = true;
        }
        QCOMPARE(aborted, aborts);
        // Compares the whole list of messages, so a second message for the same refusal would fail
        // as well.
        QCOMPARE(dialogs.messageTexts(), QStringList{message});
        QCOMPARE(dialogs.messages().at(0).kind, Dialog::Kind::Error);
        QVERIFY(!dialog.OK);
        QCOMPARE(list->SQL().Lines(), before);
        QVERIFY(list->Active());
        QCOMPARE(idsOf(*list), (QStringList{"3", "4", "5", "6"}));
    }

    // A title-click sort comes back after the new condition; the old condition goes.
    void keepsSortAndReplacesEarlierFilter() {
        // The starting text has both marked sections, the filter on C and the sort. The new filter
        // must replace the first section and stay in front of the second, because SQL wants WHERE
        // before ORDER BY.
        ScriptedDialogs dialogs;
        auto list = statementList({"/* Clausula WHERE */", "WHERE ", "  \"SITUACAO\" = 'C'",
                                   "/* Clausula ORDER BY */", "ORDER BY \"DATA_MOVIMENTO\" DESC"});
        TF_FiltroGlobal2 dialog;
        fill(dialog, {{"E", "SITUACAO", "IGUAL", "A", ""}});
        runConfirmed(dialog, *list);

        QVERIFY(dialog.OK);
        QCOMPARE(list->SQL().Lines(),
                 (kStatementList + QStringList{"/* Clausula WHERE */", "WHERE ",
                                               "  \"SITUACAO\" = 'A'", "/* Clausula ORDER BY */",
                                               "ORDER BY \"DATA_MOVIMENTO\" DESC"}));
        // Situation A covers statements 3 to 6, and the descending sort puts the latest date
        // first.
        QCOMPARE(idsOf(*list), (QStringList{"6", "5", "4", "3"}));

        // no criteria at all: the filter goes, the sort stays
        TF_FiltroGlobal2 empty;
        // This dialog is confirmed without a single criterion, which is a valid choice: OK is
        // true, and the marker and the "WHERE " line go together with the condition, so no bare
        // WHERE is left.
        runConfirmed(empty, *list);
        QVERIFY(empty.OK);
        QCOMPARE(list->SQL().Lines(),
                 (kStatementList +
                  QStringList{"/* Clausula ORDER BY */", "ORDER BY \"DATA_MOVIMENTO\" DESC"}));
        QCOMPARE(idsOf(*list), (QStringList{"6", "5", "4", "3", "2", "1"}));
    }

    void cancelLeavesEverything() {
        ScriptedDialogs dialogs;
        auto list = statementList();
        // Record 3 is chosen because a reopened query would start at its first record; staying on
        // 3 shows that cancelling did not run the query again.
        list->SetRecNo(3);
        TF_FiltroGlobal2 dialog;
        fill(dialog, {{"E", "SITUACAO", "IGUAL", "A", ""}});
        ModalDriver::whenModal([](QWidget* screen) { ModalDriver::click(screen, "B_Cancela"); });
        dialog.Filtro(*list);

        QVERIFY(!dialog.OK);
        QCOMPARE(list->SQL().Lines(), kStatementList);
        QVERIFY(list->Active());
        QCOMPARE(list->RecNo(), 3);
        // calls() is empty when no dialog at all was shown, neither a message nor a question.
        QVERIFY(dialogs.calls().isEmpty());
    }

    // The criteria as the user builds them with the dialog's own controls.
    void buildsCriteriaWithItsControls() {
        ScriptedDialogs dialogs;
        auto list = statementList();
        TF_FiltroGlobal2 dialog;
        ModalDriver::whenModal([](QWidget* screen) {
            auto* f = static_cast<TF_FiltroGlobal2*>(screen);
            // The list offers the five fields that statementList declares.
            QCOMPARE(f->DBComboBox1->count(), 5);
            QVERIFY(ModalDriver::click(screen, "nbInsert"));
            // a new criterion: "E", "IGUAL" and the query's first column
            QCOMPARE(f->DBComboBox3->currentText(), QString("E"));
            QCOMPARE(f->DBComboBox2->currentText(), QString("IGUAL"));
            QCOMPARE(f->DBComboBox1->currentText(), QString("ID_EXTRATO_BANCARIO"));
            // IGUAL compares with one value, so the second edit stays closed until an operator
            // such as ENTRE needs it.
            QVERIFY(f->DBEdit2->isReadOnly());

            f->DBComboBox1->setCurrentText("DATA_MOVIMENTO");
            // Qt sends activated only for a choice made by the user, not for setCurrentText, so
            // the test emits the signal to make the dialog store the choice and adjust its edits.
            emit f->DBComboBox1->activated(f->DBComboBox1->currentIndex());
            f->DBComboBox2->setCurrentText("ENTRE");
            emit f->DBComboBox2->activated(f->DBComboBox2->currentIndex());
            QVERIFY(!f->DBEdit2->isReadOnly());
            ModalDriver::typeText(f->DBEdit1, "25/11/2026");
            ModalDriver::typeText(f->DBEdit2, "01/12/2026");

            // a second criterion, then NULO: both values are emptied and cannot be typed
            QVERIFY(ModalDriver::click(screen, "nbInsert"));
            // The value is typed before NULO is chosen, so that the empty edit below proves it was
            // cleared.
            ModalDriver::typeText(f->DBEdit1, "99");
            f->DBComboBox2->setCurrentText("NULO");
            emit f->DBComboBox2->activated(f->DBComboBox2->currentIndex());
            QVERIFY(f->DBEdit1->text().isEmpty());
            QVERIFY(f->DBEdit1->isReadOnly());
            QVERIFY(ModalDriver::click(screen, "nbDelete"));
            // Only the second criterion is gone. The field, the operator and the two dates of the
            // first must have been stored in its row, as the final condition is built from them.
            QCOMPARE(f->Q_Criterio.RecordCount(), 1);
            QVERIFY(ModalDriver::click(screen, "B_OK"));
        });
        dialog.Filtro(*list);

        QVERIFY(dialog.OK);
        QCOMPARE(list->SQL().Lines().last(), "  \"DATA_MOVIMENTO\" BETWEEN " +
                                                 dateLiteral(2026, 11, 25) + " AND " +
                                                 dateLiteral(2026, 12, 1));
        // Statement 2 is dated the 24th and falls just before the range.
        QCOMPARE(idsOf(*list), (QStringList{"3", "4", "5", "6"}));
    }

    void followsTheLanguage() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        auto list = statementList();
        TF_FiltroGlobal2 dialog;
        // The language changes after the dialog was built, so the captions checked next come from
        // an existing dialog being translated again.
        LanguageDispatcher::instance().setLanguage(LanguageId::English);
        QCOMPARE(dialog.windowTitle(), QString("Filter"));
        QCOMPARE(dialog.B_Cancela->text(), QString("&Cancel"));
        fill(dialog, {{"E", "ID_EXTRATO_BANCARIO", "IGUAL", "um", ""}});
        runConfirmed(dialog, *list);
        // The language is shared by the whole program and must be Portuguese again for the tests
        // that follow. The error text was recorded while English was active, so it is still the
        // English one.
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QCOMPARE(dialogs.messageTexts(), QStringList{"Error in the Selection Criteria!"});
        QCOMPARE(dialog.B_Cancela->text(), QString("&Cancela"));
    }

    // In English the lists and the criteria rows read English; the criterion keeps the
    // Portuguese word, so the condition is the same: a choice made by its English text
    // filters as the Portuguese one does.
    void listsAndRowsInTheLanguage() {
        auto list = statementList();
        // Here the language is set before the dialog is built, so the lists are filled in English
        // from the start.
        LanguageDispatcher::instance().setLanguage(LanguageId::English);
        TF_FiltroGlobal2 dialog;
        // The rows hold the Portuguese words, as they do in every language; only what is shown is
        // translated.
        fill(dialog, {{"E", "ID_EXTRATO_BANCARIO", "IGUAL", "3", ""},
                      {"OU", "ID_EXTRATO_BANCARIO", "MAIOR", "5", ""}});
        QStringList seen;
        ModalDriver::whenModal([&](QWidget* screen) {
            auto* f = static_cast<TF_FiltroGlobal2*>(screen);
            // Row 1 is the second criterion, OU and MAIOR, which has to read "OR" and "GREATER" in
            // the grid.
            const QAbstractItemModel* rows = f->DBCtrlGrid1->model();
            for (int column = 0; column < rows->columnCount(); ++column)
                seen << rows->index(1, column).data().toString();
            // Added last so that the check below can pick them from the end of the list. They show
            // the first criterion, so the dialog has to open on it although fill() posted another
            // one after it.
            seen << f->DBComboBox3->currentText() << f->DBComboBox2->currentText();
            // the first criterion: "LESS" chosen from the list
            const int less = f->DBComboBox2->findText("LESS");
            f->DBComboBox2->setCurrentIndex(less);
            // This turns the first criterion from IGUAL 3 into MENOR 3, so the filter becomes id
            // below 3 or above 5.
            emit f->DBComboBox2->activated(less);
            ModalDriver::click(screen, "B_OK");
        });
        dialog.Filtro(*list);
        // Put back before the checks, because a failing QVERIFY or QCOMPARE leaves the function at
        // once and would leave the next tests in English.
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QVERIFY2(seen.contains("OR") && seen.contains("GREATER"), qPrintable(seen.join('|')));
        QCOMPARE(seen.mid(seen.size() - 2), (QStringList{"AND", "EQUAL"}));
        QVERIFY(dialog.OK);
        // The expected ids come from an unfiltered list by the same rule. Of statements 1 to 6
        // that keeps 1, 2 and 6.
        auto all = statementList();
        all->Open();
        QStringList expected; // ID < 3 OR ID > 5
        for (const QString& id : idsOf(*all))
            if (id.toInt() < 3 || id.toInt() > 5)
                expected << id;
        // Guards the comparison below: two empty lists would be equal and prove nothing.
        QVERIFY(expected.size() >= 2);
        QCOMPARE(idsOf(*list), expected);
    }
};

// Provides main with a QApplication, which the widgets of the dialog need.
QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtroglobal2.moc"
