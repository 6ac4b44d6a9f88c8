// The statement detail screen over the demo database, opened modally through its entry
// operations on the statement list of the statement screen: modes, line actions, the
// history defaults and locks, the line checks and what reaches the database.
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ListaExtratos.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "platform/data/Value.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/GradeLancamentos.h"
#include "statement/LookupComboBox.h"
#include "statement/StatementQueries.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

namespace {

// Drives the statement detail screen as a user would and then checks the screen, the messages
// raised and the rows in the database. Each test positions a ListaExtratos on a statement and
// hands it to abre, which opens the screen modally and runs the test's steps from inside the modal
// loop. Expected messages are registered with ScriptedDialogs before the step that raises them,
// since nobody is there to answer. The tests share the fixture, the screen and the search stub
// that init rebuilds, so none depends on what another wrote.
enum class Modo { Novo, Altera, Consulta };

// One value of the database.
QVariant consulta(const QString& sql) {
    Query q(Data_Base());
    q.SQL().SetText(sql);
    q.Open();
    // No row and a NULL column both come back as a null QVariant, so a caller that must tell them
    // apart has to count rows as well.
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

// Counts the rows in the database and not those in the grid, so a line still pending on the screen
// is not included. The key arrives as a double, as AsFloat returns it, and is cast to qint64
// before it goes into the text: arg() on a double keeps six significant digits and would write
// 1234567 as 1.23457e+06.
int itensDoExtrato(double id) {
    return int(Value::toInteger(
        consulta(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE "
                                "ID_EXTRATO_BANCARIO = %1")
                     .arg(qint64(id)))));
}

// Turns a refused post into false. Only Abort, which the screen's checks raise after showing their
// message, counts as a refusal; another exception passes through and fails the test. After false
// the line is still in Insert or Edit, so the tests cancel it before the screen closes.
bool posta(Query& q) {
    try {
        q.Post();
        return true;
    } catch (const Abort&) {
        return false;
    }
}

} // namespace

