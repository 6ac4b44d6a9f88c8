#pragma once
// The progress window of a long import: while it lives, the session's reports (reading
// the file, staging, validating, posting) show in a modal progress dialog over `parent`,
// the windows repaint between batches of lines, and "Cancelar" cancels the import (the
// session rolls back: nothing staged, or nothing posted). Files that take less than a
// moment never show it: the window appears at the first report once the import has run
// `minimumDurationMs`, or, before a wait that cannot be counted (which costs a multiple
// of the work before it), once it has run a quarter of that, so that a blocking
// statement never leaves the screens without it.
#include "import/session/ImportProgress.h"

#include <QElapsedTimer>
#include <memory>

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

    static QString textOf(Step step);

private:
    void mostra();

    ImportSession& session_;
    int minimumDurationMs_;
    QElapsedTimer started_;
    ImportProgress* previous_;
    std::unique_ptr<QProgressDialog> dialog_;
};
