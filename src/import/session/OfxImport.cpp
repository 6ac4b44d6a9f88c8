#include "import/session/OfxImport.h"

#include "import/readers/ReaderErrors.h"
#include "import/readers/StagingLine.h"
#include "import/readers/ZXOFXReader.h"
#include "import/session/ImportProgress.h"
#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <cmath>
#include <vector>

namespace OfxMessages {

QString EspecieNaoCadastrada(const QString& codigo) {
    return QStringLiteral("A Espécie de Movimento ") + codigo +
           QStringLiteral(" não foi Cadastrada. Por favor, verifique!");
}

QString ProcessoCancelado(const QString& datas) {
    return QStringLiteral("Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) "
                          "dia(s) ") +
           datas +
           QStringLiteral(" conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por "
                          "favor verifique!");
}

} // namespace OfxMessages

OfxImportResult::Box OfxImportResult::box() const {
    switch (outcome) {
    case Outcome::Staged:
        break;
    case Outcome::NoLinesInPeriod:
        return Box::Information;
    case Outcome::InvalidStructure:
    case Outcome::UnregisteredMovementKind:
        return Box::Error;
    case Outcome::ReconciledDays:
        return Box::Warning;
    }
    return Box::None;
}

namespace OfxQueries {

void DefineFormatoConta(Query& query) {
    query.SQL().SetLines(
        {"SELECT FORMATO_CONTA_ARQUIVO_OFX,",
         "       COALESCE(POSICAO_FINAL_TAG_MEMO_OFX, 0) AS POSICAO_FINAL_TAG_MEMO_OFX",
         "  FROM KORVA_FIN.CONTA_CORRENTE",
         " WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"});
    query.AddField("FORMATO_CONTA_ARQUIVO_OFX", FieldType::String);
    query.AddField("POSICAO_FINAL_TAG_MEMO_OFX", FieldType::Integer);
}

void DefineContaCorrente(Query& query) {
    const Dialect& dialect = query.DataBase().dialect();
    const auto digits = [&](const QString& joined) {
        return dialect.routine(QStringLiteral("KORVA.SO_NUMERO"), {joined});
    };
    const QString agencia = QStringLiteral("CAST(CAST(A.CODIGO_AGENCIA AS BIGINT) AS VARCHAR(20))");
    const QString conta = QStringLiteral("CAST(CAST(C.NUMERO_CONTA AS BIGINT) AS VARCHAR(20))");
    const QString contaComDigito = conta + QStringLiteral(" || COALESCE(C.DIGITO, '00')");
    // Every branch: the account with its agency, within the file's bank unless that is 0.
    const QString branch =
        QStringLiteral("SELECT %1 AS RAMO, A.CODIGO_AGENCIA, A.DIGITO, C.DIGITO AS DIGITO_CONTA,"
                       " C.NUMERO_CONTA"
                       "  FROM KORVA_FIN.CONTA_CORRENTE C"
                       "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
                       " WHERE (CAST(:CODIGO_BANCO AS NUMERIC) = 0"
                       " OR A.CODIGO_BANCO = CAST(:CODIGO_BANCO AS NUMERIC))"
                       "   AND %2");
    const QString inAgency =
        QStringLiteral("(CAST(:SEQUENCIAL_AGENCIA AS NUMERIC) IS NULL"
                       " OR A.SEQUENCIAL_AGENCIA = CAST(:SEQUENCIAL_AGENCIA AS NUMERIC))");
    const QString number = QStringLiteral("C.NUMERO_CONTA = CAST(:NUMERO_CONTA AS NUMERIC)");
    query.SQL().SetLines({
        "SELECT CODIGO_AGENCIA, DIGITO, DIGITO_CONTA, NUMERO_CONTA FROM (",
        // The account number and its digit in the screen's agency.
        branch.arg("1", number +
                            " AND COALESCE(C.DIGITO, '0') = "
                            "COALESCE(NULLIF(TRIM(CAST(:DIGITO_CONTA AS VARCHAR(10))), ''), '0')"
                            " AND " +
                            inAgency),
        "UNION",
        // Banks that do not send the account's digit.
        branch.arg("2", number + " AND " + inAgency),
        "UNION",
        // Banks that write agency and account together, with two-character digits.
        branch.arg("3", digits(agencia + " || COALESCE(A.DIGITO, '00') || " + contaComDigito) +
                            " = CAST(:AGENCIA_CONTA AS VARCHAR(100))"),
        "UNION",
        // Banks that write agency and account together.
        branch.arg("4", "(" + digits(agencia + " || " + contaComDigito) +
                            " = CAST(:AGENCIA_CONTA AS VARCHAR(100)) OR " +
                            digits(agencia + " || COALESCE(A.DIGITO, '0') || " + contaComDigito) +
                            " = CAST(:AGENCIA_CONTA AS VARCHAR(100)))"),
        ") X",
        "ORDER BY RAMO, CODIGO_AGENCIA, NUMERO_CONTA",
    });
    query.AddField("CODIGO_AGENCIA", FieldType::Integer);
    query.AddField("DIGITO", FieldType::String);
    query.AddField("DIGITO_CONTA", FieldType::String);
    query.AddField("NUMERO_CONTA", FieldType::Integer);
}

} // namespace OfxQueries

