// The import dialog over the statement screen of the demo database: its initial state,
// the checks of OK with their messages, and the dispatch of a file to its parser up to
// the review screen.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

#include "ButtonLook.h"
#include "ModalDriver.h"
#include "Samples.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/RadioGroup.h"
#include "import/dialog/U_ExtratoBancarioImportar.h"
#include "import/review/ImportReviewContext.h"
#include "import/session/ImportSession.h"
#include "platform/data/Query.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

namespace {

// What the review screen would have been given.
struct Review {
    // The replaced AbreRevisao fills a Review by position, so the fields and that initialiser must
    // keep the same order. Three of the strings stand side by side, and swapping conta with banco
    // would still compile.
    int lines = -1;
    int inconsistencies = -1;
    QString conta, banco, agencia, arquivo;
    qint64 account = 0;
};

} // namespace

// Each test gets its own server, screen and dialog from init, drives the dialog through
// ModalDriver clicks or direct handler calls, and reads the outcome from the scripted messages and
// from review. A modal window that nothing answers would hold a test up, so dialogs are scripted
// before the click that raises them.
class TestImportDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Members are destroyed in reverse order of declaration, so dialog goes before the screen it
    // was built on, and the screen before the server. Keep this order in step with cleanup.
    std::unique_ptr<TF_ExtratoBancario> screen;
    std::unique_ptr<TF_ExtratoBancarioImportar> dialog;
    // Empty until the import reaches the review screen, so a test of a refused import checks for
    // !review.
    std::optional<Review> review;
    TF_ExtratoBancarioImportar::TelaRevisao realReview;

    // Account 1 (Bradesco 237, 3381-2, 12345-6): "12345" is two accounts, so the search
    // opens and the test chooses account 1 there.
    void chooseAccountOne() {
        // Set up before any key is typed, because the Tab below is what brings the search up;
        // ran() then proves that the choice was made there and not by a direct match.
        const auto search = ScreenFixture::chooseInAccountSearch(1);
        QVERIFY(ModalDriver::typeText(screen.get(), "Edit_Conta", "12345"));
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QVERIFY(search.ran());
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 1);
    }

    // "Somente período", from `first` to `last`.
    void importOnlyPeriod(const QDate& first, const QDate& last) {
        // The option is chosen before the dates are set: the handler runs on the new index and
        // enables the two fields, and going back to option 0 would overwrite them with today.
        dialog->rdgOpcoesImportacao->SetItemIndex(1);
        dialog->rdgOpcoesImportacaoClick();
        dialog->edtDataInicial->setDate(first);
        dialog->edtDataFinal->setDate(last);
    }

    // make_unique builds the new dialog before the assignment destroys the old one. A test that
    // needs the first one gone beforehand has to reset it itself, as the OFX test does.
    void openDialog() {
        dialog = std::make_unique<TF_ExtratoBancarioImportar>(*screen, screen.get());
        dialog->show();
    }

