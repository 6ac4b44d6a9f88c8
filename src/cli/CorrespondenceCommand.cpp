/*
 * Registers one correspondence between a bank's history text and the company's histories from the
 * command line. runSubcommand has parseArguments turn the arguments into CorrespondenceOptions and
 * passes them to add, which opens the connection, checks the user's insert right and lets
 * CorrespondenceRegister check and write within a transaction. The record is printed as JSON on
 * standard output only after the commit. Refusals are explained on standard error and returned as
 * an exit status, while errors travel as exceptions to runSubcommand.
 */
#include "CorrespondenceCommand.h"

#include "CommandLine.h"
#include "ImportOptions.h"
#include "JsonWriter.h"
#include "framework/UserRights.h"
#include "import/session/CorrespondenceRegister.h"
#include "platform/data/Database.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

const char* const kUsage =
    "extrato correspondence add (--sqlite file | --pg conninfo) --bank code --text text\n"
    "       [--prefix] [--credit history] [--debit history] [--inactive] [--user name]";

const char* const kDescription =
    "Registers a correspondence of a bank's history text (KORVA_FIN.HISTORICO_CONCILIACAO_\n"
    "EXTRATO) as \"Cadastrar Correspondência\" of the import review does: the staged lines\n"
    "of that bank whose history is the text (or, with --prefix, begins with it) take the\n"
    "bank history --credit on a credit line and --debit on a debit line. The text is\n"
    "stored upper-cased and trimmed. The same checks as the review's: a text, at most 100\n"
    "characters; a registered bank; at least one of the two histories, each registered\n"
    "with a movement kind of its side (a credit kind for --credit, a debit kind for\n"
    "--debit); no correspondence of the bank with the same text already (in use or not).\n"
    "--inactive registers it out of use (ATUALIZA_EXTRATO 0). `extrato check` lists the\n"
    "staged histories that still have none.\n"
    "\n"
    "Output (UTF-8 JSON): {\"sequencial_historico_conciliacao\", \"codigo_banco\",\n"
    "\"historico_correspondente\", \"forma_busca_hist_bancario\", \"codigo_historico_bancario\",\n"
    "\"codigo_historico_bancario_deb\", \"atualiza_extrato\"}.\n"
    "\n"
    "Exit status: 0 registered; 1 refused by the checks (the reason on standard error,\n"
    "nothing registered); 2 bad arguments or a database error; 6 a user without the insert\n"
    "right (\"Usuário sem permissão para incluir correspondências de histórico! Por favor,\n"
    "verifique!\", nothing registered).";

// The statuses of add itself. They stay clear of 2, which runSubcommand returns for bad arguments
// and for an Error thrown by the work.
constexpr int kRegistered = 0;
constexpr int kRefusedByTheChecks = 1;

const QString kSemDireitoDeInclusao = QStringLiteral(
    "Usuário sem permissão para incluir correspondências de histórico! Por favor, verifique!");

struct CorrespondenceOptions {
    ConnectionSettings database;
    NovaCorrespondencia nova;
};

// A whole number above 0 of `option`, when it is given.
std::optional<qint64> code(const QCommandLineParser& parser, const QCommandLineOption& option) {
    // An absent option is no error here: the caller decides whether it needs one, as
    // parseArguments does for --bank but not for --credit and --debit.
    if (!parser.isSet(option))
        return std::nullopt;
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    // The whole text must be a number, so "12a", "1.5" and an empty value leave ok false. "0" and
    // "-3" do parse and are refused by the second test.
    if (!ok || value <= 0)
        throw UsageError(
            QStringLiteral("--%1 must be a code, a whole number").arg(option.names().front()));
    return value;
}

