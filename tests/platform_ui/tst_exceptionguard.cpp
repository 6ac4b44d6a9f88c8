// Nothing thrown by a handler reaches Qt: signals, timers and plain events all end in the
// module's exception handler, and Abort ends quietly.
#include "ScriptedDialogs.h"
#include "platform/Errors.h"
#include "platform/ui/ExceptionGuard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// Checks that exceptions thrown in handlers are stopped and their text passed to the one handler
// set with setExceptionHandler. throwAs raises the chosen kind, and the tests send exceptions
// through runGuarded, guardedConnect, guardedSingleShot and ordinary Qt events. HandlerSpy
// replaces the handler for one scope and collects the messages; tests without it let the default
// handler open its box on a ScriptedDialogs. The handler is shared by the whole program, so
// whoever sets it must clear it again.
enum class Throw { Nothing, Abort, Error, DatabaseError, StdException, Unknown };

void throwAs(Throw what) {
    switch (what) {
    case Throw::Nothing:
        return;
    case Throw::Abort:
        throw Abort();
    case Throw::Error:
        throw Error("Conta inexistente");
    case Throw::DatabaseError:
        throw DatabaseError("ORA-00001: unique constraint violated");
    case Throw::StdException:
        throw std::runtime_error("falha de leitura");
    case Throw::Unknown:
        // An int carries no message, so the handler receives the general "Erro desconhecido."
        // instead.
        throw 42;
    }
}

// Records what reaches the module's exception handler.
class HandlerSpy {
public:
    HandlerSpy() {
        setExceptionHandler([this](const QString& message) { messages.append(message); });
    }
    // The handler holds a pointer to this object, so it must be removed before messages is
    // destroyed. An empty handler brings back the default, not an earlier spy, so spies cannot be
    // nested.
    ~HandlerSpy() { setExceptionHandler({}); }
    QStringList messages;
};

class ThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw Error("Tecla recusada"); }
};

class Receiver : public QObject {
public:
    int calls = 0;
    void onClick() {
        // Counted before the throw, so the test can tell that the slot was really entered.
        ++calls;
        throw Error("Botão com defeito");
    }
};

} // namespace

Q_DECLARE_METATYPE(Throw)

class TestExceptionGuard : public QObject {
    Q_OBJECT

private slots:
    void runGuarded_data();
    void runGuarded();
    void defaultHandlerShowsAnErrorBox();
    void failingHandlerStillKeepsTheExceptionInside_data();
    void failingHandlerStillKeepsTheExceptionInside();
    void guardedConnectPassesSignalArguments();
    void guardedConnectToMemberFunction();
    void guardedSingleShot();
    void eventHandlersAreGuardedByTheApplication();
};

void TestExceptionGuard::runGuarded_data() {
    QTest::addColumn<Throw>("thrown");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("no exception") << Throw::Nothing << true << QStringList{};
    // Abort gives the same false result as an error but reports nothing: the caller learns that
    // the work stopped, and the user sees no message.
    QTest::newRow("abort is silent") << Throw::Abort << false << QStringList{};
    QTest::newRow("error") << Throw::Error << false << QStringList{"Conta inexistente"};
    QTest::newRow("database error")
        << Throw::DatabaseError << false << QStringList{"ORA-00001: unique constraint violated"};
    QTest::newRow("standard exception")
        << Throw::StdException << false << QStringList{"falha de leitura"};
    QTest::newRow("anything else") << Throw::Unknown << false << QStringList{"Erro desconhecido."};
}

void TestExceptionGuard::runGuarded() {
    QFETCH(Throw, thrown);
    QFETCH(bool, completed);
    QFETCH(QStringList, reported);
    HandlerSpy spy;
    // The leading colons are needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::runGuarded([&] { throwAs(thrown); }), completed);
    QCOMPARE(spy.messages, reported);
}

void TestExceptionGuard::defaultHandlerShowsAnErrorBox() {
    ScriptedDialogs dialogs;
    // No spy is installed here, so the message goes through the default handler and must arrive as
    // an error box.
    dialogs.expect(Dialog::Kind::Error, Dialog::Ok);
    ::runGuarded([] { throw Error("Conta inexistente"); });
    const Dialog::Message shown = dialogs.messages().value(0);
    QCOMPARE(shown.text, "Conta inexistente");
    QCOMPARE(shown.title, "Erro");
}

