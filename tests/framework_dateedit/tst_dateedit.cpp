// The screens' date edit: dd/mm/yyyy, Tab leaves it at once (a date's exit can run a
// search), in both directions, and a date is typed over whole as in a masked field.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "framework/DateEdit.h"

class TestDateEdit : public QObject {
    Q_OBJECT
private slots:
    void tabLeavesTheDate() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        QDateEdit* date = criaEditorData(&window, QStringLiteral("AdrockDateTimeEdit2"));
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(date->displayFormat(), "dd/MM/yyyy");
        QCOMPARE(date->objectName(), "AdrockDateTimeEdit2");

        date->setFocus();
        QTest::keyClick(date, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
    }

    // A click into the date or a Tab into it selects the whole date, and the digits typed
    // over it fill day, month and year: "05122026" gives 05/12/2026. A click into a date
    // that has the focus already (as the first date of the period after the account is
    // chosen, its day selected) does the same: a bare cursor took no digits.
    void digitsTypedOverTheDate_data() {
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("clickAt");  // character of the text clicked
        QTest::addColumn<bool>("focused"); // the date has the focus before the click
        QTest::newRow("click on the month") << true << 4 << false;
        QTest::newRow("click on the year") << true << 8 << false;
        QTest::newRow("tab") << false << 0 << false;
        QTest::newRow("click on the day of a focused date") << true << 1 << true;
        QTest::newRow("click on the month of a focused date") << true << 4 << true;
    }
    void digitsTypedOverTheDate() {
        QFETCH(bool, click);
        QFETCH(int, clickAt);
        QFETCH(bool, focused);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        QDateEdit* date = criaEditorData(&window, QStringLiteral("edtDataInicial"));
        layout->addWidget(before);
        layout->addWidget(date);
        date->setDate(QDate(2026, 3, 17));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        if (focused) {
            date->setFocus();
            date->setSelectedSection(QDateTimeEdit::DaySection);
        }

        QLineEdit* text = date->findChild<QLineEdit*>();
        QVERIFY(text);
        if (click) {
            const QPoint at(4 + text->fontMetrics().horizontalAdvance(text->text().left(clickAt)),
                            text->height() / 2);
            QTest::mouseClick(text, Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(before, Qt::Key_Tab);
        }
        QVERIFY(date->hasFocus());
        QCOMPARE(text->selectedText(), QStringLiteral("17/03/2026"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05122026"));
        QCOMPARE(date->date(), QDate(2026, 12, 5));
        QCOMPARE(text->text(), QStringLiteral("05/12/2026"));
    }
};

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
