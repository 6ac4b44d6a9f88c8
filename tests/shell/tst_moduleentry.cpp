// The module's lifecycle: what load creates, what DBSync does with the host's session,
// the statement screen with its clock check, and what LibExit frees and leaves.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "module/ModuleEntry.h"
#include "platform/Errors.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/ModuleApplication.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_Erro.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioDetalhe.h"
#include <QDateEdit>

namespace {

const QString kAvisoRelogio = "Data/hora do servidor é muito diferente do computador local.";

// Records every statement screen that was shown.
class ShownScreens : public QObject {
public:
    // Installed on the application object, the filter sees the events of its widgets, so screens
    // created later are covered too. Counting lasts exactly as long as this object lives.
    ShownScreens() { qApp->installEventFilter(this); }
    ~ShownScreens() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    // Returns false so that the event still reaches its receiver. A screen that is built and freed
    // without being shown leaves the count at 0.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TF_ExtratoBancario*>(watched))
            ++count;
        return false;
    }
};

} // namespace

// Plays the host's part: deposit writes session rows, DBSync reads and deletes them and takes over
// the session handle, Ex_F_ExtratoBancario opens the statement screen, and LibExit or Unload ends
// the module. The database lives through all tests while the module is loaded anew for each, so
// whatever a test changes on the server has to be put back in cleanup.
class TestModuleEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;

    // Numbers the rows 1, 2, 3 and so on in list order through N_VALUE. Names are given with the
    // "*BDE*" prefix, which no longer appears in Data_Base().Params(): "*BDE*USER NAME" with KORVA
    // comes back as "USER NAME=KORVA".
    void deposit(const QList<std::pair<QString, QString>>& rows) {
        int order = 0;
        for (const auto& [name, value] : rows) {
            QSqlQuery q(server->database());
            q.prepare("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (?, ?, ?)");
            q.addBindValue(name);
            q.addBindValue(value);
            q.addBindValue(++order);
            QVERIFY(q.exec());
        }
    }
    int sessionRows() {
        QSqlQuery q(server->database());
        q.exec("SELECT COUNT(*) FROM KORVA.KORVA_SESSION");
        q.next();
        return q.value(0).toInt();
    }

