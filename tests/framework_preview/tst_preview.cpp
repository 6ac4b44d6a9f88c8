/*
 * Runs the preview window through its real widgets and checks page navigation, zoom, keys and
 * language. Each test builds a three-page report, hands a callback to ModalDriver::whenModal and
 * then calls Execute, which comes back once the callback has closed the window. The callback acts
 * as the user and copies what it sees into locals of the test, and most comparisons follow after
 * Execute. So the callback has to be registered before Execute and has to end by closing the
 * window, with Esc or B_Sair.
 */
#include "ModalDriver.h"
#include "framework/C_Preview.h"
#include "framework/NumEdit.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Language.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// 120 records of 5 mm: three pages.
std::unique_ptr<Report> threePages() {
    // The count of three holds while a page takes 40 to 59 of these records: 60 to a page would
    // give two pages, 39 would give four. Several tests expect exactly three, so a change of the
    // height or of the number of records has to keep this.
    auto report = std::make_unique<Report>();
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= 120; ++i)
        rows.push_back({{"N", i}});
    // The rows are moved out here, so the local list must not be read afterwards.
    report->setPipeline(std::make_shared<RowPipeline>(std::move(rows)));
    report->detail.heightMm = 5;
    // The last argument is the key looked up in each row, so it has to match the key written in
    // the loop above.
    report->detail.add<ReportDataField>("Numero", QRectF(0, 0, 30, 5), "N");
    return report;
}

// What the callback copies out of the open window, compared once Execute has returned. The
// defaults of the flags, the page count and zoomAfter all fail those comparisons, so a callback
// that never ran cannot pass.
struct Seen {
    bool executed = false;
    bool maximised = false;
    QString page, zoom, status;
    int pageCount = 0;
    bool focusOnZoom = false;
    bool focusBackInField = false;
    ReportViewer::ZoomSetting zoomAfter = ReportViewer::ZoomSetting::PageWidth;
};

} // namespace

// Qt Test runs each private slot as a test, in this order; the slot ending in _data only supplies
// the rows for the one with the same name.
class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void opensOnPageOneAtPageWidth();
    void pageNavigationFollowsTheField();
    void pageFieldKeysAndClick();
    void speaksOneLanguage_data();
    void speaksOneLanguage();
};

void TestPreview::opensOnPageOneAtPageWidth() {
    auto report = threePages();
    TF_Preview preview;
    Seen seen;
    ModalDriver::whenModal([&](QWidget* screen) {
        // The cast is unchecked and relies on the preview being the modal window that is open at
        // this moment.
        auto* window = static_cast<TF_Preview*>(screen);
        seen.executed = window->Executed;
        seen.maximised = window->isMaximized();
        seen.page = window->NumEdit1->text();
        seen.zoom = window->AdrockComboBox1->currentText();
        seen.pageCount = window->ppViewer1->pageCount();
        seen.status = window->L_Status->text();
        // A failing QVERIFY in here leaves only the lambda, not the test function.
        QVERIFY(window->B_Salva->isHidden()); // saving is the listing's
        window->Zoom1->trigger();             // Ctrl+Z: the focus goes to the zoom list
        seen.focusOnZoom = window->focusWidget() == window->AdrockComboBox1;
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is emitted by hand after it.
        window->AdrockComboBox1->setCurrentIndex(1);
        emit window->AdrockComboBox1->activated(1);
        seen.zoomAfter = window->ppViewer1->zoomSetting();
        // Choosing a zoom hands the focus back to the page field, so the page keys work again at
        // once.
        seen.focusBackInField = window->focusWidget() == window->NumEdit1;
        ModalDriver::pressKey(window->NumEdit1, Qt::Key_Escape);
    });
    preview.Execute(*report);
    QVERIFY(seen.executed);
    QVERIFY(seen.maximised);
    QCOMPARE(seen.page, QStringLiteral("1"));
    QCOMPARE(seen.zoom, QStringLiteral("Largura da Página"));
    QCOMPARE(seen.pageCount, 3);
    QCOMPARE(seen.status, QStringLiteral("Página 1 de 3"));
    QCOMPARE(seen.zoomAfter, ReportViewer::ZoomSetting::WholePage);
    QVERIFY(seen.focusOnZoom);
    QVERIFY(seen.focusBackInField);
    QVERIFY(!preview.isVisible()); // Esc closed it
}

