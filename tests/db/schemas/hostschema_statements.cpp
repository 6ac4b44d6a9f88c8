// Prints the DDL that HostSchema makes of db/common/schema.sql for one backend, as a
// script: what freeze.sh keeps of a release whose schema was made this way.
#include "HostSchema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 ||
        (arguments[1] != QLatin1String("sqlite") && arguments[1] != QLatin1String("postgres"))) {
        QTextStream(stderr) << "usage: hostschema_statements sqlite|postgres\n";
        return 2;
    }
    const auto backend = arguments[1] == QLatin1String("sqlite") ? HostSchema::Backend::Sqlite
                                                                 : HostSchema::Backend::Postgres;
    QTextStream out(stdout);
    for (const QString& statement : HostSchema::statements(backend))
        out << statement << ";\n\n";
    return 0;
}
