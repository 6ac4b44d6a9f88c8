// The error dialog as the module's exception handler: the server's text for an ordinary
// error, the technical text on the clipboard, and the accounting inconsistencies of the
// on-line check, cleared on every path.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "ModalDriver.h"
#include "TestDatabase.h"
#include "platform/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/Formatter.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_Erro.h"

namespace {

// The error dialog with the showing of the inconsistency screen replaced.
class RecordingErro : public TF_Erro {
public:
    // Counts the calls of the replaced method: 0 means Translate found nothing to list, 1 that it
    // got as far as showing the screen.
    int shown = 0;
    // Record count of the screen's dataset at the moment of showing. It is copied here because the
    // screen no longer exists once Translate has ended.
    int rows = 0;
    // When set, the replaced method throws after it has updated both counters, so a test can check
    // the counters as well as the exception.
    bool fail = false;

protected:
    // Translate calls this at the point where the real dialog would run the screen modally.
    // Nothing blocks here, so tests using this class need no ModalDriver callback.
    void MostraInconsistencias(TF_ProcessarContabilizacaoInconsistencia& screen) override {
        ++shown;
        rows = screen.Q_Inconsistencia.RecordCount();
        if (fail)
            throw Error("a impressora sumiu");
    }
};

} // namespace

// The tests share one database, one data module and one F_Erro, so a value such as
// sMensagemTecnica carries over from one test to the next. Translate blocks while a screen is
// modal; a test therefore registers its callback with whenModal first, does its checks inside it,
// closes the screen there, and afterwards asks ran() whether the callback was reached at all.
class TestErro : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;

    // Works on the server's own connection, not through Data_Base(). A failing QVERIFY2 returns
    // from this helper only: the test is marked as failed, but its caller carries on.
    void host(const QString& sql) {
        QSqlQuery q(server->database());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    int count(const QString& table) {
        QSqlQuery q(server->database());
        q.exec("SELECT COUNT(*) FROM " + table);
        q.next();
        return q.value(0).toInt();
    }
    // The later date is inserted first (key 77 on 16 March, then key 78 on 15 March), so finding
    // 78 at the top proves sorting by date and not by insertion. The second description has 300
    // characters, more than the 250 that the DESCRICAO field holds.
    void recordInconsistencies() {
        host("INSERT INTO KORVA_FIS.INCONSISTENCIA_CTB_ONLINE "
             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
             "(1, '2024-03-16', '77', 'NF', '123', 'Conta contábil não informada')");
        host("INSERT INTO KORVA_FIS.INCONSISTENCIA_CTB_ONLINE "
             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
             "(1, '2024-03-15', '78', 'DUP', '9', '" +
             QString(300, u'x') + "')");
    }

private slots:
    // The data module is created before the handle is given to Data_Base(). The handle is borrowed
    // from the server's session, which ties the order of cleanupTestCase to this one.
    void initTestCase() {
        server = std::make_unique<TestDatabase>();
        DataModule_Library = new TDataModule_Library;
        Data_Base().SetHandle(server->sessionHandle());
        F_Erro = new TF_Erro;
    }
    // Reverse order of creation: the server goes last because the data module holds its session
    // handle until it is deleted.
    void cleanupTestCase() {
        delete F_Erro;
        delete DataModule_Library;
        server.reset();
    }

    void ordinaryErrorShowsTheServerText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("known error") << "UNIQUE constraint failed: EXTRATO.X"
                                     << "Registro já cadastrado. Verifique!";
        QTest::newRow("unknown error, lines kept") << "Falhou\nna linha 2"
                                                   << "Falhou\nna linha 2";
        // the marker is looked for case-sensitively
        QTest::newRow("lower-case marker") << "erro ctb_online"
                                           << "erro ctb_online";
    }
    // The memo is read while the dialog is open, and the click on SpeedButton1 is what lets
    // Translate return. Whatever text the memo shows, sMensagemTecnica must keep the raw message.
    void ordinaryErrorShowsTheServerText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QString memo;
        auto dialog = ModalDriver::whenModal([&](QWidget* screen) {
            QCOMPARE(screen, static_cast<QWidget*>(F_Erro));
            QCOMPARE(screen->windowTitle(), QString("Mensagem"));
            memo = F_Erro->Memo1->toPlainText();
            QVERIFY(ModalDriver::click(screen, "SpeedButton1"));
        });
        F_Erro->Translate(nullptr, message);
        QVERIFY(dialog.ran());
        QCOMPARE(memo, shown);
        QCOMPARE(F_Erro->sMensagemTecnica, message);
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QVERIFY(!F_Erro->isVisible()); // kept for the next error, hidden
    }

    // The focus is put in the memo on purpose: a text editor normally takes Return for itself, and
    // here the key must still close the dialog as accepted.
    void enterClosesLikeOk() {
        auto dialog = ModalDriver::whenModal([](QWidget* screen) {
            F_Erro->Memo1->setFocus();
            ModalDriver::pressKey(F_Erro->Memo1, Qt::Key_Return);
            QVERIFY(!screen->isVisible());
        });
        F_Erro->Translate(nullptr, "x");
        QVERIFY(dialog.ran());
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
    }

    // A memo with text is followed by a line end and a blank line before the second heading. An
    // empty memo adds no line of its own, so only one blank line separates the two headings.
    void technicalInformation_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("copied");
        QTest::newRow("message") << "Registro já cadastrado.\nVerifique!"
                                 << "****** Mensagem Exibida ******\n"
                                    "Registro já cadastrado.\nVerifique!\n"
                                    "\n"
                                    "****** Mensagem Técnica ******\n"
                                    "ORA-00001: unique";
        QTest::newRow("empty memo") << ""
                                    << "****** Mensagem Exibida ******\n"
                                       "\n"
                                       "****** Mensagem Técnica ******\n"
                                       "ORA-00001: unique";
    }
    // Fills the memo and the technical message by hand and triggers the action directly, so no
    // dialog has to be opened to test the copied text.
    void technicalInformation() {
        QFETCH(QString, memo);
        QFETCH(QString, copied);
        F_Erro->Memo1->setPlainText(memo);
        F_Erro->sMensagemTecnica = "ORA-00001: unique";
        F_Erro->Copiarinformaestcnicas1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void failedTranslationShowsNothing() {
        // the connection is gone: the handler fails before anything is shown
        Data_Base().SetHandle(nullptr);
        // With no handle set, Data_Base() has to log in by itself. The exchange keeps the previous
        // login function for restoring and puts in one that always throws.
        auto login = std::exchange(Data_Base().OwnLogin, [](const QStringList&) -> QString {
            throw DatabaseError("sem conexão");
        });
        // The exception is caught by hand instead of with a QVERIFY macro, which would return from
        // the test on failure and skip the restoring below, leaving the later tests without a
        // session.
        bool raised = false;
        try {
            F_Erro->Translate(nullptr, "outra coisa");
        } catch (const DatabaseError&) {
            raised = true;
        }
        Data_Base().OwnLogin = login;
        Data_Base().SetHandle(server->sessionHandle());
        QVERIFY(raised);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void accountingInconsistenciesAreListed() {
        recordInconsistencies();
        // The rows are dated March 2024, yet the expected period runs from the server's current
        // date to that same date: it does not come from the listed rows.
        const QString sysdate = Format::dateToString(DataServidor().date());
        // F_Erro is shared, so its technical message may be left from an earlier test. Finding it
        // unchanged afterwards shows that the ordinary message path was not taken.
        const QString before = F_Erro->sMensagemTecnica;
        auto screen = ModalDriver::whenModal([&](QWidget* w) {
            auto* list = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
            QVERIFY(list);
            QCOMPARE(list, F_ProcessarContabilizacaoInconsistencia);
            QCOMPARE(list->windowTitle(), QString("Inconsistências Contábeis"));
            Query& q = list->Q_Inconsistencia;
            QCOMPARE(q.RecordCount(), 2);
            q.First(); // by date
            QCOMPARE(q.FieldByName("CHAVE").AsString(), QString("78"));
            // The same 300-character text seen through two fields: DESCRICAO is cut to 250, while
            // DESCRICAO_ERRO keeps it whole.
            QCOMPARE(q.FieldByName("DESCRICAO").AsString().size(), 250);
            QCOMPARE(q.FieldByName("DESCRICAO_ERRO").AsString().size(), 300);
            QCOMPARE(list->DS_Inconsistencia.columnCount(), 6);
            QCOMPARE(
                list->DS_Inconsistencia.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
                QString("Descrição"));
            QCOMPARE(list->L_Total->text(), QString("Total:2"));
            QVERIFY(list->B_Imprime->isEnabled());
            QCOMPARE(list->sEmpresaContabil,
                     QString("KORVA DEMONSTRAÇÃO INDÚSTRIA E COMÉRCIO LTDA"));
            QCOMPARE(list->sPeriodoContabil, sysdate + " a " + sysdate);
            // Enter moves on to the next control
            list->activateWindow();
            list->cxGrid1->setFocus();
            // Window activation and focus arrive through the event loop, so the check is retried
            // until the grid has the focus; the key press below would prove nothing without it.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->cxGrid1));
            ModalDriver::pressKey(list->cxGrid1, Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != list->cxGrid1);
            QVERIFY(list->isVisible());
            QVERIFY(ModalDriver::click(w, "B_Sair"));
        });
        // The marker may stand anywhere in the message: in the middle here, alone or at the end in
        // the tests below.
        F_Erro->Translate(nullptr, "ORA-20001: CTB_ONLINE - lançamento sem conta");
        QVERIFY(screen.ran());
        QCOMPARE(F_Erro->sMensagemTecnica, before); // no message dialog
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
        // The test wrote only to INCONSISTENCIA_CTB_ONLINE, but both tables must be empty after
        // the screen closes.
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CTB_ONLINE"), 0);
    }

    // "&Imprime" prints the list at once, without a preview, through the print dialog; here
    // the dialog's printer writes a PDF file, read back as text.
    void printButtonPrintsTheList() {
        recordInconsistencies();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("inconsistencias.pdf");
        bool printDialog = false;
        bool preview = false;
        auto screen = ModalDriver::whenModal([&](QWidget* w) {
            // Registered from inside the first callback and before the click, because the print
            // dialog opens while the click is still being handled.
            ModalDriver::whenModal([&](QWidget* dialog) {
                auto* print = qobject_cast<QPrintDialog*>(dialog);
                printDialog = print != nullptr;
                if (!print)
                    return;
                print->printer()->setOutputFileName(pdf); // a file instead of a printer
                print->done(QDialog::Accepted);
            });
            QVERIFY(ModalDriver::click(w, "B_Imprime"));
            // Looked for while the inconsistency screen is still open: a preview would be a
            // visible top-level window at this point.
            const QWidgetList tops = QApplication::topLevelWidgets();
            preview = std::any_of(tops.begin(), tops.end(), [](QWidget* top) {
                return top->isVisible() && top->objectName() == QLatin1String("F_Preview");
            });
            QVERIFY(ModalDriver::click(w, "B_Sair"));
        });
        F_Erro->Translate(nullptr, "CTB_ONLINE");
        QVERIFY(screen.ran());
        QVERIFY(printDialog);
        QVERIFY(!preview);
        QVERIFY(QFileInfo(pdf).size() > 0);

        // The file's existence is checked before this, so a machine without the tool still tests
        // the printing and skips only the reading of the text.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess reader;
        // The final "-" sends the text to standard output, and -layout keeps the columns in place.
        reader.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(reader.waitForFinished(30000));
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        const QString hoje = Format::dateToString(DataServidor().date());
        for (const QString& expected :
             {QString("KORVA DEMONSTRAÇÃO INDÚSTRIA E COMÉRCIO LTDA"), hoje + " a " + hoje,
              QString("Espécie"), QString("Documento"), QString("Descrição"), QString("Data"),
              QString("Chave"), QString("Conta contábil não informada"), QString("16/03/2024"),
              QString("Korva - Sistemas Corporativos - RB"), QString("Emissão:"), QString("Pag.:")})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        // the whole description of 300 characters, across memo lines
        QCOMPARE(QString(text).remove(QRegularExpression("[^x]")).size(), 300);
    }

    // Rows are recorded first because Translate shows no screen without them.
    void escapeLeavesTheInconsistencyScreen() {
        recordInconsistencies();
        auto screen = ModalDriver::whenModal([](QWidget* w) {
            ModalDriver::pressKey(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        F_Erro->Translate(nullptr, "CTB_ONLINE");
        QVERIFY(screen.ran());
    }

    // Records no rows and relies on the tables being empty. A fresh object is used so that its
    // empty sMensagemTecnica proves the message dialog was not used as a fallback.
    void noInconsistencyShowsNothing() {
        RecordingErro erro;
        erro.Translate(nullptr, "falha CTB_ONLINE");
        QCOMPARE(erro.shown, 0);
        QVERIFY(erro.sMensagemTecnica.isEmpty());
    }

    void listIsClearedWhenShowingFails() {
        recordInconsistencies();
        RecordingErro erro;
        erro.fail = true;
        // The error thrown while showing must reach the caller of Translate, and the checks below
        // prove that the screen was freed and both tables emptied on the way out.
        QVERIFY_THROWS_EXCEPTION(Error, erro.Translate(nullptr, "CTB_ONLINE"));
        QCOMPARE(erro.shown, 1);
        QCOMPARE(erro.rows, 2);
        QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
        QCOMPARE(count("KORVA_FIS.INCONSISTENCIA_CTB_ONLINE"), 0);
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
