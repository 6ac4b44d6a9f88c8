// The picture of the preview window over the inconsistency report, for the documentation:
//   xvfb-run -s "-screen 0 1280x900x24" build/tests/import_report/import_report_screenshots
//       docs/screenshots   (the output folder)
#include "StagedInconsistencies.h"
#include "TestDatabase.h"
#include "import/report/RB_Inconsistencias.h"
#include "platform/data/Database.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    TestDatabase server;
    Database& database = server.ownConnection();
    {
        ImportSession session(database);
        StagedInconsistencies::stage(session);
        QTimer::singleShot(1000, [&] {
            if (QWidget* preview = QApplication::activeModalWidget()) {
                preview->grab().save(folder.filePath("preview.png"));
                preview->close();
            }
        });
        previewInconsistencias(session, nullptr);
        session.DesfazTransacao();
    }
    return 0;
}
