// Writes the inconsistency report over a small staged file of the demo database to the
// PDF file named on the command line.
#include "PdfProgram.h"
#include "StagedInconsistencies.h"
#include "TestDatabase.h"
#include "import/report/RB_Inconsistencias.h"
#include "platform/data/Database.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString pdf = pdfFileArgument(argc, argv);
    TestDatabase server;
    Database& database = server.ownConnection();
    {
        ImportSession session(database);
        StagedInconsistencies::stage(session);
        writeInconsistenciasPdf(session, pdf);
        session.DesfazTransacao();
    }
    return 0;
}
