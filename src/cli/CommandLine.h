#pragma once
// What the extrato subcommands share in reading their arguments.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "ConnectionSettings.h"

class QSqlDatabase;
#include "import/readers/PeriodWindow.h"
#include "platform/Errors.h"

// Arguments that do not make sense: the message goes to standard error with the help.
class UsageError {
public:
    explicit UsageError(QString message) : message(std::move(message)) {}
    QString message;
};

// --help was given.
class HelpRequested {};

// What `extrato inspect` and `extrato check` say of an OFX file without "<OFX>" (exit
// status 1).
inline constexpr const char* kNoOfxContent = "O arquivo não contém <OFX>.";

// Refuses (FileReadError, exit status 2) a bank file path that names nothing or a folder.
void requireBankFile(const QString& path);

// A dd/mm/yyyy date of `option`; UsageError otherwise.
QDate parseDateOption(const QString& text, const char* option);

// Declares the help option and `options` on `parser`, in their order, and reads
// `arguments`; HelpRequested or UsageError when they ask for help or cannot be parsed.
void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                      const char* description, const QList<QCommandLineOption>& options);

// Opens the database as the connection `connectionName`, runs `work` on it and lets the
// connection go again, also when the work throws.
void withDatabase(const ConnectionSettings& settings, const QString& connectionName,
                  const std::function<void(QSqlDatabase&)>& work);

// The database a subcommand works on: --sqlite FILE or --pg "key=value ...", exactly one
// of the two. A subcommand words their help for what it does with the database.
struct DatabaseOptions {
    enum class SqliteFile { Existing, ToCreate };

    DatabaseOptions(const char* sqliteHelp, const char* pgHelp);

    const QCommandLineOption sqlite;
    const QCommandLineOption pg;

    // The database given, for the session's `user` when one is named (a plain name the
    // caller has checked). UsageError unless exactly one of the two is given, and for an
    // existing SQLite file that is not there.
    ConnectionSettings read(const QCommandLineParser& parser, SqliteFile file,
                            const QString& user = QString()) const;
    // The SQLite file given; empty for PostgreSQL.
    QString sqliteFile(const QCommandLineParser& parser) const;
    // What a command line that names no database, or both, or more, is told.
    static UsageError eitherOne();
};

// --user: the session's database user (a PostgreSQL login, or the user an embedded
// database records).
struct UserOption {
    UserOption();
    const QCommandLineOption option;
    // The name given, empty when none; UsageError unless it is a plain user name.
    QString read(const QCommandLineParser& parser) const;
};

// The options every subcommand over one bank file declares: the file's layout, the bank,
// the period and the output format, with the file itself as the one positional argument.
// A subcommand names the bank and period in its own words (`BankFileOptionTexts`), lists
// these options among its own in the order its help shows them, and reads each one here,
// in the order its checks run.
enum class FileLayout { Febraban, Txt, Ofx };

struct BankFileOptionTexts {
    const char* bank;
    const char* from;
    const char* to;
};

struct BankFileOptions {
    explicit BankFileOptions(const BankFileOptionTexts& texts);

    const QCommandLineOption layout;
    const QCommandLineOption bank;
    const QCommandLineOption from;
    const QCommandLineOption to;
    const QCommandLineOption format;

    // Declares the help option, `options` in their order and the file on `parser`, and
    // reads `arguments`; HelpRequested or UsageError when they ask for help or cannot be
    // parsed.
    static void parse(QCommandLineParser& parser, const QStringList& arguments,
                      const char* description, const QList<QCommandLineOption>& options);

    // --layout: febraban, txt or ofx; UsageError otherwise.
    FileLayout readLayout(const QCommandLineParser& parser) const;
    // The one bank file; UsageError when there is none or more than one.
    static QString readFile(const QCommandLineParser& parser);
    // --from/--to as given (the whole file where one is not); UsageError for a date that
    // is not dd/mm/yyyy or a period that ends before it starts.
    PeriodWindow readWindow(const QCommandLineParser& parser) const;
    bool periodGiven(const QCommandLineParser& parser) const;
    // --format: true for table, false for json; UsageError otherwise.
    bool readTable(const QCommandLineParser& parser) const;
};

// The parser's help with the usage line support staff type ("extrato inspect [options]
// file") instead of the program's path.
QString helpText(const QCommandLineParser& parser, const char* usage);

// Runs a subcommand the way every one runs: `parse` reads its options from the arguments
// (throwing HelpRequested or UsageError), `run` does the work and returns the exit
// status. Help goes to standard output with status 0; bad arguments, with the help, and
// errors go to standard error with status 2.
template <typename Parse, typename Run>
int runSubcommand(const char* name, const char* usage, const QStringList& arguments, Parse parse,
                  Run run) {
    constexpr int kFailed = 2;
    QCommandLineParser parser;
    try {
        auto options = parse(parser, arguments);
        return run(options);
    } catch (const HelpRequested&) {
        std::fputs(helpText(parser, usage).toUtf8().constData(), stdout);
        return 0;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "extrato %s: %s\n\n%s", name, error.message.toUtf8().constData(),
                     helpText(parser, usage).toUtf8().constData());
        return kFailed;
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.message().toUtf8().constData());
        return kFailed;
    }
}
