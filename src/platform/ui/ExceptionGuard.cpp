/*
 * Turns exceptions that escape a handler into a message or into silence. runGuarded and the
 * application's notify pass them to handleException, which drops Abort and gives the text of
 * others to the installed handler, or to the error box when none is set. If that reporting throws
 * as well, the error box is tried once more, and after that just the log is left.
 */
#include "platform/ui/ExceptionGuard.h"

#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtDebug>

namespace {

ExceptionHandler& installedHandler() {
    // Being local, the handler is constructed on first use, whatever the order in which other
    // statics are initialised.
    static ExceptionHandler handler;
    return handler;
}

void showError(const QString& message) {
    Dialog::messageDlg(message, Dialog::Kind::Error);
}

// Last resort when the exception handler failed: the user still learns what went wrong.
void showPlainError(const QString& message) noexcept {
    // An exception leaving this noexcept function would end the program, so a failing box is only
    // logged.
    try {
        showError(message);
    } catch (...) {
        qWarning("Could not show the error \"%s\"", qUtf8Printable(message));
    }
}

bool isAbort(std::exception_ptr exception) {
    try {
        // Rethrowing is the way to learn the type behind the pointer. It must not be null, which
        // handleException checks first.
        std::rethrow_exception(exception);
    } catch (const Abort&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void setExceptionHandler(ExceptionHandler handler) {
    installedHandler() = std::move(handler);
}

QString exceptionMessage(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const Error& error) {
        // The first matching catch wins, so Error's own text comes before a what().
        return error.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QCoreApplication::translate("ExceptionGuard", "Erro desconhecido.");
    }
}

void handleException(std::exception_ptr exception) noexcept {
    if (!exception || isAbort(exception))
        return;
    const QString message = exceptionMessage(exception);
    try {
        if (const ExceptionHandler& handler = installedHandler())
            handler(message);
        else
            showError(message);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A handler may itself throw Abort to stop quietly; no second box follows then.
        if (isAbort(failure))
            return;
        // Translating the message can fail too (a lost connection); never let that through.
        qWarning("The exception handler failed (%s) while reporting \"%s\"",
                 qUtf8Printable(exceptionMessage(failure)), qUtf8Printable(message));
        showPlainError(message);
    }
}

bool runGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (...) {
        handleException(std::current_exception());
        // False covers Abort too, so a caller cannot tell a quiet stop from a reported error.
        return false;
    }
}

void guardedSingleShot(int msec, const QObject* context, std::function<void()> handler) {
    // The handler is moved into the timer's closure because it runs after this call has returned.
    // If the context is destroyed earlier, Qt does not run it.
    QTimer::singleShot(msec, context, [handler = std::move(handler)] { runGuarded(handler); });
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}
