// The screens' date edit: dd/mm/yyyy, and Tab leaves it at once (a date's exit can run a
// search), in both directions.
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
};

QTEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
