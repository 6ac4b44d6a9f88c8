// Every screen and dialog of the module in Spanish and English: nothing a clerk reads on
// them (window titles, labels, buttons, group boxes, tabs, grid headings, list items, menu
// items) is still the Portuguese text once the language changes, and going back to
// Portuguese gives back exactly the Portuguese texts.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "StagingLines.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/C_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "import/dialog/U_ExtratoBancarioImportar.h"
#include "import/review/ImportProgressDialog.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "import/session/ImportedBalances.h"
#include "import/session/StagingLayout.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_Erro.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioDetalhe.h"
#include "statement/U_ExtratoBancarioRelatorio.h"

namespace {

using Texts = QMap<QString, QString>; // where on the window -> the text shown there

// Words that are the same in Portuguese and in the other language (and so are no
// untranslated text there), as the module uses them.
const QStringList kSameInSpanish = {
    "Empresa", "Banco", "Período", "Documento", "Cliente", "Tipo", "Código", "Conciliado",
    "Divergente", "&Filtro", "Filtro", "&Imprime", "Imprime", "I&mportar", "&Layout TXT",
    "&Cancela", "Cancela", "Cancelar", "&Modifica", "Formato", "Campo", "Operador", "Valor",
    "Marcar todos", "Desmarcar todos", "Mi&núsculas", "Débito", "Crédito", "Saldo", "Objeto",
    "Zoom", "Página anterior", "Próxima página", "Última página", "&Visualiza", "Exportar",
    "E&xportar", "Total:",
    // months in the date's calendar
    "abril", "agosto"};
// Entries are compared whole, accelerator included, so "&OK" and "OK" are separate entries.
// "Total:" also covers a label such as "Total:3", because the digits are removed before the
// lookup.
const QStringList kSameInEnglish = {"Zoom", "&OK", "OK", "Total:"};
// Names, the same in every language.
const QStringList kNames = {"Excel", "PDF", "OFX", "TXT"};

// Texts that say nothing in a language: numbers, dates, codes in capitals, signs.
bool languageFree(const QString& text) {
    // Two lowercase letters in a row make a word, accented ones included. "OK", "C" and
    // "01/12/2026" have none and count as free of language, while "Zoom" does not. The accelerator
    // sign goes first because it can split the only pair: "Si&m" matches only once it reads "Sim".
    static const QRegularExpression word(QStringLiteral("\\p{Ll}{2}"));
    return !word.match(QString(text).remove(u'&')).hasMatch();
}

// Blank texts are left out, so a key missing from the map and an empty text mean the same to the
// comparisons below.
void add(Texts& texts, const QString& where, const QString& text) {
    if (!text.trimmed().isEmpty())
        texts.insert(where, text);
}

// Collects the texts under keys that don't contain the text itself, so that the same place can be
// looked up in another language. The keys hold running numbers from the order of the children:
// switching the language must not add, remove or reorder child widgets or actions, or the maps no
// longer line up.
Texts visibleTexts(QWidget* window) {
    Texts texts;
    add(texts, QStringLiteral("window title"), window->windowTitle());
    int n = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Counted before hidden widgets are skipped, so a widget that is hidden in one reading
        // doesn't shift the numbers of those after it.
        ++n;
        // Asks whether the widget would show if the window were shown, so the result doesn't
        // depend on the window being on screen already.
        if (!widget->isVisibleTo(window))
            continue;
        // The number tells apart widgets of the same class that have no object name; without it
        // they would overwrite each other in the map.
        const QString where =
            QStringLiteral("%1 %2 #%3")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                .arg(n);
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(texts, where, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(texts, where, button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            add(texts, where, box->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(texts, where + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
        else if (auto* grid = qobject_cast<QTableView*>(widget); grid && grid->model())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    add(texts, where + QStringLiteral(" heading %1").arg(c),
                        grid->model()->headerData(c, Qt::Horizontal).toString());
        // A plain list: its items are the module's own (a lookup list holds data).
        if (auto* list = qobject_cast<QComboBox*>(widget);
            list && list->metaObject() == &QComboBox::staticMetaObject)
            for (int i = 0; i < list->count(); ++i)
                add(texts, where + QStringLiteral(" item %1").arg(i), list->itemText(i));
    }
    // Actions have their own counter and no visibility test: the items of a menu that is not open
    // are read too.
    int a = 0;
    for (QAction* action : window->findChildren<QAction*>()) {
        ++a;
        if (!action->isSeparator())
            add(texts, QStringLiteral("action %1 #%2").arg(action->objectName()).arg(a),
                action->text());
    }
    return texts;
}

// What is still the Portuguese text in `language`.
QStringList untranslated(const Texts& portuguese, const Texts& other, LanguageId language) {
    // Any language other than Spanish gets the English list. A Portuguese pass would use it too,
    // which is why importScreens ignores the result of that pass.
    const QStringList& same = language == LanguageId::Spanish ? kSameInSpanish : kSameInEnglish;
    QStringList found;
    for (auto it = portuguese.cbegin(); it != portuguese.cend(); ++it) {
        // A place absent from the other map gives an empty string, which never equals a stored
        // Portuguese text, so it is not reported.
        const QString shown = other.value(it.key());
        // a count beside a word ("Total:3") is the word
        const QString words = QString(shown).remove(QRegularExpression(QStringLiteral("\\d")));
        // An unchanged text is reported unless one of three exemptions holds. "Total:3" passes
        // because "Total:" is in the list once the digit is gone; "12345-6" passes as free of
        // language; "PDF" passes on both its capitals and the names list. An unchanged "Importar"
        // is none of these and is reported with its place.
        if (shown == it.value() && !languageFree(shown) && !same.contains(words) &&
            !kNames.contains(shown))
            found << it.key() + QStringLiteral(": \"") + shown + u'"';
    }
    return found;
}

// Events queued by the change are processed before returning, so that callers read the window
// after it has reacted.
void setLanguage(LanguageId language) {
    LanguageDispatcher::instance().setLanguage(language);
    QCoreApplication::processEvents();
}

// The window in Portuguese, then switched to Spanish and to English, then back.
void checkSwitching(QWidget* window, const QString& name) {
    // The baseline is taken in Portuguese whatever language was active before the call.
    setLanguage(LanguageId::Portuguese);
    const Texts portuguese = visibleTexts(window);
    // A window that yields no text would otherwise pass every check below without testing
    // anything.
    QVERIFY2(!portuguese.isEmpty(), qPrintable(name));
    // English is reached straight from Spanish, so a text must also change when the window is not
    // coming from Portuguese. A failed check returns from this helper only: the caller carries on,
    // and the language stays as it was at the failure until something sets it again.
    for (const LanguageId language : {LanguageId::Spanish, LanguageId::English}) {
        setLanguage(language);
        const QStringList left = untranslated(portuguese, visibleTexts(window), language);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 in language %2: %3")
                                                .arg(name)
                                                .arg(int(language))
                                                .arg(left.join(QStringLiteral("; ")))));
    }
    setLanguage(LanguageId::Portuguese);
    // Compares places as well as texts, so it also fails when a widget or action with text has
    // appeared, gone or been renumbered during the switching.
    QCOMPARE(visibleTexts(window), portuguese);
}

} // namespace

// Each test starts from a new fixture and statement screen, made in init and torn down in cleanup.
// Most tests pass a window to checkSwitching; windows that live only briefly are instead built
// once per language and compared with their Portuguese texts.
class TestLanguages : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Declared after the fixture so that it is destroyed first, the same order that cleanup
    // follows.
    std::unique_ptr<TF_ExtratoBancario> screen;

private slots:
    // Runs before every test function and every data row. A failure here skips the test body, so
    // the tests can use the screen without checking it.
    void init() {
        server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
        QVERIFY(server->show(screen));
    }
    // Also runs after a failed test, which may have left a dialog open or another language set.
    // The language belongs to a shared dispatcher and would carry over into the next test, so it
    // is put back here. The screen goes before the fixture it was shown from.
    void cleanup() {
        ModalDriver::closeModals();
        setLanguage(LanguageId::Portuguese);
        screen.reset();
        server.reset();
    }

