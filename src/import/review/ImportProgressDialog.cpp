#include "import/review/ImportProgressDialog.h"

#include "import/session/ImportSession.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>
#include <limits>

ImportProgressDialog::ImportProgressDialog(ImportSession& session, QWidget* parent,
                                           int minimumDurationMs)
    : session_(session), minimumDurationMs_(minimumDurationMs), previous_(session.Progress()),
      dialog_(std::make_unique<QProgressDialog>(parent)) {
    started_.start();
    dialog_->setObjectName(QStringLiteral("ProgressoImportacao"));
    dialog_->setWindowTitle(QStringLiteral("Importação de Extrato Bancário"));
    dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog_->setWindowModality(Qt::WindowModal);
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
        return QStringLiteral("Lendo o arquivo...");
    case Step::Staging:
        return QStringLiteral("Gravando as linhas do arquivo...");
    case Step::Validating:
        return QStringLiteral("Validando as linhas importadas...");
    case Step::Posting:
        return QStringLiteral("Gravando o extrato bancário...");
    }
    return QString();
}

void ImportProgressDialog::report(Step step, qint64 done, qint64 total) {
    if (dialog_->wasCanceled())
        throw Abort();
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
    if (dialog_->wasCanceled())
        throw Abort();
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