namespace {

// A number taken from the file's account identifier or from the screen's bank code.
qint64 toNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("\"%1\" não é um valor numérico válido.").arg(text));
    return number;
}

qint64 cents(double amount) {
    return std::llround(std::abs(amount) * 100);
}

// The movement-kind code of an OFX movement and the amount it is staged with: the first
// three letters of the transaction type; a transfer or an unspecified movement goes by
// the sign of its amount. In the second pass a positive check is a deposited check.
struct KindCode {
    QString code;
    double amount;
};

KindCode movementKindCode(const TOFXItem& item, bool secondPass) {
    KindCode kind{item.MovType.left(3), item.Value};
    if (kind.code == u"OTH" || kind.code == u"XFE") {
        kind.code = kind.amount <= 0 ? QStringLiteral("DEB") : QStringLiteral("CRE");
        kind.amount = std::abs(kind.amount);
    } else if (secondPass && kind.code == u"CHE" && kind.amount > 0) {
        kind.code = QStringLiteral("CH");
    }
    return kind;
}

// The document of a movement as the staging table and the inconsistencies keep it: the
// check or reference number, else the FITID; 80 characters at most, trimmed.
std::optional<QString> documentOf(const TOFXItem& item) {
    const auto cut = [](const QString& text) { return text.left(80).trimmed(); };
    QString document = cut(item.Document);
    if (document.isEmpty())
        document = cut(item.ID.trimmed());
    return document.isEmpty() ? std::nullopt : std::optional<QString>(document);
}

QString inFile(const QString& path, const QString& message) {
    return QStringLiteral("Arquivo \"%1\": %2").arg(path, message);
}

std::optional<QString> nullWhenBlank(const QString& text) {
    return text.isEmpty() || text == u" " ? std::nullopt : std::optional<QString>(text);
}

// No bank-code check; the missing-history texts end with the bank code received, and
// every staging line is committed as it is written.
StagingLayout ofxLayout(const QString& bankCode) {
    const QString ending = QStringLiteral(" e Banco ") + bankCode + QStringLiteral(". ");
    return {std::nullopt, QString(), ending, ending, true};
}

} // namespace

struct OfxImport::Movement {
    const TOFXItem* item;
    double amount; // after the transfer rule, signed for the other kinds
    QString tipo;  // of the second-pass code; empty when that code is not registered
};

struct OfxImport::AccountMatch {
    std::optional<qint64> agencia;
    std::optional<QString> digitoAgencia;
    qint64 conta = 0;
    std::optional<QString> digitoConta;
};

OfxImport::OfxImport(ImportSession& session)
    : session_(session), formatoConta_(std::make_unique<Query>(session.DataBase())),
      contaCorrente_(std::make_unique<Query>(session.DataBase())),
      especieMovimento_(std::make_unique<Query>(session.DataBase())),
      contaDoIdentificador_(std::make_unique<Query>(session.DataBase())) {
    OfxQueries::DefineFormatoConta(*formatoConta_);
    OfxQueries::DefineContaCorrente(*contaCorrente_);
    especieMovimento_->SQL().SetLines(
        {"SELECT TIPO FROM KORVA_FIN.ESPECIE_MOVIMENTO",
         " WHERE CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO"});
    especieMovimento_->AddField("TIPO", FieldType::String);
    // The whole identifier, or the identifier without its last character (a digit
    // written without a dash), among the accounts of every bank; the whole one first.
    contaDoIdentificador_->SQL().SetLines(
        {"SELECT CC.NUMERO_CONTA FROM KORVA_FIN.CONTA_CORRENTE CC",
         "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
         " WHERE CC.NUMERO_CONTA = CAST(:CONTA1 AS NUMERIC)",
         "    OR CC.NUMERO_CONTA = CAST(:CONTA2 AS NUMERIC)",
         " ORDER BY CASE WHEN CC.NUMERO_CONTA = CAST(:CONTA1 AS NUMERIC) THEN 0 ELSE 1 END"});
    contaDoIdentificador_->AddField("NUMERO_CONTA", FieldType::Integer);
}

