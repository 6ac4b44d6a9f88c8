/*
 * Holds the command-line parts that the subcommands share: groups of options that define, read and
 * check their own values, and a wrapper that opens a database connection for one piece of work. A
 * parser is first filled and run by parseCommandLine, directly or through BankFileOptions::parse,
 * and only then can the read methods ask it for values. Wrong input is reported by throwing
 * UsageError and a help request by throwing HelpRequested, so nothing here prints or exits.
 */
#include "CommandLine.h"

#include "HostDatabase.h"
#include "import/readers/ReaderErrors.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

// A folder fails this test as well as a missing path, and gets the same message.
void requireBankFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw FileReadError(QStringLiteral("O arquivo \"%1\" não existe.").arg(path));
}

QDate parseDateOption(const QString& text, const char* option) {
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    // A date that does not exist, such as 31/02/2024, is invalid and refused, not moved into
    // March. Both values go into one arg call, so a "%1" inside the typed text is not replaced in
    // turn.
    if (!date.isValid())
        throw UsageError(QStringLiteral("--%1: \"%2\" is not a date dd/mm/yyyy")
                             .arg(QLatin1StringView(option), text));
    return date;
}

// Qt's help begins with a usage line of its own. Everything up to the first line break is dropped
// and the given usage put in its place; the break itself stays, as the tail starts with it.
QString helpText(const QCommandLineParser& parser, const char* usage) {
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(QChar('\n'));
    return QStringLiteral("Usage: ") + QLatin1StringView(usage) + text.mid(end);
}

// Only format has a default here, so reading it without --format yields "json". Layout has none:
// leaving it out yields an empty name, which readLayout refuses.
BankFileOptions::BankFileOptions(const BankFileOptionTexts& texts)
    : layout(QStringLiteral("layout"), QStringLiteral("File layout: febraban, txt or ofx."),
             QStringLiteral("layout")),
      bank(QStringLiteral("bank"), QString::fromUtf8(texts.bank), QStringLiteral("code")),
      from(QStringLiteral("from"), QString::fromUtf8(texts.from), QStringLiteral("dd/mm/yyyy")),
      to(QStringLiteral("to"), QString::fromUtf8(texts.to), QStringLiteral("dd/mm/yyyy")),
      format(QStringLiteral("format"), QStringLiteral("Output: json (default) or table."),
             QStringLiteral("format"), QStringLiteral("json")) {}

// As Qt expects, the first entry of `arguments` is taken as the program's name and skipped, so the
// list must not begin with a real option.
void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                      const char* description, const QList<QCommandLineOption>& options) {
    parser.setApplicationDescription(QString::fromUtf8(description));
    parser.addHelpOption();
    parser.addOptions(options);
    // parse() is used because process() would print and end the program by itself.
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText());
    // Help is answered before any caller checks for required options, so --help works alone. An
    // unknown option next to it is still reported first.
    if (parser.isSet(QStringLiteral("help")))
        throw HelpRequested();
}

DatabaseOptions::DatabaseOptions(const char* sqliteHelp, const char* pgHelp)
    : sqlite(QStringLiteral("sqlite"), QString::fromUtf8(sqliteHelp), QStringLiteral("file")),
      pg(QStringLiteral("pg"), QString::fromUtf8(pgHelp), QStringLiteral("conninfo")) {}

ConnectionSettings DatabaseOptions::read(const QCommandLineParser& parser, SqliteFile file,
                                         const QString& user) const {
    // The two are equal when both are given and when neither is, so one test refuses both cases.
    if (parser.isSet(sqlite) == parser.isSet(pg))
        throw eitherOne();
    if (parser.isSet(sqlite)) {
        const QString path = parser.value(sqlite);
        // SQLite normally creates a missing file on opening, so a mistyped path would quietly
        // become a new, empty database. Callers that may create one pass another SqliteFile value.
        if (file == SqliteFile::Existing && !QFileInfo(path).isFile())
            throw UsageError(QStringLiteral("--sqlite: no database file \"%1\"").arg(path));
        return ConnectionSettings::sqlite(path, user);
    }
    QString conninfo = parser.value(pg);
    // The name is added without quotes, so it must hold no spaces: "dbname=x" with user "app"
    // becomes "dbname=x user=app". An empty user leaves the string as it was given.
    if (!user.isEmpty())
        conninfo += QStringLiteral(" user=") + user;
    return ConnectionSettings::postgres(conninfo);
}

