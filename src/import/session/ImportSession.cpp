#include "import/session/ImportSession.h"

#include "import/readers/ReaderErrors.h"
#include "import/readers/StagingLine.h"
#include "import/session/StagedLineQueries.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QLocale>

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
        return QString::number(qint64(field.AsFloat()));
    default:
        return field.AsString();
    }
}

template <typename T> QVariant orNull(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

ImportSession::ImportSession(Database& database)
    : database_(database), tempExtratoBancario_(std::make_unique<Query>(database)),
      inconsistencias_(std::make_unique<Query>(database)),
      extratoBancario_(std::make_unique<Query>(database)),
      insertLine_(std::make_unique<Query>(database)),
      insertInconsistency_(std::make_unique<Query>(database)),
      statementState_(std::make_unique<Query>(database)),
      addConciliatedDate_(std::make_unique<Query>(database)) {
    StagedLineQueries::DefineTempExtratoBancario(*tempExtratoBancario_);
    StagedLineQueries::DefineInconsistencias(*inconsistencias_);
    StagedLineQueries::DefineExtratoBancario(*extratoBancario_);
    insertLine_->SQL().SetLines(
        {"INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO (BANCO, AGENCIA, DIGITO_AGENCIA, CONTA,",
         "    DIGITO_CONTA, DATA_LANCAMENTO, VALOR, TIPO, HISTORICO, NUMERO_DOCUMENTO,",
         "    SALDO_INICIAL, TOTAL_DEBITO, TOTAL_CREDITO)",
         "VALUES (:BANCO, :AGENCIA, :DIGITO_AGENCIA, :CONTA, :DIGITO_CONTA, :DATA_LANCAMENTO,",
         "    :VALOR, :TIPO, :HISTORICO, :NUMERO_DOCUMENTO, :SALDO_INICIAL, :TOTAL_DEBITO,",
         "    :TOTAL_CREDITO)"});
    insertInconsistency_->SQL().SetLines(
        {"INSERT INTO KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO (ERRO, SOLUCAO, TIPO, HISTORICO,",
         "    NUMERO_DOCUMENTO, DATA_MOVIMENTO)",
         "VALUES (:ERRO, :SOLUCAO, :TIPO, :HISTORICO, :NUMERO_DOCUMENTO, :DATA_MOVIMENTO)"});
    statementState_->SQL().SetLines({"SELECT SITUACAO FROM KORVA_FIN.EXTRATO_BANCARIO",
                                     " WHERE DATA_MOVIMENTO = :DATA_MOVIMENTO",
                                     "   AND SEQUENCIAL_CONTA_CORRENTE = :CONTA"});
    statementState_->AddField("SITUACAO", FieldType::String);
    addConciliatedDate_->SQL().SetText(
        QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:CHAVE, :CARACTER)"));
}

ImportSession::~ImportSession() = default;

void ImportSession::DesfazTransacao() {
    if (database_.InTransaction())
        database_.Rollback();
}

ImportSession::Outcome ImportSession::Stage(const std::function<StatementFile()>& read,
                                            const StagingLayout& layout, qint64 screenAccount) {
    DesfazTransacao();
    database_.StartTransaction();
    StatementFile file;
    try {
        file = read();
    } catch (const FileStructureError&) {
        DesfazTransacao();
        throw;
    }
    ClearStagingTables();
    for (const StagingLine& line : file.lines)
        StageLine(line, layout.commitEachLine);
    if (!OpenStagedLines())
        return Outcome::NoLinesInPeriod;
    ValidaLinhasImportadas(layout, screenAccount);
    VerificaExtratoUltimaData(importedAccount_);
    OpenInconsistencias();
    return Outcome::Staged;
}

bool ImportSession::OpenStagedLines() {
    Query& view = *tempExtratoBancario_;
    view.Close();
    view.Open();
    if (view.IsEmpty()) {
        importedAccount_ = 0;
        return false;
    }
    view.First();
    const Field& account = view.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
    importedAccount_ = account.IsNull() ? 0 : qint64(account.AsFloat());
    return true;
}

void ImportSession::OpenInconsistencias() {
    inconsistencias_->Close();
    inconsistencias_->Open();
}

void ImportSession::ClearStagingTables() {
    Query clear(database_);
    clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"));
    clear.ExecSQL();
    clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    clear.ExecSQL();
}

void ImportSession::StageLine(const StagingLine& line, bool commit) {
    Query& insert = *insertLine_;
    {
        insert.ParamByName("BANCO").SetAsFloat(double(line.banco));
        insert.ParamByName("AGENCIA").SetValue(orNull(line.agencia));
        insert.ParamByName("DIGITO_AGENCIA").SetAsString(line.digito_agencia.value_or(QString()));
        insert.ParamByName("CONTA").SetAsFloat(double(line.conta));
        insert.ParamByName("DIGITO_CONTA").SetAsString(line.digito_conta.value_or(QString()));
        insert.ParamByName("DATA_LANCAMENTO").SetAsDate(line.data_lancamento);
        insert.ParamByName("VALOR").SetAsCurrency(line.valor);
        insert.ParamByName("TIPO").SetAsString(line.tipo);
        insert.ParamByName("HISTORICO").SetAsString(line.historico.value_or(QString()));
        insert.ParamByName("NUMERO_DOCUMENTO")
            .SetAsString(line.numero_documento.value_or(QString()));
        insert.ParamByName("SALDO_INICIAL").SetAsCurrency(line.saldo_inicial);
        insert.ParamByName("TOTAL_DEBITO").SetAsCurrency(line.total_debito);
        insert.ParamByName("TOTAL_CREDITO").SetAsCurrency(line.total_credito);
        insert.ExecSQL();
        if (commit)
            database_.CommitRetaining();
    }
}

void ImportSession::GravaInconsistencia(const QString& erro, const QString& solucao,
                                        const QString& tipo, const QString& historico,
                                        const QString& numeroDocumento,
                                        const QDate& dataMovimento) {
    Query& insert = *insertInconsistency_;
    insert.ParamByName("ERRO").SetAsString(erro);
    insert.ParamByName("SOLUCAO").SetAsString(solucao);
    insert.ParamByName("TIPO").SetAsString(tipo);
    insert.ParamByName("HISTORICO").SetAsString(historico);
    insert.ParamByName("NUMERO_DOCUMENTO").SetAsString(numeroDocumento);
    insert.ParamByName("DATA_MOVIMENTO").SetAsDate(dataMovimento);
    insert.ExecSQL();
    database_.CommitRetaining();
}

void ImportSession::ValidaLinhasImportadas(const StagingLayout& layout, qint64 screenAccount) {
    Query& view = *tempExtratoBancario_;
    const auto column = [&](const char* name) { return text(view.FieldByName(name)); };
    for (view.First(); !view.Eof(); view.Next()) {
        const QString documento = column("NUMERO_DOCUMENTO");
        const QDate data = view.FieldByName("DATA_LANCAMENTO").AsDate();
        const auto record = [&](const QString& tipo, const QString& erro, const QString& solucao,
                                const QString& historico = QString()) {
            GravaInconsistencia(erro, solucao, tipo, historico, documento, data);
        };
        const Field& account = view.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
        const qint64 lineAccount = account.IsNull() ? 0 : qint64(account.AsFloat());
        const QString historico = column("HISTORICO");
        const QString descTipo = column("DESC_TIPO");

        if (layout.checkedBank && qint64(view.FieldByName("BANCO").AsFloat()) != *layout.checkedBank)
            record("B", QStringLiteral("Arquivo Inválido! Código do Banco não Confere!"),
                   layout.checkedBankSolution);
        if (lineAccount != screenAccount)
            record("C",
                   QStringLiteral("A Conta Corrente informada na tela é diferente da que está "
                                  "no arquivo (") +
                       column("CONTA") + QStringLiteral(")!"),
                   QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. "));
        if (view.FieldByName("SEQUENCIAL_AGENCIA").IsNull())
            record("A", QStringLiteral("Agência não configurada no Sistema!"),
                   QStringLiteral("Cadastrar a Agência ") + column("AGENCIA") +
                       QStringLiteral(" no Cadastro de Agência. "));
        if (account.IsNull())
            record("C", QStringLiteral("Conta Corrente não configurada no Sistema!"),
                   QStringLiteral("Cadastrar a Conta Corrente ") + column("CONTA") +
                       QStringLiteral(" no Cadastro de Conta Corrente. "));
        if (view.FieldByName("CODIGO_HISTORICO_BANCARIO").IsNull())
            record("H", QStringLiteral("Histórico Bancário não configurado no Sistema!"),
                   QStringLiteral("Cadastrar o Histórico Bancário Correspondente de ") +
                       descTipo +
                       QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário, para o "
                                      "histórico ") +
                       historico + layout.firstBankEnding);
        if (column("TIPO") != column("TIPO_ESPECIE_MOVIMENTO"))
            record("E", QStringLiteral("Espécie de Movimento Inválida!"),
                   QStringLiteral("A Espécie de Movimento encontrada para o histórico ") +
                       historico + QStringLiteral(" é ") + descTipo +
                       QStringLiteral(". Esta não confere com a espécie ") +
                       column("DESC_TIPO_ESPECIE_MOVIMENTO") +
                       QStringLiteral(" configurada no Sistema para o Histórico Correspondente ") +
                       column("CODIGO_HISTORICO_BANCARIO") +
                       QStringLiteral(". É necessário reconfigurar! "),
                   historico);
        if (!view.FieldByName("CONTADEBITOCREDITO").IsNull())
            record("E",
                   QStringLiteral("Histórico Bancário de ") + descTipo +
                       QStringLiteral(" não configurado no Sistema!"),
                   QStringLiteral("Cadastrar o Histórico de ") + descTipo +
                       QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário para o "
                                      "campo ") +
                       column("CONTADEBITOCREDITO") + QStringLiteral(", para o histórico ") +
                       historico + layout.secondBankEnding,
                   historico);
        VerificaExtratoConciliado(data, importedAccount_);
    }
}

