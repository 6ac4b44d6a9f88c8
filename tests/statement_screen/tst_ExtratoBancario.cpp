// The statement screen over the demo database, on the embedded database and on
// PostgreSQL: the account chosen by typing and by search, the list of a period with its
// counts and totals, the buttons, captions and colours each statement gives, a new
// statement's defaults, and the undo of an import and of a reconciliation.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/data/Dialect.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/GradeLancamentos.h"
#include "statement/LookupComboBox.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

namespace {

const QString kNotFound =
    "Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!";

// The period of the demo statements of account 1 (ids 1 to 6).
const QDate kFirstDay(2026, 11, 23);
const QDate kLastDay(2026, 12, 1);

} // namespace

// Counts the showings of a screen and closes it each time it shows.
class ClosesOnShow : public QObject {
public:
    explicit ClosesOnShow(QWidget* watched) : watched_(watched) {
        watched->installEventFilter(this);
    }
    ~ClosesOnShow() override {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == watched_ && event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, watched_, [w = watched_] { w->close(); });
        }
        return false;
    }

private:
    QPointer<QWidget> watched_;
};

class TestExtratoBancario : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    std::unique_ptr<TF_ExtratoBancario> screen;

    void sql(const QString& statement) { server->execute(statement); }

    QVariant scalar(const QString& statement) {
        QSqlQuery q(server->database());
        if (!q.exec(statement) || !q.next())
            return {};
        return q.value(0);
    }

    // Types the account number and leaves the edit with Tab, as the user does.
    void typeAccount(const QString& number) {
        QVERIFY(ModalDriver::typeText(screen.get(), "Edit_Conta", number));
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
    }

    void listPeriod(const QDate& first, const QDate& last) {
        screen->AdrockDateTimeEdit1->setDate(first);
        screen->AdrockDateTimeEdit2->setDate(last);
        QVERIFY(ModalDriver::click(screen.get(), "B_Localiza"));
    }

    void chooseCompany(int code) {
        LookupComboBox* combo = screen->DBLookupComboBox1;
        combo->SetKeyValue(code);
        combo->hidePopup(); // the list closes on the choice
        QCOMPARE(combo->KeyValue().toInt(), code);
    }

    // Chooses the account `id` in the account search when it opens, noting how many rows
    // it offered.
    static ModalDriver::Scheduled chooseInSearch(int id, int* rowsOffered = nullptr) {
        return ScreenFixture::chooseInAccountSearch(id, rowsOffered);
    }

    // The import button is as wide as its caption asks (57 for "I&mportar", 110 for
    // "Desfazer I&mportar"), wider only when the font needs it to show the caption whole.
    bool importFits(int designedWidth) const {
        const QToolButton* button = screen->B_Importar;
        const int text = button->fontMetrics().horizontalAdvance(button->text().remove('&'));
        return button->width() == std::max(designedWidth, text + 12);
    }

    bool goToStatement(int id) { return screen->MainTable.Locate("ID_EXTRATO_BANCARIO", id); }

    // A new screen, shown as init shows it; the user's rights are read as it shows.
    void reopenScreen() { QVERIFY(ScreenFixture::show(screen)); }

    void listAccountOne() {
        chooseInSearch(1);
        typeAccount("12345");
        listPeriod(kFirstDay, kLastDay);
    }

    QString itemValue(int item) {
        return QString::number(scalar(QString("SELECT VALOR FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM"
                                              " WHERE ID_EXTRATO_BANCARIO_ITEM = %1")
                                          .arg(item))
                                   .toDouble(),
                               'f', 2);
    }

    // Types `text` into the Valor cell of the detail screen's first line as a user does
    // (the keys, then Enter), then moves down to the second line, which posts a changed
    // line.
    static void typeValueOnFirstLine(QWidget* detail, const QString& text) {
        auto* grid = ModalDriver::find<GradeLancamentos>(detail, "grd_Item");
        QVERIFY(grid);
        detail->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(detail));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, int(ColunaItem::Valor)));
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
    }

    QStringList labels() const {
        return {screen->L_ContaCorrente->text(), screen->L_Banco->text(),
                screen->L_BancoDescricao->text(), screen->L_Agencia->text(),
                screen->L_AgenciaDescricao->text()};
    }