CorrespondenceOptions parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const DatabaseOptions database("SQLite database file.",
                                   "PostgreSQL connection (libpq key=value; the password is best "
                                   "left to PGPASSWORD or the password file).");
    const QCommandLineOption bank(QStringLiteral("bank"),
                                  QStringLiteral("Bank code (CODIGO_BANCO), as in the file."),
                                  QStringLiteral("code"));
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("The bank's history text, or its beginning."),
                                  QStringLiteral("text"));
    const QCommandLineOption prefix(QStringLiteral("prefix"),
                                    QStringLiteral("Match the histories that begin with the "
                                                   "text (default: exactly the text)."));
    const QCommandLineOption credit(QStringLiteral("credit"),
                                    QStringLiteral("Bank history of the credit lines."),
                                    QStringLiteral("history"));
    const QCommandLineOption debit(QStringLiteral("debit"),
                                   QStringLiteral("Bank history of the debit lines."),
                                   QStringLiteral("history"));
    const QCommandLineOption inactive(QStringLiteral("inactive"),
                                      QStringLiteral("Register it out of use."));
    const UserOption user;
    // Declared before the parsing because parseCommandLine may throw HelpRequested, and the help
    // is then written from what the parser knows by that time.
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("add"));
    parseCommandLine(
        parser, arguments, kDescription,
        {database.sqlite, database.pg, bank, text, prefix, credit, debit, inactive, user.option});
    // Comparing the whole list refuses a missing action, another word, and "add" followed by
    // anything more, such as a text left without quotes.
    if (parser.positionalArguments() != QStringList{QStringLiteral("add")})
        throw UsageError(QStringLiteral("give the action: add"));

    CorrespondenceOptions options;
    // user.read is an argument of the call, so a name that is not plain is refused before
    // database.read sees it; read relies on the caller for that check.
    options.database =
        database.read(parser, DatabaseOptions::SqliteFile::Existing, user.read(parser));
    const std::optional<qint64> bankCode = code(parser, bank);
    if (!bankCode)
        throw UsageError(QStringLiteral("give --bank"));
    if (!parser.isSet(text))
        throw UsageError(QStringLiteral("give --text"));
    options.nova.banco = *bankCode;
    options.nova.historico = parser.value(text);
    options.nova.prefixo = parser.isSet(prefix);
    // Both histories may still be missing after this: nothing here asks for one. What Registra
    // refuses ends with status 1, whereas a UsageError thrown here would end with 2 and the help.
    options.nova.historicoCredito = code(parser, credit);
    options.nova.historicoDebito = code(parser, debit);
    options.nova.emUso = !parser.isSet(inactive);
    return options;
}

void writeJson(qint64 key, const NovaCorrespondencia& nova) {
    JsonWriter json(stdout);
    json.beginObject();
    json.field("sequencial_historico_conciliacao", key);
    json.field("codigo_banco", nova.banco);
    // nova still holds the text as it was typed, so it is normalised here for the output to show
    // the normalised form.
    json.field("historico_correspondente",
               CorrespondenceRegister::TextoNormalizado(nova.historico));
    // The casts choose the integer form of the field, so the flags are printed as 1 or 0 and not
    // as true or false. --prefix gives 1 here, and --inactive gives 0 for atualiza_extrato.
    json.field("forma_busca_hist_bancario", qint64(nova.prefixo ? 1 : 0));
    json.field("codigo_historico_bancario", nova.historicoCredito);
    json.field("codigo_historico_bancario_deb", nova.historicoDebito);
    json.field("atualiza_extrato", qint64(nova.emUso ? 1 : 0));
    json.endObject();
    // Flushed before the newline is written straight to stdout, so that whatever the writer still
    // holds comes out ahead of it.
    json.flush();
    std::fputc('\n', stdout);
}

int add(const CorrespondenceOptions& options) {
    ImportConnection connection(options.database);
    Database& database = connection.database();
    // Checked before the transaction starts, so this return has nothing to roll back.
    if (UserRights::Le(database).NO_Insert) {
        std::fprintf(stderr, "%s\n", kSemDireitoDeInclusao.toUtf8().constData());
        return ImportStatus::Refused;
    }
    CorrespondenceRegister correspondences(database);
    database.StartTransaction();
    std::optional<QString> refusal;
    // Registra answers in two ways: a refusal by its checks comes back as a text, and a failure is
    // thrown. Both must end the transaction, each on its own path.
    try {
        refusal = correspondences.Registra(options.nova);
    } catch (...) {
        database.Rollback();
        // Rethrows the same exception, so that an Error keeps its message and reaches
        // runSubcommand, which prints it and returns 2.
        throw;
    }
    if (refusal) {
        database.Rollback();
        std::fprintf(stderr, "%s\n", refusal->toUtf8().constData());
        return kRefusedByTheChecks;
    }
    // The commit comes before any output: if it throws, no record is printed that the database
    // does not hold.
    database.Commit();
    // The key comes from the same register object that ran Registra, so that object has to live
    // until here.
    writeJson(correspondences.UltimaChave(), options.nova);
    return kRegistered;
}

} // namespace

int runCorrespondenceCommand(const QStringList& arguments) {
    return runSubcommand("correspondence", kUsage, arguments, parseArguments, add);
}