    // The import session's messages reach the screens in the clerk's language; with no
    // catalogue installed (the extrato tool) they stay as the session writes them.
    void importMessages_data() {
        // Held as a plain number and cast to LanguageId in the test: 1 Portuguese, 2 Spanish, 3
        // English.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("gap");
        QTest::addColumn<QString>("cancelled");
        QTest::newRow("Portuguese")
            << 1 << "Arquivo Importado com Sucesso! "
            << "Saldo inicial do arquivo (9.650,00) difere do saldo final do dia 01/12/2026 "
               "(10.000,00): diferença -350,00. Pode faltar um arquivo entre 01/12 e 07/12."
            << "Processo Cancelado!\nsem rede";
        QTest::newRow("Spanish")
            << 2 << "¡Archivo importado con éxito! "
            << "El saldo inicial del archivo (9.650,00) difiere del saldo final del día "
               "01/12/2026 (10.000,00): diferencia -350,00. Puede faltar un archivo entre 01/12 "
               "y 07/12."
            << "¡Proceso cancelado!\nsem rede";
        // Only the wording changes with the language: amounts keep the form 9.650,00 and dates
        // stay day first, in English too.
        QTest::newRow("English")
            << 3 << "File imported successfully! "
            << "The file's opening balance (9.650,00) differs from the closing balance of "
               "01/12/2026 (10.000,00): difference -350,00. A file between 01/12 and 07/12 may "
               "be missing."
            << "Process cancelled!\nsem rede";
    }
    void importMessages() {
        QFETCH(int, language);
        QFETCH(QString, posted);
        QFETCH(QString, gap);
        QFETCH(QString, cancelled);
        setLanguage(LanguageId(language));
        QCOMPARE(ImportPostingTexts::ArquivoImportado({}), posted);
        // The balances are in cents: 1000000 is 10.000,00 and 965000 is 9.650,00, so the
        // difference is 965000 - 1000000 = -35000, shown as -350,00.
        QCOMPARE(BalanceTexts::continuidade(
                     BalanceGap{QDate(2026, 12, 1), 1000000, QDate(2026, 12, 7), 965000}),
                 gap);
        // The reason is passed in as text and must come through untranslated, after the translated
        // heading and a line break.
        QCOMPARE(ImportPostingTexts::ProcessoCanceladoErro(QStringLiteral("sem rede")), cancelled);
    }