private slots:
    // The order matters: the screen needs the server, and the dialog is built from the screen, so
    // the account must already be chosen there when openDialog runs.
    void init() {
        server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
        QVERIFY(server->show(screen));
        chooseAccountOne();
        review.reset();
        // AbreRevisao is static and outlives this test's objects. The real function is kept here
        // so that cleanup can put it back; otherwise the lambda, which captures this, would stay
        // installed.
        realReview = TF_ExtratoBancarioImportar::AbreRevisao;
        // Stands in for the review screen and returns at once. It copies the counts and labels out
        // during the call, so the tests can compare them later without holding on to the context
        // or its queries.
        TF_ExtratoBancarioImportar::AbreRevisao = [this](ImportReviewContext& context, QWidget*) {
            review = Review{context.session.Q_TempExtratoBancario().RecordCount(),
                            context.session.Q_Inconsistencias().RecordCount(),
                            context.conta,
                            context.banco,
                            context.agencia,
                            context.arquivo,
                            context.Sequencial_Conta_Corrente};
        };
        openDialog();
    }
    // Takes things down in the reverse order of init, after the static hook has been given back.
    void cleanup() {
        TF_ExtratoBancarioImportar::AbreRevisao = realReview;
        dialog.reset();
        screen.reset();
        server.reset();
    }

    void showsTheWholeFileOptionWithTodaysDates() {
        QCOMPARE(dialog->windowTitle(), "Informe o arquivo do extrato a ser importado...");
        QCOMPARE(dialog->RadioGroup1->ItemIndex(), 0);
        QCOMPARE(dialog->rdgOpcoesImportacao->ItemIndex(), 0);
        QCOMPARE(dialog->edtDataInicial->date(), QDate::currentDate());
        QVERIFY(!dialog->edtDataInicial->isEnabled() && !dialog->edtDataFinal->isEnabled());
        // isHidden tells whether the button itself was hidden, whatever the state of its window,
        // so it checks the layout rule alone: hidden at layout 0, shown at layout 2.
        QVERIFY(dialog->B_LayoutTXT->isHidden());
        // The agency that belongs to account 1, chosen on the statement screen in init. The field
        // is a double, which QCOMPARE compares approximately.
        QCOMPARE(dialog->sequencial_agencia, 1.0);

        dialog->RadioGroup1->SetItemIndex(2);
        dialog->RadioGroup1Click();
        QVERIFY(!dialog->B_LayoutTXT->isHidden());
        // "Somente período" enables the dates; back to the whole file resets them to today.
        dialog->rdgOpcoesImportacao->SetItemIndex(1);
        dialog->rdgOpcoesImportacaoClick();
        QVERIFY(dialog->edtDataInicial->isEnabled());
        // Puts a fixed date in first, so that the return to option 0 has something to reset.
        dialog->edtDataInicial->setDate(QDate(2026, 1, 1));
        dialog->rdgOpcoesImportacao->SetItemIndex(0);
        dialog->rdgOpcoesImportacaoClick();
        QCOMPARE(dialog->edtDataInicial->date(), QDate::currentDate());
        QVERIFY(!dialog->edtDataInicial->isEnabled());
    }

    // Switched to Spanish or English, every caption follows, the base's buttons and the
    // dialog's own alike, and the dates' calendar names its months in that language.
    void speaksOneLanguage_data() {
        QTest::addColumn<int>("language");
        // Ten texts, in the order in which speaksOneLanguage collects them: title, OK, cancel,
        // layout group and its first option, import group and its second option, then the three
        // labels. They are matched by position, trailing blanks included.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("month"); // the calendar's name of January
        QTest::newRow("Spanish") << 2
                                 << QStringList{"Informe el archivo del extracto a importar...",
                                                "&OK",
                                                "&Cancela",
                                                "Formato del Archivo",
                                                "Estándar Febraban",
                                                "Opciones de Importación",
                                                "Solo el período",
                                                "Fecha Inicial",
                                                "Fecha Final",
                                                "Archivo "}
                                 << "enero";
        QTest::newRow("English") << 3
                                 << QStringList{"Choose the statement file to import...",
                                                "&OK",
                                                "&Cancel",
                                                "File Layout",
                                                "Febraban Standard",
                                                "Import Options",
                                                "Period only",
                                                "Start Date",
                                                "End Date",
                                                "File "}
                                 << "January";
    }
    void speaksOneLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        QFETCH(QString, month);
        // The dialog is already open here, so this tests that a living window changes its texts,
        // not merely that a new one is built in the right language.
        LanguageDispatcher::instance().setLanguage(language);
        // A group box keeps its caption in title, the other widgets in the text property. A name
        // that is not found gives an empty string, which shows up as a difference in the
        // comparison instead of a crash.
        const auto text = [this](const char* name) {
            QObject* found = dialog->findChild<QObject*>(QLatin1String(name));
            if (auto* box = qobject_cast<QGroupBox*>(found))
                return box->title();
            return found ? found->property("text").toString() : QString();
        };
        const QStringList seen{dialog->windowTitle(),
                               text("SpeedButton2"),
                               text("SpeedButton1"),
                               text("RadioGroup1"),
                               text("RadioGroup1_0"),
                               text("rdgOpcoesImportacao"),
                               text("rdgOpcoesImportacao_1"),
                               text("Label2"),
                               text("Label3"),
                               text("Label1")};
        const QString january =
            dialog->edtDataInicial->calendarWidget()->locale().standaloneMonthName(1);
        // The dispatcher is shared by the whole process and a failing QCOMPARE leaves the function
        // at once. Portuguese is therefore restored after the texts are read and before the first
        // comparison, or one failure would spill into the tests that follow.
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QCOMPARE(seen, texts);
        // Compared in lower case, because whether a month name is capitalised depends on the
        // locale data.
        QCOMPARE(january.toLower(), month.toLower());
        QCOMPARE(dialog->windowTitle(), "Informe o arquivo do extrato a ser importado...");
        QCOMPARE(dialog->edtDataInicial->calendarWidget()->locale().language(),
                 QLocale::Portuguese);
    }

    void okChecksItsEntries_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("datesSwapped");
        QTest::addColumn<QString>("message");
        // The path is a good sample, so the dates are the one thing wrong in this row; the other
        // two rows keep the whole-file option and fail on the path. A path of blanks counts as no
        // path.
        QTest::newRow("final date before the initial one")
            << kBradesco << true
            << "ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.";
        QTest::newRow("blank path")
            << "   " << false << "É necessário informar um arquivo para ser importado !";
        QTest::newRow("missing file") << "/nao/existe.ret" << false << "Arquivo Inexistente !";
    }
    void okChecksItsEntries() {
        QFETCH(QString, path);
        QFETCH(bool, datesSwapped);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error);
        dialog->edArquivo->setText(path);
        if (datesSwapped) {
            // The smallest wrong period: it starts on 10/12 and ends on 09/12, one day earlier.
            importOnlyPeriod(QDate(2026, 12, 10), QDate(2026, 12, 9));
        }
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().at(0).text, message);
        QVERIFY(!review);
        QVERIFY(dialog->isVisible());
        // focusWidget gives the child that holds the focus within the dialog, even when the window
        // is not the active one.
        if (datesSwapped)
            QCOMPARE(dialog->focusWidget(), dialog->edtDataInicial);
    }

    // Bank label "237" and the 240-column layout: Bradesco's parser stages the file for
    // account 1 and the review screen opens with the labels of the statement screen.
    void febrabanFileGoesToTheReview() {
        ScriptedDialogs dialogs;
        dialog->edArquivo->setText(kBradesco);
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        QVERIFY(dialogs.messages().isEmpty());
        QVERIFY(review);
        QCOMPARE(review->lines, 7);
        QCOMPARE(review->inconsistencies, 0);
        QCOMPARE(review->conta, "12345-6");
        QCOMPARE(review->banco, "237");
        // The agency arrives without its check digit, 3381 out of 3381-2, while the account keeps
        // its own, 12345-6.
        QCOMPARE(review->agencia, "3381");
        QCOMPARE(review->arquivo, kBradesco);
        QCOMPARE(review->account, qint64(1));
        QVERIFY(dialog->isVisible()); // OK does not close the dialog
    }

    // Layout OFX, whatever the bank: the OFX import stages the Itaú sample for account 4.
    void ofxFileGoesToTheReview() {
        ScriptedDialogs dialogs;
        // The dialog from init was built while account 1 was chosen. It is closed, the account is
        // changed on the screen, and a new dialog is opened that starts from account 4.
        dialog.reset();
        screen->activateWindow();
        // Focus moves between widgets only in an active window, and the Tab below relies on it to
        // leave the account field.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->Edit_Conta->setFocus();
        // The field still holds account 1, so its text is selected for the typed digits to replace
        // it. Unlike "12345", "19832" leads to one account and no search is scripted.
        screen->Edit_Conta->selectAll();
        QTest::keyClicks(screen->Edit_Conta, "19832");
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 4);
        openDialog();
        dialog->RadioGroup1->SetItemIndex(1);
        dialog->edArquivo->setText(QStringLiteral(SAMPLES "/itau-341-conta-19832-6.ofx"));
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        // value(0) yields an empty entry when there is no message, where at(0) would be out of
        // range.
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().value(0).text));
        QVERIFY(review);
        QCOMPARE(review->lines, 6);
        QCOMPARE(review->inconsistencies, 0);
        QCOMPARE(review->banco, "341");
        QCOMPARE(review->account, qint64(4));
    }

    void refusedFilesEndWithTheirMessage_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("onlyJanuary");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The file is the same Bradesco sample in both rows. Here the layout is wrong for it; in
        // the next row the layout fits, but no movement falls in January 2026.
        QTest::newRow("wrong layout")
            << 2 << false << int(Dialog::Kind::Error) << "Estrutura do arquivo inválida!";
        QTest::newRow("nothing in the period") << 0 << true << int(Dialog::Kind::Information)
                                               << "Não existe dados para o período selecionado.! ";
    }
    void refusedFilesEndWithTheirMessage() {
        QFETCH(int, layout);
        QFETCH(bool, onlyJanuary);
        QFETCH(int, kind);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind(kind));
        dialog->RadioGroup1->SetItemIndex(layout);
        dialog->edArquivo->setText(kBradesco);
        if (onlyJanuary) {
            importOnlyPeriod(QDate(2026, 1, 1), QDate(2026, 1, 31));
        }
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().at(0).text, message);
        QVERIFY(!review);
    }

    // A parse that found nothing in the period leaves its transaction open; closing the
    // dialog does not leave the module's connection inside it.
    void closingRollsBackAnImportNotPosted() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Information);
        dialog->edArquivo->setText(kBradesco);
        importOnlyPeriod(QDate(2026, 1, 1), QDate(2026, 1, 31));
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        // Checked first, because without an open transaction the check after the cancel would pass
        // without proving anything.
        QVERIFY(Data_Base().InTransaction());
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton1"));
        QVERIFY(!Data_Base().InTransaction());
        // The statement screen's own table must stay open through the rollback.
        QVERIFY(screen->MainTable.Active());
    }

    // "Layout TXT" opens the document the installation names for the 200-column layout. A
    // relative address is found beside the program wherever the host was started from; a
    // document that is not there, or that nothing opens, is said so.
    void layoutButtonOpensTheConfiguredDocument_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        // The full path of the file the test creates. It serves both as an absolute address and in
        // the last message, which names the resolved path, while the message for a missing
        // document repeats the address as configured.
        const QString besideTheProgram =
            QDir(QCoreApplication::applicationDirPath()).filePath("docs/layout-teste-txt.md");
        QTest::newRow("beside the program") << "docs/layout-teste-txt.md" << true << QString();
        QTest::newRow("absolute path") << besideTheProgram << true << QString();
        QTest::newRow("web address") << "https://intranet.example/layout-txt" << true << QString();
        QTest::newRow("missing") << "docs/nao-existe.md" << false
                                 << "O documento do layout TXT não foi encontrado: "
                                    "docs/nao-existe.md";
        QTest::newRow("nothing opens it")
            << "docs/layout-teste-txt.md" << false
            << "Não foi possível abrir o documento do layout TXT: " + besideTheProgram;
    }
    void layoutButtonOpensTheConfiguredDocument() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        const QDir program(QCoreApplication::applicationDirPath());
        QVERIFY(program.mkpath("docs"));
        QFile document(program.filePath("docs/layout-teste-txt.md"));
        // An empty file is enough: it has to exist, and the opening itself is answered by the
        // scripted dialogs.
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        const auto removeDocument = qScopeGuard([&] { document.remove(); });
        // Declared before the guard that restores the current folder, so that on leaving, the
        // process moves out of this folder before it is deleted.
        QTemporaryDir elsewhere; // the host started from another folder
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        // Written after init has opened the dialog, so the rows pass only if the address is read
        // later than that.
        server->executeAsOwner("UPDATE KORVA.CONFIG_KORVA SET ENDERECO_LAYOUT_TXT = ?", {address});

        ScriptedDialogs dialogs;
        dialogs.setOpenUrlResult(opens);
        if (!message.isEmpty())
            dialogs.expect(Dialog::Kind::Warning);
        dialog->RadioGroup1->SetItemIndex(2);
        dialog->RadioGroup1Click();
        QVERIFY(fitsCaption(dialog->B_LayoutTXT));
        QVERIFY(ModalDriver::click(dialog.get(), "B_LayoutTXT"));
        QCOMPARE(dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Only the message for a missing document begins this way; an empty message counts as
        // found.
        const bool found = !message.startsWith("O documento");
        // Messages are counted among the calls. A missing document gives 1, the warning; one that
        // opens gives 1, the opening; one that nothing opens gives 1 + 1 = 2, the opening and then
        // the warning.
        QCOMPARE(dialogs.calls().size(), found ? 1 + int(!message.isEmpty()) : 1);
        if (!found)
            return;
        const QUrl url = dialogs.calls().at(0).url;
        if (address.startsWith("https:"))
            QCOMPARE(url, QUrl(address));
        else
            QCOMPARE(url, QUrl::fromLocalFile(program.filePath("docs/layout-teste-txt.md")));
    }

    void fileDialogFollowsTheLayout() {
        ScriptedDialogs dialogs;
        // The answers are used in order: the first click gets the sample, the second an empty
        // name, which stands for a cancel.
        dialogs.chooseFile(kBradesco).chooseFile(QString());
        dialog->RadioGroup1->SetItemIndex(1);
        QVERIFY(ModalDriver::click(dialog.get(), "b_arquivo"));
        QVERIFY(ModalDriver::click(dialog.get(), "b_arquivo")); // cancelled
        QCOMPARE(dialogs.calls().size(), 2);
        const Dialog::FileRequest& request = dialogs.calls().at(0).file;
        QCOMPARE(request.title, "Selecione o arquivo a ser importado");
        QCOMPARE(request.filters.size(), 4);
        // Layout 1 goes with filter 2, so the filter number runs one ahead of the layout index.
        QCOMPARE(request.filterIndex, 2);
        QCOMPARE(request.defaultSuffix, "ofx");
        QCOMPARE(dialog->edArquivo->text(), kBradesco); // the cancel kept the path
    }
};

// The tests show real widgets, so they need the application object QTEST_MAIN creates. The class
// is declared in a .cpp file, which is why its moc output is included below it.
QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
