// The real message boxes (driven through ModalDriver) and the scripted dialogs tests use.
#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Language.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Tests run the Dialog functions in two ways. Real boxes block inside their own modal loop, so a
// ModalDriver action is scheduled before the blocking call; it inspects the open widget and closes
// it, and the values it copied out are compared afterwards. Other tests create a ScriptedDialogs,
// queue answers, make the same Dialog calls and then read back what was recorded. The language is
// state shared by the whole program, so cleanup() resets it between tests. The metatype
// declarations let the Dialog types travel through test data columns.
Q_DECLARE_METATYPE(Dialog::Kind)
Q_DECLARE_METATYPE(Dialog::Button)
Q_DECLARE_METATYPE(Dialog::Buttons)

namespace {

QStringList buttonTexts(const QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts.append(button->text());
    // Sorting makes the comparison independent of the order in which the platform lays out
    // buttons. The ampersand sorts before letters, so "&No" and "&Sí" come ahead of "Cancelar" in
    // the expected lists.
    texts.sort();
    return texts;
}

// The match is exact, mnemonic ampersand included: "&Sim" is found, "Sim" is not. Without a match
// the result is null, so callers verify it before clicking.
QAbstractButton* buttonWithText(const QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when one has failed.
    // Without it a Spanish or English row would leak into later tests that expect Portuguese texts
    // such as "Erro".
    void cleanup() { LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese); }

    void messageBox_data();
    void messageBox();
    void messageBoxWithOwnTitle();
    void refuseShowsAndAborts();
    void scriptedRecordsAndAnswers();
    void scriptedFailsOnUnexpectedQuestions_data();
    void scriptedFailsOnUnexpectedQuestions();
    void modalDriverActsInTurn();
    void modalDriverClosesAForgottenScreen();
    void modalDriverGivesUpWhenNothingOpens();
    void fileChooserSpeaksTheLanguage_data();
    void fileChooserSpeaksTheLanguage();
};

void TestDialogs::messageBox_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<Dialog::Kind>("kind");
    QTest::addColumn<Dialog::Buttons>("buttons");
    QTest::addColumn<Dialog::Button>("defaultButton");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("texts");
    // Kept apart from defaultButton because a box asked for NoButton still gets a default: "&Sim"
    // for Yes and No, "OK" for a lone OK.
    QTest::addColumn<QString>("expectedDefault");
    QTest::addColumn<QString>("press"); // a button's text, or "Esc"
    QTest::addColumn<Dialog::Button>("answer");

    using namespace Dialog;
    QTest::newRow("question answered no")
        << 1 << Kind::Confirmation << YesNo << NoButton << "Confirmação" << QMessageBox::Question
        << QStringList{"&Não", "&Sim"} << "&Sim"
        << "&Não" << No;
    QTest::newRow("question with cancel, Spanish")
        << 2 << Kind::Confirmation << YesNoCancel << No << "Confirmación" << QMessageBox::Question
        << QStringList{"&No", "&Sí", "Cancelar"} << "&No"
        << "Cancelar" << Cancel;
    QTest::newRow("error in English") << 3 << Kind::Error << OkOnly << NoButton << "Error"
                                      << QMessageBox::Critical << QStringList{"OK"} << "OK"
                                      << "OK" << Ok;
    // With OK as the only button, Esc counts as pressing it, so the caller gets Ok and not
    // NoButton.
    QTest::newRow("warning closed with Esc")
        << 1 << Kind::Warning << OkOnly << NoButton << "Advertência" << QMessageBox::Warning
        << QStringList{"OK"} << "OK"
        << "Esc" << Ok;
    // Esc must not confirm: the default here is "&Sim", yet closing the box gives No.
    QTest::newRow("question closed with Esc is No")
        << 1 << Kind::Confirmation << YesNo << NoButton << "Confirmação" << QMessageBox::Question
        << QStringList{"&Não", "&Sim"} << "&Sim"
        << "Esc" << No;
    // The default is Cancel but OK is pressed, which shows that the answer comes from the button
    // pressed and not from the default.
    QTest::newRow("information ok/cancel")
        << 1 << Kind::Information << OkCancel << Cancel << "Informação" << QMessageBox::Information
        << QStringList{"Cancelar", "OK"} << "Cancelar"
        << "OK" << Ok;
}

