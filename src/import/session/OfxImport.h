#pragma once
// ImportaArquivoOFX without its dialog: stages an OFX statement for the account chosen on
// the statement screen and runs the staging frame over it. What sets it apart from the
// text layouts: the direction of a movement comes from the register of movement kinds,
// looked up by the first three letters of the OFX transaction type; the agency and
// account of the staging lines come from the account register (the OFX file names only
// an account identifier, shaped by the account's OFX format); the opening balance is not
// imported; and a file that touches a day whose statement is already reconciled is
// refused before the review screen opens.
//
// The outcomes that end the import with a message are returned, not thrown: the dialog
// shows the message in the box the outcome names. Reader and conversion errors (an
// amount, a date or an account number that does not convert, a movement without its
// posting date, a file cut short) are thrown, naming the file, and reach the module's
// error dialog; those found before the clearing roll the import back.
#include "import/readers/PeriodWindow.h"
#include "import/session/ImportSession.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

class Query;
class TZXOFXReader;

// The texts the dialog shows when an OFX import ends early.
namespace OfxMessages {
// Information box: no movement of the file inside the period.
inline const QString NaoExisteDados =
    QStringLiteral("Não existe dados para o período selecionado.! ");
// Error box: lines were staged but none resolves in the staged-line view.
inline const QString EstruturaInvalida = QStringLiteral("Estrutura do Arquivo inválida! ");
// Error box: a movement whose kind code is not registered.
QString EspecieNaoCadastrada(const QString& codigo);
// Warning box: the file touches reconciled days (`datas` joined with ",").
QString ProcessoCancelado(const QString& datas);
} // namespace OfxMessages

struct OfxImportResult {
    enum class Outcome {
        Staged,                   // lines staged and validated: the review screen comes next
        NoLinesInPeriod,          // information box; the transaction stays open
        InvalidStructure,         // error box; the transaction stays open
        UnregisteredMovementKind, // error box; rolled back, nothing cleared
        ReconciledDays            // warning box; rolled back, and the dialog closes
    };
    enum class Box { None, Information, Error, Warning };

    Outcome outcome = Outcome::Staged;
    QString message; // what the dialog shows; empty when Staged
    // Whether the file held "<OFX>" at all: without it the dialog says there is nothing
    // in the period, and `extrato check` that there is no OFX content.
    bool ofxContent = true;

    Box box() const;
    // After the message the import dialog closes instead of staying open.
    bool closesDialog() const { return outcome == Outcome::ReconciledDays; }
};

// What the import dialog passes to the OFX import.
struct OfxImportRequest {
    QString path;     // the statement file
    QString bankCode; // the bank code shown on the statement screen
    PeriodWindow window;
    qint64 Sequencial_Conta_Corrente = 0;     // the account chosen on the statement screen
    std::optional<qint64> sequencial_agencia; // that account's agency; none: any agency
};

// The dialog's queries of the OFX import.
namespace OfxQueries {
// FORMATO_CONTA_ARQUIVO_OFX and POSICAO_FINAL_TAG_MEMO_OFX (0 when not set) of the
// account :SEQUENCIAL_CONTA_CORRENTE.
void DefineFormatoConta(Query& query);
// CODIGO_AGENCIA, DIGITO (of the agency), DIGITO_CONTA and NUMERO_CONTA of the account
// an OFX account identifier names: by :NUMERO_CONTA and :DIGITO_CONTA in the agency
// :SEQUENCIAL_AGENCIA (any agency when null), by :NUMERO_CONTA alone for banks that send
// no digit, or by :AGENCIA_CONTA, the digits of agency and account written together;
// always within the bank :CODIGO_BANCO unless it is 0. Exact matches come first.
void DefineContaCorrente(Query& query);
} // namespace OfxQueries

class OfxImport {
public:
    explicit OfxImport(ImportSession& session);
    ~OfxImport();
    OfxImport(const OfxImport&) = delete;
    OfxImport& operator=(const OfxImport&) = delete;

    // Imports the OFX file of `request`. Leaves the staged lines, the inconsistencies and
    // the open transaction to the review screen when the outcome is Staged.
    OfxImportResult ImportaArquivoOFX(const OfxImportRequest& request);

    Query& Q_FormatoConta() { return *formatoConta_; }
    Query& Q_ContaCorrente() { return *contaCorrente_; }

private:
    OfxImportResult importa(const OfxImportRequest& request);

    struct Movement;
    struct AccountMatch;

    // TIPO of a movement kind; none when the code is not registered.
    std::optional<QString> movementKindType(const QString& codigo);
    AccountMatch matchAccount(const TZXOFXReader& reader, qint64 banco,
                              const OfxImportRequest& request);
    QString accountNumberOfIdentifier(const QString& identifier);

    ImportSession& session_;
    std::unique_ptr<Query> formatoConta_;
    std::unique_ptr<Query> contaCorrente_;
    std::unique_ptr<Query> especieMovimento_;
    std::unique_ptr<Query> contaDoIdentificador_;
    // Types of the movement kinds looked up during one import.
    std::map<QString, std::optional<QString>> kindTypes_;
};
