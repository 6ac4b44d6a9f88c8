#pragma once
// Every message box, question, file dialog and shell "open" of the module goes through
// the current Dialogs. The default shows real Qt dialogs; tests install a scripted one.
#include <QFlags>
#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

namespace Dialog {

enum class Kind { Warning, Error, Confirmation, Information, Plain };

enum Button {
    NoButton = 0x00,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
};
Q_DECLARE_FLAGS(Buttons, Button)

inline constexpr Buttons OkOnly{Ok};
inline constexpr Buttons OkCancel{Ok | Cancel};
inline constexpr Buttons YesNo{Yes | No};
inline constexpr Buttons YesNoCancel{Yes | No | Cancel};

// The modal result a screen stores for an answer: 1 OK, 2 Cancel, 6 Yes, 7 No; 0 when
// nothing was pressed.
int modalResult(Button button);

// One message box as asked.
struct Message {
    Kind kind = Kind::Information;
    QString title;
    QString text;
    Buttons buttons = OkOnly;
    Button defaultButton = NoButton; // NoButton: the first of `buttons`
};

// One file dialog as asked.
struct FileRequest {
    QString title;
    QString fileName;    // initial file or folder
    QStringList filters; // "Arquivos OFX (*.ofx)", in the order offered
    int filterIndex = 0; // the entry selected when the dialog opens
    QString defaultSuffix;
};

// The first of `buttons` in the order OK, Yes, No, Cancel.
Button firstButton(Buttons buttons);

// Caption of a message kind and text of a button in the active language.
QString kindCaption(Kind kind);
QString buttonText(Button button);

} // namespace Dialog

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialog::Buttons)

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Returns the pressed button; closing the box counts as Cancel or No when offered.
    virtual Dialog::Button message(const Dialog::Message& message) = 0;
    // Return the chosen path, or an empty text when the user cancels.
    virtual QString getOpenFileName(const Dialog::FileRequest& request) = 0;
    virtual QString getSaveFileName(const Dialog::FileRequest& request) = 0;
    // The shell's "open" of a document or address; false when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;

    // The process-wide current instance; the real Qt dialogs unless one was installed.
    static Dialogs& instance();
    // Makes `dialogs` current (not owned) and returns the one it replaces; nullptr
    // brings back the real dialogs.
    static Dialogs* install(Dialogs* dialogs);
};

// Real Qt dialogs, parented to the active window.
class QtDialogs : public Dialogs {
public:
    Dialog::Button message(const Dialog::Message& message) override;
    QString getOpenFileName(const Dialog::FileRequest& request) override;
    QString getSaveFileName(const Dialog::FileRequest& request) override;
    bool openUrl(const QUrl& url) override;
};

// The calls screens make, on the current Dialogs.
namespace Dialog {

// A message box titled with its kind's caption ("Advertência", "Erro", "Confirmação",
// "Informação"), as the standard message dialog shows it.
Button messageDlg(const QString& text, Kind kind, Buttons buttons = OkOnly,
                  Button defaultButton = NoButton);
// A message box with a title of the caller's.
Button messageBox(const QString& text, const QString& title, Kind kind = Kind::Plain,
                  Buttons buttons = OkOnly);
// A plain box with an OK button, titled with the application's name.
void showMessage(const QString& text);
// Shows `text` with an OK button and ends the user action silently (throws Abort).
[[noreturn]] void refuse(const QString& text, Kind kind = Kind::Warning);

QString getOpenFileName(const FileRequest& request);
QString getSaveFileName(const FileRequest& request);
bool openUrl(const QUrl& url);

} // namespace Dialog
