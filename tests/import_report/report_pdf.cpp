// Writes the inconsistency report over a small staged file of the demo database to the
// PDF file named on the command line.
#include "ScreenFixture.h"
#include "StagedInconsistencies.h"
#include "import/report/RB_Inconsistencias.h"
#include "platform/data/Database.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf\n", argv[0]);
        return 2;
    }
    ScreenFixture server(ScreenFixture::OwnConnection);
    Database& database = server.connection();
    {
        ImportSession session(database);
        StagedInconsistencies::stage(session);
        writeInconsistenciasPdf(session, QString::fromLocal8Bit(argv[1]));
        session.DesfazTransacao();
    }
    return 0;
}