    // The statement screen with an account chosen, its detail screen and the screens it
    // opens from its buttons.
    void statementScreens() {
        screen->AdrockDateTimeEdit1->setDate(QDate(2026, 11, 23));
        screen->AdrockDateTimeEdit2->setDate(QDate(2026, 12, 1));
        // Prepared before the click, because the search it answers is opened by that click.
        const auto chosen = ScreenFixture::chooseInAccountSearch(1);
        QTest::mouseClick(screen->b_Conta, Qt::LeftButton);
        QTRY_VERIFY(chosen.ran());
        QTest::mouseClick(screen->B_Localiza, Qt::LeftButton);
        // The detail screen is opened from this result further down, so the period and account
        // chosen must find something.
        QVERIFY(!screen->MainTable.IsEmpty());
        checkSwitching(screen.get(), QStringLiteral("statement screen"));

        bool checked = false;
        // The callback has to be registered before the click that opens the dialog. It checks the
        // dialog while it is open and then closes it. The flag shows that the callback really ran;
        // without it, a button that opens nothing would pass.
        ModalDriver::whenModal([&](QWidget* detail) {
            checkSwitching(detail, QStringLiteral("detail screen"));
            checked = true;
            ModalDriver::closeModals();
        });
        QTest::mouseClick(screen->B_Altera, Qt::LeftButton);
        QTRY_VERIFY(checked);

        // Cleared before each dialog, or the value left by the previous one would satisfy the next
        // wait.
        checked = false;
        ModalDriver::whenModal([&](QWidget* filter) {
            checkSwitching(filter, QStringLiteral("filter dialog"));
            checked = true;
            ModalDriver::closeModals();
        });
        QTest::mouseClick(screen->B_Filtro, Qt::LeftButton);
        QTRY_VERIFY(checked);

        checked = false;
        ModalDriver::whenModal([&](QWidget* search) {
            // Lets the search process events for a moment before its baseline is read. A text that
            // changed by itself afterwards would look like a difference in the final comparison.
            QTest::qWait(100);
            checkSwitching(search, QStringLiteral("account search"));
            checked = true;
            ModalDriver::closeModals();
        });
        QTest::mouseClick(screen->b_Conta, Qt::LeftButton);
        QTRY_VERIFY(checked);

        // Shown without a modal loop, so it can be checked directly, with no callback.
        TF_ExtratoBancarioRelatorio print(*screen, screen.get());
        print.show();
        checkSwitching(&print, QStringLiteral("print screen"));

        TF_ExtratoBancarioImportar import(*screen, screen.get());
        import.show();
        checkSwitching(&import, QStringLiteral("import dialog"));
    }

    // The framework's dialogs that no statement screen button opens here.
    void frameworkDialogs() {
        TF_PesquisaGlobal global;
        TF_PesquisaGlobal2 global2;
        TF_PesquisaGlobal5Report report;
        TF_FiltroGlobal2 filter;
        TF_Preview preview;
        TF_RelatorioExportar exportar;
        TF_Erro error;
        TF_ProcessarContabilizacaoInconsistencia inconsistencies;
        // The names appear only in failure messages, to tell which dialog has the untranslated
        // text.
        const std::pair<QWidget*, const char*> dialogs[] = {
            {&global, "global search"},    {&global2, "search by column"},
            {&report, "selection search"}, {&filter, "filter"},
            {&preview, "report preview"},  {&exportar, "report export"},
            {&error, "error dialog"},      {&inconsistencies, "accounting inconsistencies"}};
        // One dialog is shown at a time. A failure inside checkSwitching doesn't end this loop, so
        // the remaining dialogs are still checked and reported in the same run.
        for (const auto& [dialog, name] : dialogs) {
            dialog->show();
            checkSwitching(dialog, QString::fromLatin1(name));
            dialog->hide();
        }
    }