void TestDialogs::messageBox() {
    QFETCH(int, language);
    QFETCH(Dialog::Kind, kind);
    QFETCH(Dialog::Buttons, buttons);
    QFETCH(Dialog::Button, defaultButton);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QStringList, texts);
    QFETCH(QString, expectedDefault);
    QFETCH(QString, press);
    QFETCH(Dialog::Button, answer);

    LanguageDispatcher::instance().setLanguage(language);
    // Scheduled first because messageDlg does not return until the box is closed. A failing
    // QVERIFY or QCOMPARE in the lambda returns from the lambda only, so the test body carries on
    // and makes its own checks after the call.
    const auto driven = ModalDriver::whenModal([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->text(), "Deseja continuar?");
        QCOMPARE(box->icon(), icon);
        QCOMPARE(buttonTexts(box), texts);
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), expectedDefault);
        if (press == "Esc") {
            ModalDriver::pressKey(box, Qt::Key_Escape);
        } else {
            QAbstractButton* button = buttonWithText(box, press);
            QVERIFY(button);
            button->click();
        }
    });
    const Dialog::Button pressed =
        Dialog::messageDlg("Deseja continuar?", kind, buttons, defaultButton);
    // Shows that the checks in the lambda were reached; the answer alone would not prove that.
    QVERIFY(driven.ran());
    QCOMPARE(pressed, answer);
}

void TestDialogs::messageBoxWithOwnTitle() {
    ModalDriver::whenModal([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), ".:: Advertência ::.");
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // Lines joined by a bare carriage return, and text that looks like markup.
        QCOMPARE(box->text(), "Processo Cancelado!\nTag <STMTTRN> sem fim");
        // Plain text keeps "<STMTTRN>" visible; read as rich text, it would be taken for a tag and
        // vanish from the message.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->buttons().constFirst()->click();
    });
    QCOMPARE(Dialog::messageBox("Processo Cancelado!\rTag <STMTTRN> sem fim", ".:: Advertência ::.",
                                Dialog::Kind::Warning),
             Dialog::Ok);
}

void TestDialogs::refuseShowsAndAborts() {
    ScriptedDialogs dialogs;
    dialogs.expect(Dialog::Kind::Error);
    // The message is shown first and Abort is thrown afterwards, so code that follows a refusal
    // does not run.
    QVERIFY_THROWS_EXCEPTION(Abort, Dialog::refuse("Arquivo Inexistente !", Dialog::Kind::Error));
    // value(0) gives an empty Message when nothing was recorded, so the comparisons below fail
    // cleanly where at(0) would assert.
    const Dialog::Message shown = dialogs.messages().value(0);
    QCOMPARE(shown.text, "Arquivo Inexistente !");
    QCOMPARE(shown.title, "Erro");
    QCOMPARE(shown.buttons, Dialog::OkOnly);
}

