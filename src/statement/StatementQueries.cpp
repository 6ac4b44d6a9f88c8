/*
 * Builds the SQL of the statement screen and, for the queries it is handed, sets the text first,
 * then the parameter types, then one persistent field per output column. The three parts are tied
 * together by name: a column added to a select list needs the same alias in its AddField call. The
 * list query groups in two levels and is paired with the insert, update and delete texts of
 * DefineGravacaoExtrato, which touch only the statement table itself. Two further functions return
 * plain text for the account check and the account search, and the caller binds or runs it.
 */
#include "statement/StatementQueries.h"

#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

namespace StatementQueries {

namespace {

const QString kMoney = QStringLiteral("###,###,##0.00");

// A whole number as text without decimals, on every backend.
QString numberText(const QString& column) {
    // The inner cast drops the decimals before the number becomes text, so a column holding 123.00
    // gives '123' and not '123.00'. A null column stays null.
    return QStringLiteral("CAST(CAST(%1 AS BIGINT) AS VARCHAR(20))").arg(column);
}

} // namespace

// The inner level yields one row per statement and movement type, and the outer level adds these
// rows up. A statement with debits of 10 and 5 and a credit of 20 gives an inner row D (2 lines,
// debit 15, credit 0) and an inner row C (1 line, debit 0, credit 20), and ends as one row with
// LANCAMENTO 3, VALOR_DEBITO 15 and VALOR_CREDITO 20.
void DefineListaExtratos(Query& query) {
    // The columns that identify a statement, its account, branch and bank: grouped by in
    // both levels and handed through unchanged.
    static const QStringList kStatementColumns = {"ID_EXTRATO_BANCARIO",
                                                  "SEQUENCIAL_CONTA_CORRENTE",
                                                  "DATA_CRIACAO",
                                                  "USUARIO_CRIACAO",
                                                  "DATA_MOVIMENTO",
                                                  "SITUACAO",
                                                  "ORIGEM",
                                                  "DATA_CONCILIACAO",
                                                  "USUARIO_CONCILIACAO",
                                                  "CODIGO_BANCO",
                                                  "NOME_BANCO",
                                                  "CODIGO_AGENCIA",
                                                  "NOME_AGENCIA",
                                                  "NUMERO_CONTA",
                                                  "DIGITO",
                                                  "NOME_CONTA"};
    // Matched with kStatementColumns by position: entry i here is the source expression of name i
    // there. A column must be added at the same place in both lists, because the loop below runs
    // to the size of the other one and would read past the end of a shorter list.
    static const QStringList kInner = {"EX.ID_EXTRATO_BANCARIO",
                                       "EX.SEQUENCIAL_CONTA_CORRENTE",
                                       "EX.DATA_CRIACAO",
                                       "EX.USUARIO_CRIACAO",
                                       "EX.DATA_MOVIMENTO",
                                       "EX.SITUACAO",
                                       "EX.ORIGEM",
                                       "EX.DATA_CONCILIACAO",
                                       "EX.USUARIO_CONCILIACAO",
                                       "B.CODIGO_BANCO",
                                       "B.NOME",
                                       "A.CODIGO_AGENCIA",
                                       "A.NOME",
                                       numberText("C.NUMERO_CONTA"),
                                       "C.DIGITO",
                                       "C.NOME"};

    // Four lists grow together so that each column is selected and grouped by alike in both
    // levels; one missing from a GROUP BY would make the statement invalid.
    QStringList innerSelect, innerGroup, outerSelect, outerGroup;
    // For i = 10 the inner line is B.NOME AS NOME_BANCO and the outer one X.NOME_BANCO AS
    // "NOME_BANCO". Each select line ends in a comma, so more columns have to follow both lists,
    // as the CASE and SUM lines do.
    for (int i = 0; i < kStatementColumns.size(); ++i) {
        innerSelect << QStringLiteral("       %1 AS %2,").arg(kInner[i], kStatementColumns[i]);
        innerGroup << kInner[i];
        outerSelect << QStringLiteral("       X.%1 AS \"%1\",").arg(kStatementColumns[i]);
        outerGroup << QStringLiteral("X.") + kStatementColumns[i];
    }

    QStringList sql;
    sql << "SELECT * FROM (";
    sql << "SELECT";
    sql << outerSelect;
    // This CASE has no ELSE, so a state other than A, D or C comes out as null. The origin below
    // does have one: whatever is not 'A', null included, reads 'Manual'.
    sql << "       CASE X.SITUACAO WHEN 'A' THEN 'Aberto' WHEN 'D' THEN 'Divergente'"
           " WHEN 'C' THEN 'Conciliado' END AS \"DESCRICAO_SITUACAO\","
        << "       SUM(X.LANCAMENTO) AS \"LANCAMENTO\","
        << "       SUM(X.VALOR_DEBITO) AS \"VALOR_DEBITO\","
        << "       SUM(X.VALOR_CREDITO) AS \"VALOR_CREDITO\","
        << "       CASE WHEN X.ORIGEM = 'A' THEN 'Automático' ELSE 'Manual' END AS \"DESC_ORIGEM\"";
    sql << "  FROM (";
    sql << "SELECT";
    sql << innerSelect;
    // The left joins keep a statement that has no lines yet: COUNT(DISTINCT) over a null id gives
    // 0 and both sums fall to their ELSE 0. A line whose movement kind has no match is still
    // counted but adds to neither total, since its TIPO is null. TIPO itself is needed only for
    // the grouping here and is dropped by the outer level.
    sql << "       EM.TIPO AS TIPO,"
        << "       COUNT(DISTINCT I.ID_EXTRATO_BANCARIO_ITEM) AS LANCAMENTO,"
        << "       SUM(CASE WHEN EM.TIPO = 'D' THEN I.VALOR ELSE 0 END) AS VALOR_DEBITO,"
        << "       SUM(CASE WHEN EM.TIPO = 'C' THEN I.VALOR ELSE 0 END) AS VALOR_CREDITO"
        << "  FROM KORVA_FIN.EXTRATO_BANCARIO EX"
        << "  JOIN KORVA_FIN.CONTA_CORRENTE C"
        << "    ON C.SEQUENCIAL_CONTA_CORRENTE = EX.SEQUENCIAL_CONTA_CORRENTE"
        << "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        << "  JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO"
        << "  LEFT JOIN KORVA_FIN.EXTRATO_BANCARIO_ITEM I"
        << "    ON I.ID_EXTRATO_BANCARIO = EX.ID_EXTRATO_BANCARIO"
        << "  LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO EM"
        << "    ON EM.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO"
        << " WHERE EX.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"
        << "   AND EX.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL"
        << " GROUP BY " + innerGroup.join(", ") + ", EM.TIPO";
    sql << "       ) X";
    sql << " GROUP BY " + outerGroup.join(", ");
    // With the totals already computed inside EXTRATO, a condition on "LANCAMENTO" or
    // "VALOR_DEBITO" can stand in a plain WHERE; without this wrapper it would have to be a
    // HAVING.
    sql << ") EXTRATO";
    sql << "/* Clausula WHERE */";
    sql << "/* Clausula ORDER BY */";
    sql << "ORDER BY \"DATA_MOVIMENTO\"";
    query.SQL().SetLines(sql);
    // The parameters are named by the text set just above, so their types are given after it.
    query.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetDataType(FieldType::Float);
    query.ParamByName("DATA_INICIAL").SetDataType(FieldType::Date);
    query.ParamByName("DATA_FINAL").SetDataType(FieldType::Date);

    // These names repeat the outer aliases exactly. SITUACAO and ORIGEM carry the raw codes that
    // the screen's rules and colours test, while DESCRICAO_SITUACAO and DESC_ORIGEM carry the
    // words for the user, so code should compare the first pair and never the second.
    query.AddField("ID_EXTRATO_BANCARIO", FieldType::Float, QT_TRANSLATE_NOOP("FieldLabel", "Id"));
    query.AddField("SEQUENCIAL_CONTA_CORRENTE", FieldType::Float);
    query.AddField("DATA_CRIACAO", FieldType::DateTime,
                   QT_TRANSLATE_NOOP("FieldLabel", "Data Criação"));
    query.AddField("USUARIO_CRIACAO", FieldType::String,
                   QT_TRANSLATE_NOOP("FieldLabel", "Usuário Criação"));
    query.AddField("DATA_MOVIMENTO", FieldType::Date, QT_TRANSLATE_NOOP("FieldLabel", "Data"));
    query.AddField("SITUACAO", FieldType::String);
    query.AddField("ORIGEM", FieldType::String);
    query.AddField("DATA_CONCILIACAO", FieldType::DateTime,
                   QT_TRANSLATE_NOOP("FieldLabel", "Dt Conciliação"));
    query.AddField("USUARIO_CONCILIACAO", FieldType::String,
                   QT_TRANSLATE_NOOP("FieldLabel", "Usuário Conciliação"));
    query.AddField("CODIGO_BANCO", FieldType::Float);
    query.AddField("NOME_BANCO", FieldType::String);
    query.AddField("CODIGO_AGENCIA", FieldType::Float);
    query.AddField("NOME_AGENCIA", FieldType::String);
    // A text field although the account number is numeric in the table, because numberText has
    // already cast it to VARCHAR.
    query.AddField("NUMERO_CONTA", FieldType::String);
    query.AddField("DIGITO", FieldType::String);
    query.AddField("NOME_CONTA", FieldType::String);
    query.AddField("DESCRICAO_SITUACAO", FieldType::String,
                   QT_TRANSLATE_NOOP("FieldLabel", "Situação"));
    query.AddField("LANCAMENTO", FieldType::Integer,
                   QT_TRANSLATE_NOOP("FieldLabel", "Lançamentos"));
    query.AddField("VALOR_DEBITO", FieldType::Float,
                   QT_TRANSLATE_NOOP("FieldLabel", "Total Débito"), kMoney);
    query.AddField("VALOR_CREDITO", FieldType::Float,
                   QT_TRANSLATE_NOOP("FieldLabel", "Total Crédito"), kMoney);
    // The CASE expressions produce fixed Portuguese words; these two fields are marked so that the
    // words are shown in the active language. A new word in either CASE also needs an entry in
    // kValoresExtrato below.
    query.AddField("DESC_ORIGEM", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Origem"))
        .SetTranslatedValues(true);
    query.FieldByName("DESCRICAO_SITUACAO").SetTranslatedValues(true);
}

// Only columns of EXTRATO_BANCARIO are written. The bank, branch and account names and the totals
// of the list come from joins and sums and have no place here, and DATA_CRIACAO and
// USUARIO_CRIACAO are left out of the insert as well. A parameter with the OLD_ prefix stands for
// the value as it was read, the others for the value to be stored.
void DefineGravacaoExtrato(UpdateSql& update) {
    update.InsertSQL = {
        "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO",
        "  (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM,",
        "   DATA_CONCILIACAO, USUARIO_CONCILIACAO)",
        "VALUES",
        "  (:ID_EXTRATO_BANCARIO, :SEQUENCIAL_CONTA_CORRENTE, :DATA_MOVIMENTO, :SITUACAO, :ORIGEM,",
        "   :DATA_CONCILIACAO, :USUARIO_CONCILIACAO)"};
    // The day is written too: a new statement saved before its first line may still have
    // its day corrected, and that correction must not be lost. Once a statement has lines
    // its day cannot be edited, so for those the value is the one loaded.
    update.ModifySQL = {"UPDATE KORVA_FIN.EXTRATO_BANCARIO",
                        "   SET SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE,",
                        "       DATA_MOVIMENTO = :DATA_MOVIMENTO,",
                        "       SITUACAO = :SITUACAO,",
                        "       ORIGEM = :ORIGEM,",
                        "       DATA_CONCILIACAO = :DATA_CONCILIACAO,",
                        "       USUARIO_CONCILIACAO = :USUARIO_CONCILIACAO",
                        " WHERE ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO"};
    // The WHERE has to stay the last clause here and in ModifySQL, because further AND lines are
    // appended to both below.
    update.DeleteSQL = {"DELETE FROM KORVA_FIN.EXTRATO_BANCARIO",
                        " WHERE ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO"};
    // The columns the screens carry unchanged are written back only as they were read: a
    // statement reconciled, or removed, on another workstation meanwhile is not undone.
    const QStringList comoLido = {
        "   AND SEQUENCIAL_CONTA_CORRENTE = :OLD_SEQUENCIAL_CONTA_CORRENTE",
        "   AND SITUACAO IS NOT DISTINCT FROM :OLD_SITUACAO",
        "   AND ORIGEM IS NOT DISTINCT FROM :OLD_ORIGEM",
        "   AND USUARIO_CONCILIACAO IS NOT DISTINCT FROM :OLD_USUARIO_CONCILIACAO"};
    // IS NOT DISTINCT FROM treats two nulls as equal. An open statement has usually no
    // USUARIO_CONCILIACAO, and with a plain = the comparison of null with null would not be true,
    // so the row would never be found and the change never written.
    update.ModifySQL += comoLido;
    update.DeleteSQL += comoLido;
    // Goes with the conditions above, which match no row once another workstation has changed one
    // of these columns or removed the statement.
    update.RefuseStaleRecords = true;
}

// The permission check goes through the dialect because the way to call a server routine depends
// on the backend; a company is listed only when that routine returns 1 for its code.
void DefineEmpresas(Query& query, const Dialect& dialect) {
    // The host formats the code with the number format '09': a sign position (blank for
    // positive codes) and two digits, '###' when the code does not fit.
    const QString code = QStringLiteral("E.CODIGO_EMPRESA");
    // Here %1 is the code and %2 its absolute value as text, so the sign is written once, by the
    // inner CASE. Code 7 gives ' 07', code -5 gives '-05' and code 123 gives '###'; the list then
    // shows "( 07) " in front of the company's name.
    const QString formatted =
        QStringLiteral("CASE WHEN ABS(%1) > 99 THEN '###'"
                       " ELSE CASE WHEN %1 < 0 THEN '-' ELSE ' ' END"
                       " || CASE WHEN ABS(%1) < 10 THEN '0' ELSE '' END || %2 END")
            .arg(code, numberText(QStringLiteral("ABS(%1)").arg(code)));
    // A company whose parameter is null reads as 0 through COALESCE. The sort uses the alias, that
    // is the composed text with the code in front, so the list is ordered by the formatted code
    // before the name.
    query.SQL().SetLines(
        {"SELECT E.CODIGO_EMPRESA AS \"CODIGO_EMPRESA\",",
         "       '(' || " + formatted + " || ') ' || E.RAZAO_SOCIAL AS \"RAZAO_SOCIAL\",",
         "       COALESCE(P.BLOQUEAR_ALTERACAO_EXTRATO_IMP, 0) AS "
         "\"BLOQUEAR_ALTERACAO_EXTRATO_IMP\"",
         "  FROM KORVA_FIS.EMPRESA E",
         "  JOIN KORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
         " WHERE " + dialect.routine("KORVA.PERMISSAO_EMPRESA", {code}) + " = 1",
         " ORDER BY \"RAZAO_SOCIAL\""});
    // The screen calls this function each time it is shown, with the same query. The text is set
    // again, but the fields are added only the first time, since a second round would define them
    // twice.
    if (query.FieldCount() == 0) {
        query.AddField("CODIGO_EMPRESA", FieldType::Float);
        query.AddField("RAZAO_SOCIAL", FieldType::String);
        query.AddField("BLOQUEAR_ALTERACAO_EXTRATO_IMP", FieldType::Integer);
    }
}

// The joins to branch and bank are inner ones, so an account lacking either gives no row, just as
// an inactive one does. Callers must be ready for an empty result.
void DefineConta(Query& query) {
    // CONTADIGITO joins number and check digit: account 1234 with digit 5 gives '1234-5'. Without
    // a digit, '-' || null is null in standard SQL, COALESCE turns it into an empty text, and the
    // result is '1234' with no hanging dash.
    query.SQL().SetLines(
        {"SELECT C.SEQUENCIAL_CONTA_CORRENTE AS \"SEQUENCIAL_CONTA_CORRENTE\",",
         "       " + numberText("C.NUMERO_CONTA") + " AS \"NUMERO_CONTA\",",
         "       C.NOME AS \"NOME_CONTA\",",
         "       " + numberText("C.NUMERO_CONTA") +
             " || COALESCE('-' || C.DIGITO, '') AS \"CONTADIGITO\",",
         "       B.CODIGO_BANCO AS \"CODIGO_BANCO\",", "       B.NOME AS \"NOME_BANCO\",",
         "       A.CODIGO_AGENCIA AS \"CODIGO_AGENCIA\",", "       A.NOME AS \"NOME_AGENCIA\",",
         "       A.SEQUENCIAL_AGENCIA AS \"SEQUENCIAL_AGENCIA\"",
         "  FROM KORVA_FIN.CONTA_CORRENTE C",
         "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
         "  JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO", " WHERE C.ATIVA = 'S'",
         "   AND C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"});
    query.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetDataType(FieldType::Float);
    query.AddField("SEQUENCIAL_CONTA_CORRENTE", FieldType::Float);
    query.AddField("NUMERO_CONTA", FieldType::String);
    query.AddField("NOME_CONTA", FieldType::String);
    query.AddField("CONTADIGITO", FieldType::String);
    query.AddField("CODIGO_BANCO", FieldType::Float);
    query.AddField("NOME_BANCO", FieldType::String);
    query.AddField("CODIGO_AGENCIA", FieldType::Float);
    query.AddField("NOME_AGENCIA", FieldType::String);
    query.AddField("SEQUENCIAL_AGENCIA", FieldType::Float);
}

// All four lookups are left joins, so a line with no movement kind, history, cost object or
// commitment still comes out, with null in the joined columns. Sorting by line id keeps the lines
// in a fixed order within the statement.
void DefineItensExtrato(Query& query) {
    query.SQL().SetLines(
        {"SELECT I.ID_EXTRATO_BANCARIO_ITEM AS \"ID_EXTRATO_BANCARIO_ITEM\",",
         "       I.ID_EXTRATO_BANCARIO AS \"ID_EXTRATO_BANCARIO\",",
         "       I.CODIGO_HISTORICO_BANCARIO AS \"CODIGO_HISTORICO_BANCARIO\",",
         "       H.DESCRICAO AS \"DESCRICAO_HIST_BANCARIO\",",
         "       I.DOCUMENTO AS \"DOCUMENTO\",",
         "       I.VALOR AS \"VALOR\",",
         "       I.ID_MOVIMENTO_GERADO AS \"ID_MOVIMENTO_GERADO\",",
         "       I.CODIGO_ESPECIE_MOVIMENTO AS \"CODIGO_ESPECIE_MOVIMENTO\",",
         "       I.CODIGO_OBJETO_CUSTO AS \"CODIGO_OBJETO_CUSTO\",",
         "       OC.DESCRICAO AS \"DESCRICAO_OBJETOCUSTO\",",
         "       I.CODIGO_EMPENHO AS \"CODIGO_EMPENHO\",",
         "       EMP.DESCRICAO AS \"DESCRICAO_EMPENHO\",",
         "       EM.COMPENSACAO AS \"COMPENSACAO\"",
         "  FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I",
         "  LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO EM",
         "    ON EM.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO",
         "  LEFT JOIN KORVA_FIN.HISTORICO_BANCARIO H",
         "    ON H.CODIGO_HISTORICO_BANCARIO = I.CODIGO_HISTORICO_BANCARIO",
         "  LEFT JOIN KORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO",
         "  LEFT JOIN KORVA_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = I.CODIGO_EMPENHO",
         " WHERE I.ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO",
         " ORDER BY I.ID_EXTRATO_BANCARIO, I.ID_EXTRATO_BANCARIO_ITEM"});
    query.ParamByName("ID_EXTRATO_BANCARIO").SetDataType(FieldType::Float);
    query.AddField("ID_EXTRATO_BANCARIO_ITEM", FieldType::Float);
    query.AddField("ID_EXTRATO_BANCARIO", FieldType::Float);
    query.AddField("CODIGO_HISTORICO_BANCARIO", FieldType::Float);
    query.AddField("DESCRICAO_HIST_BANCARIO", FieldType::String);
    query.AddField("DOCUMENTO", FieldType::String);
    // The empty label only fills the place in front of the display format.
    query.AddField("VALOR", FieldType::Float, {}, kMoney);
    query.AddField("ID_MOVIMENTO_GERADO", FieldType::Float);
    query.AddField("CODIGO_ESPECIE_MOVIMENTO", FieldType::String);
    query.AddField("CODIGO_OBJETO_CUSTO", FieldType::Float);
    query.AddField("DESCRICAO_OBJETOCUSTO", FieldType::String);
    query.AddField("CODIGO_EMPENHO", FieldType::Float);
    query.AddField("DESCRICAO_EMPENHO", FieldType::String);
    query.AddField("COMPENSACAO", FieldType::Integer);
}

// Inactive accounts count here but are not offered by PesquisaContas. A number held by one active
// and one inactive account therefore counts 2, which sends the user to the search, where only the
// active one is listed. The inner join leaves out accounts without a branch.
QString ContasComNumero() {
    return QStringLiteral(
        "SELECT COUNT(*) AS \"QUANTIDADE\""
        "  FROM KORVA_FIN.CONTA_CORRENTE C"
        "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"
        " WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA"
        "   AND C.NUMERO_CONTA = :NUMERO_CONTA");
}

// The states and origins the statement lists read (their CASE expressions), shown in the
// module's language.
[[maybe_unused]] const char* const kValoresExtrato[] = {
    QT_TRANSLATE_NOOP("FieldValue", "Aberto"), QT_TRANSLATE_NOOP("FieldValue", "Divergente"),
    QT_TRANSLATE_NOOP("FieldValue", "Conciliado"), QT_TRANSLATE_NOOP("FieldValue", "Automático"),
    QT_TRANSLATE_NOOP("FieldValue", "Manual")};

// The column names of the account search, shown as the search grid's headings.
[[maybe_unused]] const char* const kTitulosPesquisaContas[] = {
    QT_TRANSLATE_NOOP("FieldLabel", "Número Conta"), QT_TRANSLATE_NOOP("FieldLabel", "Nome"),
    QT_TRANSLATE_NOOP("FieldLabel", "Agência")};

// The screen keeps the chosen row's "ID" as the account key and asks the search dialog for column
// 4, so that column must stay in fourth place. The other three aliases are the headings listed in
// kTitulosPesquisaContas and have to change together with it.
QString PesquisaContas(qint64 codigoEmpresa, std::optional<qint64> numeroConta) {
    QString sql = QStringLiteral("SELECT c.numero_conta AS \"Número Conta\", c.nome AS \"Nome\","
                                 " a.nome AS \"Agência\", c.sequencial_conta_corrente AS \"ID\""
                                 " FROM KORVA_FIN.CONTA_CORRENTE c"
                                 " JOIN KORVA_FIN.AGENCIA a"
                                 " ON a.sequencial_agencia = c.sequencial_agencia"
                                 " WHERE c.ativa = 'S' AND c.codigo_empresa = %1")
                      .arg(codigoEmpresa);
    // Can simply be appended because the text already ends inside its WHERE clause. The number is
    // written as bare digits with no grouping, 1234567 for instance.
    if (numeroConta)
        sql += QStringLiteral(" AND c.numero_conta = %1").arg(*numeroConta);
    return sql;
}

} // namespace StatementQueries