private slots:
    void init() {
        server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
        QVERIFY(server->show(screen));
    }
    void cleanup() {
        screen.reset();
        server.reset();
    }

    // The session's company is chosen; nothing else is until an account is.
    void opensWithTheSessionCompanyAndNoAccount() {
        QCOMPARE(screen->DBLookupComboBox1->KeyValue().toInt(), 1);
        QCOMPARE(screen->DBLookupComboBox1->currentText(),
                 "( 01) Korva Demonstração Indústria e Comércio Ltda");
        QCOMPARE(screen->DBLookupComboBox1->count(), 2);
        QVERIFY(screen->Sequencial_Conta_Corrente.isNull());
        QVERIFY(screen->MainTable.Active() && screen->MainTable.IsEmpty());
        QVERIFY(!screen->B_Novo->isEnabled());
        QVERIFY(!screen->B_Importar->isEnabled());
        QVERIFY(!screen->B_DesfazerConciliacao->isEnabled());
        const QDate today = DataServidor().date();
        QCOMPARE(screen->AdrockDateTimeEdit1->date(), today.addDays(-1));
        QCOMPARE(screen->AdrockDateTimeEdit2->date(), today);
    }

    // 12345 is account 1 (Bradesco) and account 3 (Banco do Brasil) of company 1: the
    // search opens with those two only, and the one chosen there is the account.
    void accountTypedTwiceOpensTheRestrictedSearch() {
        ScriptedDialogs dialogs;
        int rowsOffered = -1;
        const auto search = chooseInSearch(3, &rowsOffered);
        screen->AdrockDateTimeEdit1->setDate(QDate(2026, 11, 1));
        screen->AdrockDateTimeEdit2->setDate(QDate(2026, 12, 31));
        typeAccount("12345");

        QVERIFY(search.ran());
        QCOMPARE(rowsOffered, 2);
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 3);
        QVERIFY(!screen->v_conta_duplicada);
        QCOMPARE(screen->Edit_Conta->text(), "12345");
        QCOMPARE(labels(), (QStringList{"BB PAGAMENTOS", "1", "BANCO DO BRASIL S.A.", "1607",
                                        "BB CENTRO SÃO PAULO"}));
        QVERIFY(screen->B_Novo->isEnabled());
        // Leaving the edit searched: account 3 has one statement in November.
        QCOMPARE(screen->MainTable.RecordCount(), 1);
        QCOMPARE(screen->MainTable.FieldByName("ID_EXTRATO_BANCARIO").AsInteger(), 7);
    }

    // Cancelling the search leaves a blank and no labels; the blank forgets the account on
    // the next exit.
    void cancelledSearchClearsTheAccountText() {
        ScriptedDialogs dialogs;
        ModalDriver::whenModal([](QWidget* dialog) { ModalDriver::click(dialog, "B_Cancela"); });
        typeAccount("12345");
        QCOMPARE(screen->Edit_Conta->text(), " ");
        QCOMPARE(labels(), QStringList(5, "-"));
        QVERIFY(!screen->B_Novo->isEnabled());
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A number of another company's account is refused and emptied; an account chosen
    // before stays chosen.
    void accountOfAnotherCompanyIsRefused_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QVariant>("account");
        QTest::newRow("no account before") << QString() << QVariant();
        QTest::newRow("account chosen before") << "987654" << QVariant(2);
    }
    void accountOfAnotherCompanyIsRefused() {
        QFETCH(QString, before);
        QFETCH(QVariant, account);
        ScriptedDialogs dialogs;
        if (!before.isEmpty())
            typeAccount(before);
        const QStringList labelsBefore = labels();
        dialogs.expect(Dialog::Kind::Error);
        typeAccount("77001"); // account 8, company 2

        QCOMPARE(dialogs.messageTexts(), QStringList{kNotFound});
        QCOMPARE(dialogs.messages().at(0).buttons, Dialog::OkOnly);
        QCOMPARE(screen->Edit_Conta->text(), QString());
        QCOMPARE(screen->Edit_Conta->hasFocus(), true);
        // the earlier account is listed again, so Novo follows it
        QCOMPARE(screen->B_Novo->isEnabled(), !account.isNull());
        QCOMPARE(screen->Sequencial_Conta_Corrente.isNull(), account.isNull());
        if (!account.isNull())
            QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), account.toInt());
        QCOMPARE(labels(), labelsBefore);
        // leaving the empty edit forgets it
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QVERIFY(screen->Sequencial_Conta_Corrente.isNull());
        QCOMPARE(labels(), QStringList(5, "-"));
        QCOMPARE(dialogs.messages().size(), 1);
    }

    // A text that is no account number, or that the server cannot compare, forgets the
    // account without a word.
    void unreadableAccountIsForgottenSilently() {
        ScriptedDialogs dialogs;
        typeAccount("987654");
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 2);
        typeAccount("98x'7");
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(screen->Sequencial_Conta_Corrente.isNull());
        QCOMPARE(screen->Edit_Conta->text(), QString());
        QCOMPARE(labels(), QStringList(5, "-"));
        QVERIFY(!screen->B_Novo->isEnabled());
    }

    // The same number is checked again against the company chosen afterwards.
    void companyChangeRevalidatesTheAccount() {
        ScriptedDialogs dialogs;
        typeAccount("987654"); // account 2, company 1
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 2);

        chooseCompany(2);
        QCOMPARE(screen->Q_Empresa.FieldByName("BLOQUEAR_ALTERACAO_EXTRATO_IMP").AsInteger(), 1);
        dialogs.expect(Dialog::Kind::Error);
        screen->Edit_Conta->setFocus();
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QCOMPARE(dialogs.messageTexts(), QStringList{kNotFound});
        QCOMPARE(screen->Edit_Conta->text(), QString());

        typeAccount("77001");
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 8);
        QCOMPARE(screen->L_ContaCorrente->text(), "BRADESCO FILIAL CAMPINAS");
        QCOMPARE(dialogs.messages().size(), 1);
    }

    // No statement in the period: the list is empty, import is offered, Altera and
    // Imprime are not; a reversed period lists nothing either.
    void emptyPeriodOffersTheImport_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("account without statements")
            << "987654" << QDate(2026, 11, 1) << QDate(2026, 12, 31);
        QTest::newRow("reversed period") << "12345x" << kLastDay << kFirstDay;
    }
    void emptyPeriodOffersTheImport() {
        QFETCH(QString, account);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        ScriptedDialogs dialogs;
        if (account == "12345x") {
            chooseInSearch(1); // account 1 among the two accounts 12345
            account = "12345";
        }
        typeAccount(account);
        listPeriod(first, last);

        QVERIFY(screen->MainTable.Active());
        QCOMPARE(screen->MainTable.RecordCount(), 0);
        QCOMPARE(screen->B_Importar->text(), "I&mportar");
        QVERIFY(screen->B_Importar->isEnabled());
        QVERIFY(importFits(57));
        QVERIFY(!screen->B_Altera->isEnabled());
        QVERIFY(!screen->B_Print->isEnabled());
        QVERIFY(screen->B_Novo->isEnabled());
        QVERIFY(!screen->B_DesfazerConciliacao->isEnabled());
        // nothing to delete: "&Exclui" is off and its key asks nothing
        QVERIFY(!screen->B_Exclui->isEnabled());
        QVERIFY(!screen->Exclui1->isEnabled());
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->DBGrid1->setFocus();
        QTest::keyClick(screen->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Right after a search the import button follows the first statement listed, as moving
    // to it would.
    void searchGivesTheImportOfTheFirstStatement_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("caption");
        QTest::newRow("imported statement first") << QDate(2026, 11, 25) << "Desfazer I&mportar";
        QTest::newRow("typed statement first") << QDate(2026, 11, 26) << "I&mportar";
    }
    void searchGivesTheImportOfTheFirstStatement() {
        QFETCH(QDate, first);
        QFETCH(QString, caption);
        ScriptedDialogs dialogs;
        chooseInSearch(1);
        typeAccount("12345");
        listPeriod(first, kLastDay);
        QVERIFY(screen->MainTable.RecordCount() > 0);
        QCOMPARE(screen->B_Importar->text(), caption);
        QVERIFY(screen->B_Importar->isEnabled());
    }

    // Undoing an import deletes a statement: without the delete right the button is off
    // and a click on it deletes nothing.
    void undoImportNeedsTheDeleteRight() {
        server->restrictSessionUser(false, false, true);
        reopenScreen();
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(3)); // open, imported
        QCOMPARE(screen->B_Importar->text(), QString("Desfazer I&mportar"));
        QVERIFY(!screen->B_Importar->isEnabled());
        QTest::mouseClick(screen->B_Importar, Qt::LeftButton);
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM"
                        " WHERE ID_EXTRATO_BANCARIO = 3")
                     .toInt(),
                 3);
    }

    // The list's search shows the hourglass while it runs and leaves no cursor behind.
    void searchShowsTheWaitCursor() {
        ScriptedDialogs dialogs;
        QList<int> cursors;
        const Query::Event before = screen->MainTable.BeforeOpen;
        screen->MainTable.BeforeOpen = [&](Query& q) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursors << (cursor ? int(cursor->shape()) : -1);
            if (before)
                before(q);
        };
        listAccountOne();
        QCOMPARE(screen->MainTable.RecordCount(), 6);
        QVERIFY(!cursors.isEmpty());
        for (int cursor : cursors)
            QCOMPARE(cursor, int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
        screen->MainTable.BeforeOpen = before;
    }

    // Each statement of account 1 as the list shows it, and the buttons it gives.
    void statementStatesGiveCaptionsColoursAndButtons_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("altera");
        QTest::addColumn<bool>("exclui");
        QTest::addColumn<bool>("desfazConciliacao");
        QTest::addColumn<QString>("importar"); // caption; empty: disabled
        QTest::newRow("reconciled")
            << 1 << "Conciliado"
            << "Manual" << 2 << "1.500,00"
            << "2.300,50" << QColor(Qt::darkGreen) << "Det&alhes" << false << true << QString();
        QTest::newRow("divergent, imported")
            << 2 << "Divergente"
            << "Automático" << 3 << "858,23"
            << "1.200,00" << QColor(Qt::red) << "&Altera" << true << true << "Desfazer I&mportar";
        QTest::newRow("open, imported")
            << 3 << "Aberto"
            << "Automático" << 3 << "434,50"
            << "5.000,00" << QColor(Qt::blue) << "&Altera" << true << false << "Desfazer I&mportar";
        QTest::newRow("open, origin null")
            << 4 << "Aberto"
            << "Manual" << 1 << "99,90"
            << "0,00" << QColor(Qt::blue) << "&Altera" << true << false << "I&mportar";
        // a line without a kind counts as a line and adds to neither total
        QTest::newRow("open, no known kind")
            << 5 << "Aberto"
            << "Manual" << 1 << "0,00"
            << "0,00" << QColor(Qt::blue) << "&Altera" << true << false << "I&mportar";
    }
    void statementStatesGiveCaptionsColoursAndButtons() {
        QFETCH(int, id);
        QFETCH(QString, situacao);
        QFETCH(QString, origem);
        QFETCH(int, lines);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QColor, colour);
        QFETCH(QString, altera);
        QFETCH(bool, exclui);
        QFETCH(bool, desfazConciliacao);
        QFETCH(QString, importar);
        sql("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
            "ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, VALOR, CODIGO_ESPECIE_MOVIMENTO) "
            "VALUES (900, 5, 111, 77.00, NULL)");
        ScriptedDialogs dialogs;
        listAccountOne();
        QCOMPARE(screen->MainTable.RecordCount(), 6);

        QVERIFY(goToStatement(id));
        const int row = screen->MainTable.RecNo() - 1;
        const QAbstractItemModel* model = screen->DBGrid1->model();
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return model->index(row, column).data(role);
        };
        QCOMPARE(cell(0).toString(), origem);
        QCOMPARE(cell(2).toInt(), lines);
        QCOMPARE(cell(3).toString(), debit);
        QCOMPARE(cell(4).toString(), credit);
        QCOMPARE(cell(5).toString(), situacao);
        // the grid does not have the focus: every cell of the row takes the state's colour
        screen->Edit_Conta->setFocus();
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(cell(column, Qt::ForegroundRole).value<QColor>(), colour);

        QCOMPARE(screen->B_Altera->text(), altera);
        QCOMPARE(screen->B_Exclui->isEnabled(), exclui);
        QCOMPARE(screen->Exclui1->isEnabled(), exclui);
        QCOMPARE(screen->B_DesfazerConciliacao->isEnabled(), desfazConciliacao);
        QCOMPARE(screen->B_Importar->isEnabled(), !importar.isEmpty());
        if (!importar.isEmpty()) {
            QCOMPARE(screen->B_Importar->text(), importar);
            QVERIFY(importFits(importar == "I&mportar" ? 57 : 110));
        }
    }

    // The current cell of the focused grid is drawn in white, the others keep their colour.
    void selectedCellOfTheFocusedGridIsWhite() {
        ScriptedDialogs dialogs;
        chooseCompany(2);
        typeAccount("77001");
        listPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
        QCOMPARE(screen->MainTable.RecordCount(), 1);
        QTableView* grid = screen->DBGrid1;
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QCOMPARE(grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::white));
        QCOMPARE(grid->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::blue));
    }

    // "Novo" proposes yesterday on the server's clock (not the workstation's) and saving the
    // header writes the day only.
    void newStatementDefaultsToTheServersYesterday() {
        server->setServerClockOffset(-5 * 24 * 3600);
        const QDate serverYesterday = DataServidor().date().addDays(-1);
        QVERIFY(serverYesterday != QDate::currentDate().addDays(-1));
        ScriptedDialogs dialogs;
        typeAccount("987654");

        QVariantMap proposed;
        const auto detail = ModalDriver::whenModal([&](QWidget* detailScreen) {
            Query& header = screen->MainTable;
            proposed["state"] = int(header.State());
            for (const char* name :
                 {"ID_EXTRATO_BANCARIO", "SEQUENCIAL_CONTA_CORRENTE", "DATA_MOVIMENTO", "SITUACAO",
                  "ORIGEM", "NUMERO_CONTA", "NOME_CONTA", "CODIGO_BANCO", "NOME_AGENCIA"})
                proposed[name] = header.FieldByName(name).Value();
            ModalDriver::click(detailScreen, "B_Grava");
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Novo"));
        QVERIFY(detail.ran());

        QCOMPARE(proposed["state"].toInt(), int(DataSetState::Insert));
        QCOMPARE(proposed["ID_EXTRATO_BANCARIO"].toInt(), 9);
        QCOMPARE(proposed["SEQUENCIAL_CONTA_CORRENTE"].toInt(), 2);
        QCOMPARE(proposed["DATA_MOVIMENTO"].toDate(), serverYesterday);
        QCOMPARE(proposed["SITUACAO"].toString(), "A");
        QCOMPARE(proposed["ORIGEM"].toString(), "M");
        QCOMPARE(proposed["NUMERO_CONTA"].toString(), "987654");
        QCOMPARE(proposed["NOME_CONTA"].toString(), "SOFISA CAPITAL DE GIRO");
        QCOMPARE(proposed["CODIGO_BANCO"].toInt(), 637);
        QCOMPARE(proposed["NOME_AGENCIA"].toString(), "SOFISA MATRIZ");

        // The header is in the database, on that day and without a time of day.
        Query saved(Data_Base());
        saved.SQL().SetText("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO"
                            " WHERE ID_EXTRATO_BANCARIO = 9 AND SITUACAO = 'A'"
                            "   AND ORIGEM = 'M' AND DATA_MOVIMENTO = :DIA");
        saved.ParamByName("DIA").SetAsDate(serverYesterday);
        saved.Open();
        QCOMPARE(saved.Fields(0).AsInteger(), 1);
        QVERIFY(!Data_Base().InTransaction());
    }

    // Without its sequence no statement is created: the sequence's error is shown and the
    // detail screen does not open.
    void newStatementWithoutSequenceIsRefused() {
        if (server->isPostgres())
            server->executeAsOwner("DROP SEQUENCE KORVA_FIN.SQ_EXTRATO_BANCARIO");
        else
            sql("DELETE FROM KORVA_FIN.SEQUENCIA WHERE NOME = 'SQ_EXTRATO_BANCARIO'");
        ScriptedDialogs dialogs;
        typeAccount("987654");
        dialogs.expect(Dialog::Kind::Error);
        // a detail screen that opened anyway is noted and closed
        bool detailOpened = false;
        QObject watch;
        QTimer::singleShot(200, &watch, [&] {
            detailOpened = QApplication::activeModalWidget() != nullptr;
            ModalDriver::closeModals();
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Novo"));
        QVERIFY(!detailOpened);
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{"Sequence KORVA_FIN.SQ_EXTRATO_BANCARIO não existe!"});
        QCOMPARE(screen->MainTable.State(), DataSetState::Browse);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO").toInt(), 8);
    }

    // A statement saved with a time of day keeps the day only.
    void savedStatementKeepsOnlyTheDay() {
        ScriptedDialogs dialogs;
        typeAccount("987654");
        Query& header = screen->MainTable;
        header.Insert();
        header.FieldByName("DATA_MOVIMENTO")
            .SetValue(QDateTime(QDate(2026, 12, 10), QTime(15, 42)));
        header.Post();
        header.ApplyUpdates();
        header.CommitUpdates();
        listPeriod(QDate(2026, 12, 10), QDate(2026, 12, 10));
        QCOMPARE(header.RecordCount(), 1);
        QCOMPARE(header.FieldByName("DATA_MOVIMENTO").AsDateTime(),
                 QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
        QCOMPARE(header.FieldByName("LANCAMENTO").AsInteger(), 0);
        QCOMPARE(header.FieldByName("DESC_ORIGEM").AsString(), "Manual");
    }

    // "&Altera" opens the detail screen to change the statement, "Det&alhes" (reconciled)
    // only to view it; a double click does the same; the list is searched again after.
    void changeOrViewThroughTheDetailScreen_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("importar"); // the import button afterwards
        QTest::newRow("open statement") << 4 << false << true << true;
        QTest::newRow("open imported statement") << 3 << false << true << true;
        QTest::newRow("divergent, double click") << 2 << true << true << true;
        QTest::newRow("reconciled") << 1 << false << false << false;
    }
    void changeOrViewThroughTheDetailScreen() {
        QFETCH(int, id);
        QFETCH(bool, doubleClick);
        QFETCH(bool, changes);
        QFETCH(bool, importar);
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(id));
        const QString caption = screen->B_Importar->text();

        DataSetState state = DataSetState::Inactive;
        bool gravaEnabled = false;
        const auto detail = ModalDriver::whenModal([&](QWidget* detailScreen) {
            state = screen->MainTable.State();
            gravaEnabled = ModalDriver::find<QToolButton>(detailScreen, "B_Grava")->isEnabled();
            ModalDriver::click(detailScreen, "B_Sair");
        });
        if (doubleClick)
            screen->DBGrid1DblClick();
        else
            QVERIFY(ModalDriver::click(screen.get(), "B_Altera"));
        QVERIFY(detail.ran());
        QCOMPARE(state, changes ? DataSetState::Edit : DataSetState::Browse);
        QCOMPARE(gravaEnabled, changes);
        QCOMPARE(screen->MainTable.State(), DataSetState::Browse);
        QCOMPARE(screen->MainTable.RecordCount(), 6);
        // the list read again stays on the statement the clerk was on
        QCOMPARE(screen->MainTable.FieldByName("ID_EXTRATO_BANCARIO").AsInteger(), id);
        QCOMPARE(screen->B_Importar->text(), caption);
        QCOMPARE(screen->B_Importar->isEnabled(), importar);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Each statement screen has a detail screen of its own: freeing a second screen (as
    // the clock-warning path does) leaves the first one's whole, and each detail screen
    // reads the company of the screen that opened it.
    void eachScreenOwnsItsDetailScreen() {
        ScriptedDialogs dialogs;
        const QPointer<TF_ExtratoBancarioDetalhe> detail = screen->F_ExtratoBancarioDetalhe;
        QVERIFY(detail);
        auto second = std::make_unique<TF_ExtratoBancario>();
        second->show();
        QVERIFY(second->F_ExtratoBancarioDetalhe &&
                second->F_ExtratoBancarioDetalhe != detail.data());
        // the newest screen shows the branch, whose imported lines are locked
        LookupComboBox* combo = second->DBLookupComboBox1;
        combo->SetKeyValue(2);
        QCOMPARE(second->Q_Empresa.FieldByName("BLOQUEAR_ALTERACAO_EXTRATO_IMP").AsInteger(), 1);
        const QPointer<TF_ExtratoBancarioDetalhe> secondDetail = second->F_ExtratoBancarioDetalhe;

        listAccountOne();
        QVERIFY(goToStatement(3)); // open, imported lines, company 1 locks nothing
        bool adicionaEnabled = false;
        QWidget* shown = nullptr;
        const auto altera = ModalDriver::whenModal([&](QWidget* detailScreen) {
            shown = detailScreen;
            adicionaEnabled =
                ModalDriver::find<QToolButton>(detailScreen, "b_Adiciona")->isEnabled();
            ModalDriver::click(detailScreen, "B_Sair");
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Altera"));
        QVERIFY(altera.ran());
        QCOMPARE(shown, static_cast<QWidget*>(detail.data()));
        QVERIFY(adicionaEnabled);

        second.reset();
        QVERIFY(secondDetail.isNull());
        QVERIFY(detail);
        QCOMPARE(screen->F_ExtratoBancarioDetalhe, detail.data());

        // Novo, Altera and Exclui of the first screen still work
        QVERIFY(goToStatement(4));
        const auto again = ModalDriver::whenModal(
            [&](QWidget* detailScreen) { ModalDriver::click(detailScreen, "B_Sair"); });
        QVERIFY(ModalDriver::click(screen.get(), "B_Altera"));
        QVERIFY(again.ran());
        // (the account number is checked again first: two accounts share it)
        ClosesOnShow novo(detail);
        chooseInSearch(1);
        dialogs.expect(Dialog::Kind::Confirmation, Dialog::No); // the unsaved new statement
        QVERIFY(ModalDriver::click(screen.get(), "B_Novo"));
        QCOMPARE(novo.shown, 1);
        QVERIFY(goToStatement(5));
        dialogs.expect(Dialog::Kind::Confirmation, Dialog::No);
        QVERIFY(ModalDriver::click(screen.get(), "B_Exclui"));
        QCOMPARE(dialogs.messageTexts(), (QStringList{"Dados alterados. Deseja gravar o registro?",
                                                      "Deseja excluir registro?"}));
    }

    // The user's rights decide "&Novo" and "&Exclui" (and their menu entries and keys);
    // the import still follows the statement.
    void rightsDecideNewAndDelete_data() {
        QTest::addColumn<QString>("user"); // a demo user, or "no update"
        QTest::addColumn<bool>("novo");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("ESTAGIARIO") << "ESTAGIARIO" << false << false;
        QTest::newRow("no update") << "no update" << true << true;
    }
    void rightsDecideNewAndDelete() {
        QFETCH(QString, user);
        QFETCH(bool, novo);
        QFETCH(bool, exclui);
        if (user == "no update")
            server->restrictSessionUser(false, true, false);
        else
            server->takeRightsOf(user);
        reopenScreen();
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(4)); // open, manual
        QCOMPARE(screen->B_Novo->isEnabled(), novo);
        QCOMPARE(screen->Novo1->isEnabled(), novo);
        QCOMPARE(screen->B_Exclui->isEnabled(), exclui);
        QCOMPARE(screen->Exclui1->isEnabled(), exclui);
        QVERIFY(screen->B_Altera->isEnabled());
        QVERIFY(screen->B_Importar->isEnabled());
        QCOMPARE(screen->B_Importar->text(), QString("I&mportar"));

        // the keys of the menu entries
        ClosesOnShow detail(screen->F_ExtratoBancarioDetalhe);
        if (novo) // the account number is checked again first (closing the new
                  // statement asks nothing of a user without the update right)
            chooseInSearch(1);
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->DBGrid1->setFocus();
        QTest::keyClick(screen->DBGrid1, Qt::Key_Insert);
        QCOMPARE(detail.shown, int(novo));
        if (!exclui) {
            QTest::keyClick(screen->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            QVERIFY(dialogs.messages().isEmpty());
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO"
                        " WHERE SEQUENCIAL_CONTA_CORRENTE = 1")
                     .toInt(),
                 6);
    }

    // Lines are never written where they may not be changed: a reconciled statement
    // opened through "Det&alhes", and any statement opened by a user without the update
    // right. The grid takes no typing there and the line actions are off.
    void readOnlyStatementsKeepTheirLines_data() {
        QTest::addColumn<QString>("user"); // empty: the demo session's user
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("item"); // the first line
        QTest::addColumn<QString>("value");
        QTest::newRow("reconciled, Det&alhes") << QString() << 1 << 1 << "1500.00";
        QTest::newRow("reconciled, ESTAGIARIO") << "ESTAGIARIO" << 1 << 1 << "1500.00";
        QTest::newRow("open, no update right") << "no update" << 6 << 10 << "350.00";
    }
    void readOnlyStatementsKeepTheirLines() {
        QFETCH(QString, user);
        QFETCH(int, id);
        QFETCH(int, item);
        QFETCH(QString, value);
        if (user == "no update")
            server->restrictSessionUser(false, true, false);
        else if (!user.isEmpty())
            server->takeRightsOf(user);
        reopenScreen();
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(id));
        bool lineButtons = true;
        bool editable = true;
        const auto detail = ModalDriver::whenModal([&](QWidget* detailScreen) {
            auto* grid = ModalDriver::find<GradeLancamentos>(detailScreen, "grd_Item");
            QVERIFY(grid && grid->model()->rowCount() == 2);
            lineButtons = false;
            for (const char* name : {"b_Adiciona", "b_Modifica", "b_Exclui"})
                lineButtons |= ModalDriver::find<QToolButton>(detailScreen, name)->isEnabled();
            editable = grid->model()->index(0, int(ColunaItem::Valor)).flags() & Qt::ItemIsEditable;
            typeValueOnFirstLine(detailScreen, "125757");
            ModalDriver::click(detailScreen, "B_Sair");
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Altera"));
        QVERIFY(detail.ran());
        QVERIFY(!lineButtons);
        QVERIFY(!editable);
        QCOMPARE(itemValue(item), value);
        QVERIFY(goToStatement(id));
        QCOMPARE(screen->MainTable.FieldByName("LANCAMENTO").AsInteger(), 2);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // With every right, the same typing changes an open statement's line: the read-only
    // cases above are not read-only by accident.
    void openStatementTakesTheTypedValue() {
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(6));
        const auto detail = ModalDriver::whenModal([&](QWidget* detailScreen) {
            typeValueOnFirstLine(detailScreen, "125757");
            ModalDriver::click(detailScreen, "B_Sair");
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Altera"));
        QVERIFY(detail.ran());
        QCOMPARE(itemValue(10), QString("125757.00"));
    }

    // "&Exclui" deletes the statement after the question; No keeps it.
    void deleteAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("Yes") << int(Dialog::Yes) << 0;
        QTest::newRow("No") << int(Dialog::No) << 1;
    }
    void deleteAsksFirst() {
        QFETCH(int, answer);
        QFETCH(int, remaining);
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(5));
        dialogs.expect(Dialog::Kind::Confirmation, Dialog::Button(answer));
        QVERIFY(ModalDriver::click(screen.get(), "B_Exclui"));
        QCOMPARE(dialogs.messageTexts(), QStringList{"Deseja excluir registro?"});
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO"
                        " WHERE ID_EXTRATO_BANCARIO = 5")
                     .toInt(),
                 remaining);
        QVERIFY(!Data_Base().InTransaction());
    }

    // Undo import removes the automatic statement and its lines after a Yes; No keeps it.
    void undoImportRemovesTheStatement_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("Yes") << int(Dialog::Yes) << 5;
        QTest::newRow("No") << int(Dialog::No) << 6;
    }
    void undoImportRemovesTheStatement() {
        QFETCH(int, answer);
        QFETCH(int, remaining);
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(3));
        dialogs.expect(Dialog::Kind::Confirmation, Dialog::Button(answer));
        if (answer == Dialog::Yes)
            dialogs.expect(Dialog::Kind::Information);
        QVERIFY(ModalDriver::click(screen.get(), "B_Importar"));

        QStringList expected{"Deseja desfazer a importação do arquivo de extrato bancário do "
                             "dia : 25/11/2026 ?"};
        if (answer == Dialog::Yes)
            expected << "Exclusão do extrato bancário concluído! ";
        QCOMPARE(dialogs.messageTexts(), expected);
        QCOMPARE(dialogs.messages().at(0).buttons, Dialog::YesNo);
        QCOMPARE(screen->MainTable.RecordCount(), remaining);
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM"
                        " WHERE ID_EXTRATO_BANCARIO = 3")
                     .toInt(),
                 answer == Dialog::Yes ? 0 : 3);
        QVERIFY(!Data_Base().InTransaction());
    }

    // Undo reconciliation commits on success and refreshes the list; a server error rolls
    // the transaction back, reaches the error message and leaves the list as it was.
    void undoReconciliation_data() {
        QTest::addColumn<bool>("serverFails");
        QTest::newRow("success") << false;
        QTest::newRow("server error") << true;
    }
    void undoReconciliation() {
        QFETCH(bool, serverFails);
        if (serverFails) {
            // The server refuses to change statement 1.
            if (server->isPostgres()) {
                server->executeAsOwner(
                    "CREATE FUNCTION KORVA_FIN.TESTE_FALHA() RETURNS TRIGGER LANGUAGE plpgsql "
                    "AS $$ BEGIN RAISE EXCEPTION 'falha no servidor'; END; $$");
                server->executeAsOwner(
                    "CREATE TRIGGER TESTE_FALHA BEFORE UPDATE ON KORVA_FIN.EXTRATO_BANCARIO "
                    "FOR EACH ROW WHEN (OLD.ID_EXTRATO_BANCARIO = 1) "
                    "EXECUTE FUNCTION KORVA_FIN.TESTE_FALHA()");
            } else {
                sql("CREATE TRIGGER KORVA_FIN.TESTE_FALHA BEFORE UPDATE ON EXTRATO_BANCARIO "
                    "WHEN OLD.ID_EXTRATO_BANCARIO = 1 "
                    "BEGIN SELECT RAISE(ABORT, 'falha no servidor'); END");
            }
        }
        ScriptedDialogs dialogs;
        listAccountOne();
        QVERIFY(goToStatement(1));
        QVERIFY(screen->B_DesfazerConciliacao->isEnabled());
        dialogs.expect(Dialog::Kind::Confirmation, Dialog::Yes);
        if (serverFails)
            dialogs.expect(Dialog::Kind::Error);
        QVERIFY(ModalDriver::click(screen.get(), "B_DesfazerConciliacao"));

        QCOMPARE(dialogs.messages().at(0).text, "Deseja desfazer a conciliação?");
        QVERIFY(!Data_Base().InTransaction());
        QCOMPARE(scalar("SELECT SITUACAO FROM KORVA_FIN.EXTRATO_BANCARIO"
                        " WHERE ID_EXTRATO_BANCARIO = 1")
                     .toString(),
                 serverFails ? "C" : "A");
        QVERIFY(goToStatement(1));
        if (serverFails) {
            QCOMPARE(dialogs.messages().size(), 2);
            QVERIFY(dialogs.messages().at(1).text.contains("falha no servidor"));
            QCOMPARE(screen->MainTable.FieldByName("SITUACAO").AsString(), "C");
        } else {
            QCOMPARE(dialogs.messages().size(), 1);
            QCOMPARE(screen->MainTable.FieldByName("DESCRICAO_SITUACAO").AsString(), "Aberto");
            QCOMPARE(screen->B_Altera->text(), "&Altera");
        }
        // the connection works on afterwards
        QCOMPARE(scalar("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO").toInt(), 8);
    }

    // The filter's condition and a title click's sort both apply to the list, after its
    // sub-select, and neither undoes the other.
    void filterAndTitleSortApplyToTheList() {
        ScriptedDialogs dialogs;
        listAccountOne();
        Query& list = screen->MainTable;

        ModalDriver::whenModal([](QWidget* dialog) {
            Query& criteria = qobject_cast<TF_FiltroGlobal2*>(dialog)->Q_Criterio;
            criteria.Append();
            criteria.FieldByName("CONECTOR").SetAsString("E");
            criteria.FieldByName("CAMPO").SetAsString("DESC_ORIGEM");
            criteria.FieldByName("OPERADOR").SetAsString("IGUAL");
            criteria.FieldByName("VALOR1").SetAsString("Manual");
            criteria.Post();
            ModalDriver::click(dialog, "B_OK");
        });
        QVERIFY(ModalDriver::click(screen.get(), "B_Filtro"));
        QCOMPARE(list.RecordCount(), 4); // statements 1, 4, 5 and 6

        screen->CliqueTitulo(screen->DBGrid1, 3); // "Total Débito"
        QVERIFY(list.Active());
        QCOMPARE(list.SQL().Lines().last(), "ORDER BY \"VALOR_DEBITO\"");
        QStringList debits;
        for (list.First(); !list.Eof(); list.Next())
            debits << list.FieldByName("VALOR_DEBITO").DisplayText();
        QCOMPARE(debits, (QStringList{"0,00", "0,00", "99,90", "1.500,00"}));
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(TestExtratoBancario)
#include "tst_ExtratoBancario.moc"