// Collects the page after each action in one list, compared at the end as a whole, so a wrong
// entry shows which step went astray.
void TestPreview::pageNavigationFollowsTheField() {
    auto report = threePages();
    TF_Preview preview;
    QStringList pages;
    // Starts at -1 because 0 is the expected result, the top of a page.
    int scrollAfterPageDown = -1;
    bool bottomAfterPageUp = false;
    ModalDriver::whenModal([&](QWidget* screen) {
        auto* window = static_cast<TF_Preview*>(screen);
        TNumEdit* field = window->NumEdit1;
        ModalDriver::typeText(field, "3");
        ModalDriver::pressKey(field, Qt::Key_Return);
        // Read from the viewer and not from the field, which would show the typed 3 even if Return
        // had not moved the report.
        pages << QString::number(window->ppViewer1->absolutePageNo());
        // From page 3 this button gives 2, so it steps back one page; SpeedButton3 then gives 1,
        // and SpeedButton6 jumps from 1 to 3, the last page.
        ModalDriver::click(window, "SpeedButton4");
        pages << field->text();
        ModalDriver::click(window, "SpeedButton3");
        pages << field->text();
        ModalDriver::click(window, "SpeedButton6");
        pages << field->text();
        ModalDriver::pressKey(field, Qt::Key_Home, Qt::ControlModifier);
        pages << field->text();
        ModalDriver::pressKey(field, Qt::Key_End, Qt::ControlModifier);
        pages << field->text();
        // Back to page 1 first: the report was already on 3, so the 3 expected for "99" would
        // otherwise prove nothing.
        ModalDriver::pressKey(field, Qt::Key_Home, Qt::ControlModifier);
        ModalDriver::typeText(field, "99"); // beyond the last page: the last one
        ModalDriver::pressKey(field, Qt::Key_Return);
        pages << field->text();
        ModalDriver::pressKey(field, Qt::Key_Home, Qt::ControlModifier);

        // At 150 % a page scrolls: Page Down scrolls down to its foot, then goes to the
        // top of the next page; Page Up at the top goes to the foot of the one before.
        window->AdrockComboBox1->setCurrentIndex(8);
        emit window->AdrockComboBox1->activated(8);
        QScrollBar* bar = window->ppViewer1->verticalScrollBar();
        // The guard ends the loop after 200 presses, so a page that never reaches its foot fails
        // the checks instead of hanging the test.
        for (int guard = 0; guard < 200 && bar->value() != bar->maximum(); ++guard)
            ModalDriver::pressKey(field, Qt::Key_PageDown);
        // Still page 1: reaching the foot by scrolling must not turn the page. Only the next Page
        // Down does.
        pages << field->text();
        ModalDriver::pressKey(field, Qt::Key_PageDown);
        pages << field->text();
        scrollAfterPageDown = bar->value();
        ModalDriver::pressKey(field, Qt::Key_PageUp);
        pages << field->text();
        // The test for a maximum above 0 rules out a page that fits the window, where value and
        // maximum are both 0 and the comparison would hold without any scrolling.
        bottomAfterPageUp = bar->maximum() > 0 && bar->value() == bar->maximum();
        ModalDriver::click(window, "B_Sair");
    });
    preview.Execute(*report);
    // In order: 3 typed, 2, 1 and 3 from the buttons, 1 and 3 from Ctrl+Home and Ctrl+End, 3 for
    // the typed 99, then 1 at the foot of the first page, 2 after Page Down and 1 after Page Up.
    QCOMPARE(pages, QStringList({"3", "2", "1", "3", "1", "3", "3", "1", "2", "1"}));
    QCOMPARE(scrollAfterPageDown, 0);
    QVERIFY(bottomAfterPageUp);
}

// Ctrl+Z reaches the "Zoom" entry while the page field has the focus (a line edit would
// take it as undo); a click on the field from elsewhere selects the page number, so the
// typed number replaces it.
void TestPreview::pageFieldKeysAndClick() {
    auto report = threePages();
    TF_Preview preview;
    bool zoomFocused = false;
    QString typed;
    int page = 0;
    ModalDriver::whenModal([&](QWidget* screen) {
        auto* window = static_cast<TF_Preview*>(screen);
        window->activateWindow();
        // hasFocus() is true only inside the active window, so the test waits for activation. The
        // other tests ask focusWidget(), which also answers in an inactive window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        TNumEdit* field = window->NumEdit1;
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        zoomFocused = window->AdrockComboBox1->hasFocus();
        // Clicks near the left edge at mid height, inside the text. Without the selection the 3
        // typed next would join the 1 already there, as 31 or 13.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTest::keyClick(field, Qt::Key_3);
        typed = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        page = window->ppViewer1->absolutePageNo();
        ModalDriver::click(window, "B_Sair");
    });
    preview.Execute(*report);
    QVERIFY(zoomFocused);
    QCOMPARE(typed, QStringLiteral("3"));
    QCOMPARE(page, 3);
}


// In Spanish and in English the whole window speaks that language: buttons, zoom list,
// menu and the page status; the zoom list still works by its items.
void TestPreview::speaksOneLanguage_data() {
    // The names and types given here have to match the QFETCH lines of the test; the expected
    // texts keep the order in which the test collects them.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // Sair, Imprime, zoom item 0, Zoom1, status
    QTest::newRow("Spanish") << 2
                             << QStringList{"&Salir", "&Imprime", "Ancho de la Página", "Zoom",
                                            "Página 1 de 3"};
    QTest::newRow("English") << 3
                             << QStringList{"&Exit", "&Print", "Page Width", "Zoom", "Page 1 of 3"};
}

void TestPreview::speaksOneLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    // Set before the preview is constructed, so the window is built in this language from the
    // start.
    LanguageDispatcher::instance().setLanguage(language);
    auto report = threePages();
    TF_Preview preview;
    QStringList seen;
    ReportViewer::ZoomSetting zoomAfter = ReportViewer::ZoomSetting::PageWidth;
    ModalDriver::whenModal([&](QWidget* screen) {
        auto* window = static_cast<TF_Preview*>(screen);
        seen << window->B_Sair->text() << window->B_Imprime->text()
             << window->AdrockComboBox1->itemText(0) << window->Zoom1->text()
             << window->L_Status->text();
        // The entry is picked by position, so index 1 has to mean the whole page whatever the
        // language of its text.
        window->AdrockComboBox1->setCurrentIndex(1);
        emit window->AdrockComboBox1->activated(1);
        zoomAfter = window->ppViewer1->zoomSetting();
        ModalDriver::pressKey(window->NumEdit1, Qt::Key_Escape);
    });
    preview.Execute(*report);
    // The language is shared by the whole program, so it is put back before the comparisons: a
    // failing QCOMPARE returns at once and would leave the following tests in the wrong language.
    LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
    QCOMPARE(seen, texts);
    QCOMPARE(zoomAfter, ReportViewer::ZoomSetting::WholePage);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
