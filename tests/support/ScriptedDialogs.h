#pragma once
// Dialogs for tests: records every message and file dialog the code asks for, and answers
// from a queue the test fills beforehand. Installed for its lifetime.
//
//   ScriptedDialogs dialogs;
//   dialogs.expect(Dialog::Kind::Confirmation, Dialog::Yes);
//   screen.B_Exclui->click();
//   QCOMPARE(dialogs.messages().at(0).text, "Deseja excluir registro?");
//
// A question with no answer queued, or of another kind than the one expected, fails the
// current test and is answered as a user who closes the box would (Cancel, else No, else
// OK; a file dialog is cancelled): the code under test goes on as after a refusal, and
// nothing is thrown that could end the whole test executable.
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

class ScriptedDialogs : public Dialogs {
public:
    enum class CallType { Message, OpenFile, SaveFile, OpenUrl };

    struct Call {
        CallType type;
        Dialog::Message message;  // for messages
        Dialog::FileRequest file; // for file dialogs
        QUrl url;                 // for OpenUrl
    };

    using Responder = std::function<Dialog::Button(const Dialog::Message&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue answers, used in order.
    ScriptedDialogs& expect(Dialog::Kind kind, Dialog::Button answer = Dialog::Ok);
    ScriptedDialogs& answer(Dialog::Button answer); // a message of any kind
    // Decides at the moment of the question, when the test must look at the screen then.
    ScriptedDialogs& answerWith(Responder responder);
    // The path a file dialog returns; an empty path is a cancelled dialog.
    ScriptedDialogs& chooseFile(const QString& path);
    // What openUrl reports (true unless told otherwise); it needs no queued answer.
    void setOpenUrlResult(bool result) { openUrlResult_ = result; }

    const QList<Call>& calls() const { return calls_; }
    QList<Dialog::Message> messages() const;
    // The texts of the messages shown, in order (handy with QCOMPARE).
    QStringList messageTexts() const;
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    Dialog::Button message(const Dialog::Message& message) override;
    QString getOpenFileName(const Dialog::FileRequest& request) override;
    QString getSaveFileName(const Dialog::FileRequest& request) override;
    bool openUrl(const QUrl& url) override;

private:
    struct Answer {
        bool forFile = false;
        std::optional<Dialog::Kind> kind;
        Dialog::Button button = Dialog::Ok;
        Responder responder;
        QString path;
    };

    void fail(const QString& what);
    QString fileAnswer(CallType type, const Dialog::FileRequest& request);

    Dialogs* previous_;
    QList<Call> calls_;
    std::deque<Answer> answers_;
    bool openUrlResult_ = true;
};

QString toString(Dialog::Kind kind);