    // The review of a file with inconsistent lines, and the progress window of an import.
    void importScreens() {
        ImportSession session(Data_Base());
        StatementFile file;
        file.lines = {stagingLine(QDate(2026, 12, 10), QStringLiteral("HISTORICO SEM CADASTRO"),
                                  QStringLiteral("C"), 10.0),
                      stagingLine(QDate(2026, 12, 11), QStringLiteral("HISTORICO SEM CADASTRO"),
                                  QStringLiteral("D"), 5.0, QStringLiteral("1002"))};
        // Lines whose history has no correspondence don't stop the staging: the outcome is still
        // Staged, and they are left for the review.
        QCOMPARE(session.Stage([&] { return file; }, StagingLayout::bradesco(), 1),
                 ImportSession::Outcome::Staged);
        QTemporaryDir folder;
        ImportReviewContext context{session,
                                    1,
                                    QStringLiteral("12345-6"),
                                    QStringLiteral("237"),
                                    QStringLiteral("3381"),
                                    folder.filePath(QStringLiteral("extrato.ret")),
                                    [] {},
                                    [](QWidget*) {}};
        bool checked = false;
        // Registered before Executa, which shows the review and returns only once it is closed;
        // the whole check runs inside that call.
        ModalDriver::whenModal([&](QWidget* review) {
            checkSwitching(review, QStringLiteral("import review"));
            // The correspondence dialog lives while it is open: built in the language of
            // the moment.
            auto* tela = qobject_cast<TF_ExtratoBancarioImportacaoExtrato*>(review);
            QVERIFY(tela);
            Texts portuguese;
            // Portuguese must come first, since its texts are the baseline for the two passes
            // after it.
            for (const LanguageId language :
                 {LanguageId::Portuguese, LanguageId::Spanish, LanguageId::English}) {
                setLanguage(language);
                Texts texts;
                // A second callback inside the first, for the dialog opened on top of the review.
                // It rejects only that dialog, because the review has to stay open for the next
                // language.
                const auto opened = ModalDriver::whenModal([&](QWidget* dialog) {
                    texts = visibleTexts(dialog);
                    qobject_cast<QDialog*>(dialog)->reject();
                });
                QTest::mouseClick(tela->btnCadastrarCorrespondencia, Qt::LeftButton);
                QTRY_VERIFY(opened.ran());
                // Proves that the dialog was really read: an empty map would have nothing
                // untranslated and would pass.
                QVERIFY(texts.contains(QStringLiteral("window title")));
                if (language == LanguageId::Portuguese)
                    portuguese = texts;
                const QStringList left = untranslated(portuguese, texts, language);
                // The Portuguese pass compares the texts with themselves, so its result is
                // disregarded.
                QVERIFY2(language == LanguageId::Portuguese || left.isEmpty(),
                         qPrintable(left.join("; ")));
            }
            setLanguage(LanguageId::Portuguese);
            checked = true;
            ModalDriver::closeModals();
        });
        TF_ExtratoBancarioImportacaoExtrato::Executa(context, screen.get());
        // A plain check is enough, as the review has already closed by now.
        QVERIFY(checked);

        // The progress window lives only while the work runs: it is built in the language
        // of the moment.
        Texts portuguese;
        for (const LanguageId language :
             {LanguageId::Portuguese, LanguageId::Spanish, LanguageId::English}) {
            setLanguage(language);
            ImportProgressDialog progress(session, screen.get());
            // The window is reached by its object name among the children of the screen, the
            // parent given to the progress object.
            auto* window =
                screen->findChild<QProgressDialog*>(QStringLiteral("ProgressoImportacao"));
            QVERIFY(window);
            // Reports a step first, so that the window is read in the state it has during work, at
            // 0 of 10.
            progress.report(ImportProgress::Step::Reading, 0, 10);
            // A QProgressDialog normally delays its appearance, so it is shown explicitly instead
            // of waiting for that.
            window->show();
            const Texts texts = visibleTexts(window);
            if (language == LanguageId::Portuguese)
                portuguese = texts;
            else
                QVERIFY2(untranslated(portuguese, texts, language).isEmpty(),
                         qPrintable(untranslated(portuguese, texts, language).join("; ")));
        }
    }
};

// Supplies the main function, with the application object that the widgets need, and runs the
// private slots as tests.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
