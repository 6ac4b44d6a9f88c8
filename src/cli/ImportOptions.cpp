/*
 * Holds what the subcommands that stage a bank file for an account have in common.
 * runImportSubcommand ties it together: readImportOptions turns the arguments into ImportOptions,
 * ImportConnection opens the database for as long as the work lasts, and the subcommand's own
 * function then runs on an ImportSession, calling stageFile to fill it. stageFile checks the
 * user's permission for the account's company before it reads the file by its layout. Expected
 * refusals come back as a StagingOutcome with a message and a status, and other failures are
 * thrown.
 */
#include "ImportOptions.h"

#include "CommandLine.h"
#include "HostDatabase.h"
#include "TerminalProgress.h"
#include "import/session/ImportSession.h"
#include "import/session/OfxImport.h"
#include "import/session/TextLayoutImport.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QCommandLineParser>
#include <QSqlDatabase>

// Checks run in the order written, and the first that fails throws, so the order decides which
// message a command line with several mistakes gets.
ImportOptions readImportOptions(QCommandLineParser& parser, const QStringList& arguments,
                                const char* description, bool continuityOption) {
    const DatabaseOptions database("SQLite database file.",
                                   "PostgreSQL connection (libpq key=value; the password is best "
                                   "left to PGPASSWORD or the password file).");
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("Account key (SEQUENCIAL_CONTA_CORRENTE)."),
                                     QStringLiteral("key"));
    const BankFileOptions file({"Bank code as the statement screen shows it.",
                                "First day of the period.", "Last day of the period."});
    const UserOption user;
    const QCommandLineOption requireContinuity(
        QStringLiteral("require-continuity"),
        QStringLiteral("Post nothing when the file's opening balance does not follow the "
                       "balance kept for the account's last posted day (exit status 7)."));
    // This order is the one the help shows. --require-continuity joins it only on request, so
    // elsewhere the parser refuses it as unknown.
    QList<QCommandLineOption> declared = {database.sqlite, database.pg, account,
                                          file.layout,     file.bank,   file.from,
                                          file.to,         file.format, user.option};
    if (continuityOption)
        declared << requireContinuity;
    BankFileOptions::parse(parser, arguments, description, declared);

    ImportOptions options;
    // Read before the database because read takes a user name that has already been checked.
    options.user = user.read(parser);
    options.database = database.read(parser, DatabaseOptions::SqliteFile::Existing, options.user);
    bool ok = false;
    options.account = parser.value(account).toLongLong(&ok);
    // This also catches a missing --account: its value is then empty, which is no number, so ok is
    // false.
    if (!ok || options.account <= 0)
        throw UsageError(QStringLiteral("--account must be an account key, a whole number"));
    options.layout = file.readLayout(parser);
    // May stay empty, which means the bank of the account's agency; bankLabelOf and stageFile fill
    // it in once the database is open.
    options.bank = parser.value(file.bank);
    options.file = BankFileOptions::readFile(parser);
    options.window = file.readWindow(parser);
    options.table = file.readTable(parser);
    // The first test keeps the parser from being asked about an option that was never declared on
    // it.
    options.requireContinuity = continuityOption && parser.isSet(requireContinuity);
    return options;
}

// nameUtf8_ is made from name_, so name_ has to be declared first in the class: members are
// initialised in the order of their declaration. The name is fixed, and Qt replaces a connection
// when another is added under its name, so two of these objects must not be alive together.
ImportConnection::ImportConnection(const ConnectionSettings& settings)
    : name_(QStringLiteral("extrato-import")), nameUtf8_(name_.toUtf8()) {
    QSqlDatabase db = HostDatabase::open(settings, name_);
    HostDatabase::requireCurrentSchema(db);
    // The handle carries only a pointer to the connection's name. The bytes belong to nameUtf8_, a
    // member, and so do not vanish when the constructor returns, as those of a temporary would.
    const ExtratoSessionHandle handle{nameUtf8_.constData()};
    database_ = std::make_unique<Database>();
    database_->SetHandle(&handle);
}