void TestExceptionGuard::failingHandlerStillKeepsTheExceptionInside_data() {
    QTest::addColumn<Throw>("handlerThrows");
    QTest::addColumn<bool>("shownPlainly");
    QTest::newRow("handler fails") << Throw::DatabaseError << true;
    QTest::newRow("handler aborts") << Throw::Abort << false;
}

// The error dialog asks the server for its text; with the connection lost that fails too.
// The failure is logged and the user still sees the original message.
void TestExceptionGuard::failingHandlerStillKeepsTheExceptionInside() {
    QFETCH(Throw, handlerThrows);
    QFETCH(bool, shownPlainly);
    ScriptedDialogs dialogs;
    // Only the failing handler leads to a warning and a box. In the abort row nothing is queued,
    // so a box shown there would fail the test.
    if (shownPlainly) {
        dialogs.expect(Dialog::Kind::Error);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("exception handler failed .*ORA-00001.*"
                                                "Conta inexistente"));
    }
    setExceptionHandler([&](const QString&) { throwAs(handlerThrows); });
    const bool completed = ::runGuarded([] { throw Error("Conta inexistente"); });
    // Cleared before the checks because a failing QVERIFY returns at once, which would leave a
    // handler with references to dead locals.
    setExceptionHandler({});
    QVERIFY(!completed);
    // The box carries the first error's text, not the ORA-00001 text of the handler's own failure.
    QCOMPARE(dialogs.messageTexts(),
             shownPlainly ? QStringList{"Conta inexistente"} : QStringList{});
}

void TestExceptionGuard::guardedConnectPassesSignalArguments() {
    HandlerSpy spy;
    QLineEdit edit;
    QStringList seen;
    guardedConnect(&edit, &QLineEdit::textChanged, this, [&](const QString& text) {
        seen.append(text);
        // The text is recorded before the throw, so seen holds both "1" and "x" while just "x" is
        // reported. Both setText calls return normally to the test.
        if (text == "x")
            throw Error("Valor inválido: " + text);
    });
    QPushButton button;
    int clicks = 0;
    guardedConnect(&button, &QPushButton::clicked, this, [&] { // takes none of (bool)
        ++clicks;
        throw Abort();
    });

    edit.setText("1");
    edit.setText("x");
    button.click();
    QCOMPARE(seen, (QStringList{"1", "x"}));
    QCOMPARE(clicks, 1);
    // The click's Abort adds no entry, although clicks shows that its handler ran.
    QCOMPARE(spy.messages, QStringList{"Valor inválido: x"});
}

void TestExceptionGuard::guardedConnectToMemberFunction() {
    HandlerSpy spy;
    QPushButton button;
    Receiver receiver;
    guardedConnect(&button, &QPushButton::clicked, &receiver, &Receiver::onClick);
    button.click();
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(spy.messages, QStringList{"Botão com defeito"});
}

void TestExceptionGuard::guardedSingleShot() {
    HandlerSpy spy;
    ::guardedSingleShot(0, this, [] { throw Error("Tempo esgotado"); });
    // The timer fires only once the event loop runs, so the check is repeated until the message
    // arrives.
    QTRY_COMPARE(spy.messages, QStringList{"Tempo esgotado"});
}

void TestExceptionGuard::eventHandlersAreGuardedByTheApplication() {
    HandlerSpy spy;
    ThrowingWidget widget;
    widget.show();
    // The key event is delivered at once, so its message is recorded before the timer below is
    // even started; that fixes the order compared at the end.
    QTest::keyClick(&widget, Qt::Key_A);
    // A plain timer lambda is delivered through notify() too.
    QTimer::singleShot(0, this, [] { throw Error("Falha no temporizador"); });
    QTRY_COMPARE(spy.messages, (QStringList{"Tecla recusada", "Falha no temporizador"}));
}

// Written out because QTEST_MAIN would create a plain QApplication, and the last test needs
// GuardedApplication to catch what event handlers throw.
int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    TestExceptionGuard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exceptionguard.moc"
