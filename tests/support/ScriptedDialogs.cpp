/*
 * Replaces the installed dialogs for its lifetime, answering from a queue scripted beforehand and
 * recording each call. Messages and file dialogs share that one queue, so they must come in the
 * order they were scripted. A request that does not suit the front entry fails the test and leaves
 * the entry queued.
 */
#include "ScriptedDialogs.h"

#include <QTest>

QString toString(Dialog::Kind kind) {
    switch (kind) {
    case Dialog::Kind::Warning:
        return QStringLiteral("warning");
    case Dialog::Kind::Error:
        return QStringLiteral("error");
    case Dialog::Kind::Confirmation:
        return QStringLiteral("confirmation");
    case Dialog::Kind::Information:
        return QStringLiteral("information");
    case Dialog::Kind::Plain:
        break;
    }
    return QStringLiteral("plain");
}

namespace {

QString describe(const Dialog::Message& message) {
    return QStringLiteral("%1 message \"%2\" titled \"%3\"")
        .arg(toString(message.kind), message.text, message.title);
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::install(previous_);
    // The previous dialogs are back in place by now, whether or not answers remain.
    if (answers_.empty())
        return;
    const QByteArray text =
        QStringLiteral("%1 scripted answer(s) were never asked for").arg(answers_.size()).toUtf8();
    // A test that has already failed may well stop before its remaining dialogs, so leftovers then
    // only warn.
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", text.constData());
}

ScriptedDialogs& ScriptedDialogs::expect(Dialog::Kind kind, Dialog::Button answer) {
    // The fields are, in order: for a file dialog, expected kind, button, responder, path.
    answers_.push_back({false, kind, answer, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(Dialog::Button answer) {
    // Without a kind, the answer suits a message of any kind.
    answers_.push_back({false, std::nullopt, answer, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerWith(Responder responder) {
    // The button here is a placeholder: message() asks the responder instead.
    answers_.push_back({false, std::nullopt, Dialog::NoButton, std::move(responder), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::chooseFile(const QString& path) {
    // An empty path reads the same as a cancelled dialog.
    answers_.push_back({true, std::nullopt, Dialog::NoButton, {}, path});
    return *this;
}

QList<Dialog::Message> ScriptedDialogs::messages() const {
    QList<Dialog::Message> result;
    for (const Call& call : calls_)
        if (call.type == CallType::Message)
            result.append(call.message);
    return result;
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList result;
    for (const Dialog::Message& message : messages())
        result.append(message.text);
    return result;
}

void ScriptedDialogs::clear() {
    calls_.clear();
    // Dropped answers are not reported by the destructor.
    answers_.clear();
}

void ScriptedDialogs::fail(const QString& what) {
    const QByteArray text = what.toUtf8();
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", text.constData());
}

namespace {

// What a user who closes the box answers.
Dialog::Button closingAnswer(Dialog::Buttons offered) {
    // The order matters: a box with Yes and No gives No, one with only Ok gives Ok.
    for (Dialog::Button button : {Dialog::Cancel, Dialog::No, Dialog::Ok, Dialog::Yes})
        if (offered.testFlag(button))
            return button;
    return Dialog::Ok;
}

} // namespace

Dialog::Button ScriptedDialogs::message(const Dialog::Message& message) {
    calls_.append({CallType::Message, message, {}, {}});
    // A message that names no buttons is treated as offering Ok alone.
    const Dialog::Buttons offered = message.buttons ? message.buttons : Dialog::OkOnly;
    if (answers_.empty()) {
        fail(QStringLiteral("Unexpected %1: no answer queued").arg(describe(message)));
        return closingAnswer(offered);
    }
    // Copied, because the entry is popped before its responder runs; the responder may then queue
    // further answers.
    const Answer next = answers_.front();
    if (next.forFile) {
        fail(QStringLiteral("Unexpected %1: a file dialog was expected").arg(describe(message)));
        return closingAnswer(offered);
    }
    if (next.kind && *next.kind != message.kind) {
        fail(QStringLiteral("Unexpected %1: a %2 message was expected")
                 .arg(describe(message), toString(*next.kind)));
        return closingAnswer(offered);
    }
    answers_.pop_front();
    const Dialog::Button button = next.responder ? next.responder(message) : next.button;
    // Answering Yes to a box with only Ok fails the test and returns Ok. Unlike the mismatches
    // above, this has already used up the answer.
    if (!offered.testFlag(button)) {
        fail(
            QStringLiteral("The scripted answer is not a button of the %1").arg(describe(message)));
        return closingAnswer(offered);
    }
    return button;
}

QString ScriptedDialogs::fileAnswer(CallType type, const Dialog::FileRequest& request) {
    calls_.append({type, {}, request, {}});
    // A message answer at the front is left in place for the message it was meant for.
    if (answers_.empty() || !answers_.front().forFile) {
        fail(QStringLiteral("Unexpected file dialog \"%1\": no file answer queued")
                 .arg(request.title));
        return {}; // cancelled
    }
    const QString path = answers_.front().path;
    answers_.pop_front();
    return path;
}

QString ScriptedDialogs::getOpenFileName(const Dialog::FileRequest& request) {
    return fileAnswer(CallType::OpenFile, request);
}

QString ScriptedDialogs::getSaveFileName(const Dialog::FileRequest& request) {
    return fileAnswer(CallType::SaveFile, request);
}

bool ScriptedDialogs::openUrl(const QUrl& url) {
    // Takes nothing from the queue: the result is the same preset value for every URL.
    calls_.append({CallType::OpenUrl, {}, {}, url});
    return openUrlResult_;
}
