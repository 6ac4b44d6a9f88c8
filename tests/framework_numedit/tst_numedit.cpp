// TNumEdit: reading the number out of its text, the typing rules that keep the text a
// number, the painted text without the focus, and the range that keeps the focus.
// Clicks go through the window, as the window system delivers them: the toolkit gives
// the focus from there.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "framework/ControlExit.h"
#include "framework/NumEdit.h"

namespace {

// Counts what reaches a control as the focus comes and goes.
class FocusCounter : public QObject {
public:
    explicit FocusCounter(QWidget* watched) { watched->installEventFilter(this); }
    int in = 0;
    int out = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            ++in;
        else if (event->type() == QEvent::FocusOut)
            ++out;
        return false;
    }
};

// A window with the box above another edit that has an exit handler.
struct Window {
    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    ControlExit exits;
    int exitsRun = 0;
    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        exits.Set(other, [this] { ++exitsRun; });
    }
    bool show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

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
        QTest::newRow("no separator without decimals") << 0 << "12" << -1 << ","
                                                       << "12" << 2;
        QTest::newRow("a full stop is the separator") << 2 << "12" << -1 << ".5"
                                                      << "12,5" << 4;
        QTest::newRow("letters dropped") << 2 << "12" << -1 << "a"
                                         << "12" << 2;
        QTest::newRow("minus makes it negative, caret kept by the digits")
            << 2 << "12,50" << 2 << "-"
            << "-12,50" << 3;
        QTest::newRow("minus twice gives it back") << 2 << "12,50" << 2 << "--"
                                                   << "12,50" << 2;
        QTest::newRow("minus on zero does nothing") << 2 << "0,00" << 1 << "-"
                                                    << "0,00" << 1;
        QTest::newRow("decimals full: no room at the end") << 2 << "1,23" << -1 << "4"
                                                           << "1,23" << 4;
        QTest::newRow("decimals full: inside them the last makes room") << 2 << "1,23" << 3 << "4"
                                                                        << "1,24" << 4;
        QTest::newRow("separator moves to the one there is") << 2 << "1,23" << 0 << ","
                                                             << "1,23" << 2;
        QTest::newRow("nothing typed before the minus") << 2 << "-5" << 0 << "7"
                                                        << "-5" << 0;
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

    // Only digits, the separators, the sign, backspace and the clipboard keys change the
    // text; other characters and command keys (Ctrl+Z undo, Ctrl+A, ...) do nothing.
    void keyFilter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        QTest::newRow("digit") << int(Qt::Key_4) << 0 << "1234"
                               << "";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "12"
                                   << "";
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << "123"
                               << "";
        QTest::newRow("Ctrl+Z is no undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "123"
                                           << "";
        QTest::newRow("Ctrl+A selects nothing")
            << int(Qt::Key_A) << int(Qt::ControlModifier) << "123"
            << "";
        QTest::newRow("Ctrl+Shift+Z is no redo")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << "123"
            << "";
        QTest::newRow("Alt+1 types nothing") << int(Qt::Key_1) << int(Qt::AltModifier) << "123"
                                             << "";
        QTest::newRow("Left moves the caret")
            << int(Qt::Key_Left) << int(Qt::ShiftModifier) << "123"
            << "3";
    }
    void keyFilter() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        Window w;
        w.edit->SetDecimals(0);
        QVERIFY(w.show());
        w.edit->setFocus();
        w.edit->setText("12");
        w.edit->deselect();
        w.edit->setCursorPosition(2);
        QTest::keyClick(w.edit, Qt::Key_3); // typed: the undo history has a step
        QTest::keyClick(w.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.edit->text(), after);
        QCOMPARE(w.edit->selectedText(), selected);
    }

    // Copy, cut and paste work through their keys.
    void clipboardKeys() {
        Window w;
        w.edit->SetDecimals(0);
        QVERIFY(w.show());
        w.edit->setFocus();
        w.edit->setText("42");
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), "42");
        QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), "");
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), "42");
    }

    // A click on the box without the focus selects its whole text, so what is typed next
    // replaces it; a click on the focused box only places the caret.
    void clickWithoutFocusSelectsAll() {
        Window w;
        w.edit->SetDecimals(0);
        w.edit->SetValue(1);
        QVERIFY(w.show());
        w.other->setFocus();
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(4, w.edit->height() / 2));
        QVERIFY(w.edit->hasFocus());
        QCOMPARE(w.edit->selectedText(), "1");
        QTest::keyClick(w.edit, Qt::Key_3);
        QCOMPARE(w.edit->text(), "3");
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(4, w.edit->height() / 2));
        QVERIFY(!w.edit->hasSelectedText());
    }

    // Out of range, neither Tab nor a click takes the focus away, and the control that
    // would have had it is neither entered nor left; back in range the focus moves on.
    void outOfRangeEntersNoOtherControl_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Tab") << false;
        QTest::newRow("click") << true;
    }
    void outOfRangeEntersNoOtherControl() {
        QFETCH(bool, byClick);
        Window w;
        w.edit->SetMinValue(1);
        w.edit->SetMaxValue(10);
        int outOfRange = 0;
        w.edit->OnOutOfRange = [&](TNumEdit&) { ++outOfRange; };
        FocusCounter other(w.other);
        QVERIFY(w.show());
        w.edit->setFocus();
        QTest::keyClicks(w.edit, "11");
        const auto leave = [&] {
            if (byClick)
                QTest::mouseClick(w.other, Qt::LeftButton);
            else
                QTest::keyClick(w.edit, Qt::Key_Tab);
            QApplication::processEvents();
        };
        leave();
        QVERIFY(w.edit->hasFocus());
        QCOMPARE(outOfRange, 1);
        QCOMPARE(w.edit->selectedText(), "11");
        QCOMPARE(other.in, 0);
        QCOMPARE(other.out, 0);
        QCOMPARE(w.exitsRun, 0);

        QTest::keyClicks(w.edit, "5");
        leave();
        QVERIFY(w.other->hasFocus());
        QCOMPARE(outOfRange, 1);
        QCOMPARE(other.in, 1);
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
