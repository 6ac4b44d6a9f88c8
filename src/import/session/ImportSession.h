#pragma once
// The frame every bank-file parser runs in: it stages the movements of one statement
// file in KORVA_FIN.TEMP_EXTRATO_BANCARIO, reads them back through the staged-line view,
// records each problem with the registers as an inconsistency in
// KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO and adds the days that already have a reconciled
// statement to the conciliated-dates list (KORVA.CLAUSULA_IN, key 7). It needs the
// database but no widgets: the import dialog shows its outcome and opens the review
// screen; the extrato tool prints it.
//
// A run starts a transaction on the connection and leaves it open: the review commits
// the import when it is posted and rolls it back when it is left, and the next run rolls
// back whatever is still open.
//
// Where the staging tables are shared by every connection to the database (the embedded
// database's file), an import owns them from its staging to its end: posted, cancelled,
// or the session gone (its window closed, its program ended). Whatever the state of its
// review (clean, inconsistent, a correction committed), any other staging on that
// database, in this program or another, is refused with OutraImportacaoEmAndamento. The
// ownership is a lock on a file beside the database that the operating system drops with
// the program, so an import that crashed never blocks the next.
#include "import/readers/StagingLine.h"
#include "import/session/ImportProgress.h"
#include "import/session/ImportedBalances.h"
#include "import/session/StagingLayout.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class BatchInsert;
class FileLock;
class ImportProgress;
class Database;
class Query;

class ImportSession {
public:
    explicit ImportSession(Database& database);
    ~ImportSession();
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    enum class Outcome {
        Staged,         // lines staged and validated: the review screen comes next
        NoLinesInPeriod // "Não existe dados para o período selecionado.! "
    };

    // Runs the frame: rolls back what a previous run left open and starts a transaction;
    // reads the file with `read`, which hands the lines to the sink it is given in
    // batches as it reads them (or returns them all); when the first lines come, clears
    // both staging tables and stages them, and so every line of the file (the reader has
    // applied the window); opens the view; validates its rows against `screenAccount`,
    // the account chosen on the statement screen; checks the last day for an existing
    // statement; opens the inconsistencies. A reader's FileStructureError, and any error
    // once lines were staged, rolls back and goes on to the caller; a ConversionError
    // before the first line goes on as it is.
    Outcome Stage(const std::function<StatementFile(const StagingLineSink&)>& read,
                  const StagingLayout& layout, qint64 screenAccount);
    // The same with a reader that returns every line at once.
    Outcome Stage(const std::function<StatementFile()>& read, const StagingLayout& layout,
                  qint64 screenAccount);

    // What a run says when another session holds the staging tables (the embedded
    // database, whose single writer is busy with another workstation's import).
    static QString OutraImportacaoEmAndamento();

    // Who hears how far a run has come (none by default). A listener that throws Abort
    // cancels the run: Stage then rolls back and leaves nothing staged.
    void SetProgress(ImportProgress* progress) { progress_ = progress; }
    ImportProgress* Progress() const { return progress_; }
    // A cancelled run: rolls back and empties the staging tables it owns, and ends the
    // import.
    void CancelaImportacao();
    // The import has ended (posted, or left by the user): the staging tables are free for
    // the next import on the database, of this session or another. Nothing is rolled back.
    void EncerraImportacao();
    // True while this session's import owns the staging tables (always false where each
    // session has staging tables of its own).
    bool DonaDaImportacao() const { return staging_ != nullptr; }

    // DesfazTransacao: rolls back the connection's transaction, if one is open.
    void DesfazTransacao();

    Database& DataBase() const { return database_; }

    // The lines the last staging sent (the view has at most as many rows).
    qint64 StagedLineCount() const { return stagedLines_; }
    // The import's account: the first row's account of the view (0 when unknown).
    qint64 ImportedAccount() const { return importedAccount_; }
    // The same, learnt when the view was last opened over the lines staged now; when it
    // was not, read from the first row of the view streamed, without holding the rest.
    qint64 ContaImportada();

    // The staged-line view read forward only, a batch of rows at a time, so that the
    // memory of an import does not grow with its file (the extrato tool); the screens
    // keep it whole, as the dataset of the review's grid.
    void SetStreamedView(bool streamed);
    // Who sees every row of the staged-line view as the validation passes it (the
    // extrato tool writes the lines out there, reading the view once); none by default.
    void SetLineListener(std::function<void(const Query& view)> listener) {
        lineListener_ = std::move(listener);
    }

    Query& Q_TempExtratoBancario() { return *tempExtratoBancario_; }
    Query& Q_Inconsistencias() { return *inconsistencias_; }
    Query& Q_ExtratoBancario() { return *extratoBancario_; }

    // GravaInconsistencia: one inconsistency. `numeroDocumento` is stored as given (the
    // OFX import cuts it first). The records of one validation are sent together and
    // committed when it ends (GravaInconsistenciasPendentes), and a record equal in every
    // column to one already written is written once: the review reads them by document
    // and day, and the dialog's list shows each distinct problem once.
    void GravaInconsistencia(const QString& erro, const QString& solucao, const QString& tipo,
                             const QString& historico, const QString& numeroDocumento,
                             const QDate& dataMovimento);
    // Deletes every inconsistency (no commit).
    void ExcluiInconsistencias();
    // Sends the inconsistencies not written yet and commits, as each inconsistency block
    // of the server ends with a commit.
    void GravaInconsistenciasPendentes();

    // The conciliated-dates list: the distinct dates of key 7, in text order, joined
    // with ",".
    QString ListaDatasConciliadas();
    // Empties the conciliated-dates list (ExcluiClausulaIn with key 7).
    void ExcluiDatasConciliadas();

