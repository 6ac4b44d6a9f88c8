// TNumEdit: reading the number out of its text, the typing rules that keep the text a
// number, the painted text without the focus, and the range that keeps the focus.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "framework/NumEdit.h"

class TestNumEdit : public QObject {
    Q_OBJECT
private slots:
    void valueFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("negative with decimal comma") << "-12,5" << -12.5;
        QTest::newRow("thousands dots skipped") << "1.234,56" << 1234.56;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("a minus alone") << "-" << 0.0;
        QTest::newRow("second separator skipped") << "1,2,3" << 1.23;
    }
    void valueFromText() {
        QFETCH(QString, text);
        QFETCH(double, value);
        TNumEdit edit;
        edit.setText(text);
        QCOMPARE(edit.Value(), value);
    }

    // Keys typed at a caret position of a text (-1: at the end).
    void typing_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("no separator without decimals") << 0 << "12" << -1 << "," << "12" << 2;
        QTest::newRow("a full stop is the separator") << 2 << "12" << -1 << ".5" << "12,5" << 4;
        QTest::newRow("letters dropped") << 2 << "12" << -1 << "a" << "12" << 2;
        QTest::newRow("minus makes it negative, caret kept by the digits")
            << 2 << "12,50" << 2 << "-" << "-12,50" << 3;
        QTest::newRow("minus twice gives it back") << 2 << "12,50" << 2 << "--" << "12,50" << 2;
        QTest::newRow("minus on zero does nothing") << 2 << "0,00" << 1 << "-" << "0,00" << 1;
        QTest::newRow("decimals full: no room at the end") << 2 << "1,23" << -1 << "4" << "1,23"
                                                           << 4;
        QTest::newRow("decimals full: inside them the last makes room")
            << 2 << "1,23" << 3 << "4" << "1,24" << 4;
        QTest::newRow("separator moves to the one there is") << 2 << "1,23" << 0 << ","
                                                             << "1,23" << 2;
        QTest::newRow("nothing typed before the minus") << 2 << "-5" << 0 << "7" << "-5" << 0;
    }
    void typing() {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        TNumEdit edit;
        edit.SetDecimals(decimals);
        edit.show();
        edit.setFocus();
        edit.setText(text);
        edit.deselect();
        edit.setCursorPosition(caret < 0 ? text.size() : caret);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.cursorPosition(), caretAfter);
    }

    // Enter and Esc are the screen's: the box lets them through instead of beeping.
    void enterAndEscapeReachTheScreen() {
        TNumEdit edit;
        edit.SetValue(5);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                            key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
            QApplication::sendEvent(&edit, &press);
            QVERIFY(!press.isAccepted());
        }
        QCOMPARE(edit.text(), "5,00");
    }

    // Without the focus the number is painted formatted; with it, plain for typing.
    void displayWithAndWithoutFocus() {
        TNumEdit edit;
        edit.SetValue(1234567);
        QCOMPARE(edit.text(), "1234567,00");
        QCOMPARE(edit.displayText(), "1.234.567,00");
        edit.SetShowSeparator(false);
        QCOMPARE(edit.displayText(), "1234567,00");
        edit.SetDecimals(0);
        QCOMPARE(edit.text(), "1234567");
    }

    void outOfRangeKeepsTheFocus() {
        QWidget window;
        auto* edit = new TNumEdit(&window);
        auto* other = new QLineEdit(&window);
        edit->SetMinValue(1);
        edit->SetMaxValue(10);
        int outOfRange = 0;
        edit->OnOutOfRange = [&](TNumEdit&) { ++outOfRange; };
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->SetValue(11);
        other->setFocus();
        QCOMPARE(outOfRange, 1);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), "11,00");
        edit->SetValue(5);
        other->setFocus();
        QVERIFY(other->hasFocus());
        QCOMPARE(outOfRange, 1);
    }
};

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