QString DatabaseOptions::sqliteFile(const QCommandLineParser& parser) const {
    return parser.isSet(sqlite) ? parser.value(sqlite) : QString();
}

UserOption::UserOption()
    : option(QStringLiteral("user"),
             QStringLiteral("Database user of the session (PostgreSQL login, or the user an "
                            "embedded database records)."),
             QStringLiteral("name")) {}

// Without --user the result is empty, which DatabaseOptions::read takes as "add nothing".
QString UserOption::read(const QCommandLineParser& parser) const {
    if (!parser.isSet(option))
        return QString();
    // A user name goes into the connection's parameters: letters, digits and a few marks
    // only, so it cannot bring a parameter of its own along.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.@-]*$"));
    const QString user = parser.value(option);
    // The pattern needs at least one character, so an explicitly empty name is refused here and is
    // not treated as absent. "app_user" passes; "app port=1" fails on the space.
    if (!plainName.match(user).hasMatch())
        throw UsageError(QStringLiteral("--user must be a plain user name"));
    return user;
}

UsageError DatabaseOptions::eitherOne() {
    return UsageError(QStringLiteral("give either --sqlite or --pg"));
}

void BankFileOptions::parse(QCommandLineParser& parser, const QStringList& arguments,
                            const char* description, const QList<QCommandLineOption>& options) {
    // Declaring the positional argument only affects the help text; Qt does not enforce it, so
    // readFile does the counting.
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The bank file."));
    parseCommandLine(parser, arguments, description, options);
}

// The comparison is exact: "OFX" in capitals is refused.
FileLayout BankFileOptions::readLayout(const QCommandLineParser& parser) const {
    const QString name = parser.value(layout);
    if (name == u"febraban")
        return FileLayout::Febraban;
    if (name == u"txt")
        return FileLayout::Txt;
    if (name == u"ofx")
        return FileLayout::Ofx;
    throw UsageError(QStringLiteral("--layout must be febraban, txt or ofx"));
}

QString BankFileOptions::readFile(const QCommandLineParser& parser) {
    if (parser.positionalArguments().size() != 1)
        throw UsageError(QStringLiteral("give exactly one bank file"));
    return parser.positionalArguments().front();
}

// An end that is not given keeps PeriodWindow's default. Equal dates pass, which makes a period of
// one day.
PeriodWindow BankFileOptions::readWindow(const QCommandLineParser& parser) const {
    PeriodWindow window;
    if (parser.isSet(from))
        window.from = parseDateOption(parser.value(from), "from");
    if (parser.isSet(to))
        window.to = parseDateOption(parser.value(to), "to");
    if (window.from > window.to)
        throw UsageError(QStringLiteral("--from is after --to"));
    return window;
}

bool BankFileOptions::periodGiven(const QCommandLineParser& parser) const {
    return parser.isSet(from) || parser.isSet(to);
}

bool BankFileOptions::readTable(const QCommandLineParser& parser) const {
    const QString output = parser.value(format);
    if (output != u"json" && output != u"table")
        throw UsageError(QStringLiteral("--format must be json or table"));
    return output == u"table";
}

// The connection name must be unused and `work` must not keep a copy of the database: Qt wants
// every handle gone before removeDatabase. That is why `db` lives inside the try block; it is
// destroyed both on the normal way out and before the catch block runs.
void withDatabase(const ConnectionSettings& settings, const QString& connectionName,
                  const std::function<void(QSqlDatabase&)>& work) {
    try {
        QSqlDatabase db = HostDatabase::open(settings, connectionName);
        work(db);
        db.close();
    } catch (...) {
        // Removing the name here as well lets a later call use it again after a failure; the
        // rethrow passes the original exception on unchanged.
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    QSqlDatabase::removeDatabase(connectionName);
}
