#pragma once
// What the review screen does with a staged import, without the screen: the validation
// run again after the user corrected history texts, and the posting, which turns the
// staged-line view into one automatic statement per account and day (state 'A', origin
// 'A', a copy of the imported file) with one item per row of the view, and commits the
// import. The outcomes carry the texts the screen shows; the screen chooses the box.
#include "import/session/ImportSession.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class BatchInsert;
class Field;
class Query;

namespace ImportPostingTexts {
// Between the two parts of a message, where the box breaks the line.
inline const QString LineBreak = QStringLiteral("\n");

QString ProcessoCanceladoConciliacao(const QString& datasConciliadas);
QString ExtratoExistente(const QDate& data);
QString ProcessoCanceladoErro(const QString& erro);
QString ArquivoImportado(const QString& dataConciliada);
// The sequence of a failed ProximoSequencial.
QString SequenceNaoExiste(const QString& sequencia);
} // namespace ImportPostingTexts

class ImportPosting {
public:
    // `screenAccount` is the account chosen on the statement screen, `bankLabel` the bank
    // code as the screen shows it (it ends the missing-history texts of the
    // re-validation), `importedFile` the file whose copy each new statement keeps: the
    // file just staged, whose size is taken now (a posting refuses it once it changed).
    ImportPosting(ImportSession& session, qint64 screenAccount, QString bankLabel,
                  QString importedFile);
    ~ImportPosting();
    ImportPosting(const ImportPosting&) = delete;
    ImportPosting& operator=(const ImportPosting&) = delete;

    // --- state of the review and of the posting
    double Sequencial_Conta_Corrente = 0;
    double Id_Extrato_Bancario = 0;
    QDate Data_Movimento;
    QDate Data_Movimento_Extrato;
    QString DataConciliada;  // reconciled days that received items, joined with ", "
    QString vDataConciliada; // the conciliated-dates list as last read
    bool Conciliado = false;

    // RevalidaLinhasImportadas: the inconsistencies written again from the staging lines
    // as they are now. When a staged day has a reconciled statement the import
    // transaction is rolled back and the warning to show is returned; nothing otherwise.
    // With `corrigidos`, the lines whose history was corrected, only those lines are
    // validated again (see ImportSession::RevalidaDocumentos); every line otherwise.
    std::optional<QString>
    RevalidaLinhasImportadas(const std::vector<ImportSession::DocumentoDoDia>& corrigidos = {});

    struct Outcome {
        enum Kind {
            Posted,            // information: Text
            ConciliatedDays,   // warning: Text, nothing written
            ExistingStatement, // warning: Text, nothing written
            Inconsistent,      // no message, nothing written
            Failed             // plain box: Text; everything the posting wrote undone
        };
        Kind kind;
        QString text;
    };

    // A statement the posting wrote items into: created by it, or (another session made
    // the day's statement after the check) joined.
    struct PostedStatement {
        double id = 0;
        double account = 0;
        QDate day;
        bool created = false;
        int lines = 0;
        qint64 debitCents = 0; // sums of the items' amounts, in hundredths
        qint64 creditCents = 0;
    };
    // The statements of the last posting that went through, in posting order.
    const std::vector<PostedStatement>& Posted() const { return posted_; }
    // The days of the last ExistingStatement outcome that already have their statement,
    // in order: the message names the first.
    const std::vector<QDate>& ExistingDays() const { return existingDays_; }

    // B_GravaClick without the screen: the checks, then every row of the staged-line
    // view posted and committed as one unit.
    Outcome Grava();

    // --- the steps of the posting
    // The staged days that already have a statement of Sequencial_Conta_Corrente, in
    // order; the screen names the first.
    std::vector<QDate> ExtratosExistentes();
    // Locks the account's row until the posting ends (on servers with row locks).
    void TravaConta();
    // Finds the statement of Sequencial_Conta_Corrente on `dia`, creating it when there is
    // none; a reconciled one adds the day to DataConciliada.
    void LocalizaExtrato(const QDate& dia);
    void InsereExtrato();
    // The imported file into the new statement: read and sent a piece at a time (copied
    // from the posting's first statement where the server copies it more cheaply).
    void GravaArquivo();
    // The columns of the staged-line view the posting reads, found once per posting.
    struct ColunasLinha {
        explicit ColunasLinha(const Query& view);
        const Field& conta;
        const Field& data;
        const Field& valor;
        const Field& tipo;
        const Field& historico;
        const Field& documento;
        const Field& especie;
        const Field& empenho;
        const Field& objetoCusto;
    };
    // One item for the current row of the staged-line view, whose columns are `linha`,
    // into Id_Extrato_Bancario; the items are sent in batches, the last when the posting
    // has gone through every row.
    void InsereItemExtrato(const ColunasLinha& linha);
    // The closing balance of each posted day of the import's account, where the file
    // states its balances (ImportedBalances), in the posting's transaction.
    void GuardaSaldos();

private:
    double ProximoSequencial(const QString& sequencia);
    void PostaLinhas();

    ImportSession& session_;
    qint64 screenAccount_;
    QString bankLabel_;
    QString importedFile_;
    qint64 stagedFileSize_; // -1: there was no file
    // The statement of this posting that already holds the file: on a server the others
    // copy it instead of receiving it again.
    double fileHolder_ = 0;
    QDateTime fileTime_; // when the file was last written, as this posting first read it
    std::unique_ptr<BatchInsert> insertItem_;
    std::vector<PostedStatement> posted_;
    std::vector<QDate> existingDays_;
    bool created_ = false; // LocalizaExtrato created the day's statement
};