ImportConnection::~ImportConnection() {
    // The order matters: the Database lets go of the handle and is destroyed before the connection
    // is removed, because Qt expects nothing to be using a connection at that point.
    database_->SetHandle(nullptr);
    database_.reset();
    // false fetches the connection without opening it if it is closed. The temporary ends with
    // this statement, so no QSqlDatabase copy from here is left when removeDatabase runs.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

namespace {

// The bank code of the account's agency, as the statement screen shows it, that agency,
// and whether the session's user may work for the account's company (the statement
// screen lists only those companies, and their accounts only).
struct AccountAgency {
    // The number as plain text without leading zeros: code 1 is "1", not "001".
    QString bankCode;
    qint64 agency = 0;
    bool companyPermitted = false;
};

// What the statement screen says of an account outside the companies of the user.
const QString kContaDeOutraEmpresa =
    QStringLiteral("Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!");

AccountAgency agencyOfAccount(Database& database, qint64 account) {
    Query q(database);
    // The permission is asked in the same query as the agency, through the dialect, which words
    // the routine call for the database in use.
    q.SQL().SetLines({"SELECT A.CODIGO_BANCO, A.SEQUENCIAL_AGENCIA, " +
                          database.dialect().routine(QStringLiteral("KORVA.PERMISSAO_EMPRESA"),
                                                     {QStringLiteral("C.CODIGO_EMPRESA")}) +
                          " AS PERMITIDA",
                      "  FROM KORVA_FIN.CONTA_CORRENTE C",
                      "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                      " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CONTA"});
    q.AddField("CODIGO_BANCO", FieldType::Integer);
    q.AddField("SEQUENCIAL_AGENCIA", FieldType::Integer);
    q.AddField("PERMITIDA", FieldType::Integer);
    q.ParamByName("CONTA").SetAsFloat(double(account));
    q.Open();
    // The inner join yields no row for an unknown account, nor for one whose agency is not there.
    // Either way this is an Error, hence status 2, and not a refusal of the user.
    if (q.IsEmpty())
        throw Error(QStringLiteral("A conta corrente %1 não existe.").arg(account));
    // Only the value 1 counts as permission; other numbers refuse the account.
    return {QString::number(q.FieldByName("CODIGO_BANCO").AsInteger()),
            q.FieldByName("SEQUENCIAL_AGENCIA").AsInteger(),
            q.FieldByName("PERMITIDA").AsInteger() == 1};
}

} // namespace

// A bank given with --bank is used as typed and saves the query; only an empty one is looked up
// from the account.
QString bankLabelOf(Database& database, const ImportOptions& options) {
    return options.bank.isEmpty() ? agencyOfAccount(database, options.account).bankCode
                                  : options.bank;
}

StagingOutcome stageFile(ImportSession& session, const ImportOptions& options) {
    // An OFX path that is no file is refused as `extrato inspect` refuses it (the reader
    // would take it for a file without movements).
    if (options.layout == FileLayout::Ofx)
        requireBankFile(options.file);
    // Read even when --bank is given, because the company permission is decided from it and the
    // OFX import needs the agency as well.
    const AccountAgency account = agencyOfAccount(session.DataBase(), options.account);
    // Stands before both readers, so nothing is staged for an account outside the user's
    // companies.
    if (!account.companyPermitted)
        return {false, kContaDeOutraEmpresa, ImportStatus::Refused};
    const QString bank = options.bank.isEmpty() ? account.bankCode : options.bank;
    if (options.layout != FileLayout::Ofx) {
        // Ofx was ruled out above, so whatever is not Txt is Febraban here. A new layout would
        // silently fall into that case.
        const TextLayout layout =
            options.layout == FileLayout::Txt ? TextLayout::Txt : TextLayout::Febraban;
        const ImportSession::Outcome outcome = importTextLayoutFile(
            session, {layout, bank}, options.file, options.window, options.account);
        // Only this outcome is told apart; the others count as staged, and inconsistencies are
        // left for the caller to find in the session.
        if (outcome == ImportSession::Outcome::NoLinesInPeriod)
            return {false, QStringLiteral("Não existe dados para o período selecionado.! "),
                    ImportStatus::NothingInPeriod};
        return {true, QString(), ImportStatus::Clean};
    }
    OfxImport ofx(session);
    const OfxImportResult result = ofx.ImportaArquivoOFX(
        {options.file, bank, options.window, options.account, account.agency});
    switch (result.outcome) {
    case OfxImportResult::Outcome::Staged:
        return {true, QString(), ImportStatus::Clean};
    case OfxImportResult::Outcome::NoLinesInPeriod:
        // One outcome covers two cases. A file without OFX content is of the wrong kind and fails
        // with status 2, while a real OFX file with no movement in the period gives status 3.
        if (!result.ofxContent)
            return {false, QString::fromUtf8(kNoOfxContent), ImportStatus::Failed};
        return {false, result.message, ImportStatus::NothingInPeriod};
    case OfxImportResult::Outcome::ReconciledDays:
        return {false, result.message, ImportStatus::ReconciledDays};
    // Named instead of left to a default, so that a compiler can warn when an outcome is added.
    // Both go to the return below with the reader's message.
    case OfxImportResult::Outcome::InvalidStructure:
    case OfxImportResult::Outcome::UnregisteredMovementKind:
        break;
    }
    return {false, result.message, ImportStatus::Failed};
}

int runImportSubcommand(const char* name, const char* usage, const char* description,
                        const QStringList& arguments, const ImportSessionRun& run,
                        bool continuityOption) {
    const auto parse = [description, continuityOption](QCommandLineParser& parser,
                                                       const QStringList& given) {
        return readImportOptions(parser, given, description, continuityOption);
    };
    // run is captured by reference, which holds because runSubcommand calls the lambda before it
    // returns.
    return runSubcommand(name, usage, arguments, parse, [&run](const ImportOptions& options) {
        // Opened inside the lambda, so an Error from the connection is reported by runSubcommand
        // like any other. The session is declared after the connection it uses and is therefore
        // destroyed before it, also when run throws.
        ImportConnection connection(options.database);
        ImportSession session(connection.database());
        // Whatever the size of the file, the tool holds a batch of staged lines at a time.
        session.SetStreamedView(true);
        TerminalProgress progress(stderr);
        session.SetProgress(&progress);
        return run(options, session, progress);
    });
}