    // --- The steps of Stage, for the layouts and screens that run them their own way
    // (the OFX import, the review screen's re-validation).

    // Deletes every staging line and every inconsistency (one block, no commit). The
    // import takes the staging tables first (see the head of this file); another import
    // that owns them makes it throw Error(OutraImportacaoEmAndamento()) with nothing of
    // this run kept.
    void ClearStagingTables();
    // The staging lines, sent in batches; with `commit` the work is committed at the
    // end (the layouts whose insert block ends with a commit of its own).
    void StageLines(const std::vector<StagingLine>& lines, bool commit);
    // Closes and opens the staged-line view and remembers the account of its first row
    // as the import's account. False when the view is empty.
    bool OpenStagedLines();
    // The checks of every row of the view (the view is open, on its first row), each
    // problem recorded with GravaInconsistencia, after VerificaExtratosConciliados for the
    // import's account. Without a checked bank in `layout` there is no bank-code check.
    void ValidaLinhasImportadas(const StagingLayout& layout, qint64 screenAccount);
    // The staging lines of one document (empty for none) and day: those a history
    // correction changes.
    struct DocumentoDoDia {
        QString documento;
        QDate dia;
        bool operator==(const DocumentoDoDia&) const = default;
    };
    // The checks of ValidaLinhasImportadas again for the lines of `documentos` only,
    // after VerificaExtratosConciliados for the import's account: their inconsistencies
    // are deleted and written anew, and committed; every other line's stay, and so do the
    // existing-statement records, which belong to the day. A corrected history touches
    // nothing else, and a large file is not read again for it.
    void RevalidaDocumentos(const std::vector<DocumentoDoDia>& documentos,
                            const StagingLayout& layout, qint64 screenAccount);
    // VerificaExtratoConciliado for every staged day at once: adds to the
    // conciliated-dates list each staged day whose statement of `account` is reconciled.
    void VerificaExtratosConciliados(qint64 account);
    // Which statements of the staged days DiasComExtrato looks for.
    enum class SituacaoExtrato { Qualquer, Conciliado, NaoConciliado };
    // The staged days, ascending, that already have a statement of `account` in that
    // state: one statement over the staging, whatever the number of days.
    std::vector<QDate> DiasComExtrato(qint64 account, SituacaoExtrato situacao);
    // UltimaDataImportada: the last staged day (invalid when nothing is staged).
    QDate UltimaDataImportada();
    // The first staged day (invalid when nothing is staged).
    QDate PrimeiraDataImportada();

    // The balances the last staged file states, per account (none for a file without
    // balances), and their continuity with the closing balance kept for the import's
    // account on its last posted day before the first staged day: none when they agree or
    // cannot be compared.
    const std::vector<StatementBalance>& SaldosDoArquivo() const { return saldos_; }
    void DefineSaldosDoArquivo(std::vector<StatementBalance> saldos) {
        saldos_ = std::move(saldos);
    }
    std::optional<BalanceGap> ContinuidadeDosSaldos();
    // The existing-statement check, after the validation: one record for every staged day
    // that already has a statement of `account` that is not reconciled, with the document
    // and account text of that day's last line in the view.
    void VerificaExtratosExistentes(qint64 account);
    // The error text of that record.
    static QString ExtratoExistenteNaData();
    // Closes and opens the distinct inconsistencies.
    void OpenInconsistencias();

private:
    // The batched insert of staging lines, a line into it, and its end (see StageLines).
    std::unique_ptr<BatchInsert> stagingInsert();
    void addStagingLine(BatchInsert& insert, const StagingLine& line);
    void finishStaging(BatchInsert& insert, bool commit);
    // Takes the import's account from the first row of `view`, just opened; false when it
    // has none.
    bool learnImportedAccount(Query& view);
    // The checks of every row of `view` (open, on its first row), each one advancing
    // `validated` when given. `wholeView`: `view` is the whole staged-line view, whose
    // rows the line listener sees and whose days' last lines the existing-statement
    // records take.
    void validaLinhas(Query& view, const StagingLayout& layout, qint64 screenAccount,
                      ImportProgress::Counter* validated, bool wholeView);
    // Takes the staging tables for this import, unless it owns them already.
    void AssumeStaging();
    // The first or the last staged day.
    QDate stagedDay(const char* aggregate);
    // The file whose lock owns the shared staging; empty where the staging is per session.
    QString StagingLockFile();

    Database& database_;
    // Held from the staging to the end of the import where the staging is shared.
    std::unique_ptr<FileLock> staging_;
    std::unique_ptr<Query> tempExtratoBancario_;
    std::unique_ptr<Query> inconsistencias_;
    std::unique_ptr<Query> extratoBancario_;
    std::unique_ptr<BatchInsert> insertInconsistency_;
    // Every inconsistency written since the staging tables were last cleared.
    QSet<QString> writtenInconsistencies_;
    // Inconsistencies were written since the last commit.
    bool pendingCommit_ = false;
    std::unique_ptr<Query> addConciliatedDate_;
    std::function<void(const Query&)> lineListener_;
    qint64 stagedLines_ = 0; // lines the last StageLines sent
    // The account text and document of each staged day's last line, as the last
    // validation passed them: the texts of the day's existing-statement record.
    struct DayLine {
        QString conta;
        QString documento;
    };
    std::map<QDate, DayLine> lastLineOfDay_;
    qint64 importedAccount_ = 0;
    // importedAccount_ is that of the lines staged now (false once they are cleared).
    bool importedAccountKnown_ = false;
    std::vector<StatementBalance> saldos_;
    ImportProgress* progress_ = nullptr;
};