void TestDialogs::scriptedRecordsAndAnswers() {
    ScriptedDialogs dialogs;
    // Constructing the ScriptedDialogs is enough to install it: from here on the Dialog functions
    // reach this object and no real box opens.
    Dialogs* const installed = &Dialogs::instance();
    QCOMPARE(installed, static_cast<Dialogs*>(&dialogs));

    QString seenAtQuestion;
    // Answers are used in the order queued: No for the first question, the path for the file
    // chooser, and the callback for the last question. The callback sees the message before it
    // picks the answer.
    dialogs.expect(Dialog::Kind::Confirmation, Dialog::No)
        .chooseFile("/tmp/extrato.ofx")
        .answerWith([&](const Dialog::Message& message) {
            seenAtQuestion = message.text;
            return Dialog::Cancel;
        });

    QCOMPARE(Dialog::messageDlg("Deseja excluir registro?", Dialog::Kind::Confirmation,
                                Dialog::YesNo, Dialog::No),
             Dialog::No);
    Dialog::FileRequest request;
    request.title = "Selecione o arquivo a ser importado";
    request.filters = QStringList{"Todos (*.*)"};
    QCOMPARE(Dialog::getOpenFileName(request), "/tmp/extrato.ofx");
    QCOMPARE(Dialog::messageDlg("Dados alterados. Deseja gravar o registro?",
                                Dialog::Kind::Confirmation, Dialog::YesNoCancel),
             Dialog::Cancel);
    QVERIFY(Dialog::openUrl(QUrl("https://example.com/layout.pdf")));

    QCOMPARE(seenAtQuestion, "Dados alterados. Deseja gravar o registro?");
    const auto& calls = dialogs.calls();
    // Four calls against three queued answers: openUrl is recorded but uses none, which is why the
    // queue still ends at 0. The indexes follow call order: 0 and 2 are the questions, 1 the
    // chooser, 3 the link.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls.at(0).message.defaultButton, Dialog::No);
    QCOMPARE(calls.at(1).type, ScriptedDialogs::CallType::OpenFile);
    QCOMPARE(calls.at(1).file.title, "Selecione o arquivo a ser importado");
    QCOMPARE(calls.at(3).url, QUrl("https://example.com/layout.pdf"));
    QCOMPARE(dialogs.pendingAnswers(), 0);
}

void TestDialogs::scriptedFailsOnUnexpectedQuestions_data() {
    QTest::addColumn<int>("script"); // what is queued
    QTest::newRow("empty queue") << 0;
    QTest::newRow("other kind") << 1;
    QTest::newRow("file answer for a message") << 2;
    // Cancel is queued, but the box offers just Yes and No.
    QTest::newRow("answer not offered") << 3;
}

// The scripted dialogs fail the running test and answer as a user who closes the box
// (No, of Yes and No); nothing is thrown that could end the test executable.
void TestDialogs::scriptedFailsOnUnexpectedQuestions() {
    QFETCH(int, script);
    {
        ScriptedDialogs dialogs;
        if (script == 1)
            dialogs.expect(Dialog::Kind::Information);
        else if (script == 2)
            dialogs.chooseFile("/tmp/x");
        else if (script == 3)
            dialogs.answer(Dialog::Cancel);
        // Starts as NoButton so that the No compared below can only have come from the call.
        Dialog::Button answer = Dialog::NoButton;
        // Applies to the next check made, which is the failure ScriptedDialogs reports inside
        // messageDlg. If it reported none, the comparison of the answer would count as an
        // unexpected pass and the row would fail.
        QEXPECT_FAIL("", "the question was not scripted", Continue);
        answer = Dialog::messageDlg("Pergunta", Dialog::Kind::Confirmation, Dialog::YesNo);
        QCOMPARE(answer, Dialog::No);
        QCOMPARE(dialogs.messages().size(), 1);
        dialogs.clear();
    }
}

