#pragma once
// The statement records as the statement screen reads and writes them: the statement list
// with its counts and totals, its write statements, the companies the user may work for,
// the chosen account, and the lines of one statement for the conference report. Each
// function gives a query its text and its persistent fields (types never depend on what
// a backend reports). Every output column is aliased in double-quoted upper case, so the
// filter and the title-click sort may name it on every backend.
#include <QString>
#include <QStringList>
#include <optional>

class Dialect;
class Query;
class UpdateSql;

namespace StatementQueries {

// MainTable of the statement screen: the statements of :SEQUENCIAL_CONTA_CORRENTE from
// :DATA_INICIAL to :DATA_FINAL, one row per statement with its number of lines
// (LANCAMENTO) and its debit and credit totals. Grouped first per statement and movement
// type, then per statement; wrapped as a sub-select followed by the condition and sort
// markers, so a filter and a sort are written after it.
void DefineListaExtratos(Query& query);
// Insert, change and delete of a statement header.
void DefineGravacaoExtrato(UpdateSql& update);
// Q_Empresa: the companies the session's user may work for that have parameters, shown as
// "( 01) Razão social" (the code as a two-digit number with a sign position).
void DefineEmpresas(Query& query, const Dialect& dialect);
// Q_Conta: the active account :SEQUENCIAL_CONTA_CORRENTE with its bank and branch.
void DefineConta(Query& query);
// Q_ExtratoBancario: the lines of :ID_EXTRATO_BANCARIO whose movement kind exists, with
// their history, cost object and commitment descriptions.
void DefineItensExtrato(Query& query);

// How many accounts of :CODIGO_EMPRESA carry the number :NUMERO_CONTA (active or not).
QString ContasComNumero();
// The account search: active accounts of the company, optionally only those with the
// number typed. The search dialog takes a statement's text, so the number goes in as the
// integer it was read as, never as the text typed.
QString PesquisaContas(qint64 codigoEmpresa, std::optional<qint64> numeroConta);

} // namespace StatementQueries
