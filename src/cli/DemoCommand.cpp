#include "DemoCommand.h"

#include "CommandLine.h"
#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "platform/Errors.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>

namespace {

const char* const kUsage = "extrato demo (--sqlite file | --pg conninfo)";

const char* const kDescription =
    "Builds the host database the module needs (schema, routines) with the demo data\n"
    "in a new SQLite file or an empty PostgreSQL database. A database that already\n"
    "holds tables is left alone. The demo data is described in db/demo/README.md.\n"
    "\n"
    "Exit status: 0 built; 2 bad arguments, a database that is not empty, or a\n"
    "database error.";

} // namespace

int runDemoCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption sqlite(QStringLiteral("sqlite"),
                                    QStringLiteral("SQLite database file to create."),
                                    QStringLiteral("file"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("Empty PostgreSQL database (libpq key=value)."),
                                QStringLiteral("conninfo"));
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addOptions({sqlite, pg});
    const auto usage = [&](const QString& message) {
        std::fprintf(stderr, "extrato demo: %s\n\n%s", message.toUtf8().constData(),
                     helpText(parser, kUsage).toUtf8().constData());
        return 2;
    };
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(helpText(parser, kUsage).toUtf8().constData(), stdout);
        return 0;
    }
    if (parser.isSet(sqlite) == parser.isSet(pg) || !parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("give either --sqlite or --pg"));
    const QString connectionName = QStringLiteral("extrato-demo");
    int status = 2;
    try {
        const ConnectionSettings settings = parser.isSet(sqlite)
                                                ? ConnectionSettings::sqlite(parser.value(sqlite))
                                                : ConnectionSettings::postgres(parser.value(pg));
        if (parser.isSet(sqlite) && QFileInfo::exists(parser.value(sqlite)))
            throw Error(QStringLiteral("\"%1\" already exists.").arg(parser.value(sqlite)));
        QSqlDatabase db = HostDatabase::open(settings, connectionName);
        if (!HostDatabase::isEmpty(db))
            throw Error(QStringLiteral("The database is not empty: nothing was done."));
        HostDatabase::createSchema(db);
        HostDatabase::loadDemo(db);
        db.close();
        status = 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "extrato demo: %s\n", error.message().toUtf8().constData());
    }
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}
