#pragma once
// What `extrato check` and `extrato import` share: the options that name a database, an
// account, a bank file and its layout and the period; the connection they open; and the
// staging of the file for the account, exactly as the import dialog runs it.
#include "CommandLine.h"
#include "ConnectionSettings.h"
#include "import/readers/PeriodWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class ImportSession;
class QCommandLineParser;
class TerminalProgress;

struct ImportOptions {
    ConnectionSettings database;
    qint64 account = 0;
    FileLayout layout = FileLayout::Febraban;
    QString bank; // as the statement screen shows it; empty: the account's bank
    QString file;
    PeriodWindow window;
    bool table = false;
    QString user; // the session's user for an embedded database or a PostgreSQL login
    // extrato import: a file whose opening balance does not follow the balance kept for
    // the account's last posted day is not posted.
    bool requireContinuity = false;
};

// Declares the options on `parser`, reads `arguments` and checks them; HelpRequested or
// UsageError when the arguments ask for help or make no sense.
ImportOptions readImportOptions(QCommandLineParser& parser, const QStringList& arguments,
                                const char* description, bool continuityOption = false);

// The database of a command, opened for it and closed with it, with the module's data
// layer on its session.
class ImportConnection {
public:
    explicit ImportConnection(const ConnectionSettings& settings);
    ~ImportConnection();
    ImportConnection(const ImportConnection&) = delete;
    ImportConnection& operator=(const ImportConnection&) = delete;

    Database& database() { return *database_; }

private:
    QString name_;
    QByteArray nameUtf8_;
    std::unique_ptr<Database> database_;
};

// How staging a file ended: staged for review, or a message and an exit status.
struct StagingOutcome {
    bool staged = false;
    QString message;
    int status = 0;
};

// Exit statuses every command over an import shares.
namespace ImportStatus {
constexpr int Clean = 0;
constexpr int Inconsistent = 1;
constexpr int Failed = 2;
constexpr int NothingInPeriod = 3;
constexpr int ReconciledDays = 4;
constexpr int ExistingStatement = 5;
constexpr int Refused = 6;
constexpr int BalanceGap = 7; // extrato import --require-continuity
} // namespace ImportStatus

// Stages the options' file for their account as the import dialog does; the session is
// left as the review screen would find it. An account of a company the user may not work
// for is refused with the statement screen's text (ImportStatus::Refused).
StagingOutcome stageFile(ImportSession& session, const ImportOptions& options);

// The bank code the statement screen shows for the options' account (or --bank).
QString bankLabelOf(Database& database, const ImportOptions& options);

// What `extrato check` and `extrato import` do around their own work, run as every
// subcommand runs: the options read with `description` for the help, the database opened,
// and `run` given a session on it whose progress shows on a terminal; it returns the exit
// status.
using ImportSessionRun =
    std::function<int(const ImportOptions&, ImportSession&, TerminalProgress&)>;
int runImportSubcommand(const char* name, const char* usage, const char* description,
                        const QStringList& arguments, const ImportSessionRun& run,
                        bool continuityOption = false);
