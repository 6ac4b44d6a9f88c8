#pragma once
// The progress window of a long import: while it lives, the session's reports (reading
// the file, staging, validating, posting) show in a modal progress dialog over `parent`,
// the windows repaint between batches of lines, and "Cancelar" cancels the import (the
// session rolls back: nothing staged, or nothing posted). Files that take less than a
// moment never show it: the window appears at the first report once the import has run
// `minimumDurationMs`, or, before a wait that cannot be counted (which costs a multiple
// of the work before it), once it has run a quarter of that, so that a blocking
// statement never leaves the screens without it.
//
// The progress window owns the import's long work (LongWork): while it lives, the windows
// under it take no input, and a second staging or posting of the same session refuses to
// start. Esc, the window's close button or the screen's leave control (`run`) cancel like
// "Cancelar".
#include "import/session/ImportProgress.h"
#include "platform/ui/LongWork.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>

class ImportSession;
class QProgressDialog;
class QWidget;

class ImportProgressDialog final : public ImportProgress {
public:
    ImportProgressDialog(ImportSession& session, QWidget* parent, int minimumDurationMs = 400);
    ~ImportProgressDialog() override;
    ImportProgressDialog(const ImportProgressDialog&) = delete;
    ImportProgressDialog& operator=(const ImportProgressDialog&) = delete;

    void report(Step step, qint64 done, qint64 total) override;

    QProgressDialog& window() { return *dialog_; }
    LongWork& work() { return work_; }
    // The user cancelled the work, during this step.
    std::optional<Step> cancelled() const { return cancelled_; }

    static QString textOf(Step step);
    // What the screen says once a work cancelled during `step` is undone.
    static QString cancelledText(Step step);

    // Runs `work` (a staging or a posting of `session`) under the progress window over
    // `parent`; `leave` is the screen's control that leaves it. When the user cancels, the
    // work undoes itself, the screen says so, and Abort ends the action.
    static void run(ImportSession& session, QWidget* parent, QWidget* leave,
                    const std::function<void()>& work);

private:
    void mostra();
    void checkCancelled(Step step);

    LongWork work_;
    ImportSession& session_;
    int minimumDurationMs_;
    QElapsedTimer started_;
    ImportProgress* previous_;
    std::unique_ptr<QProgressDialog> dialog_;
    std::optional<Step> cancelled_;
};