// Two actions scheduled up front: the first acts on the screen, the second on the question
// the screen asks while the first action is still running.
void TestDialogs::modalDriverActsInTurn() {
    QDialog screen;
    auto* excluir = new QPushButton("&Exclui", &screen);
    excluir->setObjectName("B_Exclui");
    Dialog::Button answer = Dialog::NoButton;
    QObject::connect(excluir, &QPushButton::clicked, &screen, [&] {
        answer = Dialog::messageDlg("Deseja excluir registro?", Dialog::Kind::Confirmation,
                                    Dialog::YesNo);
    });

    // The click does not return until the question it opens has been answered by the second
    // action. That is why the answer can be compared with Yes on the very next line, while this
    // action is still running.
    const auto onScreen = ModalDriver::whenModal([&](QWidget* widget) {
        QCOMPARE(widget, &screen);
        QVERIFY(ModalDriver::click(widget, "B_Exclui"));
        QCOMPARE(answer, Dialog::Yes);
        screen.accept();
    });
    // Has to be scheduled before screen.exec(), since the test body is blocked from then until the
    // screen closes.
    const auto onQuestion = ModalDriver::whenModal([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        QAbstractButton* sim = buttonWithText(box, "&Sim");
        QVERIFY(sim);
        sim->click();
    });
    QCOMPARE(screen.exec(), int(QDialog::Accepted));
    QVERIFY(onScreen.ran());
    QVERIFY(onQuestion.ran());
}

void TestDialogs::modalDriverClosesAForgottenScreen() {
    QDialog screen;
    screen.setObjectName("F_Esquecida");
    // The empty action leaves the screen open on purpose, so the driver itself must report the
    // failure and close it.
    const auto driven = ModalDriver::whenModal([](QWidget*) {}, 200);
    QEXPECT_FAIL("", "the action left the screen open", Continue);
    screen.exec(); // would hang without the driver's watchdog
    // The action counts as run although it did not close the screen.
    QVERIFY(driven.ran());
    QVERIFY(!screen.isVisible());
}

void TestDialogs::modalDriverGivesUpWhenNothingOpens() {
    const auto driven = ModalDriver::whenModal([](QWidget*) {}, 100);
    QEXPECT_FAIL("", "no modal screen was opened", Continue);
    // Keeps the event loop turning well past the 100 given to the driver, so its failure arrives
    // while the expectation above is still pending.
    QTest::qWait(300);
    QVERIFY(!driven.ran());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

void TestDialogs::fileChooserSpeaksTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("translated");
    QTest::newRow("Portuguese") << int(LanguageId::Portuguese) << true;
    QTest::newRow("Spanish") << int(LanguageId::Spanish) << true;
    // Qt's source texts are already English, so in this row the labels stay as they are.
    QTest::newRow("English") << int(LanguageId::English) << false;
}

// The module's file chooser is Qt's own, and Qt's translations put its texts ("Look in:",
// "File name:") in the dispatcher's language.
void TestDialogs::fileChooserSpeaksTheLanguage() {
    QFETCH(int, language);
    QFETCH(bool, translated);
    // Being a local, it outlives the chooser opened below and is gone before cleanup() switches
    // the language back.
    QtTranslations qtTexts;
    qtTexts.follow(LanguageDispatcher::instance());
    LanguageDispatcher::instance().setLanguage(language);

    // Filled in while the chooser is open, because getOpenFileName hands back just a path.
    QString lookIn;
    QString fileName;
    bool nonNative = false;
    const auto driven = ModalDriver::whenModal([&](QWidget* widget) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        QVERIFY(chooser);
        // The labels read next belong to Qt's own dialog and are found by the object names Qt
        // gives them; a native chooser would have no such widgets to inspect.
        nonNative = chooser->testOption(QFileDialog::DontUseNativeDialog);
        lookIn = chooser->findChild<QLabel*>("lookInLabel")->text();
        fileName = chooser->findChild<QLabel*>("fileNameLabel")->text();
        chooser->reject();
    });
    Dialog::FileRequest request;
    request.title = "Selecione o arquivo a ser importado";
    // Rejecting the chooser gives an empty name, the sign of a cancelled choice.
    QVERIFY(Dialog::getOpenFileName(request).isEmpty());
    QVERIFY(driven.ran());
    QVERIFY(nonNative);
    // For the translated languages it is enough that the text differs from Qt's English, so a
    // reworded translation does not break the test.
    QCOMPARE(lookIn != "Look in:", translated);
    QCOMPARE(fileName != "File &name:", translated);
}
