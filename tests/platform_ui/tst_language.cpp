// A screen's translation table follows the module's language, falling back to Portuguese.
#include "platform/ui/Language.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Lets LanguageId travel in a test column, which stores its values as QVariant.
Q_DECLARE_METATYPE(LanguageId)

namespace {

// A small screen shaped like the browse screens: toolbar button, pop-up menu item,
// label, radio group and a grid whose column titles are set through a callback.
struct Screen {
    // Declared first, since members are built in this order and the widgets below take it as
    // parent. Its destructor deletes them, so Screen needs none of its own.
    QWidget window;
    QPushButton* novo = new QPushButton(&window);
    QLabel* banco = new QLabel(&window);
    QGroupBox* layout = new QGroupBox(&window);
    QMenu* menu = new QMenu(&window);
    QAction* novoItem = menu->addAction(QString());
    // Both entries must exist before the table is applied, because the callback writes to them by
    // index.
    QStringList columnTitles{QString(), QString()};
    TranslationTable* table = new TranslationTable(&window);

    Screen() {
        // The table addresses its targets by these object names, the menu action included, so they
        // are set before it is filled and applied.
        window.setObjectName("F_Teste");
        novo->setObjectName("B_Novo");
        banco->setObjectName("L_Banco");
        layout->setObjectName("RadioGroup1");
        menu->setObjectName("PopupMenu1");
        novoItem->setObjectName("Novo1");
        // Runs again at later language changes, so it writes to the Screen itself through `this`.
        const auto setTitle = [this](int column, const QString& title) {
            columnTitles[column] = title;
        };
        // Texts stand in the order Portuguese, Spanish, English, and an empty one falls back to
        // the Portuguese. Each call returns the table, which allows the chain.
        table->windowTitle({"Lançamento de Extrato Bancário", "", "Bank statement"})
            .caption("B_Novo", {"&Novo", "&Nuevo", "&New"})
            .caption("Novo1", {"&Novo", "&Nuevo", "&New"})
            .caption("L_Banco", {"Banco", "Banco", "Bank"})
            .caption("RadioGroup1", {"Layout do Arquivo", "", ""})
            .hint("B_Novo", {"Cria um novo registro", "", ""})
            .columnTitle(0, {"Data", "Fecha", "Date"}, setTitle)
            .columnTitle(1, {"Valor", "", "Amount"}, setTitle)
            .string(0, {"Listagem ", "Listado", "Report"})
            .string(1, {"Deseja excluir registro?", "Desea borrar el registro?", ""});
        // Shows the language in force now; later changes reach the table through the dispatcher
        // without another call.
        table->apply();
    }

    // The order here is the order of the expected lists in tableFollowsTheDispatcher_data(); a new
    // entry has to go into both at the same place.
    QStringList captions() const {
        return {window.windowTitle(), novo->text(),    novoItem->text(),   banco->text(),
                layout->title(),      novo->toolTip(), columnTitles.at(0), columnTitles.at(1),
                table->text(0),       table->text(1)};
    }
};

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // The dispatcher is one object for the whole process, so a language set by one row would leak
    // into the next. Qt Test calls this after each row.
    void cleanup() { LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese); }

    void tableFollowsTheDispatcher_data();
    void tableFollowsTheDispatcher();
    void languageNumbers_data();
    void languageNumbers();
    void unknownTextWarns();
    void tableGoesWithItsScreen();
};

void TestLanguage::tableFollowsTheDispatcher_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");

    // Empty translations (title in Spanish, hints, the radio group) keep the Portuguese.
    QTest::newRow("Portuguese") << 1 << QStringList{"Lançamento de Extrato Bancário",
                                                    "&Novo",
                                                    "&Novo",
                                                    "Banco",
                                                    "Layout do Arquivo",
                                                    "Cria um novo registro",
                                                    "Data",
                                                    "Valor",
                                                    "Listagem ",
                                                    "Deseja excluir registro?"};
    QTest::newRow("Spanish") << 2 << QStringList{"Lançamento de Extrato Bancário",
                                                 "&Nuevo",
                                                 "&Nuevo",
                                                 "Banco",
                                                 "Layout do Arquivo",
                                                 "Cria um novo registro",
                                                 "Fecha",
                                                 "Valor",
                                                 "Listado",
                                                 "Desea borrar el registro?"};
    // The question in the last string has no English text and stays Portuguese as well: the
    // fallback works entry by entry, so one screen can mix languages.
    QTest::newRow("English")
        << 3
        << QStringList{
               "Bank statement",        "&New", "&New",   "Bank",   "Layout do Arquivo",
               "Cria um novo registro", "Date", "Amount", "Report", "Deseja excluir registro?"};
}

void TestLanguage::tableFollowsTheDispatcher() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    Screen screen;
    // Start from another language so that every caption has to change.
    LanguageDispatcher::instance().setLanguage(language == 3 ? 2 : 3);
    // For Portuguese the detour is essential: it is already in force when the screen is built, and
    // setting it directly would change nothing and leave the update untested.
    LanguageDispatcher::instance().setLanguage(language);
    QCOMPARE(screen.captions(), expected);
}

void TestLanguage::languageNumbers_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<LanguageId>("expected");
    QTest::newRow("English") << 3 << LanguageId::English;
    QTest::newRow("Spanish") << 2 << LanguageId::Spanish;
    // Numbers outside 1 to 3 are accepted and mean Portuguese, not an error.
    QTest::newRow("zero") << 0 << LanguageId::Portuguese;
    QTest::newRow("four") << 4 << LanguageId::Portuguese;
    QTest::newRow("negative") << -1 << LanguageId::Portuguese;
}

void TestLanguage::languageNumbers() {
    QFETCH(int, number);
    QFETCH(LanguageId, expected);
    LanguageDispatcher& dispatcher = LanguageDispatcher::instance();
    // The counts below rely on Portuguese being in force at this point: a number that resolves to
    // it is no change and sends no signal, while English and Spanish send one.
    QSignalSpy changed(&dispatcher, &LanguageDispatcher::languageChanged);
    dispatcher.setLanguage(number);
    QCOMPARE(dispatcher.language(), expected);
    QCOMPARE(changed.size(), expected == LanguageId::Portuguese ? 0 : 1);
    dispatcher.setLanguage(number); // the same language again changes nothing
    // The spy keeps its total, so a repeated signal would make this 2, or 1 for the Portuguese
    // rows.
    QCOMPARE(changed.size(), expected == LanguageId::Portuguese ? 0 : 1);
}

void TestLanguage::unknownTextWarns() {
    Screen screen;
    // Has to come before the call. It also demands the message: the test fails if the warning is
    // not printed. An unknown number then yields an empty text.
    QTest::ignoreMessage(QtWarningMsg, "TranslationTable: no text IDS_7");
    QCOMPARE(screen.table->text(7), QString());
}

void TestLanguage::tableGoesWithItsScreen() {
    // A QPointer becomes null when its object is deleted, so it can be asked about the table after
    // the screen is gone.
    QPointer<TranslationTable> table;
    {
        Screen screen;
        table = screen.table;
    }
    QVERIFY(table.isNull());
    // If the dispatcher still held the table, this change would run its update on freed memory.
    LanguageDispatcher::instance().setLanguage(LanguageId::English); // must not touch it
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