private slots:
    void initTestCase() { server = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { server.reset(); }
    // Every test starts from a module the host has just loaded and synchronised with its
    // session, in Portuguese, and ends with the module unloaded: each passes alone and in
    // any order.
    void init() {
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        ModuleEntry::Load();
        ModuleEntry::DBSync(server->sessionHandle());
    }
    // Runs after a failed test as well, so it closes modal screens left open before the module
    // that owns them is unloaded. The handler is emptied because DBSync installed one that uses
    // F_Erro, and the clock offset because the server is shared.
    void cleanup() {
        ModalDriver::closeModals();
        ModuleEntry::Unload();
        setExceptionHandler({});
        server->setServerClockOffset(0);
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
    }

    void loadCreatesTheModuleObjectsOnce() {
        // The comparison covers both order and identity: the dialogs in this sequence, the data
        // module last. After the second Load the same pointers must still be there, so nothing was
        // created again.
        const QList<QObject*> expected{
            F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report,
            F_Erro,           DataModule_Library};
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(ModuleApplication::instance().ownedObjects(), expected);
        for (QWidget* dialog : QList<QWidget*>{F_PesquisaGlobal, F_PesquisaGlobal2,
                                               F_PesquisaGlobal5, F_PesquisaGlobal5Report, F_Erro})
            QVERIFY(!dialog->isVisible());
        ModuleEntry::Load();
        QCOMPARE(ModuleApplication::instance().ownedObjects(), expected);
    }

    // A missing value, or one that is not a whole number, falls back to 1, Portuguese. "2.0"
    // counts as not whole and does not give Spanish.
    void dbSyncTakesTheLanguage_data() {
        QTest::addColumn<QString>("value"); // empty: no LANGUAGE row
        QTest::addColumn<int>("language");
        QTest::newRow("English") << "3" << 3;
        QTest::newRow("Spanish") << "2" << 2;
        QTest::newRow("missing") << "" << 1;
        QTest::newRow("not a number") << "EN" << 1;
        QTest::newRow("not whole") << "2.0" << 1;
    }
    void dbSyncTakesTheLanguage() {
        QFETCH(QString, value);
        QFETCH(int, language);
        // init leaves the language at Portuguese; starting from Spanish makes the fallback to 1
        // visible as a real change.
        LanguageDispatcher::instance().setLanguage(LanguageId::Spanish);
        QList<std::pair<QString, QString>> rows{{"*BDE*USER NAME", "KORVA"}};
        if (!value.isEmpty())
            rows.append({"*BDE*LANGUAGE", value});
        deposit(rows);

        ModuleEntry::DBSync(server->sessionHandle());
        QCOMPARE(int(LanguageDispatcher::instance().language()), language);
        // The parameters keep the text as deposited even when it is rejected as a language: "EN"
        // gives LANGUAGE=EN here while the language becomes 1.
        QStringList params{"USER NAME=KORVA"};
        if (!value.isEmpty())
            params << "LANGUAGE=" + value;
        QCOMPARE(Data_Base().Params(), params);
        QCOMPARE(sessionRows(), 0);
        QVERIFY(Data_Base().Connected());
        QCOMPARE(QString(Data_Base().Handle()->connectionName),
                 QString(server->sessionHandle()->connectionName));
    }

    void dbSyncTwice() {
        deposit({{"*BDE*LANGUAGE", "3"}});
        ModuleEntry::DBSync(server->sessionHandle());
        QCOMPARE(LanguageDispatcher::instance().language(), LanguageId::English);
        // Removed by hand so that the dialog seen below can only come from the second DBSync
        // installing it again.
        setExceptionHandler({});
        // the rows were deleted by the first call: the list becomes empty
        ModuleEntry::DBSync(server->sessionHandle());
        QVERIFY(Data_Base().Params().isEmpty());
        QCOMPARE(LanguageDispatcher::instance().language(), LanguageId::Portuguese);
        // and the error dialog is the exception handler again
        QString shown;
        auto dialog = ModalDriver::whenModal([&](QWidget* screen) {
            QCOMPARE(screen, static_cast<QWidget*>(F_Erro));
            shown = F_Erro->Memo1->toPlainText();
            F_Erro->SpeedButton1->click();
        });
        // Hands the error straight to the installed handler, with no failing control needed. The
        // memo must show the translated text, as in a direct call of Translate.
        handleException(std::make_exception_ptr(Error("UNIQUE constraint failed: X.Y")));
        QVERIFY(dialog.ran());
        QCOMPARE(shown, QString("Registro já cadastrado. Verifique!"));
    }

    void clockCheck_data() {
        QTest::addColumn<qint64>("serverAheadMs");
        QTest::addColumn<bool>("passes");
        // 0.125 of a day of 86,400,000 ms is 10,800,000 ms, or three hours. The limit itself still
        // passes in both directions; one millisecond more does not.
        const qint64 limit = 3 * 3600 * 1000; // 0.125 day
        QTest::newRow("same") << qint64(0) << true;
        QTest::newRow("ahead exactly 0.125 day") << limit << true;
        QTest::newRow("ahead one second more") << limit + 1000 << false;
        QTest::newRow("ahead one millisecond more") << limit + 1 << false;
        QTest::newRow("behind exactly 0.125 day") << -limit << true;
        QTest::newRow("behind one second more") << -limit - 1000 << false;
    }
    void clockCheck() {
        QFETCH(qint64, serverAheadMs);
        QFETCH(bool, passes);
        // Late in the evening on purpose: three hours ahead is 02:30 on the next day, so the check
        // must compare date and time together and not the time of day alone.
        const QDateTime local(QDate(2024, 3, 15), QTime(23, 30));
        QCOMPARE(ModuleEntry::RelogiosProximos(local.addMSecs(serverAheadMs), local), passes);
    }

    void modalScreenIsShownAndFreed() {
        // No dialog is expected, so the empty message list at the end proves that the clock check
        // passed silently.
        ScriptedDialogs dialogs;
        QPointer<QWidget> seen;
        auto shown = ModalDriver::whenModal([&](QWidget* screen) {
            // Taken inside the callback, as the screen exists only during the call. QPointer turns
            // null when the object is deleted, which a plain pointer would not show.
            seen = screen;
            QCOMPARE(screen, static_cast<QWidget*>(F_ExtratoBancario));
            QCOMPARE(screen->windowTitle(), QString("Lançamento de Extrato Bancário"));
            screen->close();
        });
        ModuleEntry::Ex_F_ExtratoBancario(true);
        QVERIFY(shown.ran());
        QVERIFY(seen.isNull()); // freed after the modal use
        QVERIFY(!F_ExtratoBancario);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // The offset is in seconds: 6 * 3600 is twice the three hours allowed, tried in both
    // directions.
    void modalScreenRefusedWhenClocksDiffer_data() {
        QTest::addColumn<int>("offset");
        QTest::newRow("server six hours ahead") << 6 * 3600;
        QTest::newRow("server six hours behind") << -6 * 3600;
    }
    void modalScreenRefusedWhenClocksDiffer() {
        QFETCH(int, offset);
        server->setServerClockOffset(offset);
        ScriptedDialogs dialogs;
        // The answer has to be scripted before the call, since the warning is raised and answered
        // inside Ex_F_ExtratoBancario.
        dialogs.expect(Dialog::Kind::Warning, Dialog::Ok);
        ShownScreens screens;
        // never hang; the timer ends with this test, so it cannot close a later test's screen
        QObject thisTest;
        QTimer::singleShot(3000, &thisTest, [] { ModalDriver::closeModals(); });
        ModuleEntry::Ex_F_ExtratoBancario(true);
        QCOMPARE(dialogs.messageTexts(), QStringList{kAvisoRelogio});
        QCOMPARE(dialogs.messages().at(0).buttons, Dialog::OkOnly);
        // Checks that the screen never became visible, which the null reference below could not
        // tell: it would also be null after a screen was shown and freed.
        QCOMPARE(screens.count, 0);
        QVERIFY(!F_ExtratoBancario);
    }

    // A modal call refused by the clock check builds and frees a statement screen while a
    // modeless one is open; the modeless screen keeps its own detail screen and opens it.
    void refusedModalScreenLeavesTheModelessOneWhole() {
        ScriptedDialogs dialogs;
        ModuleEntry::Ex_F_ExtratoBancario(false);
        // Kept in a pointer of the test's own because the global reference follows the newest
        // screen and cannot be relied on after the modal call.
        QPointer<TF_ExtratoBancario> modeless = F_ExtratoBancario;
        QVERIFY(modeless);
        QPointer<TF_ExtratoBancarioDetalhe> detail = modeless->F_ExtratoBancarioDetalhe;
        QVERIFY(detail);

        server->setServerClockOffset(6 * 3600);
        dialogs.expect(Dialog::Kind::Warning, Dialog::Ok);
        QTimer::singleShot(3000, [] { ModalDriver::closeModals(); }); // never hang
        ModuleEntry::Ex_F_ExtratoBancario(true);
        QCOMPARE(dialogs.messageTexts(), QStringList{kAvisoRelogio});
        // Two conditions: the detail screen was not deleted together with the refused screen, and
        // the modeless screen still refers to that same object.
        QVERIFY(detail && modeless->F_ExtratoBancarioDetalhe == detail.data());

        // its "&Altera" opens its own detail screen on a listed statement
        server->setServerClockOffset(0);
        // The account and the date range are chosen so that the search lists statement 4. Localiza
        // has to run before Locate, which moves the table to the row that "B_Altera" then opens.
        modeless->Sequencial_Conta_Corrente = 1;
        modeless->AdrockDateTimeEdit1->setDate(QDate(2026, 11, 23));
        modeless->AdrockDateTimeEdit2->setDate(QDate(2026, 12, 1));
        modeless->Localiza();
        QVERIFY(modeless->MainTable.Locate("ID_EXTRATO_BANCARIO", 4));
        QWidget* shown = nullptr;
        const auto opened = ModalDriver::whenModal([&](QWidget* screen) {
            shown = screen;
            ModalDriver::click(screen, "B_Sair");
        });
        QVERIFY(ModalDriver::click(modeless, "B_Altera"));
        QVERIFY(opened.ran());
        // Only addresses are compared: the screen that opened must be the detail screen remembered
        // at the start, not one built by another statement screen.
        QCOMPARE(shown, static_cast<QWidget*>(detail.data()));
        modeless->close();
    }

    void modelessScreenSkipsTheCheckAndStays() {
        // The same offset makes a modal call refuse. No warning is scripted, and the message list
        // must still be empty at the end.
        server->setServerClockOffset(6 * 3600);
        ScriptedDialogs dialogs;
        ModuleEntry::Ex_F_ExtratoBancario(false);
        QPointer<TF_ExtratoBancario> first = F_ExtratoBancario;
        QVERIFY(first && first->isVisible());
        QVERIFY(!first->isModal());
        // A second modeless call builds another screen instead of raising the first one, so two
        // can be open at once.
        ModuleEntry::Ex_F_ExtratoBancario(false);
        QPointer<TF_ExtratoBancario> second = F_ExtratoBancario;
        QVERIFY(second && second != first); // the reference follows the newest
        first->close();
        QVERIFY(first && !first->isVisible()); // closing hides it
        // A closed modeless screen stays among the owned objects, so it lives on hidden and is not
        // freed by closing.
        QVERIFY(ModuleApplication::instance().ownedObjects().contains(first.data()));
        QVERIFY(dialogs.messages().isEmpty());
    }

    void libExitFreesWhatLoadCreated() {
        ModuleEntry::Ex_F_ExtratoBancario(false); // a modeless screen outlives LibExit
        // The pointers are taken before LibExit because most of the global references are null
        // afterwards. The report and the data module are kept out of the freed list, as they are
        // still alive when LibExit returns.
        const QPointer<QObject> report = F_PesquisaGlobal5Report;
        const QPointer<QObject> modeless = F_ExtratoBancario;
        const QList<QPointer<QObject>> freed{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                             F_Erro};
        const QPointer<TDataModule_Library> dataModule = DataModule_Library;
        ModuleEntry::LibExit();
        for (const QPointer<QObject>& object : freed)
            QVERIFY(object.isNull());
        // the session is the host's again; the object waits for the screens still alive
        QVERIFY(dataModule && !dataModule->Database1.Connected() &&
                !dataModule->Database1.Handle());
        QVERIFY(!ModuleApplication::instance().ownedObjects().contains(dataModule.data()));
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_Erro &&
                !DataModule_Library);
        // Unlike the other references, this one is not reset: it still points to the living report
        // object.
        QVERIFY(report && F_PesquisaGlobal5Report == report.data());
        QVERIFY(modeless);
        ModuleEntry::LibExit(); // nothing is freed twice
        QVERIFY(report && modeless);

        // an error after LibExit still reaches the user, as a plain error box
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Error, Dialog::Ok);
        // F_Erro is gone by now, so the message appears untranslated in a standard error box,
        // which ScriptedDialogs answers.
        handleException(std::make_exception_ptr(Error("falhou")));
        QCOMPARE(dialogs.messageTexts(), QStringList{"falhou"});

        // without the data module DBSync and the screen report an error to their caller
        QVERIFY_THROWS_EXCEPTION(Error, ModuleEntry::DBSync(server->sessionHandle()));
        QVERIFY_THROWS_EXCEPTION(Error, ModuleEntry::Ex_F_ExtratoBancario(false));
        // Neither of the two failed calls may have created a new data module as a side effect.
        QVERIFY(!DataModule_Library);
    }
};

QTEST_MAIN(TestModuleEntry)
#include "tst_moduleentry.moc"
