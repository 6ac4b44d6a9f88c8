/*
 * Drives one bank statement import from the reader's lines to a validated staging area. `Stage`
 * passes a sink to the reader, writes what arrives through a batched insert, opens the staged-line
 * view over those rows, and walks it to turn mismatches with the registers into inconsistency
 * records. The steps share state and depend on their order: opening the view sets the import's
 * account, which the statement look-ups use, and the walk fills `lastLineOfDay_`, which the
 * existing-statement check reads. Records pass through an in-memory set of keys that must match
 * what is in the error table, so deletions there also edit the set. Ownership of shared staging is
 * the `staging_` lock, taken when the tables are cleared and dropped by `EncerraImportacao`.
 */
#include "import/session/ImportSession.h"

#include <QCoreApplication>

#include "import/readers/ReaderErrors.h"
#include "import/readers/StagingLine.h"
#include "import/session/ImportProgress.h"
#include "import/session/StagedLineQueries.h"
#include "platform/Errors.h"
#include "platform/data/BatchInsert.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/FileLock.h"
#include "platform/data/Query.h"

#include <QLocale>
#include <QSqlDatabase>
#include <algorithm>
#include <optional>

namespace {

// Key of the conciliated-dates list in KORVA.CLAUSULA_IN.
constexpr int kConciliatedDates = 7;

// A column of the view as the validation texts show it: dates "dd/mm/yyyy", codes and
// numbers without decimals, nothing for null.
QString text(const Field& field) {
    if (field.IsNull())
        return QString();
    switch (field.DataType()) {
    case FieldType::Date:
        return field.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Float:
    case FieldType::Integer:
        // The cast cuts the fraction instead of rounding it: 1234.0 gives "1234" and 10.75 gives
        // "10". Currency columns are not caught here and take the `AsString` path below.
        return QString::number(qint64(field.AsFloat()));
    default:
        return field.AsString();
    }
}

// An absent value becomes an invalid QVariant, which keeps "not in the file" apart from a real
// zero.
template <typename T> QVariant orNull(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// The queries and the inconsistency insert are built once and reused by every run of the session;
// nothing is opened here. The column order given to `insertInconsistency_` is the order in which
// `GravaInconsistencia` lists its values, so the two change together. The database is held by
// reference and has to outlive the session.
ImportSession::ImportSession(Database& database)
    : database_(database), tempExtratoBancario_(std::make_unique<Query>(database)),
      inconsistencias_(std::make_unique<Query>(database)),
      extratoBancario_(std::make_unique<Query>(database)),
      insertInconsistency_(std::make_unique<BatchInsert>(
          database, QStringLiteral("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"),
          std::vector<BatchInsert::Column>{{"ERRO"},
                                           {"SOLUCAO"},
                                           {"TIPO"},
                                           {"HISTORICO"},
                                           {"NUMERO_DOCUMENTO"},
                                           {"DATA_MOVIMENTO", FieldType::Date}})),
      addConciliatedDate_(std::make_unique<Query>(database)) {
    StagedLineQueries::DefineTempExtratoBancario(*tempExtratoBancario_);
    StagedLineQueries::DefineInconsistencias(*inconsistencias_);
    StagedLineQueries::DefineExtratoBancario(*extratoBancario_);
    addConciliatedDate_->SQL().SetText(QStringLiteral(
        "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:CHAVE, :CARACTER)"));
}

// The import's staging is given up with the session (the last thing it does), and with
// the program by the operating system.
ImportSession::~ImportSession() = default;

QString ImportSession::OutraImportacaoEmAndamento() {
    return QCoreApplication::translate(
        "ImportMessages", "Outra importação de extrato está em andamento neste banco de dados. "
                          "Aguarde o término dela e importe o arquivo novamente.");
}

// Takes effect at the next opening of the view: whatever was open is closed, so this belongs
// before `Stage`, not between opening the view and validating it.
void ImportSession::SetStreamedView(bool streamed) {
    tempExtratoBancario_->Close();
    tempExtratoBancario_->SetUniDirectional(streamed);
}

// Does nothing when no transaction is open, so the failure paths can call it without knowing how
// far the run had got.
void ImportSession::DesfazTransacao() {
    if (database_.InTransaction())
        database_.Rollback();
}

// Adapts a reader that ignores the sink: its lines come back inside the StatementFile, and the
// other overload stages them as one batch after the reading. The reference to `read` is used only
// during this call.
ImportSession::Outcome ImportSession::Stage(const std::function<StatementFile()>& read,
                                            const StagingLayout& layout, qint64 screenAccount) {
    return Stage([&read](const StagingLineSink&) { return read(); }, layout, screenAccount);
}

ImportSession::Outcome
ImportSession::Stage(const std::function<StatementFile(const StagingLineSink&)>& read,
                     const StagingLayout& layout, qint64 screenAccount) {
    // What the previous run left uncommitted goes before anything is read. The clearing and the
    // staging then share the new transaction, so one rollback takes back both, except where the
    // layout commits.
    DesfazTransacao();
    database_.StartTransaction();
    saldos_.clear();
    // Remembered before the clearing can take the lock. A failed run gives back only a lock it
    // took itself: if an earlier import of this session already owned the staging, it still owns
    // it after the failure.
    const bool ownedBefore = DonaDaImportacao();
    try {
        ImportProgress::Counter reading(progress_, ImportProgress::Step::Reading, 1);
        // Doubles as the mark that staging has begun: it stays null until the tables have been
        // cleared, and the error handling below decides by it whether there is anything to undo.
        std::unique_ptr<BatchInsert> insert;
        std::optional<ImportProgress::Counter> staged;
        qint64 count = 0;
        // The staging tables are cleared when the first lines come, after the reader
        // has found the file's structure sound.
        const auto stage = [&](const std::vector<StagingLine>& batch) {
            // Runs for the first batch only. The clearing comes before the insert is created, so a
            // refusal because another import owns the tables leaves `insert` null and no line
            // queued.
            if (!insert) {
                reading.finish();
                ClearStagingTables();
                insert = stagingInsert();
                staged.emplace(progress_, ImportProgress::Step::Staging, 0);
            }
            for (const StagingLine& line : batch) {
                addStagingLine(*insert, line);
                staged->advance();
            }
            // Adds up over the batches: two of 500 from the sink and a last 20 returned in the
            // file make 1020.
            count += qint64(batch.size());
        };
        // A file that fails while its first lines are staged leaves nothing of this run.
        const auto undo = [&] {
            // Lines still waiting in the batch are dropped first, so none of them can be sent
            // after the rollback.
            if (insert)
                insert->discard();
            DesfazTransacao();
            if (!ownedBefore)
                EncerraImportacao();
        };
        StatementFile file;
        try {
            file = read(stage);
        } catch (const Abort&) {
            // Passed on untouched, because the outer handler cancels the whole run, which covers
            // more than `undo` does.
            throw;
        } catch (const FileStructureError&) {
            // Undone even when no line was staged, unlike the errors below, so a file refused for
            // its structure leaves no transaction open.
            undo();
            throw;
        } catch (...) {
            if (insert)
                undo();
            throw;
        }
        // Called even when `file.lines` is empty, as it is when the reader sent everything through
        // the sink. For a file without any line this is the call that clears the tables and
        // creates `insert` and `staged`, both of which are dereferenced below.
        stage(file.lines);
        saldos_ = std::move(file.balances);
        file = StatementFile(); // the lines are on the server now
        stagedLines_ = count;
        // Has to come before the view is opened: lines still queued in the batch would be missing
        // from it.
        finishStaging(*insert, layout.commitEachLine);
        staged->finish();
        if (!OpenStagedLines())
            return Outcome::NoLinesInPeriod;
        // The order of these three calls matters. The validation records each day's last line, the
        // existing-statement check puts those texts in its records, and the inconsistencies are
        // opened last so that they include what both have written.
        ValidaLinhasImportadas(layout, screenAccount);
        VerificaExtratosExistentes(importedAccount_);
        OpenInconsistencias();
        return Outcome::Staged;
    } catch (const Abort&) {
        // Reached by an Abort from any step, the validation included, and not only from the
        // reading.
        CancelaImportacao();
        throw;
    }
}

// The order matters: the rollback comes first, then the views over the staging are closed, then
// the rows that survived are deleted, and the lock is released last so that no other import can
// start on tables still being emptied. Without the ownership test, the clearing would try to take
// a lock this import never had, and would throw if another import held it.
void ImportSession::CancelaImportacao() {
    DesfazTransacao();
    tempExtratoBancario_->Close();
    inconsistencias_->Close();
    // What the layouts that commit as they stage had made durable goes too, when this
    // import got as far as taking the staging tables (and, shared, they are its own).
    if (DonaDaImportacao() || StagingLockFile().isEmpty())
        ClearStagingTables();
    EncerraImportacao();
}

// Destroying the lock object is the whole release. The staged rows stay where they are until the
// next clearing, and calling this without a lock does nothing.
void ImportSession::EncerraImportacao() {
    staging_.reset();
}

QString ImportSession::StagingLockFile() {
    QSqlDatabase connection = database_.connection();
    return database_.dialect().workLockFile(connection, QStringLiteral("import"));
}

// A repeated call returns at once, so clearing several times within one import keeps the same
// lock.
void ImportSession::AssumeStaging() {
    if (staging_)
        return;
    const QString file = StagingLockFile();
    if (file.isEmpty())
        return; // each session has staging tables of its own
    staging_ = FileLock::tryLock(file);
    if (!staging_) {
        // Rolled back before the throw, so a refused run does not keep its transaction open while
        // the other import works.
        DesfazTransacao();
        throw Error(OutraImportacaoEmAndamento());
    }
}

// Has to run again whenever the staged lines have changed, since both the rows and the import's
// account come from this opening. It also works on a streamed view, because only the first row is
// looked at and the view is left standing on it for the validation.
bool ImportSession::OpenStagedLines() {
    Query& view = *tempExtratoBancario_;
    view.Close();
    // Resolving the staged lines against the registers is the longest single statement of
    // an import, and nothing can be reported while it runs: the wait is announced first.
    ImportProgress::waiting(progress_, ImportProgress::Step::Validating);
    view.Open();
    return learnImportedAccount(view);
}

bool ImportSession::learnImportedAccount(Query& view) {
    // Set even when the view is empty: "no account" is then a known answer, 0, and
    // `ContaImportada` does not query again. A first row whose account is not in the registers
    // gives 0 as well, but returns true.
    importedAccountKnown_ = true;
    if (view.IsEmpty()) {
        importedAccount_ = 0;
        return false;
    }
    view.First();
    const Field& account = view.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
    importedAccount_ = account.IsNull() ? 0 : qint64(account.AsFloat());
    return true;
}

// Uses a query of its own, so the session's view, which may be feeding the review's grid, is
// neither reopened nor moved. The answer is kept until the staging is cleared.
qint64 ImportSession::ContaImportada() {
    if (!importedAccountKnown_) {
        Query view(database_);
        StagedLineQueries::DefineTempExtratoBancario(view);
        // Forward only where it can be: on a company database only inside a transaction
        // (the import's, whenever it has staged lines).
        view.SetUniDirectional(database_.InTransaction());
        view.Open();
        learnImportedAccount(view);
    }
    return importedAccount_;
}

void ImportSession::OpenInconsistencias() {
    inconsistencias_->Close();
    inconsistencias_->Open();
}

void ImportSession::ClearStagingTables() {
    // Comes before any DELETE: where the staging is shared, the rows may belong to another import
    // until the lock is held.
    AssumeStaging();
    // The remembered account belongs to the lines about to be deleted. Left as known,
    // `ContaImportada` would answer with the previous file's account.
    importedAccountKnown_ = false;
    try {
        Query clear(database_);
        // On a company database each session sees only its own staging rows; the rows of
        // sessions that have ended go here.
        clear.SQL().SetText(
            database_.dialect().callProcedure(QStringLiteral("KORVA.LIMPA_SESSOES_ENCERRADAS")));
        clear.ExecSQL();
        clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"));
        clear.ExecSQL();
        ExcluiInconsistencias();
        // The reconciled days belong to the file being staged: a day left by an earlier
        // import would make "Grava" refuse a clean file naming a day it does not hold.
        ExcluiDatasConciliadas();
    } catch (const DatabaseBusyError&) {
        // Nothing of this run is kept. Where the import owns the shared staging, whoever
        // holds the database is no import: the server's own words say what happened.
        DesfazTransacao();
        if (staging_)
            throw;
        throw Error(OutraImportacaoEmAndamento());
    }
}

// The columns are matched by position: `addStagingLine` lists its values in exactly this order, so
// a column added or moved here has to be added or moved there.
std::unique_ptr<BatchInsert> ImportSession::stagingInsert() {
    return std::make_unique<BatchInsert>(
        database_, QStringLiteral("KORVA_FIN.TEMP_EXTRATO_BANCARIO"),
        std::vector<BatchInsert::Column>{{"BANCO", FieldType::Float},
                                         {"AGENCIA", FieldType::Float},
                                         {"DIGITO_AGENCIA"},
                                         {"CONTA", FieldType::Float},
                                         {"DIGITO_CONTA"},
                                         {"DATA_LANCAMENTO", FieldType::Date},
                                         {"VALOR", FieldType::Currency},
                                         {"TIPO"},
                                         {"HISTORICO"},
                                         {"NUMERO_DOCUMENTO"},
                                         {"SALDO_INICIAL", FieldType::Currency},
                                         {"TOTAL_DEBITO", FieldType::Currency},
                                         {"TOTAL_CREDITO", FieldType::Currency}});
}

// `banco` and `conta` are widened to double for the Float columns. A missing `agencia` goes in as
// an empty variant rather than 0, which would read as a branch number, and missing texts go in as
// null strings.
void ImportSession::addStagingLine(BatchInsert& insert, const StagingLine& line) {
    insert.add({double(line.banco), orNull(line.agencia), line.digito_agencia.value_or(QString()),
                double(line.conta), line.digito_conta.value_or(QString()), line.data_lancamento,
                line.valor, line.tipo, line.historico.value_or(QString()),
                line.numero_documento.value_or(QString()), line.saldo_inicial, line.total_debito,
                line.total_credito});
}

void ImportSession::finishStaging(BatchInsert& insert, bool commit) {
    // Sent before the statistics are refreshed; otherwise the lines of the last batch would not be
    // counted in them.
    insert.flush();
    // The staged-line view is planned for the rows that are there now.
    Query analyse(database_);
    analyse.SQL().SetText(database_.dialect().callProcedure(
        QStringLiteral("KORVA.ATUALIZA_ESTATISTICAS_IMPORTACAO")));
    analyse.ExecSQL();
    // The layouts whose insert block commits: what each block would have made durable is
    // durable once the last line is in.
    if (commit)
        database_.CommitRetaining();
}

// Only adds lines: it neither clears the tables nor opens the view. The caller runs
// `ClearStagingTables` first, which also takes the lock and marks the old account as unknown, and
// `OpenStagedLines` afterwards.
void ImportSession::StageLines(const std::vector<StagingLine>& lines, bool commit) {
    const std::unique_ptr<BatchInsert> insert = stagingInsert();
    stagedLines_ = qint64(lines.size());
    ImportProgress::Counter staged(progress_, ImportProgress::Step::Staging, stagedLines_);
    for (const StagingLine& line : lines) {
        addStagingLine(*insert, line);
        staged.advance();
    }
    finishStaging(*insert, commit);
    staged.finish();
}

void ImportSession::ExcluiInconsistencias() {
    Query clear(database_);
    clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    clear.ExecSQL();
    // The memory side has to follow the DELETE. Records still queued would otherwise turn up in
    // the emptied table, and keys left in the set would make `GravaInconsistencia` skip the same
    // problem in the next file.
    insertInconsistency_->discard();
    writtenInconsistencies_.clear();
    pendingCommit_ = false;
}

void ImportSession::GravaInconsistencia(const QString& erro, const QString& solucao,
                                        const QString& tipo, const QString& historico,
                                        const QString& numeroDocumento,
                                        const QDate& dataMovimento) {
    // The separator keeps neighbouring texts apart: "ab" with "c" and "a" with "bc" give different
    // keys. The order is relied on too: `RevalidaDocumentos` finds keys by their beginning, the
    // error text, and by their end, the document and the day, so moving a column in the key breaks
    // it.
    const QChar separator(0x1f);
    const QString key = erro + separator + solucao + separator + tipo + separator + historico +
                        separator + numeroDocumento + separator +
                        dataMovimento.toString(Qt::ISODate);
    if (writtenInconsistencies_.contains(key))
        return;
    writtenInconsistencies_.insert(key);
    insertInconsistency_->add(
        {erro, solucao, tipo, historico, numeroDocumento, QVariant(dataMovimento)});
    pendingCommit_ = true;
}

// Either sign is enough to commit: the flush sent rows now, or `pendingCommit_` says that
// something was recorded or deleted since the last commit, even if the batch had already sent it.
// A run without problems leaves the transaction uncommitted, so it can still be rolled back whole.
void ImportSession::GravaInconsistenciasPendentes() {
    const qint64 sent = insertInconsistency_->rowsSent();
    insertInconsistency_->flush();
    // Only a run that wrote inconsistencies commits, as only their blocks carry a commit.
    if (insertInconsistency_->rowsSent() != sent || pendingCommit_) {
        pendingCommit_ = false;
        database_.CommitRetaining();
    }
}

void ImportSession::ValidaLinhasImportadas(const StagingLayout& layout, qint64 screenAccount) {
    Query& view = *tempExtratoBancario_;
    VerificaExtratosConciliados(importedAccount_);
    // A streamed view knows its rows only once read: the staged lines are the most it has.
    ImportProgress::Counter validated(progress_, ImportProgress::Step::Validating,
                                      view.UniDirectional() ? stagedLines_ : view.RecordCount());
    // Days of an earlier file must not lend their account and document to this one's
    // existing-statement records; the walk below fills the map again.
    lastLineOfDay_.clear();
    validaLinhas(view, layout, screenAccount, &validated, true);
    GravaInconsistenciasPendentes();
    validated.finish();
}

// Works per document and day: deletes the records, forgets their keys, then reads just those lines
// and checks them again. `lastLineOfDay_` is left as the full validation filled it.
void ImportSession::RevalidaDocumentos(const std::vector<DocumentoDoDia>& documentos,
                                       const StagingLayout& layout, qint64 screenAccount) {
    VerificaExtratosConciliados(ContaImportada());
    Query clear(database_);
    // COALESCE on both sides lets a line without a document match, since in SQL null is not equal
    // to null. The last condition spares the existing-statement records, which the checks repeated
    // here would not write again.
    clear.SQL().SetLines({"DELETE FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO",
                          " WHERE DATA_MOVIMENTO = :DATA_MOVIMENTO",
                          "   AND COALESCE(NUMERO_DOCUMENTO, '') = COALESCE(:NUMERO_DOCUMENTO, '')",
                          "   AND ERRO <> :EXISTENTE"});
    Query lines(database_); // a few rows: read whole
    StagedLineQueries::DefineLinhasDoDocumento(lines);
    const QChar separator(0x1f);
    const QString existente = ExtratoExistenteNaData() + separator;
    std::vector<DocumentoDoDia> done;
    for (const DocumentoDoDia& documento : documentos) {
        // More than a saving. Records from the first pass may still be waiting in the batch, where
        // the DELETE does not reach them; a second pass would forget their keys and queue them
        // again, leaving duplicates.
        if (std::find(done.begin(), done.end(), documento) != done.end())
            continue;
        done.push_back(documento);
        clear.ParamByName("DATA_MOVIMENTO").SetAsDate(documento.dia);
        clear.ParamByName("NUMERO_DOCUMENTO").SetAsString(documento.documento);
        clear.ParamByName("EXISTENTE").SetAsString(ExtratoExistenteNaData());
        clear.ExecSQL();
        // What was deleted may be written again (see GravaInconsistencia).
        const QString ofTheLines =
            separator + documento.documento + separator + documento.dia.toString(Qt::ISODate);
        // Without this the set would still hold the deleted records, and a problem that remains
        // after the correction would vanish from the table. For document 123 on 5 March 2025 the
        // keys dropped end in 123, separator, 2025-03-05. The separator in front keeps document
        // 9123 out, and the keys of existing-statement records stay because their rows do.
        for (auto key = writtenInconsistencies_.begin(); key != writtenInconsistencies_.end();) {
            if (key->endsWith(ofTheLines) && !key->startsWith(existente))
                key = writtenInconsistencies_.erase(key);
            else
                ++key;
        }
        lines.Close();
        lines.ParamByName("DATA_LANCAMENTO").SetAsDate(documento.dia);
        lines.ParamByName("NUMERO_DOCUMENTO").SetAsString(documento.documento);
        lines.Open();
        // No counter, and not the whole view: these few rows must neither replace the days' last
        // lines nor be shown to the line listener a second time.
        validaLinhas(lines, layout, screenAccount, nullptr, false);
    }
    pendingCommit_ = true; // the deletions are committed with what is written again
    GravaInconsistenciasPendentes();
}

// The checks are independent, so one row can yield several records. Nothing is sent or committed
// at the end: both callers finish with `GravaInconsistenciasPendentes`.
void ImportSession::validaLinhas(Query& view, const StagingLayout& layout, qint64 screenAccount,
                                 ImportProgress::Counter* validated, bool wholeView) {
    // The columns are found once: a row's dozen look-ups by name add up on a large file.
    const Field& documentoField = view.FieldByName("NUMERO_DOCUMENTO");
    const Field& dataField = view.FieldByName("DATA_LANCAMENTO");
    const Field& contaField = view.FieldByName("CONTA");
    const Field& account = view.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
    const Field& historicoField = view.FieldByName("HISTORICO");
    const Field& descTipoField = view.FieldByName("DESC_TIPO");
    const Field& banco = view.FieldByName("BANCO");
    const Field& agencia = view.FieldByName("AGENCIA");
    const Field& sequencialAgencia = view.FieldByName("SEQUENCIAL_AGENCIA");
    const Field& codigoHistorico = view.FieldByName("CODIGO_HISTORICO_BANCARIO");
    const Field& tipoField = view.FieldByName("TIPO");
    const Field& tipoEspecie = view.FieldByName("TIPO_ESPECIE_MOVIMENTO");
    const Field& descTipoEspecie = view.FieldByName("DESC_TIPO_ESPECIE_MOVIMENTO");
    const Field& contaDebitoCredito = view.FieldByName("CONTADEBITOCREDITO");
    for (view.First(); !view.Eof(); view.Next()) {
        const QString documento = text(documentoField);
        const QDate data = dataField.AsDate();
        // Each row overwrites its day's entry, so the last row in view order stands. With rows for
        // documents 10, 11 and 12 on one day, the entry ends with 12.
        if (wholeView)
            lastLineOfDay_[data] = {text(contaField), documento};
        // Every record of a row carries that row's document and day, which is how
        // `RevalidaDocumentos` finds them again. Only the "E" checks pass a history; the others
        // store an empty one.
        const auto record = [&](const QString& tipo, const QString& erro, const QString& solucao,
                                const QString& historico = QString()) {
            GravaInconsistencia(erro, solucao, tipo, historico, documento, data);
        };
        // An account missing from the registers counts as 0 here, so with account 57 on the screen
        // the row gets two "C" records: the one for a different account and, further down, the one
        // for an account that is not configured.
        const qint64 lineAccount = account.IsNull() ? 0 : qint64(account.AsFloat());
        const QString historico = text(historicoField);
        const QString descTipo = text(descTipoField);

        if (layout.checkedBank && qint64(banco.AsFloat()) != *layout.checkedBank)
            record("B", QStringLiteral("Arquivo Inválido! Código do Banco não Confere!"),
                   layout.checkedBankSolution);
        if (lineAccount != screenAccount)
            record(
                "C",
                QStringLiteral("A Conta Corrente informada na tela é diferente da que está "
                               "no arquivo (") +
                    text(contaField) + QStringLiteral(")!"),
                QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. "));
        if (sequencialAgencia.IsNull())
            record("A", QStringLiteral("Agência não configurada no Sistema!"),
                   QStringLiteral("Cadastrar a Agência ") + text(agencia) +
                       QStringLiteral(" no Cadastro de Agência. "));
        if (account.IsNull())
            record("C", QStringLiteral("Conta Corrente não configurada no Sistema!"),
                   QStringLiteral("Cadastrar a Conta Corrente ") + text(contaField) +
                       QStringLiteral(" no Cadastro de Conta Corrente. "));
        if (codigoHistorico.IsNull())
            record("H", QStringLiteral("Histórico Bancário não configurado no Sistema!"),
                   QStringLiteral("Cadastrar o Histórico Bancário Correspondente de ") + descTipo +
                       QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário, para o "
                                      "histórico ") +
                       historico + layout.firstBankEnding);
        // Compared as texts, in which null is empty: a type on one side and null on the other is a
        // mismatch, and null on both sides is not.
        if (text(tipoField) != text(tipoEspecie))
            record("E", QStringLiteral("Espécie de Movimento Inválida!"),
                   QStringLiteral("A Espécie de Movimento encontrada para o histórico ") +
                       historico + QStringLiteral(" é ") + descTipo +
                       QStringLiteral(". Esta não confere com a espécie ") + text(descTipoEspecie) +
                       QStringLiteral(" configurada no Sistema para o Histórico Correspondente ") +
                       text(codigoHistorico) + QStringLiteral(". É necessário reconfigurar! "),
                   historico);
        // Here a value, not a null, is the problem: the column carries the name of the field still
        // to be filled in, and the solution text quotes it.
        if (!contaDebitoCredito.IsNull())
            record("E",
                   QStringLiteral("Histórico Bancário de ") + descTipo +
                       QStringLiteral(" não configurado no Sistema!"),
                   QStringLiteral("Cadastrar o Histórico de ") + descTipo +
                       QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário para o "
                                      "campo ") +
                       text(contaDebitoCredito) + QStringLiteral(", para o histórico ") +
                       historico + layout.secondBankEnding,
                   historico);
        // Called after the row's checks, while the view still stands on that row, so the listener
        // can read its columns without a second pass over a forward-only view.
        if (wholeView && lineListener_)
            lineListener_(view);
        if (validated)
            validated->advance();
    }
}

// A statement with a null SITUACAO counts as not reconciled: COALESCE turns it into 'A', whereas a
// plain null <> 'C' would drop the row. So 'C' answers to Conciliado, 'A' and null to
// NaoConciliado, and Qualquer adds no condition. DISTINCT gives a day once even when it has
// several statements.
std::vector<QDate> ImportSession::DiasComExtrato(qint64 account, SituacaoExtrato situacao) {
    const char* condicao = situacao == SituacaoExtrato::Conciliado ? "   AND E.SITUACAO = 'C'"
                           : situacao == SituacaoExtrato::NaoConciliado
                               ? "   AND COALESCE(E.SITUACAO, 'A') <> 'C'"
                               : "";
    Query days(database_);
    days.SQL().SetLines({"SELECT DISTINCT E.DATA_MOVIMENTO FROM KORVA_FIN.EXTRATO_BANCARIO E",
                         " WHERE E.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
                         QString::fromLatin1(condicao),
                         "   AND E.DATA_MOVIMENTO IN (SELECT T.DATA_LANCAMENTO",
                         "                              FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T)",
                         " ORDER BY E.DATA_MOVIMENTO"});
    days.AddField("DATA_MOVIMENTO", FieldType::Date);
    days.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(double(account));
    days.Open();
    std::vector<QDate> found;
    for (days.First(); !days.Eof(); days.Next())
        found.push_back(days.FieldByName("DATA_MOVIMENTO").AsDate());
    return found;
}

// Adds without looking at what is already listed, so a re-validation inserts the same days again;
// `ListaDatasConciliadas` reads them with DISTINCT, which hides the repeats. The list is emptied
// when the staging is cleared.
void ImportSession::VerificaExtratosConciliados(qint64 account) {
    Query& add = *addConciliatedDate_;
    for (const QDate& day : DiasComExtrato(account, SituacaoExtrato::Conciliado)) {
        add.ParamByName("CHAVE").SetAsInteger(kConciliatedDates);
        add.ParamByName("CARACTER").SetAsString(day.toString(QStringLiteral("dd/MM/yyyy")));
        add.ExecSQL();
    }
}

// The dates are stored as dd/MM/yyyy text and sorted as such, so the order is not chronological:
// 02/03/2025 comes before 15/01/2025. An empty list gives an empty string.
QString ImportSession::ListaDatasConciliadas() {
    Query dates(database_);
    dates.SQL().SetLines({"SELECT DISTINCT CARACTER FROM KORVA.CLAUSULA_IN",
                          " WHERE CHAVE = :CHAVE AND CARACTER IS NOT NULL ORDER BY CARACTER"});
    dates.AddField("CARACTER", FieldType::String);
    dates.ParamByName("CHAVE").SetAsInteger(kConciliatedDates);
    dates.Open();
    QStringList list;
    for (dates.First(); !dates.Eof(); dates.Next())
        list << dates.FieldByName("CARACTER").AsString();
    return list.join(QChar(','));
}

// KORVA.CLAUSULA_IN holds lists under different keys, so the DELETE is limited to this one.
void ImportSession::ExcluiDatasConciliadas() {
    Query clear(database_);
    clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE"));
    clear.ParamByName("CHAVE").SetAsInteger(kConciliatedDates);
    clear.ExecSQL();
}

QDate ImportSession::UltimaDataImportada() {
    return stagedDay("MAX");
}

QDate ImportSession::PrimeiraDataImportada() {
    return stagedDay("MIN");
}

// `aggregate` becomes part of the SQL text, so it has to be a function name fixed in the code, as
// the two callers pass. MIN and MAX over an empty table still return one row, holding null, which
// is why null is tested besides `IsEmpty`; both cases give an invalid QDate.
QDate ImportSession::stagedDay(const char* aggregate) {
    Query days(database_);
    days.SQL().SetText(QStringLiteral("SELECT %1(DATA_LANCAMENTO) AS DATA_LANCAMENTO FROM "
                                      "KORVA_FIN.TEMP_EXTRATO_BANCARIO")
                           .arg(QLatin1StringView(aggregate)));
    days.AddField("DATA_LANCAMENTO", FieldType::Date);
    days.Open();
    return days.IsEmpty() || days.FieldByName("DATA_LANCAMENTO").IsNull()
               ? QDate()
               : days.FieldByName("DATA_LANCAMENTO").AsDate();
}

// Relies on what the run left behind: the file's balances, the account learnt from the view and
// the staged days. It therefore makes sense only after the view was opened over the current lines.
// A file that states no balance for that account gives no gap.
std::optional<BalanceGap> ImportSession::ContinuidadeDosSaldos() {
    ImportedBalances kept(database_);
    const StatementBalance* balance = kept.DaConta(saldos_, importedAccount_);
    if (!balance)
        return std::nullopt;
    return kept.Continuidade(importedAccount_, *balance, PrimeiraDataImportada());
}

// The text also identifies the record: `RevalidaDocumentos` compares ERRO and the key's beginning
// with it to leave these records alone. It has to stay one fixed text, with the day and the
// account kept to the solution.
QString ImportSession::ExtratoExistenteNaData() {
    return QStringLiteral("Já Existe Extrato Bancário para essa Data e Conta!");
}

void ImportSession::VerificaExtratosExistentes(qint64 account) {
    // Every staged day is looked at: a day whose open statement exists would otherwise
    // reach "Grava", which names only the first such day, one import after another. A
    // reconciled day is left to the conciliated-dates list, which says what to do with it
    // (its statement cannot be deleted). Each day's record takes the document and account
    // text of that day's last line as the validation passed it.
    for (const QDate& day : DiasComExtrato(account, SituacaoExtrato::NaoConciliado)) {
        // A staged day may have no row in the view, which can hold fewer rows than were staged.
        // Its record is still written, with the account and document left empty.
        const DayLine line = lastLineOfDay_.count(day) ? lastLineOfDay_.at(day) : DayLine();
        GravaInconsistencia(ExtratoExistenteNaData(),
                            QStringLiteral("Excluir o Extrato existente para a data ") +
                                day.toString(QStringLiteral("dd/MM/yyyy")) +
                                QStringLiteral(" e Conta ") + line.conta + QStringLiteral("."),
                            QStringLiteral("C"), QString(), line.documento, day);
    }
    // The validation has already sent and committed its own records by now, so these need a flush
    // of their own before the inconsistencies are opened.
    GravaInconsistenciasPendentes();
}
