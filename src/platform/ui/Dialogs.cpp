#include "platform/ui/Dialogs.h"

#include "platform/Errors.h"
#include "platform/ui/Language.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QUrl>
#include <array>
#include <utility>

namespace Dialog {
namespace {

// Order in which buttons are laid out and the first one is chosen as default.
constexpr std::array<Button, 4> buttonOrder{Ok, Yes, No, Cancel};

Translations buttonTexts(Button button) {
    switch (button) {
    case Ok:
        return {QStringLiteral("OK"), QString(), QString()};
    case Cancel:
        return {QStringLiteral("Cancelar"), QString(), QStringLiteral("Cancel")};
    case Yes:
        return {QStringLiteral("&Sim"), QStringLiteral("&Sí"), QStringLiteral("&Yes")};
    case No:
        return {QStringLiteral("&Não"), QStringLiteral("&No"), QStringLiteral("&No")};
    case NoButton:
        break;
    }
    return {};
}

Translations kindCaptions(Kind kind) {
    switch (kind) {
    case Kind::Warning:
        return {QStringLiteral("Advertência"), QStringLiteral("Advertencia"),
                QStringLiteral("Warning")};
    case Kind::Error:
        return {QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error")};
    case Kind::Confirmation:
        return {QStringLiteral("Confirmação"), QStringLiteral("Confirmación"),
                QStringLiteral("Confirm")};
    case Kind::Information:
        return {QStringLiteral("Informação"), QStringLiteral("Información"),
                QStringLiteral("Information")};
    case Kind::Plain:
        break;
    }
    return {};
}

QMessageBox::Icon iconOf(Kind kind) {
    switch (kind) {
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Confirmation:
        return QMessageBox::Question;
    case Kind::Information:
        return QMessageBox::Information;
    case Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button button) {
    switch (button) {
    case Ok:
    case Yes:
        return QMessageBox::AcceptRole;
    case No:
        return QMessageBox::NoRole;
    case Cancel:
    case NoButton:
        break;
    }
    return QMessageBox::RejectRole;
}

// What closing the box with Esc or the title bar means.
Button escapeAnswer(Buttons buttons) {
    for (Button b : {Cancel, No})
        if (buttons.testFlag(b))
            return b;
    return buttons == OkOnly ? Ok : NoButton;
}

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Icons and kinds of the chooser's files told by their names alone. Qt's own provider reads
// the start of every file the chooser lists to tell its kind, and opening and closing a
// file drops every POSIX lock this process holds on it: listing the folder of an open
// SQLite database would silently give up the locks of the host's connection, and the next
// program to close the database would take itself for the last one and remove the
// write-ahead log the host still writes to.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    }
};

QString runFileDialog(const FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(dialogParent(), request.title, request.fileName);
    NameOnlyIconProvider names;
    dialog.setIconProvider(&names);
    // Qt's own chooser, not the desktop's: it speaks the module's language (Qt's
    // translations), where a desktop dialog would speak the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
            dialog.selectNameFilter(request.filters.at(request.filterIndex));
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    const NormalCursor user;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

Dialogs* installed = nullptr;

} // namespace

int modalResult(Button button) {
    switch (button) {
    case Ok:
        return 1;
    case Cancel:
        return 2;
    case Yes:
        return 6;
    case No:
        return 7;
    case NoButton:
        break;
    }
    return 0;
}

Button firstButton(Buttons buttons) {
    for (Button b : buttonOrder)
        if (buttons.testFlag(b))
            return b;
    return NoButton;
}

QString kindCaption(Kind kind) {
    if (kind == Kind::Plain)
        return QApplication::applicationDisplayName();
    return translated(kindCaptions(kind), LanguageDispatcher::instance().language());
}

QString buttonText(Button button) {
    return translated(buttonTexts(button), LanguageDispatcher::instance().language());
}

Button messageDlg(const QString& text, Kind kind, Buttons buttons, Button defaultButton) {
    return Dialogs::instance().message({kind, kindCaption(kind), text, buttons, defaultButton});
}

Button messageBox(const QString& text, const QString& title, Kind kind, Buttons buttons) {
    return Dialogs::instance().message({kind, title, text, buttons, NoButton});
}

void showMessage(const QString& text) {
    Dialogs::instance().message({Kind::Plain, kindCaption(Kind::Plain), text, OkOnly, Ok});
}

void refuse(const QString& text, Kind kind) {
    messageDlg(text, kind, OkOnly);
    throw ::Abort();
}

QString getOpenFileName(const FileRequest& request) {
    return Dialogs::instance().getOpenFileName(request);
}

QString getSaveFileName(const FileRequest& request) {
    return Dialogs::instance().getSaveFileName(request);
}

bool openUrl(const QUrl& url) {
    return Dialogs::instance().openUrl(url);
}

} // namespace Dialog

Dialogs& Dialogs::instance() {
    static QtDialogs real;
    return Dialog::installed ? *Dialog::installed : real;
}

Dialogs* Dialogs::install(Dialogs* dialogs) {
    return std::exchange(Dialog::installed, dialogs);
}

Dialog::Button QtDialogs::message(const Dialog::Message& message) {
    using namespace Dialog;
    // Texts are built with a bare carriage return between lines, and may hold '<' (file
    // contents, server messages): show them as plain lines.
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(iconOf(message.kind), message.title, text, QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    const Buttons buttons = message.buttons ? message.buttons : OkOnly;
    const Button defaultButton =
        buttons.testFlag(message.defaultButton) && message.defaultButton != NoButton
            ? message.defaultButton
            : firstButton(buttons);
    const Button escape = escapeAnswer(buttons);

    std::vector<std::pair<QPushButton*, Button>> pushButtons;
    for (Button b : buttonOrder) {
        if (!buttons.testFlag(b))
            continue;
        QPushButton* push = box.addButton(buttonText(b), roleOf(b));
        pushButtons.emplace_back(push, b);
        if (b == defaultButton)
            box.setDefaultButton(push);
        if (b == escape)
            box.setEscapeButton(push);
    }
    const NormalCursor user;
    box.exec();
    for (const auto& [push, b] : pushButtons)
        if (box.clickedButton() == push)
            return b;
    return escape;
}

QString QtDialogs::getOpenFileName(const Dialog::FileRequest& request) {
    return Dialog::runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogs::getSaveFileName(const Dialog::FileRequest& request) {
    return Dialog::runFileDialog(request, QFileDialog::AcceptSave);
}

bool QtDialogs::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
