/*
 * Stages a bank file through an import session, shows the staged lines with their inconsistencies,
 * and rolls back the transaction that is still open. In JSON mode the lines are written while
 * staging runs, through a listener on the session; in table mode everything is read from the
 * session afterwards. The exit status comes from the staging outcome when the file was not staged,
 * and otherwise from whether the session holds inconsistencies. Output and status are both settled
 * before the rollback.
 */
#include "CheckCommand.h"

#include "CommandLine.h"
#include "ImportOptions.h"
#include "StagingReport.h"
#include "TerminalProgress.h"
#include "import/session/ImportSession.h"
#include "platform/data/Query.h"

#include <cstdio>
#include <optional>

namespace {

const char* const kUsage = "extrato check [options] file";

// The exit statuses and JSON keys listed here are produced partly by the staging and report code,
// so the text has to be kept in step with those as well as with check(). It also tells users which
// rows outlive the run, which matters on a live database.
const char* const kDescription =
    "Stages a bank statement file for an account exactly as the import dialog does and\n"
    "shows what the review screen would get: the staged lines resolved against the\n"
    "registers (agency, account, bank history, movement kind) and every inconsistency\n"
    "found. Nothing is posted. What the run leaves in the staging tables is what the\n"
    "import leaves there before its review: the generic and Sofisa 240-column members\n"
    "and OFX commit every staged line, and every inconsistency is committed as it is\n"
    "recorded, with all staged before it (also the days with a reconciled statement\n"
    "added to the conciliated-dates list); the rest is rolled back at the end. So a\n"
    "Bradesco 240-column or a 200-column file staged without inconsistencies leaves\n"
    "the staging tables as they were, and any other run leaves its lines and\n"
    "inconsistencies there until the next import clears them. On a terminal, a\n"
    "progress line on standard error follows the reading, staging and validation.\n"
    "\n"
    "The database: --sqlite FILE (an existing database file) or --pg \"key=value ...\"\n"
    "(libpq connection string). --account is the account's key\n"
    "(SEQUENCIAL_CONTA_CORRENTE), as chosen on the statement screen; --bank is the bank\n"
    "code the statement screen shows (default: the account's bank), which picks the\n"
    "240-column member: 237 Bradesco, 637 Sofisa, any other code the generic file.\n"
    "--layout: febraban (240 columns), txt (200 columns) or ofx. An OFX file is staged\n"
    "with the account's OFX settings (account format, memo end column) and its lines\n"
    "take the agency and account of the register; its movement kinds come from the\n"
    "OFX transaction types, and a file that touches a reconciled day is refused.\n"
    "--from/--to (dd/mm/yyyy) stage only a period, as \"Somente período\".\n"
    "\n"
    "Output (UTF-8 JSON): {\"conta_importada\", \"datas_conciliadas\", \"linhas\":\n"
    "[{\"sequencial_conta_corrente\", \"data_lancamento\", \"agencia\", \"conta\", \"tipo\",\n"
    "\"valor\", \"historico\", \"numero_documento\", \"codigo_historico_bancario\",\n"
    "\"codigo_especie_movimento\"}], \"inconsistencias\": [{\"tipo\", \"erro\",\n"
    "\"solucao\"}], \"historicos_sem_correspondencia\": [{\"banco\", \"historico\",\n"
    "\"linhas_credito\", \"valor_credito\", \"linhas_debito\", \"valor_debito\"}],\n"
    "\"saldos\": [{\"banco\", \"agencia\", \"conta\", \"saldo_inicial\", \"creditos\",\n"
    "\"debitos\", \"saldo_final\", \"diferenca\", \"confere\", \"saldo_antes_do_arquivo\",\n"
    "\"aviso\"}], \"continuidade\": null or {\"ultimo_dia_gravado\", \"saldo_final_gravado\",\n"
    "\"primeiro_dia\", \"saldo_inicial\", \"diferenca\", \"mensagem\"}}.\n"
    "\"historicos_sem_correspondencia\" lists each staged history (upper case) of a bank\n"
    "that no correspondence in use matches, with its staged lines and amounts per side,\n"
    "the largest amount first: what to register once (extrato correspondence add, or\n"
    "\"Cadastrar Correspondência\" in the review).\n"
    "\"saldos\" holds the balances the file states per\n"
    "account (opening, credits and debits of the whole file, closing; null where the file\n"
    "states none; empty for a file without balances), \"diferenca\" what the closing\n"
    "balance differs from the opening balance and the movements, and\n"
    "\"saldo_antes_do_arquivo\" the balance before the file's first day (the closing\n"
    "balance less the movements where the file states it). \"continuidade\" says that\n"
    "this balance, taken to the first staged day, differs from the closing balance kept\n"
    "for the account's last posted day before it: a file may be missing between the two.\n"
    "--format table prints the same for people. The JSON lines are\n"
    "written as they are validated: a database error in the middle leaves those written\n"
    "so far on standard output (exit status 2).\n"
    "\n"
    "Exit status: 0 staged without inconsistencies; 1 staged with inconsistencies; 2 a\n"
    "bad, missing or wrong-kind file (an OFX file without \"<OFX>\", nothing staged),\n"
    "bad arguments or a database error (the reason on standard error; for OFX also an\n"
    "unregistered movement kind); 3 no movement in the period (\"Não existe dados para\n"
    "o período selecionado.!\"); 4 an OFX file that touches a reconciled day\n"
    "(\"Processo Cancelado!\", nothing staged for review); 6 an account of a company the\n"
    "user may not work for (\"Conta não encontrada ou não pertence a esta empresa! Por\n"
    "favor, verifique!\", nothing staged).";

// The session and the progress line belong to the caller and outlive this call; check() adds a
// listener of its own and takes it off again after staging. A file refused by stageFile and a file
// staged with inconsistencies are both normal returns with their own status.
int check(const ImportOptions& options, ImportSession& session, TerminalProgress& progress) {
    int status = ImportStatus::Failed;
    // The JSON's lines are written as the validation reads them.
    std::optional<StagingJson> json;
    // The optional stays empty in table mode, and that is what later selects the output. The
    // listener has to be in place before stageFile, because lines are handed over during the
    // validation and would otherwise be missed.
    if (!options.table) {
        json.emplace(session, stdout, options.layout == FileLayout::Ofx);
        session.SetLineListener([&json](const Query& view) { json->line(view); });
    }
    const StagingOutcome staging = stageFile(session, options);
    // The listener holds a reference to the local json, while the session lives on after this
    // function, so it is removed as soon as staging has returned.
    session.SetLineListener({});
    // Cleared before either branch prints, so that a message or a table does not run into a
    // progress line left on the terminal.
    progress.clear();
    // The outcome carries both the reason and the status. A period without movements, for example,
    // is documented as status 3, with its message on standard error and not on standard output.
    if (!staging.staged) {
        std::fprintf(stderr, "%s\n", staging.message.toUtf8().constData());
        status = staging.status;
    } else {
        // finish() runs only for a staged file and after the last line has been handed over. The
        // table has no such earlier part: it is written here in one go from the session.
        if (json)
            json->finish();
        else
            writeStagingTable(session, stdout);
        // One recorded inconsistency is enough for status 1; an empty query gives 0. The query is
        // read while the transaction is still open, as is the table above, because the rollback
        // takes uncommitted staging rows with it.
        status = session.Q_Inconsistencias().IsEmpty() ? ImportStatus::Clean
                                                       : ImportStatus::Inconsistent;
    }
    // What a review would decide is not decided here: the open transaction goes.
    session.DesfazTransacao();
    // The rollback does not change the status. A Bradesco file staged without inconsistencies
    // returns 0 and leaves no lines behind, while rows the import committed on its way remain.
    return status;
}

} // namespace

// Only the step to run is supplied here; check() receives the options already read and a session
// already made.
int runCheckCommand(const QStringList& arguments) {
    return runImportSubcommand("check", kUsage, kDescription, arguments, check);
}
