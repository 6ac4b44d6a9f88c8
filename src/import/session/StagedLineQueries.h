#pragma once
// The queries over the staging tables that the import dialog holds and every parser
// reads: the staged-line view (Q_TempExtratoBancario), the distinct inconsistencies
// (Q_Inconsistencias) and the statements of one account and day (Q_ExtratoBancario).
#include <QString>

class Query;

namespace StagedLineQueries {

// The staging lines resolved against the registers, one row per account, day,
// document, history and type with the amounts summed, ordered by account and day.
// Columns: BANCO, SALDO_INICIAL, TOTAL_DEBITO, TOTAL_CREDITO, DIGITO_CONTA,
// DATA_LANCAMENTO, NUMERO_DOCUMENTO, TIPO, AGENCIA and CONTA (number, dash and digit as
// text), NUMERO_CONTA, SEQUENCIAL_AGENCIA, DESC_TIPO, CONTADEBITOCREDITO,
// CODIGO_HISTORICO_BANCARIO, CODIGO_ESPECIE_MOVIMENTO, CODIGO_OBJETO_CUSTO,
// CODIGO_EMPENHO, HISTORICO (upper case), TIPO_ESPECIE_MOVIMENTO,
// DESC_TIPO_ESPECIE_MOVIMENTO, TOTAL_CREDITO_IMPORTADO, TOTAL_DEBITO_IMPORTADO,
// SEQUENCIAL_CONTA_CORRENTE, VALOR.
void DefineTempExtratoBancario(Query& query);
// The same rows for the staging lines of one document (:NUMERO_DOCUMENTO, empty for the
// lines without one) and day (:DATA_LANCAMENTO) only: what a corrected history touches.
void DefineLinhasDoDocumento(Query& query);

// ERRO, SOLUCAO and TIPO (the kind's label) of every distinct inconsistency, by label.
void DefineInconsistencias(Query& query);

// ID_EXTRATO_BANCARIO and SITUACAO of the statements with :SEQUENCIAL_CONTA_CORRENTE and
// :DATA_MOVIMENTO: whether a day has a statement, and in what state.
void DefineExtratoBancario(Query& query);

// The condition that a correspondence in use of staging line `t`'s bank matches its
// history: exactly (FORMA_BUSCA_HIST_BANCARIO 0) or as its beginning (1). A line without
// one is what the clerk registers a correspondence for.
QString CorrespondenciaEmUso(const QString& t);

} // namespace StagedLineQueries