OfxImport::~OfxImport() = default;

std::optional<QString> OfxImport::movementKindType(const QString& codigo) {
    const auto known = kindTypes_.find(codigo);
    if (known != kindTypes_.end())
        return known->second;
    Query& kind = *especieMovimento_;
    kind.Close();
    kind.ParamByName("CODIGO_ESPECIE_MOVIMENTO").SetAsString(codigo);
    kind.Open();
    std::optional<QString> type;
    if (!kind.IsEmpty())
        type = kind.FieldByName("TIPO").AsString();
    kindTypes_.emplace(codigo, type);
    return type;
}

QString OfxImport::accountNumberOfIdentifier(const QString& identifier) {
    Query& search = *contaDoIdentificador_;
    search.Close();
    search.ParamByName("CONTA1").SetAsFloat(double(toNumber(identifier)));
    const QString withoutLast = identifier.chopped(1);
    if (withoutLast.trimmed().isEmpty())
        search.ParamByName("CONTA2").Clear();
    else
        search.ParamByName("CONTA2").SetAsFloat(double(toNumber(withoutLast)));
    search.Open();
    if (search.IsEmpty())
        return identifier;
    return QString::number(search.FieldByName("NUMERO_CONTA").AsInteger());
}

OfxImport::AccountMatch OfxImport::matchAccount(const TZXOFXReader& reader, qint64 banco,
                                                const OfxImportRequest& request) {
    const QString& identifier = reader.AccountID;
    QString numero, digito, agenciaConta;
    if (const qsizetype dash = identifier.indexOf(u'-'); dash >= 0) {
        numero = identifier.left(dash);
        digito = identifier.mid(dash + 1).trimmed();
    } else if (const qsizetype slash = identifier.indexOf(u'/'); slash >= 0) {
        agenciaConta = identifier.left(slash);
        numero = identifier.mid(slash + 1);
    } else if ((identifier.size() == 16 || identifier.size() == 17) && banco == 748) {
        // Sicredi: agency (4), account, digit (1) in 17 characters, leading zero dropped.
        const QString full = QString(17 - identifier.size(), u'0') + identifier.trimmed();
        agenciaConta = full.left(4);
        numero = full.mid(4, full.size() - 5);
        digito = full.right(1);
    } else {
        numero = accountNumberOfIdentifier(identifier);
        agenciaConta = identifier;
    }

    const qint64 number = toNumber(numero);
    Query& account = *contaCorrente_;
    account.Close();
    account.ParamByName("NUMERO_CONTA").SetAsFloat(double(number));
    account.ParamByName("DIGITO_CONTA").SetAsString(digito);
    account.ParamByName("CODIGO_BANCO").SetAsFloat(double(banco));
    if (request.sequencial_agencia)
        account.ParamByName("SEQUENCIAL_AGENCIA").SetAsFloat(double(*request.sequencial_agencia));
    else
        account.ParamByName("SEQUENCIAL_AGENCIA").Clear();
    account.ParamByName("AGENCIA_CONTA").SetAsString(agenciaConta);
    account.Open();

    AccountMatch match;
    if (account.IsEmpty()) {
        match.conta = number;
        match.digitoConta = nullWhenBlank(digito);
        return match;
    }
    account.First();
    const auto text = [&](const char* name) {
        const Field& field = account.FieldByName(name);
        return field.IsNull() ? std::nullopt : nullWhenBlank(field.AsString());
    };
    match.agencia = account.FieldByName("CODIGO_AGENCIA").AsInteger();
    match.digitoAgencia = text("DIGITO");
    match.conta = account.FieldByName("NUMERO_CONTA").AsInteger();
    match.digitoConta = text("DIGITO_CONTA");
    return match;
}

OfxImportResult OfxImport::ImportaArquivoOFX(const OfxImportRequest& request) {
    try {
        OfxImportResult result = importa(request);
        // An import refused with a message has ended: the staging is free again.
        if (result.outcome != OfxImportResult::Outcome::Staged)
            session_.EncerraImportacao();
        return result;
    } catch (const Abort&) {
        // Cancelled while it ran: nothing of it stays staged.
        session_.CancelaImportacao();
        throw;
    }
}

