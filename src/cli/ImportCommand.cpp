/*
 * Imports a bank file for an account without screens: it stages the file, stops at whatever
 * forbids posting, and otherwise posts it and prints the statements. runImportSubcommand reads the
 * options, opens the session and calls import, which does the steps in a fixed order: insert
 * right, staging, inconsistencies, continuity of balances, posting. Each step that stops the
 * import undoes the session's transaction and returns its own exit status. The two writers print
 * the same result, as JSON or as a table.
 */
#include "ImportCommand.h"

#include "CommandLine.h"
#include "ImportOptions.h"
#include "JsonWriter.h"
#include "StagingReport.h"
#include "TerminalProgress.h"
#include "TextTable.h"
#include "framework/UserRights.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <cstdio>
#include <optional>

namespace {

const char* const kUsage = "extrato import [options] file";

const char* const kDescription =
    "Imports a bank statement file for an account without the screens, as a person does\n"
    "with \"Importar\" and \"Grava\": the file is staged and checked exactly as the import\n"
    "dialog does (see extrato check) and, when nothing is inconsistent, posted as the\n"
    "review screen's \"Grava\" posts it: one automatic statement per account and day,\n"
    "each with its copy of the file, all or nothing.\n"
    "\n"
    "The database, account, bank, layout and period options are those of extrato check.\n"
    "--user names the session's database user (the PostgreSQL login, or the user an\n"
    "embedded database records as the statements' creator).\n"
    "\n"
    "Output on success (UTF-8 JSON): {\"mensagem\", \"extratos\": [{\"id_extrato_bancario\",\n"
    "\"sequencial_conta_corrente\", \"data_movimento\", \"criado\", \"linhas\", \"debito\",\n"
    "\"credito\"}], \"saldos\", \"continuidade\"}; \"criado\" is false for a day whose\n"
    "statement another session created after the check (the items join it); \"saldos\" and\n"
    "\"continuidade\" are those of extrato check, found before the posting. Posting keeps\n"
    "the closing balance of each day it posts where the file states its balances.\n"
    "--format table prints the same for people.\n"
    "With inconsistencies nothing is posted and they are printed as extrato check\n"
    "prints them. On a terminal, a progress line on standard error follows the reading,\n"
    "staging, validation and posting of long files.\n"
    "\n"
    "The session's user needs what the screens ask of a person who imports: the insert\n"
    "right, and the permission for the account's company.\n"
    "\n"
    "Exit status: 0 posted; 1 inconsistencies, nothing posted; 2 a bad, unreadable or\n"
    "wrong-kind file (an OFX file without \"<OFX>\"), bad arguments, a database error or\n"
    "a posting that failed (rolled back, the reason on standard error); 3 no movement in\n"
    "the period; 4 a day of the file whose statement is reconciled (\"Processo\n"
    "Cancelado!\"), nothing posted; 5 statements already exist for days of the file,\n"
    "nothing posted: every such day is named, as the inconsistency \"Já Existe Extrato\n"
    "Bancário para essa Data e Conta!\" of the printed check when the staging finds them,\n"
    "or on standard error (\"Já existe um Extrato Importado para a data ...\", one per\n"
    "day) when another session wrote them after the check; 6 the user may not import\n"
    "here, without the insert right or without the permission for the account's company\n"
    "(the reason on standard error), nothing staged or posted; 7 with --require-continuity,\n"
    "the file's opening balance does not follow the balance kept for the account's last\n"
    "posted day (\"Saldo inicial do arquivo ... Pode faltar um arquivo entre ...\" on\n"
    "standard error, the staging printed as extrato check prints it), nothing posted.\n"
    "Without --require-continuity such a file is posted and the gap reported in\n"
    "\"continuidade\".";

// What a user without the insert right is told.
const QString kSemDireitoDeInclusao =
    QStringLiteral("Usuário sem permissão para incluir extratos bancários! Por favor, verifique!");

// Cents become units with two decimals and a point whatever the locale: 123456 gives "1234.56" and
// -5 gives "-0.05".
QString money(qint64 cents) {
    return QString::number(double(cents) / 100.0, 'f', 2);
}

// What the import posted, with the file's balances and their continuity as found before
// the posting.
struct PostedImport {
    // Only references are held, so this must not outlive the posting, the session or the gap it is
    // built from. import builds it and prints it before any of them goes away.
    const std::vector<ImportPosting::PostedStatement>& posted;
    const std::vector<StatementBalance>& balances;
    const std::optional<BalanceGap>& gap;
};

void writeJson(const QString& message, const PostedImport& import, FILE* out) {
    const auto& posted = import.posted;
    JsonWriter json(out);
    json.beginObject();
    json.field("mensagem", message.trimmed());
    json.key("extratos");
    json.beginArray();
    for (const ImportPosting::PostedStatement& statement : posted) {
        json.beginObject();
        json.field("id_extrato_bancario", qint64(statement.id));
        json.field("sequencial_conta_corrente", qint64(statement.account));
        json.field("data_movimento", statement.day);
        json.field("criado", statement.created);
        json.field("linhas", qint64(statement.lines));
        // Amounts stay whole cents until they are written, so 12345 is printed as 123.45 and no
        // rounding builds up on the way.
        json.field("debito", double(statement.debitCents) / 100.0);
        json.field("credito", double(statement.creditCents) / 100.0);
        json.endObject();
    }
    json.endArray();
    writeBalancesJson(json, import.balances, import.gap);
    json.endObject();
    json.flush();
    std::fputc('\n', out);
}

void writeTable(const QString& message, const PostedImport& import, FILE* out) {
    const auto& posted = import.posted;
    std::fprintf(out, "%s\n\n", message.trimmed().toUtf8().constData());
    // The second list has one flag per heading, set for the columns of numbers and clear for the
    // date and the yes/no column. A new column needs an entry in both lists and a cell in each
    // row, in the same position.
    TextTable table({"Extrato", "Conta", "Data", "Criado", "Linhas", "Débito", "Crédito"},
                    {true, true, false, false, true, true, true});
    for (const ImportPosting::PostedStatement& statement : posted)
        table.add({QString::number(qint64(statement.id)),
                   QString::number(qint64(statement.account)),
                   statement.day.toString(QStringLiteral("dd/MM/yyyy")),
                   statement.created ? QStringLiteral("sim") : QStringLiteral("não"),
                   QString::number(statement.lines), money(statement.debitCents),
                   money(statement.creditCents)});
    table.print(out);
    writeBalancesTable(import.balances, import.gap, out);
}

// Whether the staging found statements already there for days of the file.
bool existingStatementFound(Query& inconsistencies) {
    // The field is looked up once and read again on each row, following the query's cursor. The
    // cursor stays on the first match, or at the end when there is none, so callers must not count
    // on the current row afterwards.
    const Field& erro = inconsistencies.FieldByName("ERRO");
    for (inconsistencies.First(); !inconsistencies.Eof(); inconsistencies.Next())
        if (erro.AsString() == ImportSession::ExtratoExistenteNaData())
            return true;
    return false;
}

// Returns the exit status for every outcome it expects. What it does not expect is thrown, and an
// Error ends as status 2 in runSubcommand.
int import(const ImportOptions& options, ImportSession& session, TerminalProgress& progress) {
    // The common ending of the paths that have only a message to give. The progress line is
    // cleared first, so that the message does not run into it on a terminal, and the transaction
    // is undone before the status goes back.
    const auto fail = [&](const QString& message, int status) {
        progress.clear();
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        session.DesfazTransacao();
        return status;
    };

    // The screens never let a user without the insert right create a statement.
    if (UserRights::Le(session.DataBase()).NO_Insert)
        return fail(kSemDireitoDeInclusao, ImportStatus::Refused);
    // A file that was not staged brings its own message and status, so no reason has to be worked
    // out again here.
    const StagingOutcome staging = stageFile(session, options);
    if (!staging.staged)
        return fail(staging.message, staging.status);
    Query& inconsistencies = session.Q_Inconsistencias();
    // Any inconsistency stops the import before the posting. The report is read from the session,
    // so it is written before the transaction is undone.
    if (!inconsistencies.IsEmpty()) {
        progress.clear();
        const bool existing = existingStatementFound(inconsistencies);
        writeStaging(session, options.table, stdout);
        session.DesfazTransacao();
        // One row about an existing statement is enough for status 5, even when other
        // inconsistencies stand beside it; without such a row the status is 1.
        return existing ? ImportStatus::ExistingStatement : ImportStatus::Inconsistent;
    }
    // Found before the posting keeps the new days' balances.
    const std::optional<BalanceGap> gap = session.ContinuidadeDosSaldos();
    // A gap stops the import only with --require-continuity. Otherwise the posting goes on and the
    // gap is kept for the output, so the test must not be reduced to the gap alone.
    if (gap && options.requireContinuity) {
        progress.clear();
        writeStaging(session, options.table, stdout);
        std::fprintf(stderr, "%s\n", BalanceTexts::continuidade(*gap).toUtf8().constData());
        session.DesfazTransacao();
        return ImportStatus::BalanceGap;
    }

    // The posting gets the bank given with --bank or, without one, the code of the account's
    // agency, which is the same choice stageFile makes for the staging.
    ImportPosting posting(session, options.account, bankLabelOf(session.DataBase(), options),
                          options.file);
    // The earlier checks do not make this outcome certain, because another session may write
    // statements between the staging and the posting. Each kind except Posted leaves through fail.
    const ImportPosting::Outcome outcome = posting.Grava();
    switch (outcome.kind) {
    case ImportPosting::Outcome::Posted:
        break;
    case ImportPosting::Outcome::ConciliatedDays:
        return fail(outcome.text, ImportStatus::ReconciledDays);
    case ImportPosting::Outcome::ExistingStatement: {
        // Another session wrote them after the check: every day is named.
        QStringList texts;
        // The texts are joined into one message, because fail prints once and undoes the
        // transaction: two days give two lines, the last newline being added by fail.
        for (const QDate& day : posting.ExistingDays())
            texts << ImportPostingTexts::ExtratoExistente(day);
        return fail(texts.join(u'\n'), ImportStatus::ExistingStatement);
    }
    case ImportPosting::Outcome::Inconsistent:
        return fail(QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"),
                    ImportStatus::Inconsistent);
    case ImportPosting::Outcome::Failed:
        return fail(outcome.text, ImportStatus::Failed);
    }
    progress.clear();
    // gap is the value found before the posting. Asking the session again here would compare the
    // file with balances that the posting has just kept.
    const PostedImport posted{posting.Posted(), session.SaldosDoArquivo(), gap};
    if (options.table)
        writeTable(outcome.text, posted, stdout);
    else
        writeJson(outcome.text, posted, stdout);
    // The one return that does not undo the transaction, since the work is to be kept.
    return ImportStatus::Clean;
}

} // namespace

// The last argument has --require-continuity declared for this subcommand; without it,
// options.requireContinuity would stay false.
int runImportCommand(const QStringList& arguments) {
    return runImportSubcommand("import", kUsage, kDescription, arguments, import, true);
}