// Qt calls init and cleanup around each data row as well as each plain test, so every row starts
// with a fresh database and a fresh screen. A row may therefore delete lines or change the
// configuration without restoring them.
class TestExtratoBancarioDetalhe : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Declared after server, so that it is destroyed first even if cleanup does not run: the
    // screen's queries work on the fixture's database.
    std::unique_ptr<TF_ExtratoBancarioDetalhe> tela;
    QStringList pesquisas; // the statements the searches were opened with
    QVariant escolha;      // what the search dialog hands back

    // Opens the screen in `modo` on `lista` and runs `acao` while it is shown; the screen
    // is closed afterwards (ScriptedDialogs fails on a question nobody expected).
    void abre(Query& lista, Modo modo, const std::function<void()>& acao) {
        // Shows that the steps really ran. Without it, a screen that never opened would skip all
        // the checks in acao and the test would still pass.
        bool rodou = false;
        // Registered before the switch below, because the entry operations return only once the
        // screen is closed; a step placed after them would find no screen to work on.
        ModalDriver::whenModal([&](QWidget*) {
            rodou = true;
            // Typed keys and the hasFocus checks need the active window, so the steps wait until
            // the screen has become it.
            tela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(tela.get()));
            acao();
            // The steps may have closed the screen themselves, as a successful B_Grava does. If
            // they did not, this click ends the modal loop and lets the entry operation return.
            if (tela->isVisible())
                tela->B_Sair->click();
        });
        switch (modo) {
        case Modo::Novo:
            tela->NovoRegistro(lista);
            break;
        case Modo::Altera:
            tela->AlteraRegistro(lista);
            break;
        case Modo::Consulta:
            tela->ConsultaRegistro(lista);
            break;
        }
        QVERIFY(rodou);
    }

    // Types into a cell of the current line as a user does and leaves it with Tab.
    void digita(ColunaItem coluna, const QString& texto) {
        // Moves to the column on the current line, opens its editor, replaces the old text and
        // leaves with Tab. Tab commits the text and sets off what hangs on leaving the cell: the
        // history's defaults, the column check and the move to the next column. The line need not
        // be in Edit beforehand, since typing into a browsed line starts the change. The column
        // must not be locked, or no editor opens.
        GradeLancamentos* grade = tela->grd_Item;
        grade->FocaColuna(coluna);
        grade->edit(grade->currentIndex());
        QLineEdit* editor = ModalDriver::cellEditor(grade);
        QVERIFY2(editor, "no cell editor opened");
        // Selects the old content so that the typed text replaces it; otherwise 380,00 could be
        // added to the value already in the cell.
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    // Reads the current line of the screen's dataset, including changes not yet posted. To learn
    // what was stored, the tests use consulta instead.
    QString campo(const char* nome) const {
        return tela->Q_Item.FieldByName(QString::fromLatin1(nome)).AsString();
    }

private slots:
    void init() {
        // The fixture comes up before the screen, and cleanup takes them down in the opposite
        // order, so the screen never outlives the database its queries use.
        server = std::make_unique<ScreenFixture>();
        tela = std::make_unique<TF_ExtratoBancarioDetalhe>();
        pesquisas.clear();
        escolha = QVariant();
        // Stands in for the search dialog, which would otherwise open a second modal window. It
        // records the statement and its three numbers joined by bars, for example "SELECT
        // ...|1|2|3", and returns escolha, which is null unless a test sets it. The size of
        // pesquisas thus tells whether a search was opened at all.
        tela->Pesquisa = [this](const QString& sql, int resultado, int coluna, int operador) {
            pesquisas.append(
                QStringLiteral("%1|%2|%3|%4").arg(sql).arg(resultado).arg(coluna).arg(operador));
            return escolha;
        };
    }
    void cleanup() {
        tela.reset();
        server.reset();
    }

    // ------------------------------------------------------------------ modes

    void showsTheStatementInEachMode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("botoes");
        QTest::newRow("open") << 6 << int(Modo::Altera) << 2 << "Aberto" << true;
        QTest::newRow("divergent") << 2 << int(Modo::Altera) << 3 << "Divergente" << true;
        // With botoes false this row expects the line buttons and their menu actions disabled and
        // no history search. B_Grava follows the mode and not this column.
        QTest::newRow("reconciled, consulted")
            << 1 << int(Modo::Consulta) << 2 << "Conciliado" << false;
    }
    void showsTheStatementInEachMode() {
        QFETCH(int, id);
        QFETCH(int, modo);
        QFETCH(int, linhas);
        QFETCH(QString, situacao);
        QFETCH(bool, botoes);
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(id), Modo(modo), [&] {
            QCOMPARE(tela->DBText1->text(), QStringLiteral("12345"));
            QCOMPARE(tela->DBText3->text(), QStringLiteral("237"));
            QCOMPARE(tela->DBText4->text(), QStringLiteral("BANCO BRADESCO S.A."));
            QCOMPARE(tela->DBText6->text(), QStringLiteral("BRADESCO AV. PAULISTA"));
            const auto radios = tela->AdrockDBRadioGroup1->findChildren<QRadioButton*>();
            QStringList marcados;
            for (QRadioButton* r : radios)
                if (r->isChecked())
                    marcados << r->text();
            // Comparing the whole list of checked texts catches both failures: no button checked
            // and more than one checked.
            QCOMPARE(marcados, QStringList{situacao});
            QVERIFY(!tela->AdrockDBRadioGroup1->isEnabled());
            QVERIFY(tela->AdrockDBDateTimeEdit1->isReadOnly());
            QCOMPARE(tela->DS_Item->rowCount(), linhas);
            QCOMPARE(
                tela->DS_Item->headerData(int(ColunaItem::Empenho), Qt::Horizontal, Qt::DisplayRole)
                    .toString(),
                QStringLiteral("Empenho"));
            // The buttons and the menu actions below offer the same three operations, so they must
            // be enabled and disabled together; otherwise the menu would get round a disabled
            // button.
            for (QToolButton* b : {tela->b_Adiciona, tela->b_Modifica, tela->b_Exclui})
                QCOMPARE(b->isEnabled(), botoes);
            for (QAction* a : {tela->Adiciona1, tela->Modifica1, tela->Exclui1})
                QCOMPARE(a->isEnabled(), botoes);
            QCOMPARE(tela->B_Grava->isEnabled(), Modo(modo) != Modo::Consulta);

            // a history search opens on open and divergent statements only
            tela->Q_Item.Edit();
            // Calls the handler directly on a line put into Edit by hand, bypassing the disabled
            // buttons. In the consulted row the handler itself has to refuse, which leaves
            // pesquisas empty.
            tela->view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick();
            QCOMPARE(pesquisas.size(), botoes ? 1 : 0);
            tela->Q_Item.Cancel();
        });
        QVERIFY(dialogs.messages().isEmpty());
        if (!pesquisas.isEmpty())
            QCOMPARE(pesquisas.first(),
                     QStringLiteral("SELECT Codigo_Historico_Bancario AS \"Código\", Descricao AS "
                                    "\"Descrição\" FROM KORVA_FIN.HISTORICO_BANCARIO|1|2|3"));
    }

    // ------------------------------------------------------------------ new statement

    // The header is saved by the first line action, before its line; the line typed in the
    // grid takes its history's defaults and reaches the database at once, value rounded.
    void newStatementExistsBeforeItsFirstLine() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        double id = 0;
        abre(lista.em(0), Modo::Novo, [&] {
            // NovoRegistro has already inserted the header, and the list's AfterInsert has taken
            // the key from the sequence. The key is kept outside the lambda because the checks
            // after closing need it.
            id = lista.lista.FieldByName("ID_EXTRATO_BANCARIO").AsFloat();
            QVERIFY(id > 0);
            QDateEdit* data = tela->AdrockDBDateTimeEdit1;
            QVERIFY(!data->isReadOnly());
            QCOMPARE(data->date(), kDiaLivre.addDays(-1));
            // The default date is the day before kDiaLivre, 9 December 2026. Moving it to the
            // 10th, a day without a statement of this account, also shows that the header is saved
            // with the date on the screen and not with the default.
            data->setDate(kDiaLivre);

            // One click does two things in a fixed order: it writes the header and then starts the
            // line. The query right after it finds the statement in the database while the line is
            // still in Insert, so the line has a stored statement to belong to when it is posted.
            tela->b_Adiciona->click();
            QCOMPARE(
                consulta(QStringLiteral("SELECT DATA_MOVIMENTO FROM KORVA_FIN.EXTRATO_BANCARIO "
                                        "WHERE ID_EXTRATO_BANCARIO = %1")
                             .arg(qint64(id)))
                    .toString()
                    .left(10),
                kDiaLivre.toString(Qt::ISODate));
            QCOMPARE(tela->Q_Item.State(), DataSetState::Insert);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Historico);
            // This is a display text. The column behind it, ORIGEM, stays NULL for a typed line,
            // as the query at the end of the test shows.
            QCOMPARE(campo("DESC_ORIGEM"), QStringLiteral("Manual"));

            digita(ColunaItem::Historico, QStringLiteral("103"));
            QCOMPARE(campo("DESCRICAO"), QStringLiteral("DEPÓSITO EM DINHEIRO"));
            QCOMPARE(campo("CODIGO_ESPECIE_MOVIMENTO"), QStringLiteral("DEP"));
            // The user typed no document; the history put the single dot there, together with the
            // kind.
            QCOMPARE(campo("DOCUMENTO"), QStringLiteral("."));
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Documento); // Descrição is skipped
            // Typed in Brazilian notation, with the dot for thousands and the comma for decimals,
            // this reads as 1010.125.
            digita(ColunaItem::Valor, QStringLiteral("1.010,125"));
            QVERIFY(posta(tela->Q_Item));
            // The date could be edited at the start of the test. Now that the statement is stored
            // and has a line, it is locked.
            QVERIFY(data->isReadOnly());
            QCOMPARE(itensDoExtrato(id), 1);
        });
        QVERIFY(dialogs.messages().isEmpty());
        Query linha(Data_Base());
        linha.SQL().SetText(
            QStringLiteral("SELECT VALOR, ORIGEM, CODIGO_HISTORICO_BANCARIO FROM "
                           "KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = %1")
                .arg(qint64(id)));
        linha.AddField("VALOR", FieldType::Float);
        linha.AddField("ORIGEM", FieldType::String);
        linha.AddField("CODIGO_HISTORICO_BANCARIO", FieldType::Float);
        linha.Open();
        // 1010.125 is an exact binary fraction and so a true tie between two cents. 1010.13 shows
        // that the tie is rounded up; rounding half to even would give 1010.12.
        QCOMPARE(linha.FieldByName("VALOR").AsFloat(), 1010.13);
        QVERIFY(linha.FieldByName("ORIGEM").IsNull()); // typed lines read as manual
        QCOMPARE(linha.FieldByName("CODIGO_HISTORICO_BANCARIO").AsInteger(), 103);
    }

    // Moving below the last line adds none until a line action opened the gate.
    void gridAppendWaitsForALineAction() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            GradeLancamentos* grade = tela->grd_Item;
            grade->setFocus();
            // Statement 6 has two lines, so row 1 is the last one and Down has nowhere to go
            // unless the grid appends a line.
            grade->setCurrentIndex(tela->DS_Item->index(1, int(ColunaItem::Historico)));
            QTest::keyClick(grade, Qt::Key_Down);
            QCOMPARE(tela->Q_Item.RecordCount(), 2);
            QCOMPARE(tela->Q_Item.State(), DataSetState::Browse);

            // Enter walks the cells, past the description
            QTest::keyClick(grade, Qt::Key_Return);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Documento);

            tela->b_Modifica->click();
            QTest::keyClick(grade, Qt::Key_Down);
            // The same key on the same row now appends, because b_Modifica opened the gate. The
            // new line is still pending when abre clicks B_Sair, and closing over it must not
            // raise a message.
            QCOMPARE(tela->Q_Item.RecordCount(), 3);
            QCOMPARE(tela->Q_Item.State(), DataSetState::Insert);
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "&Novo" saves this statement and starts the next one, whose lines are typed as the
    // first statement's were.
    void novoStartsTheNextStatement() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            tela->B_Novo->click();
            // The list itself has moved on: it is now inserting the next statement, so the header
            // fields and the empty grid below belong to that one and no longer to statement 6.
            QCOMPARE(lista.lista.State(), DataSetState::Insert);
            QVERIFY(!tela->AdrockDBDateTimeEdit1->isReadOnly());
            QCOMPARE(tela->DS_Item->rowCount(), 0);
            tela->AdrockDBDateTimeEdit1->setDate(kDiaLivre);
            tela->b_Adiciona->click();
            // Column locks are worked out for a particular line. This checks that the new
            // statement's first line has Histórico open, whatever applied to the line shown
            // before.
            QVERIFY(!tela->ColunaSomenteLeitura(ColunaItem::Historico));
            digita(ColunaItem::Historico, QStringLiteral("109"));
            QCOMPARE(campo("DESCRICAO"), QStringLiteral("SAQUE"));
            tela->Q_Item.Cancel();
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // F3 in a cell runs the search of its column, when the column may be changed.
    void f3SearchesTheFocusedColumn() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            tela->Q_Item.SetRecNo(2); // history 106: kind fixed
            tela->b_Modifica->click();
            GradeLancamentos* grade = tela->grd_Item;
            grade->edit(grade->currentIndex());
            // Sent to the widget that holds the focus, the open cell editor, so F3 has to work
            // while a cell is being typed in. The later presses go to the grid itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            QCOMPARE(pesquisas.size(), 1);
            QVERIFY(pesquisas.last().contains("KORVA_FIN.HISTORICO_BANCARIO"));

            // a manual line's kind is open to typing, yet its history forbids another kind:
            // the search locks the column instead of opening
            grade->FocaColuna(ColunaItem::Especie);
            QVERIFY(!tela->ColunaSomenteLeitura(ColunaItem::Especie));
            QTest::keyClick(grade, Qt::Key_F3);
            QCOMPARE(pesquisas.size(), 1);
            QVERIFY(tela->ColunaSomenteLeitura(ColunaItem::Especie));

            grade->FocaColuna(ColunaItem::Cliente);
            QTest::keyClick(grade, Qt::Key_F3);
            QCOMPARE(pesquisas.size(), 1); // no undefined credit, no customer
            tela->Q_Item.Cancel();
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // ------------------------------------------------------------------ history

    void historyChosenFillsItsDefaults_data() {
        QTest::addColumn<int>("historico");
        QTest::addColumn<QString>("especie");      // typed before the history
        QTest::addColumn<QVariant>("empenho");     // typed before the history
        QTest::addColumn<QStringList>("esperado"); // kind, document, commitment, cost object
        // History 101 meets a line with nothing typed and fills all four fields: its kind, the dot
        // as document, commitment 3101 and cost object 10.
        QTest::newRow("empty kind takes the history's")
            << 101 << "" << QVariant() << QStringList{"PAY", ".", "3101", "10"};
        // History 103 has no commitment of its own. The typed 3100 and its cost object 10 are
        // cleared all the same, so nothing stays behind from an earlier history. The typed kind
        // DEB survives, and in that case the document is left empty, although typing 103 on a line
        // without a kind fills in the dot.
        QTest::newRow("kind kept, commitment replaced by a null")
            << 103 << "DEB" << QVariant(3100) << QStringList{"DEB", "", "", ""};
    }
    void historyChosenFillsItsDefaults() {
        QFETCH(int, historico);
        QFETCH(QString, especie);
        QFETCH(QVariant, empenho);
        QFETCH(QStringList, esperado);
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(5), Modo::Altera, [&] {
            tela->b_Adiciona->click();
            Query& item = tela->Q_Item;
            item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").SetAsString(especie);
            item.FieldByName("CODIGO_EMPENHO").SetValue(empenho);
            item.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(empenho.isNull() ? QVariant() : 10);
            // Has to be set before the handler runs, since the search stub returns it as the code
            // the user picked.
            escolha = historico;
            tela->view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick();
            QCOMPARE((QStringList{campo("CODIGO_ESPECIE_MOVIMENTO"), campo("DOCUMENTO"),
                                  campo("CODIGO_EMPENHO"), campo("CODIGO_OBJETO_CUSTO")}),
                     esperado);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Documento);
            tela->Q_Item.Cancel();
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A line keeps whether its history generates undefined credit.
    void historySwapKeepsUndefinedCredit_data() {
        QTest::addColumn<int>("linha"); // of statement 6; -1: a new line
        QTest::addColumn<int>("novo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("fica");
        QTest::addColumn<QString>("situacao"); // the statement's state; empty: as stored
        QTest::newRow("1 to 1") << 0 << 110 << "" << 110 << "";
        QTest::newRow("1 to 0")
            << 0 << 103
            << QStringLiteral("O Histórico não pode ser alterado pois o novo historico Não Gera "
                              "Crédito Indefinido, divergindo do anterior! Faça um novo lançamento")
            << 104 << "";
        QTest::newRow("0 to 1")
            << 1 << 104
            << QStringLiteral("O Histórico não pode ser alterado pois o novo historico Gera "
                              "Crédito Indefinido, divergindo do anterior! Faça um novo lançamento")
            << 106 << "";
        // A new line has no earlier history to differ from, so 104 passes here although the row
        // above refuses the same code on a stored line.
        QTest::newRow("new line is compared with itself") << -1 << 104 << "" << 104 << "";
        // An unknown code is treated differently from a refused swap: the old history is not
        // restored. 999 stays in the field and the focus stays on Histórico for the user to
        // correct it.
        QTest::newRow("unknown history")
            << 1 << 999 << QStringLiteral("Histórico Bancário inexistente !") << 999 << "";
    }
    void historySwapKeepsUndefinedCredit() {
        QFETCH(int, linha);
        QFETCH(int, novo);
        QFETCH(QString, mensagem);
        QFETCH(int, fica);
        QFETCH(QString, situacao);
        if (!situacao.isEmpty())
            Data_Base().exec(QStringLiteral("UPDATE KORVA_FIN.EXTRATO_BANCARIO SET SITUACAO = '%1' "
                                            "WHERE ID_EXTRATO_BANCARIO = 6")
                                 .arg(situacao));
        ScriptedDialogs dialogs;
        if (!mensagem.isEmpty())
            dialogs.expect(Dialog::Kind::Error);
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            if (linha < 0) {
                tela->b_Adiciona->click();
            } else {
                // Rows in this table count from 0 and record numbers from 1, so linha 1 is record
                // 2. The record is chosen before b_Modifica, which works on the current line.
                tela->Q_Item.SetRecNo(linha + 1);
                tela->b_Modifica->click();
            }
            digita(ColunaItem::Historico, QString::number(novo));
            QCOMPARE(campo("CODIGO_HISTORICO_BANCARIO"), QString::number(fica));
            // An accepted history sends the focus past the description to Documento; any message
            // leaves it on Histórico.
            QCOMPARE(tela->ColunaFocada(),
                     mensagem.isEmpty() ? ColunaItem::Documento : ColunaItem::Historico);
            tela->Q_Item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(),
                 mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
    }

    // ------------------------------------------------------------------ imported lines

    void importedLinesAreLocked_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("bloqueio");
        QTest::newRow("company without block") << 1 << false;
        QTest::newRow("company that blocks imported statements") << 2 << true;
    }
    void importedLinesAreLocked() {
        QFETCH(int, empresa);
        QFETCH(bool, bloqueio);
        ScriptedDialogs dialogs;
        // Two errors with the same text are expected: one from posting the line directly, one from
        // b_Modifica, which tries to post the pending change first.
        dialogs.expect(Dialog::Kind::Error).expect(Dialog::Kind::Error);
        // Set before the screen opens, because the locks checked as the first step depend on the
        // company returned here.
        tela->EmpresaSelecionada = [empresa] { return double(empresa); };
        ListaExtratos lista(1);
        abre(lista.em(3), Modo::Altera, [&] {
            // These three columns are locked on an imported line in both rows. The company's block
            // goes further and also takes Histórico, adding and deleting, while b_Modifica stays
            // enabled.
            for (ColunaItem c : {ColunaItem::Documento, ColunaItem::Especie, ColunaItem::Valor})
                QVERIFY(tela->ColunaSomenteLeitura(c));
            QCOMPARE(tela->ColunaSomenteLeitura(ColunaItem::Historico), bloqueio);
            QCOMPARE(tela->b_Adiciona->isEnabled(), !bloqueio);
            QCOMPARE(tela->b_Exclui->isEnabled(), !bloqueio);
            QCOMPARE(tela->Adiciona1->isEnabled(), !bloqueio);
            QCOMPARE(tela->Exclui1->isEnabled(), !bloqueio);
            QVERIFY(tela->b_Modifica->isEnabled());

            // an imported line keeps the kind of its history: PAY for a CHE line is refused
            Query& item = tela->Q_Item;
            item.Edit();
            // Writes to the field and not through the grid, so the change gets in even where
            // Histórico is locked. What is tested is the check made on posting, which must hold
            // without the column lock.
            item.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsInteger(101);
            QVERIFY(!posta(item));
            // A refused post keeps the line in Edit with the change in it, so the user can correct
            // it or cancel.
            QCOMPARE(item.State(), DataSetState::Edit);
            tela->b_Modifica->click();
            item.Cancel();
        });
        QCOMPARE(
            dialogs.messageTexts(),
            (QStringList{
                QStringLiteral("Quando a Origem foi Automático, Só é pemitido alterar o Histórico "
                               "para o mesmo tipo de Espécie do Histórico anterior. Verifique!"),
                QStringLiteral("Quando a Origem foi Automático, Só é pemitido alterar o Histórico "
                               "para o mesmo tipo de Espécie do Histórico anterior. Verifique!")}));
    }

    // ------------------------------------------------------------------ line checks

    void emptyValueIsRefusedOnValor() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        ListaExtratos lista(1);
        abre(lista.em(5), Modo::Altera, [&] {
            tela->b_Adiciona->click();
            digita(ColunaItem::Historico, QStringLiteral("111"));
            // The history and its defaults are there but no value, so the post fails on VALOR
            // alone. The refusal also moves the focus to that column, ready for typing.
            QVERIFY(!posta(tela->Q_Item));
            QCOMPARE(tela->Q_Item.State(), DataSetState::Insert);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Valor);
            QVERIFY(tela->grd_Item->hasFocus());
            tela->Q_Item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(), QStringList{QStringLiteral("Valor inválido. !")});
        // Statement 5 starts without lines, so zero means that the refused line was not written.
        // Later tests count on the same starting point.
        QCOMPARE(itensDoExtrato(5), 0);
    }

    // Leaving a register column checks what was typed there; a refusal keeps the focus in it.
    // A click on another line posts the one being changed; refused, the grid stays on it.
    void refusedPostKeepsTheGridOnTheLine() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        ListaExtratos lista(1);
        abre(lista.em(3), Modo::Altera, [&] {
            Query& item = tela->Q_Item;
            item.Edit();
            item.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsInteger(101); // PAY on a CHE line
            GradeLancamentos* grade = tela->grd_Item;
            const QModelIndex outra = tela->DS_Item->index(1, int(ColunaItem::Documento));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(outra).center());
            // Lets queued events run first, so that the checks see where the grid settles after
            // the refusal and not a passing state during the click.
            QCoreApplication::processEvents();
            QCOMPARE(item.RecNo(), 1);
            QCOMPARE(item.State(), DataSetState::Edit);
            // The dataset and the grid each keep a current row. If the grid moved to the clicked
            // line while the dataset stayed on the first, the next keystroke would look like a
            // change to one line and land in another.
            QCOMPARE(grade->currentIndex().row(), 0);
            item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{QStringLiteral(
                     "Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o "
                     "mesmo tipo de Espécie do Histórico anterior. Verifique!")});
    }

    void leavingAColumnChecksIt_data() {
        QTest::addColumn<int>("historico");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        const int empenho = int(ColunaItem::Empenho);
        const int objeto = int(ColunaItem::ObjetoCusto);
        const int cliente = int(ColunaItem::Cliente);
        QTest::newRow("unknown commitment")
            << 101 << empenho << "9999" << QStringLiteral("Empenho não encontrado!!");
        QTest::newRow("inactive commitment")
            << 101 << empenho << "3401" << QStringLiteral("Empenho Desativado!!");
        // 3501 exists and raises neither the unknown nor the inactive message, so three different
        // reasons for refusing a commitment are told apart by their texts.
        QTest::newRow("commitment not for finance")
            << 101 << empenho << "3501" << QStringLiteral("Empenho não ativado para Financeiro!!");
        QTest::newRow("valid commitment") << 101 << empenho << "3100"
                                          << "";
        QTest::newRow("inactive cost object")
            << 101 << objeto << "40" << QStringLiteral("Objeto de Custo não esta Ativo !");
        // History 101 brings commitment 3101 as its default, and that is what cost object 20 is
        // checked against. The row types no commitment of its own.
        QTest::newRow("cost object of another commitment")
            << 101 << objeto << "20"
            << QStringLiteral(
                   "Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !");
        // Uses history 104 because the customer column is open only for a history that generates
        // undefined credit; with 101 there would be nothing to type into.
        QTest::newRow("unknown customer")
            << 104 << cliente << "99" << QStringLiteral("Cliente não encontrado!");
    }
    void leavingAColumnChecksIt() {
        QFETCH(int, historico);
        QFETCH(int, coluna);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        ScriptedDialogs dialogs;
        if (!mensagem.isEmpty())
            dialogs.expect(Dialog::Kind::Warning);
        ListaExtratos lista(1);
        abre(lista.em(5), Modo::Altera, [&] {
            tela->b_Adiciona->click();
            digita(ColunaItem::Historico, QString::number(historico));
            QVERIFY(!tela->ColunaSomenteLeitura(ColunaItem(coluna)));
            digita(ColunaItem(coluna), texto);
            // After a refusal the focus is back in the column that was left. After an accepted
            // value Tab has moved it to the next ColunaItem value, so this check relies on the
            // order of that enum and on the next column being open.
            if (!mensagem.isEmpty())
                QCOMPARE(tela->ColunaFocada(), ColunaItem(coluna));
            else
                QCOMPARE(tela->ColunaFocada(), ColunaItem(coluna + 1));
            tela->Q_Item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(),
                 mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
    }

    // Posting checks the cost object against the commitment (separate charts) or the
    // accounting account of the selected company (unified chart).
    void postingChecksTheChartOfAccounts_data() {
        // plano is written to the configuration and decides which set of checks applies: 0 for
        // separate charts, 1 for the unified chart. gravado is compared only in rows without a
        // message, because a refused line leaves nothing stored.
        QTest::addColumn<int>("plano");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("empenho");
        QTest::addColumn<QVariant>("objeto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QVariant>("gravado"); // cost object stored
        QTest::newRow("separate: cost object linked")
            << 0 << 1 << 3101 << QVariant(30) << "" << QVariant(30);
        QTest::newRow("separate: inactive cost object")
            << 0 << 1 << 3101 << QVariant(40) << QStringLiteral("Objeto de Custo não esta Ativo !")
            << QVariant();
        QTest::newRow("separate: cost object of another commitment")
            << 0 << 1 << 3201 << QVariant(10)
            << QStringLiteral(
                   "Objeto de Custo não cadastrado ou não pertence ao empenho informado !")
            << QVariant();
        QTest::newRow("unified: branch uses its head company's account")
            << 1 << 2 << 3101 << QVariant(10) << "" << QVariant(10);
        // The same 3100 is accepted as a commitment when the column is left under separate charts.
        // Under the unified chart it has child accounts below it and may not be posted to.
        QTest::newRow("unified: account with child accounts")
            << 1 << 1 << 3100 << QVariant()
            << QStringLiteral(
                   "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                   "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ")
            << QVariant();
        QTest::newRow("unified: allocation table demands a cost object")
            << 1 << 1 << 3101 << QVariant()
            << QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                              "Tabela de Rateio! ")
            << QVariant();
        // Cost object 99 is unknown here and in the row for account 4101, but the messages differ.
        // 3101 lists several cost objects, so the code is reported as not registered; 4101 lists
        // exactly one, so any other code is reported as not permitted.
        QTest::newRow("unified: unknown cost object, account listing several")
            << 1 << 1 << 3101 << QVariant(99)
            << QStringLiteral("Objeto de Custo não cadastrado ou não pertence à Conta Contábil "
                              "informada !")
            << QVariant();
        QTest::newRow("unified: account listing exactly one cost object, that one")
            << 1 << 1 << 4101 << QVariant(20) << "" << QVariant(20);
        QTest::newRow("unified: account listing exactly one cost object, unknown one")
            << 1 << 1 << 4101 << QVariant(99)
            << QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar "
                              "Tabela de Rateio! ")
            << QVariant();
        // Accepted without a message, but not stored as entered: account 3201 works without a cost
        // centre, so the 20 is removed and the column is NULL in the database.
        QTest::newRow("unified: no cost centre clears the cost object")
            << 1 << 1 << 3201 << QVariant(20) << "" << QVariant();
        QTest::newRow("unified: commitment not allowed to move the bank")
            << 1 << 2 << 3301 << QVariant(10)
            << QStringLiteral("Empenho não permitido!\rO Histórico informado gera Movimento "
                              "Bancário porém o Empenho não permite essa geração.")
            << QVariant();
    }
    void postingChecksTheChartOfAccounts() {
        QFETCH(int, plano);
        QFETCH(int, empresa);
        QFETCH(int, empenho);
        QFETCH(QVariant, objeto);
        QFETCH(QString, mensagem);
        QFETCH(QVariant, gravado);
        // init has already built the screen at this point, so the screen has to read this setting
        // when it is opened and not when it is constructed. The column title checked first inside
        // abre shows that it does.
        server->executeAsOwner(
            QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = ?"), {plano});
        ScriptedDialogs dialogs;
        if (!mensagem.isEmpty())
            dialogs.answer(Dialog::Ok);
        tela->EmpresaSelecionada = [empresa] { return double(empresa); };
        ListaExtratos lista(1);
        double idItem = 0;
        abre(lista.em(5), Modo::Altera, [&] {
            QCOMPARE(
                tela->DS_Item->headerData(int(ColunaItem::Empenho), Qt::Horizontal, Qt::DisplayRole)
                    .toString(),
                plano ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
            tela->b_Adiciona->click();
            Query& item = tela->Q_Item;
            // The key is assigned as soon as the line is started. It is read now because the
            // stored row is looked up by it after the screen has closed.
            idItem = item.FieldByName("ID_EXTRATO_BANCARIO_ITEM").AsFloat();
            // The fields are filled directly and not typed, so the checks made on leaving a column
            // do not run. A wrong commitment or cost object reaches the post, and the message can
            // come only from there.
            item.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsInteger(111);
            item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").SetAsString(QStringLiteral("DEB"));
            item.FieldByName("VALOR").SetAsFloat(50);
            item.FieldByName("CODIGO_EMPENHO").SetAsInteger(empenho);
            item.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(objeto);
            QCOMPARE(posta(item), mensagem.isEmpty());
            if (!mensagem.isEmpty())
                item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(),
                 mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        // Statement 5 had no line before, so the count is exactly one after an accepted post and
        // zero after a refused one.
        QCOMPARE(itensDoExtrato(5), mensagem.isEmpty() ? 1 : 0);
        if (mensagem.isEmpty()) {
            const QVariant armazenado = consulta(
                QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                               "WHERE ID_EXTRATO_BANCARIO_ITEM = %1")
                    .arg(qint64(idItem)));
            // Compared for NULL first, because converting a NULL to a number would hide the
            // difference between a cleared cost object and a stored zero.
            QCOMPARE(armazenado.isNull(), gravado.isNull());
            if (!gravado.isNull())
                QCOMPARE(Value::toInteger(armazenado), gravado.toLongLong());
        }
    }

    // ------------------------------------------------------------------ from the statement screen

    // Opened by the statement screen, the screen reads that screen's company: company 2
    // locks its imported lines although the session's company does not.
    void readsTheStatementScreensCompany() {
        // Marks the lines of statement 8 as imported before a screen reads them. The company's
        // block concerns imported lines, so typed ones would not show it.
        Data_Base().exec(QStringLiteral("UPDATE KORVA_FIN.EXTRATO_BANCARIO_ITEM SET ORIGEM = 'A' "
                                        "WHERE ID_EXTRATO_BANCARIO = 8"));
        ScriptedDialogs dialogs;
        TF_ExtratoBancario extratos;
        extratos.show();
        extratos.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&extratos));
        extratos.DBLookupComboBox1->SetKeyValue(2);
        extratos.DBLookupComboBox1->hidePopup();
        QVERIFY(ModalDriver::typeText(&extratos, "Edit_Conta", "77001"));
        // The account is typed as text and Tab leaves the field before the search is run, as a
        // user would do it.
        QTest::keyClick(extratos.Edit_Conta, Qt::Key_Tab);
        extratos.AdrockDateTimeEdit1->setDate(QDate(2026, 12, 1));
        extratos.AdrockDateTimeEdit2->setDate(QDate(2026, 12, 3));
        QVERIFY(ModalDriver::click(&extratos, "B_Localiza"));
        // The company, the account and the three-day range leave a single statement, so B_Altera
        // below can only open that one.
        QCOMPARE(extratos.MainTable.RecordCount(), 1);

        bool mostrou = false;
        ModalDriver::whenModal([&](QWidget* modal) {
            // The screen under test here is the one the statement screen opens itself, reached
            // through the global pointer. It is not tela, whose company the test would have to
            // supply; this one takes company 2 from the combo box set above.
            TF_ExtratoBancarioDetalhe* detalhe = F_ExtratoBancarioDetalhe;
            QCOMPARE(modal, static_cast<QWidget*>(detalhe));
            mostrou = true;
            QCOMPARE(detalhe->DBText2->text(), QStringLiteral("BRADESCO FILIAL CAMPINAS"));
            QCOMPARE(detalhe->DS_Item->rowCount(), 1);
            QVERIFY(!detalhe->b_Adiciona->isEnabled());
            QVERIFY(detalhe->ColunaSomenteLeitura(ColunaItem::Historico));
            // B_Altera returns only when this screen closes, so the steps have to end by closing
            // it.
            detalhe->B_Sair->click();
        });
        QVERIFY(ModalDriver::click(&extratos, "B_Altera"));
        QVERIFY(mostrou);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // ------------------------------------------------------------------ deleting and saving

    void deletingALineAsksNothingAndWritesAtOnce() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            tela->b_Exclui->click();
            // Read while the screen is still open and before anything is saved: one of the two
            // lines is already gone from the database, so the delete is not held back until
            // B_Grava.
            QCOMPARE(itensDoExtrato(6), 1);
            QCOMPARE(tela->DS_Item->rowCount(), 1);
        });
        QVERIFY(dialogs.messages().isEmpty());

        // Added only after the first part was found free of messages. Statement 5 has no lines, so
        // there the delete button has nothing to act on and warns. The same screen object is
        // opened a second time for it.
        dialogs.expect(Dialog::Kind::Warning);
        abre(lista.em(5), Modo::Altera, [&] { tela->b_Exclui->click(); });
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().at(0).text,
                 QStringLiteral("Não existe nenhum registro para ser excluído!"));
        QCOMPARE(dialogs.messages().at(0).title, QStringLiteral(".:: Advertência ::."));
    }

    // A click on a line's description (a column that takes no focus) makes that line the
    // current one, so the line button deletes the line clicked and not the one before.
    void clickOnTheDescriptionChoosesTheLineToDelete() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        const QString itens = QStringLiteral(
            "SELECT MIN(ID_EXTRATO_BANCARIO_ITEM) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE "
            "ID_EXTRATO_BANCARIO = 6");
        // The lowest key of statement 6, taken before anything is deleted. It identifies the line
        // that must survive.
        const qint64 primeira = Value::toInteger(consulta(itens));
        abre(lista.em(6), Modo::Altera, [&] {
            GradeLancamentos* grade = tela->grd_Item;
            QCOMPARE(tela->Q_Item.RecNo(), 1);
            const QModelIndex descricao = tela->DS_Item->index(1, int(ColunaItem::Descricao));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(descricao).center());
            QCOMPARE(tela->Q_Item.RecNo(), 2);
            QCOMPARE(grade->currentIndex().row(), 1);
            // The row follows the click but the column does not, since the description takes no
            // focus; the grid settles on another column of the clicked line.
            QVERIFY(grade->currentIndex().column() != int(ColunaItem::Descricao));
            QTest::mouseClick(tela->b_Exclui, Qt::LeftButton);
            QCOMPARE(itensDoExtrato(6), 1);
        });
        QVERIFY(dialogs.messages().isEmpty());
        // One line is left and the lowest key is unchanged, so the line deleted was the one with
        // the higher key. Deleting the first line would also have left one line, and the count
        // alone would not have noticed.
        QCOMPARE(Value::toInteger(consulta(itens)), primeira);
    }

    void savingDropsANewLineWithoutHistory() {
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(0), Modo::Novo, [&] {
            tela->AdrockDBDateTimeEdit1->setDate(kDiaLivre);
            tela->b_Adiciona->click();
            QCOMPARE(tela->Q_Item.State(), DataSetState::Insert);
            // The line just started has no history yet. B_Grava discards it and does not run the
            // checks that would complain about its empty value, so it closes the screen without a
            // message.
            tela->B_Grava->click();
            QVERIFY(!tela->isVisible());
        });
        QVERIFY(dialogs.messages().isEmpty());
        // Looks the statement up by account and date, because its key was not kept. The dialect
        // writes the date literal, so the statement text does not depend on one database's date
        // syntax.
        const QVariant id = consulta(
            QStringLiteral("SELECT ID_EXTRATO_BANCARIO FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                           "SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO = %1")
                .arg(Data_Base().dialect().dateLiteral(kDiaLivre)));
        QVERIFY(!id.isNull());
        QCOMPARE(itensDoExtrato(Value::toFloat(id)), 0);
    }

    // ------------------------------------------------------------------ movement kind

    // A kind the register lacks is refused when the cell is left and again by "&Grava",
    // which then keeps the screen open on the line; nothing reaches the database.
    void unknownKindIsRefused_data() {
        QTest::addColumn<QString>("especie");
        // A user one column off types the amount into Espécie. The text is taken as a kind like
        // any other and has to be refused as unknown.
        QTest::newRow("value typed one column early") << "25,90";
        QTest::newRow("unknown code") << "XYZ";
    }
    void unknownKindIsRefused() {
        QFETCH(QString, especie);
        ScriptedDialogs dialogs;
        // One error for leaving the cell and one for B_Grava, both with the same text.
        dialogs.expect(Dialog::Kind::Error).expect(Dialog::Kind::Error);
        ListaExtratos lista(1);
        abre(lista.em(5), Modo::Altera, [&] {
            QTest::mouseClick(tela->b_Adiciona, Qt::LeftButton);
            digita(ColunaItem::Historico, QStringLiteral("111"));
            // A proper history and value are entered first, so that the kind is the one thing left
            // to refuse.
            digita(ColunaItem::Valor, QStringLiteral("25,90"));
            digita(ColunaItem::Especie, especie);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Especie);
            // The refused text stays in the field and is not put back to the earlier kind, so the
            // user sees what to correct, and B_Grava meets it again.
            QCOMPARE(campo("CODIGO_ESPECIE_MOVIMENTO"), especie);
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            QVERIFY(tela->isVisible());
            QCOMPARE(tela->Q_Item.State(), DataSetState::Insert);
            QCOMPARE(tela->ColunaFocada(), ColunaItem::Especie);
            tela->Q_Item.Cancel();
        });
        QCOMPARE(dialogs.messageTexts(),
                 QStringList(2, QStringLiteral("Espécie de Movimento inexistente !")));
        QCOMPARE(itensDoExtrato(5), 0);
    }

    // The database refuses such a kind too, and a line it holds without a history or kind
    // is still listed on its statement.
    void everyLineTheDatabaseHoldsIsListed() {
        QSqlQuery desconhecida(server->database());
        // Goes straight to the database, past the screen's checks: the insert has to fail on the
        // unknown kind alone, as its statement and history are ones the other tests use.
        QVERIFY(!desconhecida.exec(QStringLiteral(
            "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
            "ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, VALOR, CODIGO_ESPECIE_MOVIMENTO) "
            "VALUES (900, 5, 111, 25.90, 'XYZ')")));
        server->execute(QStringLiteral(
            "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
            "ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, VALOR, CODIGO_ESPECIE_MOVIMENTO) "
            "VALUES (901, 5, NULL, 25.90, NULL)"));
        ScriptedDialogs dialogs;
        ListaExtratos lista(1);
        abre(lista.em(5), Modo::Altera, [&] {
            // The line inserted above has neither history nor kind. A query that joined those
            // registers with an inner join would leave it out, and the statement would appear to
            // be empty.
            QCOMPARE(tela->DS_Item->rowCount(), 1);
            QCOMPARE(tela->Q_Item.FieldByName("ID_EXTRATO_BANCARIO_ITEM").AsInteger(), 901);
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A changed history brings its kind to Espécie. On an imported line whose new history
    // has another kind, "&Grava" is refused and the screen stays open with the change and
    // the focus on Histórico; a typed line is saved with the new kind.
    void historyChangeBringsItsKind_data() {
        QTest::addColumn<int>("extrato");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("historico");
        QTest::addColumn<QString>("especie");
        QTest::addColumn<bool>("recusado");
        // Item 8 is the third line of statement 3, whose lines are imported. 107 brings the kind
        // TED, which differs from the line's own, so Espécie shows TED but the save is refused.
        QTest::newRow("imported line, other kind") << 3 << 2 << 8 << 107 << "TED" << true;
        // Item 11 is the second line of statement 6 and was typed, so its kind may change with the
        // history. 111, like the 106 it replaces, generates no undefined credit; otherwise the
        // swap itself would be refused.
        QTest::newRow("typed line") << 6 << 1 << 11 << 111 << "DEB" << false;
    }
    void historyChangeBringsItsKind() {
        QFETCH(int, extrato);
        QFETCH(int, linha);
        QFETCH(int, item);
        QFETCH(int, historico);
        QFETCH(QString, especie);
        QFETCH(bool, recusado);
        ScriptedDialogs dialogs;
        if (recusado)
            dialogs.expect(Dialog::Kind::Error);
        // Joins history and kind in one text, such as 111/DEB, so a single comparison shows
        // whether either of them changed.
        const QString gravado = QStringLiteral("SELECT CODIGO_HISTORICO_BANCARIO || '/' || "
                                               "CODIGO_ESPECIE_MOVIMENTO FROM "
                                               "KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE "
                                               "ID_EXTRATO_BANCARIO_ITEM = %1")
                                    .arg(item);
        const QString antes = consulta(gravado).toString();
        ListaExtratos lista(1);
        abre(lista.em(extrato), Modo::Altera, [&] {
            GradeLancamentos* grade = tela->grd_Item;
            const QModelIndex celula = tela->DS_Item->index(linha, int(ColunaItem::Documento));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(celula).center());
            // The click has to make the line current before typing, since digita works on the
            // current line.
            QCOMPARE(tela->Q_Item.RecNo(), linha + 1);
            digita(ColunaItem::Historico, QString::number(historico));
            QCOMPARE(campo("CODIGO_ESPECIE_MOVIMENTO"), especie);
            QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            // B_Grava closes the screen when it succeeds and leaves it open when it is refused, so
            // visibility alone tells the two outcomes apart.
            QCOMPARE(tela->isVisible(), recusado);
            if (recusado) {
                QCOMPARE(tela->Q_Item.State(), DataSetState::Edit);
                QCOMPARE(tela->Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").AsInteger(),
                         historico);
                QCOMPARE(campo("CODIGO_ESPECIE_MOVIMENTO"), especie);
                QCOMPARE(tela->ColunaFocada(), ColunaItem::Historico);
                QVERIFY(tela->grd_Item->hasFocus());
                tela->Q_Item.Cancel();
            }
        });
        const QString depois = consulta(gravado).toString();
        // A refused save must leave both parts as they were. For a saved line the part after the
        // slash is compared, so 111/DEB gives DEB.
        if (recusado)
            QCOMPARE(depois, antes);
        else
            QCOMPARE(depois.section(u'/', 1), especie);
        QCOMPARE(dialogs.messages().size(), recusado ? 1 : 0);
    }

    // ------------------------------------------------------------------ two workstations

    // Another workstation works on the same statement while this screen shows it: a save
    // or delete of a line it changed or deleted since it was read is refused with a message
    // and the screen shows what the database now holds; a change to another line stays.
    void anotherWorkstationsChangeIsNeverOverwritten_data() {
        QTest::addColumn<QString>("outra");   // what the other workstation does first
        QTest::addColumn<QString>("acao");    // "grava": 380,00 typed on line 10; "exclui"
        QTest::addColumn<int>("linhas");      // lines on the screen afterwards
        QTest::addColumn<QString>("valor10"); // line 10 in the database afterwards
        QTest::addColumn<QString>("valor11");
        QTest::addColumn<bool>("recusado");
        const QString altera10 = "UPDATE KORVA_FIN.EXTRATO_BANCARIO_ITEM SET VALOR = 370 WHERE "
                                 "ID_EXTRATO_BANCARIO_ITEM = 10";
        QTest::newRow("line changed, then saved here") << altera10 << "grava" << 2 << "370.00"
                                                       << "18.27" << true;
        QTest::newRow("line deleted, then saved here")
            << "DELETE FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO_ITEM = 10"
            << "grava" << 1 << ""
            << "18.27" << true;
        QTest::newRow("line changed, then deleted here") << altera10 << "exclui" << 2 << "370.00"
                                                         << "18.27" << true;
        QTest::newRow("another line changed")
            << "UPDATE KORVA_FIN.EXTRATO_BANCARIO_ITEM SET VALOR = 20 WHERE "
               "ID_EXTRATO_BANCARIO_ITEM = 11"
            << "grava" << 2 << "380.00"
            << "20.00" << false;
    }
    void anotherWorkstationsChangeIsNeverOverwritten() {
        QFETCH(QString, outra);
        QFETCH(QString, acao);
        QFETCH(int, linhas);
        QFETCH(QString, valor10);
        QFETCH(QString, valor11);
        QFETCH(bool, recusado);
        // Replaces what init built, screen first. A second connection has to open the same data,
        // so this fixture keeps its database in a temporary folder. The new screen lacks the
        // search stub from init, which does no harm as no search is opened here.
        tela.reset();
        server.reset();
        server = std::make_unique<ScreenFixture>(ScreenFixture::DataModule,
                                                 TestDatabase::Storage::TemporaryFolder);
        tela = std::make_unique<TF_ExtratoBancarioDetalhe>();
        QSqlDatabase estacao = server->openAnotherConnection(QStringLiteral("estacao"));
        // Reads through the other workstation's connection, so the check sees what has reached the
        // database for others and not what this screen holds. A deleted line gives an empty text,
        // the same as the table expects.
        const auto valor = [&](int item) {
            QSqlQuery q(estacao);
            q.exec(QStringLiteral("SELECT VALOR FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE "
                                  "ID_EXTRATO_BANCARIO_ITEM = %1")
                       .arg(item));
            return q.next() ? QString::number(q.value(0).toDouble(), 'f', 2) : QString();
        };

        ScriptedDialogs dialogs;
        if (recusado)
            dialogs.expect(Dialog::Kind::Warning);
        ListaExtratos lista(1);
        abre(lista.em(6), Modo::Altera, [&] {
            QSqlQuery q(estacao);
            // The order matters: the screen has already read the lines when the other workstation
            // writes, so what it shows is out of date by the time the step below saves or deletes.
            QVERIFY2(q.exec(outra), qPrintable(q.lastError().text()));
            if (acao == "grava") {
                digita(ColunaItem::Valor, QStringLiteral("380,00"));
                QTest::mouseClick(tela->B_Grava, Qt::LeftButton);
            } else {
                QTest::mouseClick(tela->b_Exclui, Qt::LeftButton);
            }
            if (recusado) {
                QVERIFY(tela->isVisible());
                QCOMPARE(tela->Q_Item.State(), DataSetState::Browse);
                QCOMPARE(tela->DS_Item->rowCount(), linhas);
                if (!valor10.isEmpty())
                    QCOMPARE(QString::number(tela->Q_Item.FieldByName("VALOR").AsFloat(), 'f', 2),
                             valor10);
            }
        });
        QCOMPARE(valor(10), valor10);
        QCOMPARE(valor(11), valor11);
        QCOMPARE(dialogs.messages().size(), recusado ? 1 : 0);
        if (recusado)
            QVERIFY(dialogs.messageTexts().first().startsWith(
                QStringLiteral("Este lançamento foi alterado ou excluído em outra estação")));
    }
};

// The screens are widgets and the tests depend on focus and active windows, so this one needs a
// full QApplication.
QTEST_MAIN(TestExtratoBancarioDetalhe)
#include "tst_ExtratoBancarioDetalhe.moc"