OfxImportResult OfxImport::importa(const OfxImportRequest& request) {
    using Outcome = OfxImportResult::Outcome;
    session_.DesfazTransacao();
    session_.DataBase().StartTransaction();
    session_.DefineSaldosDoArquivo({});
    kindTypes_.clear();

    Query& formato = *formatoConta_;
    formato.Close();
    formato.ParamByName("SEQUENCIAL_CONTA_CORRENTE")
        .SetAsFloat(double(request.Sequencial_Conta_Corrente));
    formato.Open();
    const QString accountFormat =
        formato.IsEmpty() ? QString() : formato.FieldByName("FORMATO_CONTA_ARQUIVO_OFX").AsString();
    const int memoEnd =
        formato.IsEmpty() ? 0 : int(formato.FieldByName("POSICAO_FINAL_TAG_MEMO_OFX").AsInteger());
    TZXOFXReader reader;
    reader.OFXFile = request.path;
    // A file without OFX content simply yields no movements. A file the reader refuses
    // ends the import before anything is cleared, and the message names the file.
    bool ofxContent = false;
    try {
        ImportProgress::Counter reading(session_.Progress(), ImportProgress::Step::Reading, 1);
        ofxContent = reader.Process(accountFormat, memoEnd);
        reading.finish();
    } catch (const ConversionError& error) {
        session_.DesfazTransacao();
        throw ConversionError(inFile(request.path, error.message()));
    } catch (const FileStructureError& error) {
        session_.DesfazTransacao();
        throw FileStructureError(inFile(request.path, error.message()));
    }

    // First pass: every movement of the period must have a registered kind. The totals
    // are those of the lines the second pass stages: their amounts by the direction they
    // are staged with.
    std::vector<Movement> movements;
    qint64 debitCents = 0;
    qint64 creditCents = 0;
    for (int i = 0; i < reader.Count(); ++i) {
        const TOFXItem& item = reader.Get(i);
        if (!request.window.contains(item.MovDate))
            continue;
        const QString checked = movementKindCode(item, false).code;
        if (!movementKindType(checked)) {
            session_.DesfazTransacao();
            return {Outcome::UnregisteredMovementKind, OfxMessages::EspecieNaoCadastrada(checked)};
        }
        const KindCode staged = movementKindCode(item, true);
        Movement movement{&item, staged.amount, movementKindType(staged.code).value_or(QString())};
        if (movement.tipo == u"D")
            debitCents += cents(movement.amount);
        else if (movement.tipo == u"C")
            creditCents += cents(movement.amount);
        movements.push_back(std::move(movement));
    }

    session_.ClearStagingTables();
    // The account and the bank are the file's: the same on every line.
    std::optional<qint64> banco;
    std::optional<AccountMatch> account;
    std::vector<StagingLine> lines;
    lines.reserve(movements.size());
    for (const Movement& movement : movements) {
        if (!account) {
            banco = reader.BankID != 0 ? reader.BankID : toNumber(request.bankCode);
            account = matchAccount(reader, *banco, request);
        }
        const TOFXItem& item = *movement.item;
        StagingLine line;
        line.banco = *banco;
        line.agencia = account->agencia;
        line.digito_agencia = account->digitoAgencia;
        line.conta = account->conta;
        line.digito_conta = account->digitoConta;
        line.data_lancamento = item.MovDate;
        line.valor = std::abs(movement.amount);
        line.tipo = movement.tipo;
        line.historico = nullWhenBlank(item.Desc.toUpper().trimmed());
        line.numero_documento = documentOf(item);
        line.saldo_inicial = 0;
        line.total_debito = StatementFile::fromHundredths(debitCents);
        line.total_credito = StatementFile::fromHundredths(creditCents);
        lines.push_back(std::move(line));
    }
    session_.StageLines(lines, true);
    if (account && reader.LedgerBalance) {
        // The ledger balance closes every movement of the file, inside the period or not,
        // signed as the bank wrote it.
        BalanceBook book;
        for (int i = 0; i < reader.Count(); ++i)
            book.movement({*banco, account->agencia, account->conta}, reader.Get(i).MovDate,
                          std::llround(reader.Get(i).Value * 100));
        book.closing(std::llround(*reader.LedgerBalance * 100));
        session_.DefineSaldosDoArquivo(book.balances());
    }

    if (!session_.OpenStagedLines()) {
        if (movements.empty())
            return {Outcome::NoLinesInPeriod, OfxMessages::NaoExisteDados, ofxContent};
        return {Outcome::InvalidStructure, OfxMessages::EstruturaInvalida};
    }
    session_.ExcluiDatasConciliadas();
    session_.ValidaLinhasImportadas(ofxLayout(request.bankCode), request.Sequencial_Conta_Corrente);
    const QString reconciled = session_.ListaDatasConciliadas();
    if (!reconciled.isEmpty()) {
        session_.DesfazTransacao();
        return {Outcome::ReconciledDays, OfxMessages::ProcessoCancelado(reconciled)};
    }
    session_.VerificaExtratosExistentes(session_.ImportedAccount());
    session_.OpenInconsistencias();
    return {Outcome::Staged, QString()};
}
