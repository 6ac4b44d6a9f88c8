#pragma once
// The inconsistency report of the import: the inconsistencies of the staged file (the
// session's Q_Inconsistencias), one group per kind, each staged line that has one named
// by its day, document and history, with the error and what to do about it side by side
// under it, their count, and a footer with the user of the database session and the time
// of issue.
#include <QString>
#include <memory>

class ImportSession;
class Report;
class QWidget;

// The report over the session's Q_Inconsistencias (opened first if it is closed) and the
// staged lines each inconsistency was found on. Its
// BeforePrint puts the session's user name in the footer label ppUsuarioNome.
std::unique_ptr<Report> RB_Inconsistencias(ImportSession& session);

// Shows the report in the preview window in front of `parent`; returns when the window
// closes.
void previewInconsistencias(ImportSession& session, QWidget* parent);

// Writes the report to a PDF file; Error when the file cannot be written.
void writeInconsistenciasPdf(ImportSession& session, const QString& path);
