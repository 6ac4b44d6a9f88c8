#include "import/review/ImportProgressDialog.h"

#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>
#include <limits>

ImportProgressDialog::ImportProgressDialog(ImportSession& session, QWidget* parent,
                                           int minimumDurationMs)
    : work_(&session), session_(session), minimumDurationMs_(minimumDurationMs),
      previous_(session.Progress()), dialog_(std::make_unique<QProgressDialog>(parent)) {
    started_.start();
    dialog_->setObjectName(QStringLiteral("ProgressoImportacao"));
    dialog_->setWindowTitle(
        QCoreApplication::translate("ImportProgressDialog", "Importação de Extrato Bancário"));
    dialog_->setCancelButtonText(QCoreApplication::translate("ImportProgressDialog", "Cancelar"));
    // Not modal: the work holds the input of the windows under it (LongWork), and a modal
    // window would make the application drop a key or click meant for them before the
    // work heard it (Esc pressed on the screen, which keeps the keyboard when no window
    // manager hands it to the new window).
    // The window shows when this import has run long enough (report), not by the dialog's
    // own estimate, which starts over with each step and so missed the steps that are
    // short one by one, and the waits between them.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumWidth(380);
    session_.SetProgress(this);
}

ImportProgressDialog::~ImportProgressDialog() {
    session_.SetProgress(previous_);
}

QString ImportProgressDialog::textOf(Step step) {
    switch (step) {
    case Step::Reading:
        return QCoreApplication::translate("ImportProgressDialog", "Lendo o arquivo...");
    case Step::Staging:
        return QCoreApplication::translate("ImportProgressDialog",
                                           "Gravando as linhas do arquivo...");
    case Step::Validating:
        return QCoreApplication::translate("ImportProgressDialog",
                                           "Validando as linhas importadas...");
    case Step::Posting:
        return QCoreApplication::translate("ImportProgressDialog",
                                           "Gravando o extrato bancário...");
    }
    return QString();
}

QString ImportProgressDialog::cancelledText(Step step) {
    if (step == Step::Posting)
        return QCoreApplication::translate(
            "ImportProgressDialog",
            "Gravação do extrato cancelada. Nenhum lançamento foi gravado.");
    return QCoreApplication::translate(
        "ImportProgressDialog", "Importação do arquivo cancelada. Nenhuma linha foi importada.");
}

void ImportProgressDialog::run(ImportSession& session, QWidget* parent, QWidget* leave,
                               const std::function<void()>& work) {
    std::optional<Step> cancelled;
    {
        ImportProgressDialog progress(session, parent);
        if (leave)
            progress.work().cancelledBy(leave);
        try {
            work();
        } catch (const Abort&) {
            cancelled = progress.cancelled();
            if (!cancelled)
                throw;
        }
    }
    if (!cancelled)
        return;
    // Told once the progress window is gone and the work undone.
    Dialog::messageDlg(cancelledText(*cancelled), Dialog::Kind::Information);
    throw Abort();
}

void ImportProgressDialog::checkCancelled(Step step) {
    if (dialog_->wasCanceled() || work_.cancelRequested()) {
        cancelled_ = step;
        throw Abort();
    }
}

void ImportProgressDialog::report(Step step, qint64 done, qint64 total) {
    checkCancelled(step);
    // The dialog counts in int: a larger count is shown in proportion.
    const qint64 scale = total > std::numeric_limits<int>::max() / 2 ? total / 1000000 + 1 : 1;
    QString text = textOf(step);
    if (step != Step::Reading && total > 0)
        text += QStringLiteral("\n%1 de %2").arg(done).arg(total);
    dialog_->setLabelText(text);
    dialog_->setMaximum(int(total / scale)); // 0: a wait, shown as a busy bar
    dialog_->setValue(int(done / scale));
    if (!dialog_->isVisible()) {
        const qint64 elapsed = started_.elapsed();
        const bool wait = total == 0;
        if (elapsed >= minimumDurationMs_ || (wait && elapsed >= minimumDurationMs_ / 4))
            mostra();
    }
    // The windows repaint, and "Cancelar" is heard, between batches of lines.
    QCoreApplication::processEvents();
    checkCancelled(step);
}

// Shows the window and lets it reach the screen painted: the report may be followed by a
// statement that keeps the event loop away for seconds.
void ImportProgressDialog::mostra() {
    dialog_->show();
    QElapsedTimer waited;
    waited.start();
    while (!(dialog_->windowHandle() && dialog_->windowHandle()->isExposed()) &&
           waited.elapsed() < 250) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    dialog_->repaint();
}
