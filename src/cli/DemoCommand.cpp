/*
 * Builds the host schema and the demo data in a database that has to be new or empty.
 * parseArguments yields the connection settings and the SQLite path, and build does the work
 * through withDatabase. Each refusal in build is thrown as an Error, which runSubcommand prints
 * before returning status 2.
 */
#include "DemoCommand.h"

#include "CommandLine.h"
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

struct DemoOptions {
    ConnectionSettings database;
    QString sqliteFile; // empty for PostgreSQL
};

DemoOptions parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const DatabaseOptions database("SQLite database file to create.",
                                   "Empty PostgreSQL database (libpq key=value).");
    parseCommandLine(parser, arguments, kDescription, {database.sqlite, database.pg});
    // ToCreate lets read accept a path where no file exists yet; a file that does exist is refused
    // later, in build.
    DemoOptions options{database.read(parser, DatabaseOptions::SqliteFile::ToCreate),
                        database.sqliteFile(parser)};
    if (!parser.positionalArguments().isEmpty())
        throw DatabaseOptions::eitherOne();
    return options;
}

int build(const DemoOptions& options) {
    // Must run before the database is opened, since opening a SQLite path creates the file. With
    // PostgreSQL the path is empty and only the isEmpty test below applies.
    if (!options.sqliteFile.isEmpty() && QFileInfo::exists(options.sqliteFile))
        throw Error(QStringLiteral("extrato demo: \"%1\" already exists.").arg(options.sqliteFile));
    withDatabase(options.database, QStringLiteral("extrato-demo"), [](QSqlDatabase& db) {
        if (!HostDatabase::isEmpty(db))
            throw Error(
                QStringLiteral("extrato demo: the database is not empty: nothing was done."));
        // The schema comes first because the demo rows need its tables.
        HostDatabase::createSchema(db);
        HostDatabase::loadDemo(db);
    });
    return 0;
}

} // namespace

int runDemoCommand(const QStringList& arguments) {
    return runSubcommand("demo", kUsage, arguments, parseArguments, build);
}
