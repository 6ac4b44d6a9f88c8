/*
 * Upgrades a host database from the command line. runSubcommand is given two functions:
 * parseArguments turns the options into connection settings, and upgrade takes such settings and
 * does the work through withDatabase. Inside upgrade an empty database is refused before the
 * schema is touched, and the steps applied are listed afterwards. Failures leave as exceptions, so
 * the return value is 0 whenever upgrade returns.
 */
#include "UpgradeCommand.h"

#include "CommandLine.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "platform/Errors.h"

#include <QCommandLineParser>
#include <QSqlDatabase>
#include <cstdio>

namespace {

const char* const kUsage = "extrato upgrade (--sqlite file | --pg conninfo)";

const char* const kDescription =
    "Brings a host database built by an earlier release to the schema this program\n"
    "needs, applying the missing steps of the schema's history in one transaction: all\n"
    "of them or, when one fails, none. Run it as a user allowed to change the schema\n"
    "(on PostgreSQL the owner of the company database). Prints the version found and\n"
    "each step applied.\n"
    "\n"
    "Exit status: 0 up to date (upgraded or already so); 2 bad arguments, a database\n"
    "newer than this program, or a database error (nothing was changed).";

ConnectionSettings parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const DatabaseOptions database("SQLite database file to upgrade.",
                                   "PostgreSQL database to upgrade (libpq key=value).");
    parseCommandLine(parser, arguments, kDescription, {database.sqlite, database.pg});
    ConnectionSettings settings = database.read(parser, DatabaseOptions::SqliteFile::Existing);
    // Only options are accepted: a stray word, such as a file name given without --sqlite, raises
    // the same error object that DatabaseOptions offers for a wrong choice of database.
    if (!parser.positionalArguments().isEmpty())
        throw DatabaseOptions::eitherOne();
    return settings;
}

int upgrade(const ConnectionSettings& settings) {
    withDatabase(settings, QStringLiteral("extrato-upgrade"), [](QSqlDatabase& db) {
        if (HostDatabase::isEmpty(db))
            throw Error(QStringLiteral("extrato upgrade: the database holds no host schema: "
                                       "nothing was done."));
        // The version must be read and printed before the upgrade, or the line would show the
        // version the database ends with instead of the one found.
        std::printf("Schema version found: %d; this program's: %d\n",
                    HostDatabase::schemaVersion(db), HostSchema::currentVersion());
        const QStringList steps = HostDatabase::upgrade(db);
        for (const QString& step : steps)
            std::printf("Applied %s\n", qPrintable(step));
        // An empty step list means that nothing had to be applied, and it still counts as success.
        std::printf(steps.isEmpty() ? "Already up to date.\n" : "Upgraded.\n");
    });
    return 0;
}

} // namespace

int runUpgradeCommand(const QStringList& arguments) {
    return runSubcommand("upgrade", kUsage, arguments, parseArguments, upgrade);
}