void ImportSession::VerificaExtratoConciliado(const QDate& date, qint64 account) {
    Query& statement = *statementState_;
    statement.Close();
    statement.ParamByName("DATA_MOVIMENTO").SetAsDate(date);
    statement.ParamByName("CONTA").SetAsFloat(double(account));
    statement.Open();
    const bool reconciled =
        !statement.IsEmpty() && statement.FieldByName("SITUACAO").AsString() == u"C";
    statement.Close();
    if (!reconciled)
        return;
    Query& add = *addConciliatedDate_;
    add.ParamByName("CHAVE").SetAsInteger(kConciliatedDates);
    add.ParamByName("CARACTER").SetAsString(date.toString(QStringLiteral("dd/MM/yyyy")));
    add.ExecSQL();
}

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

void ImportSession::ExcluiDatasConciliadas() {
    Query clear(database_);
    clear.SQL().SetText(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE"));
    clear.ParamByName("CHAVE").SetAsInteger(kConciliatedDates);
    clear.ExecSQL();
}

QDate ImportSession::UltimaDataImportada() {
    Query days(database_);
    days.SQL().SetLines({"SELECT DISTINCT DATA_LANCAMENTO FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO",
                         " ORDER BY DATA_LANCAMENTO"});
    days.AddField("DATA_LANCAMENTO", FieldType::Date);
    days.Open();
    days.Last();
    return days.IsEmpty() ? QDate() : days.FieldByName("DATA_LANCAMENTO").AsDate();
}

void ImportSession::VerificaExtratoUltimaData(qint64 account) {
    const QDate lastDay = UltimaDataImportada();
    Query& existing = *extratoBancario_;
    existing.Close();
    existing.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(double(account));
    existing.ParamByName("DATA_MOVIMENTO").SetAsDate(lastDay);
    existing.Open();
    if (existing.IsEmpty())
        return;
    // The texts come from the row the view stands on after the validation: its last.
    Query& view = *tempExtratoBancario_;
    view.Last();
    const QString day = text(view.FieldByName("DATA_LANCAMENTO"));
    GravaInconsistencia(QStringLiteral("Já Existe Extrato Bancário para essa Data e Conta!"),
                        QStringLiteral("Excluir o Extrato existente para a data ") + day +
                            QStringLiteral(" e Conta ") + text(view.FieldByName("CONTA")) +
                            QStringLiteral("."),
                        QStringLiteral("C"), QString(),
                        text(view.FieldByName("NUMERO_DOCUMENTO")),
                        view.FieldByName("DATA_LANCAMENTO").AsDate());
}
