/*
 * Turns the program's arguments into a HostOptions, using Qt's command line parser without a
 * running application object. The options are declared first, then the arguments are parsed, help
 * is answered, stray words are refused, and last the values are read and the numbers checked
 * against their ranges. A bad argument leaves as std::runtime_error, which main prints before it
 * ends with code 2; an empty optional means that help was shown.
 */
#include "HostOptions.h"

#include <QCommandLineParser>
#include <cstdio>
#include <stdexcept>

namespace {

const char* const kDescription =
    "Opens the bank statement module as its host application does: opens the database\n"
    "session, writes the session's connection parameters (never a password) to\n"
    "KORVA.KORVA_SESSION, loads the module library and calls DBSync, Ex_F_ExtratoBancario\n"
    "and LibExit. The program ends when the statement screen closes.\n"
    "\n"
    "Without --pg it uses the SQLite database of --sqlite, which is created with the\n"
    "schema and the demo data on first run. With --pg it connects to a PostgreSQL server;\n"
    "what the connection string leaves out (the password among it) comes from the usual\n"
    "PG* variables or the password file, which is where the password is best kept: a\n"
    "command line is seen by other local users. The password of the role an own login\n"
    "enables comes from EXTRATO_ROLE_PASSWORD.";

// Reads the option as an int; low and high themselves are accepted. Text, an empty value, a
// fraction or a number too large for int makes toInt clear ok, so --language 4 and --language x
// both end in "--language expects a whole number from 1 to 3".
int intValue(const QCommandLineParser& parser, const QString& name, int low, int high) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high)
        throw std::runtime_error(QStringLiteral("--%1 expects a whole number from %2 to %3")
                                     .arg(name)
                                     .arg(low)
                                     .arg(high)
                                     .toStdString());
    return value;
}

} // namespace

std::optional<HostOptions> HostOptions::parse(const QStringList& arguments) {
    HostOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    // The default comes from the HostOptions member, so a change there reaches the parser, but the
    // help text spells the path out and must be changed with it.
    parser.addOption({QStringLiteral("sqlite"),
                      QStringLiteral("The SQLite database file (default demo-data/extrato.db)."),
                      QStringLiteral("file"), options.sqliteFile});
    parser.addOption({QStringLiteral("pg"),
                      QStringLiteral("A PostgreSQL server, as a libpq connection string "
                                     "(\"host=/tmp/pg dbname=extrato\"; \"\" for the PG* "
                                     "environment alone)."),
                      QStringLiteral("conninfo")});
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("The module's language: 1 Portuguese, 2 Spanish, 3 English."),
                      QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("company"),
                      QStringLiteral("The company of the session (default 1)."),
                      QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("modeless"),
                      QStringLiteral("Shows the statement screen modeless; the program ends "
                                     "when its last window closes.")});
    parser.addOption({QStringLiteral("module"),
                      QStringLiteral("The module library to load (default: the one built "
                                     "with this program)."),
                      QStringLiteral("path")});
    // parse reports an error through its return value, while process would print it and end the
    // program itself.
    if (!parser.parse(arguments))
        throw std::runtime_error(parser.errorText().toStdString());
    // Answered before the values are checked, so --help --company x still prints the help. With no
    // application object Qt puts a placeholder in the usage line, which is replaced with the
    // program's name.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                        QStringLiteral("extrato-host"))),
                   stdout);
        return std::nullopt;
    }
    // Not echoed: a stray word is most often a piece of an unquoted --pg string.
    if (!parser.positionalArguments().isEmpty())
        throw std::runtime_error("Unexpected argument (quote a --pg string that holds blanks "
                                 "as one argument)");
    options.sqliteFile = parser.value(QStringLiteral("sqlite"));
    // Presence is what chooses PostgreSQL, not the text: --pg "" gives an empty connection string
    // and still sets postgres.
    options.postgres = parser.isSet(QStringLiteral("pg"));
    options.postgresKeyValues = parser.value(QStringLiteral("pg"));
    options.language = intValue(parser, QStringLiteral("language"), 1, 3);
    options.company = intValue(parser, QStringLiteral("company"), 1, 999999);
    options.modeless = parser.isSet(QStringLiteral("modeless"));
    options.modulePath = parser.value(QStringLiteral("module"));
    return options;
}
