#include "import/session/StagedLineQueries.h"

#include "platform/data/FieldType.h"
#include "platform/data/Query.h"

#include <QStringList>
#include <utility>

namespace StagedLineQueries {

namespace {

// "Débito"/"Crédito" for a D/C column, else the value itself.
QString typeLabel(const QString& column) {
    return QStringLiteral("CASE %1 WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE %1 END")
        .arg(column);
}

// A whole number as text, then a dash and the digit when there is one.
QString numberWithDigit(const QString& number, const QString& digit) {
    return QStringLiteral("CAST(CAST(%1 AS BIGINT) AS VARCHAR(20)) || "
                          "CASE WHEN %2 IS NULL THEN '' ELSE '-' || %2 END")
        .arg(number, digit);
}

// The columns of a line taken from the staging line T itself.
QStringList stagingColumns() {
    return {
        "       T.BANCO AS BANCO,",
        "       T.SALDO_INICIAL AS SALDO_INICIAL,",
        "       T.TOTAL_DEBITO AS TOTAL_DEBITO,",
        "       T.TOTAL_CREDITO AS TOTAL_CREDITO,",
        "       T.DIGITO_CONTA AS DIGITO_CONTA,",
        "       T.DATA_LANCAMENTO AS DATA_LANCAMENTO,",
        "       T.NUMERO_DOCUMENTO AS NUMERO_DOCUMENTO,",
        "       T.VALOR AS VALOR,",
        "       T.TIPO AS TIPO,",
        "       " + numberWithDigit("T.AGENCIA", "T.DIGITO_AGENCIA") + " AS AGENCIA,",
        "       " + numberWithDigit("T.CONTA", "T.DIGITO_CONTA") + " AS CONTA,",
        "       T.CONTA AS NUMERO_CONTA,",
        "       " + typeLabel("T.TIPO") + " AS DESC_TIPO,",
        "       UPPER(T.HISTORICO) AS HISTORICO,",
    };
}

// The bank, agency and account columns of a staging line, and whether each may be null.
struct AccountColumn {
    const char* name;
    bool nullable;
    const char* zero; // what stands for null in the key
};
constexpr AccountColumn kAccountColumns[] = {{"BANCO", false, nullptr},
                                             {"AGENCIA", true, "0"},
                                             {"DIGITO_AGENCIA", true, "''"},
                                             {"CONTA", false, nullptr},
                                             {"DIGITO_CONTA", true, "''"}};

// The expressions that key a line's bank, agency and account in `alias`: a nullable
// column gives two, whether it is null and its value, so that null meets null in a plain
// equality (which every server can join by hash or index).
QStringList accountKey(const QString& alias) {
    QStringList key;
    for (const AccountColumn& column : kAccountColumns) {
        const QString value = alias + "." + column.name;
        if (column.nullable) {
            key << QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END").arg(value);
            key << QStringLiteral("COALESCE(%1, %2)").arg(value, column.zero);
        } else {
            key << value;
        }
    }
    return key;
}

// The registered agency and account of every distinct bank, agency and account of the
// staged lines, resolved once per key (a file names one account or a few). The agency is
// the bank's with that number and digit, a missing digit on either side counting as 0;
// the account is the agency's with that number and digit (a blank digit counts as 0).
QStringList lineAccounts() {
    QStringList keyColumns;
    const QStringList key = accountKey(QStringLiteral("S"));
    for (int i = 0; i < key.size(); ++i)
        keyColumns << QStringLiteral("%1 AS AK%2").arg(key[i]).arg(i);
    return {
        "SELECT G.*,",
        "       (SELECT MIN(CC.SEQUENCIAL_CONTA_CORRENTE) FROM KORVA_FIN.CONTA_CORRENTE CC"
        " WHERE CC.SEQUENCIAL_AGENCIA = G.SEQUENCIAL_AGENCIA AND CC.NUMERO_CONTA = G.A_CONTA"
        " AND COALESCE(CC.DIGITO, '0') = COALESCE(NULLIF(TRIM(G.A_DIGITO_CONTA), ''), '0'))"
        " AS SEQUENCIAL_CONTA_CORRENTE",
        "  FROM (SELECT K.*,",
        "       (SELECT MIN(A.SEQUENCIAL_AGENCIA) FROM KORVA_FIN.AGENCIA A"
        " WHERE A.CODIGO_BANCO = K.A_BANCO AND A.CODIGO_AGENCIA = K.A_AGENCIA"
        " AND COALESCE(K.A_DIGITO_AGENCIA, '0') = COALESCE(A.DIGITO, '0')) AS SEQUENCIAL_AGENCIA",
        "  FROM (SELECT DISTINCT S.BANCO AS A_BANCO, S.AGENCIA AS A_AGENCIA,"
        " S.DIGITO_AGENCIA AS A_DIGITO_AGENCIA, S.CONTA AS A_CONTA,"
        " S.DIGITO_CONTA AS A_DIGITO_CONTA, " +
            keyColumns.join(QStringLiteral(", ")) + " FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO S) K) G",
    };
}

// The join of staging line T to its account keys AC.
QString accountJoin() {
    QStringList terms;
    const QStringList key = accountKey(QStringLiteral("T"));
    for (int i = 0; i < key.size(); ++i)
        terms << QStringLiteral("AC.AK%1 = %2").arg(i).arg(key[i]);
    return terms.join(QStringLiteral(" AND "));
}

// The history of the line's side: the credit history for a "C" line, else the debit one.
QString side(const QString& credit, const QString& debit) {
    return QStringLiteral("CASE WHEN T.TIPO = 'C' THEN %1 ELSE %2 END").arg(credit, debit);
}

// A correspondence `hc` of the staging line T's bank that the line takes: its history
// matches, it is in use, and the movement kind of the line's side (`ec` for credits,
// `ed` for debits), when it has one, is of the line's type.
//
// A line takes at most one correspondence, or its amount would reach the view once per
// match ("PAGTO" and "PAGTO ENE" both registered as prefixes turned a 450,00 line into
// 900,00): an exact correspondence of the bank wins over a prefix one, and among the
// prefixes in use that begin the history the longest wins (the bank, text and search
// form are unique, so two matching prefixes never have the same length).
QString correspondenceApplies(const QString& hc, const QString& ec, const QString& ed) {
    const QString kindType = side(ec + ".TIPO", ed + ".TIPO");
    return QStringLiteral(
               "((%1.FORMA_BUSCA_HIST_BANCARIO = 0"
               " AND UPPER(T.HISTORICO) = %1.HISTORICO_CORRESPONDENTE)"
               " OR (%1.FORMA_BUSCA_HIST_BANCARIO = 1"
               " AND UPPER(T.HISTORICO) LIKE %1.HISTORICO_CORRESPONDENTE || '%'"
               " AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO X"
               " WHERE X.CODIGO_BANCO = T.BANCO AND X.FORMA_BUSCA_HIST_BANCARIO = 0"
               " AND X.HISTORICO_CORRESPONDENTE = UPPER(T.HISTORICO))"
               " AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO L"
               " WHERE L.CODIGO_BANCO = T.BANCO AND L.FORMA_BUSCA_HIST_BANCARIO = 1"
               " AND (L.ATUALIZA_EXTRATO = 1 OR L.ATUALIZA_EXTRATO IS NULL)"
               " AND LENGTH(L.HISTORICO_CORRESPONDENTE) > LENGTH(%1.HISTORICO_CORRESPONDENTE)"
               " AND UPPER(T.HISTORICO) LIKE L.HISTORICO_CORRESPONDENTE || '%')))"
               " AND (%1.ATUALIZA_EXTRATO = 1 OR %1.ATUALIZA_EXTRATO IS NULL)"
               " AND (%2 IS NULL OR T.TIPO = %2)"
               " AND %1.HISTORICO_CORRESPONDENTE IS NOT NULL")
        .arg(hc, kindType);
}

// The histories and movement kinds of both sides of correspondence `hc`.
QString sideJoins(const QString& hc, const QString& hbc, const QString& hbd, const QString& ec,
                  const QString& ed) {
    return QStringLiteral(" LEFT JOIN KORVA_FIN.HISTORICO_BANCARIO %2"
                          " ON %2.CODIGO_HISTORICO_BANCARIO = %1.CODIGO_HISTORICO_BANCARIO"
                          " LEFT JOIN KORVA_FIN.HISTORICO_BANCARIO %3"
                          " ON %3.CODIGO_HISTORICO_BANCARIO = %1.CODIGO_HISTORICO_BANCARIO_DEB"
                          " LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO %4"
                          " ON %4.CODIGO_ESPECIE_MOVIMENTO = %2.CODIGO_ESPECIE_MOVIMENTO"
                          " LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO %5"
                          " ON %5.CODIGO_ESPECIE_MOVIMENTO = %3.CODIGO_ESPECIE_MOVIMENTO")
        .arg(hc, hbc, hbd, ec, ed);
}

// The correspondence of every distinct bank, history (upper case) and type of the staged
// lines (HK, worked out once: a server that expects few lines must not read them again
// for every correspondence), with what it gives the lines of that key. A line's correspondence
// depends on nothing else, so it is resolved once per key here (a file holds a few dozen histories
// and up to a million lines) and the lines take it by an equality join. A null type is
// keyed as '' (both resolve alike: no movement kind has an empty type).
QStringList lineCorrespondences() {
    const QString kindType = side("EC.TIPO", "ED.TIPO");
    const QString kindCode = side("HBC.CODIGO_ESPECIE_MOVIMENTO", "HBD.CODIGO_ESPECIE_MOVIMENTO");
    QStringList sql{"SELECT T.BANCO AS R_BANCO, T.HISTORICO AS R_HISTORICO, T.TIPO AS R_TIPO,"};
    sql << "       CASE WHEN UPPER(T.HISTORICO) = HC.HISTORICO_CORRESPONDENTE AND " + kindCode +
               " IS NOT NULL THEN 'S'"
               " WHEN HC.FORMA_BUSCA_HIST_BANCARIO = 1"
               " AND UPPER(T.HISTORICO) LIKE HC.HISTORICO_CORRESPONDENTE || '%' THEN 'S'"
               " ELSE 'N' END AS CONTADEBITOCREDITO,"
        << "       " + side("HBC.CODIGO_HISTORICO_BANCARIO", "HBD.CODIGO_HISTORICO_BANCARIO") +
               " AS CODIGO_HISTORICO_BANCARIO,"
        << "       " + kindCode + " AS CODIGO_ESPECIE_MOVIMENTO,"
        << "       " + side("HBC.CODIGO_OBJETO_CUSTO", "HBD.CODIGO_OBJETO_CUSTO") +
               " AS CODIGO_OBJETO_CUSTO,"
        << "       " + side("HBC.CODIGO_EMPENHO", "HBD.CODIGO_EMPENHO") + " AS CODIGO_EMPENHO,"
        << "       " + kindType + " AS TIPO_ESPECIE_MOVIMENTO,"
        << "       " + typeLabel(kindType) + " AS DESC_TIPO_ESPECIE_MOVIMENTO"
        << "  FROM HK T"
        << "  JOIN KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO HC ON HC.CODIGO_BANCO = T.BANCO"
        << sideJoins("HC", "HBC", "HBD", "EC", "ED")
        << " WHERE " + correspondenceApplies("HC", "EC", "ED");
    return sql;
}

// The join of staging line T to its correspondence R (none for most unregistered
// histories).
QString correspondenceJoin() {
    return QStringLiteral("R.R_BANCO = T.BANCO AND R.R_HISTORICO = UPPER(T.HISTORICO)"
                          " AND R.R_TIPO = COALESCE(T.TIPO, '')");
}

// The type a line's amount counts in the imported totals: its correspondence's movement
// kind, or its own type when it has none.
QString totalType() {
    return QStringLiteral(
        "CASE WHEN R.R_BANCO IS NULL THEN T.TIPO ELSE R.TIPO_ESPECIE_MOVIMENTO END");
}

// The imported credit and debit totals of each row set (see stagedLines): C1 and D1 of
// the lines with a correspondence, C2 and D2 of the others.
QStringList importedTotals() {
    QStringList sums;
    for (const auto& [set, condition] : {std::pair{"1", "IS NOT NULL"}, std::pair{"2", "IS NULL"}})
        for (const char* type : {"C", "D"})
            sums << QStringLiteral("SUM(CASE WHEN R.R_BANCO %1 AND %2 = '%3' THEN T.VALOR"
                                   " ELSE 0 END) AS %3%4")
                        .arg(condition, totalType(), type, set);
    return {"SELECT " + sums.join(QStringLiteral(", ")),
            "  FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T LEFT JOIN R ON " + correspondenceJoin()};
}

// Every staged line with its correspondence, agency and account. A line with a
// correspondence is of the first row set (ORIGEM 1) and its totals count the
// correspondence's movement kind; every other line (no correspondence in use matches its
// history, or the one that does names for the line's side a movement kind of the other
// type) is of the second (ORIGEM 2), shown without a history so that its checks tell the
// user, rather than left out of the view (and so out of the posting) without a word, and
// its totals count its own type.
QStringList stagedLines() {
    QStringList sql{"SELECT CASE WHEN R.R_BANCO IS NULL THEN 2 ELSE 1 END AS ORIGEM,"};
    sql << stagingColumns();
    sql << "       AC.SEQUENCIAL_AGENCIA AS SEQUENCIAL_AGENCIA,"
        << "       CASE WHEN R.R_BANCO IS NULL THEN 'S' ELSE R.CONTADEBITOCREDITO END"
           " AS CONTADEBITOCREDITO,"
        << "       R.CODIGO_HISTORICO_BANCARIO AS CODIGO_HISTORICO_BANCARIO,"
        << "       R.CODIGO_ESPECIE_MOVIMENTO AS CODIGO_ESPECIE_MOVIMENTO,"
        << "       R.CODIGO_OBJETO_CUSTO AS CODIGO_OBJETO_CUSTO,"
        << "       R.CODIGO_EMPENHO AS CODIGO_EMPENHO,"
        << "       R.TIPO_ESPECIE_MOVIMENTO AS TIPO_ESPECIE_MOVIMENTO,"
        << "       R.DESC_TIPO_ESPECIE_MOVIMENTO AS DESC_TIPO_ESPECIE_MOVIMENTO,"
        << "       AC.SEQUENCIAL_CONTA_CORRENTE AS SEQUENCIAL_CONTA_CORRENTE"
        << "  FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T"
        << "  LEFT JOIN R ON " + correspondenceJoin() << "  LEFT JOIN AC ON " + accountJoin();
    return sql;
}

// Every column of the view but the amount, in the order it shows them.
const QStringList& viewColumns() {
    static const QStringList columns = {"BANCO",
                                        "SALDO_INICIAL",
                                        "TOTAL_DEBITO",
                                        "TOTAL_CREDITO",
                                        "DIGITO_CONTA",
                                        "DATA_LANCAMENTO",
                                        "NUMERO_DOCUMENTO",
                                        "TIPO",
                                        "AGENCIA",
                                        "CONTA",
                                        "NUMERO_CONTA",
                                        "SEQUENCIAL_AGENCIA",
                                        "DESC_TIPO",
                                        "CONTADEBITOCREDITO",
                                        "CODIGO_HISTORICO_BANCARIO",
                                        "CODIGO_ESPECIE_MOVIMENTO",
                                        "CODIGO_OBJETO_CUSTO",
                                        "CODIGO_EMPENHO",
                                        "HISTORICO",
                                        "TIPO_ESPECIE_MOVIMENTO",
                                        "DESC_TIPO_ESPECIE_MOVIMENTO",
                                        "TOTAL_CREDITO_IMPORTADO",
                                        "TOTAL_DEBITO_IMPORTADO",
                                        "SEQUENCIAL_CONTA_CORRENTE"};
    return columns;
}

// What equal lines share, in the order the view lists them: by account (an unknown
// account last), day, document and history. The row set's imported totals are its
// set's, so the set stands for them.
QStringList groupingTerms() {
    QStringList terms{"CASE WHEN M.SEQUENCIAL_CONTA_CORRENTE IS NULL THEN 1 ELSE 0 END",
                      "M.SEQUENCIAL_CONTA_CORRENTE", "M.DATA_LANCAMENTO", "M.NUMERO_DOCUMENTO",
                      "M.HISTORICO"};
    for (const QString& column : viewColumns())
        if (!terms.contains("M." + column) && !column.endsWith(u"_IMPORTADO"))
            terms << "M." + column;
    terms << QStringLiteral("M.ORIGEM");
    return terms;
}

// The view of the staged lines that meet `condition` (on staging line T; none: every
// line).
void defineStagedLineView(Query& query, const QString& condition) {
    QStringList select;
    for (const QString& column : viewColumns()) {
        if (column == u"CONTADEBITOCREDITO")
            select << "       CASE WHEN M.CONTADEBITOCREDITO = 'N' AND M.TIPO = 'C'"
                      " THEN 'Histórico Bancário Crédito'"
                      " WHEN M.CONTADEBITOCREDITO = 'N' AND M.TIPO = 'D'"
                      " THEN 'Histórico Bancário Débito' END AS CONTADEBITOCREDITO,";
        else if (column.endsWith(u"_IMPORTADO"))
            select << QStringLiteral("       CASE WHEN M.ORIGEM = 1 THEN (SELECT %1 FROM TOT)"
                                     " ELSE (SELECT %2 FROM TOT) END AS %3,")
                          .arg(column.startsWith(u"TOTAL_CREDITO") ? "C1" : "D1",
                               column.startsWith(u"TOTAL_CREDITO") ? "C2" : "D2", column);
        else
            select << QStringLiteral("       M.%1 AS %1,").arg(column);
    }
    // The correspondences and accounts are resolved once per distinct key (R, AC) and
    // the lines joined to them; equal lines are summed. The view is ordered by every
    // grouping term, so the grouping's own order serves it.
    const QString terms = groupingTerms().join(QStringLiteral(", "));
    QStringList sql;
    sql << "WITH HK AS MATERIALIZED (SELECT DISTINCT S.BANCO AS BANCO,"
           " UPPER(S.HISTORICO) AS HISTORICO, COALESCE(S.TIPO, '') AS TIPO"
           " FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO S),"
        << "R AS (" << lineCorrespondences() << "),"
        << "AC AS MATERIALIZED (" << lineAccounts() << "),"
        << "TOT AS (" << importedTotals() << ")";
    QStringList lines = stagedLines();
    if (!condition.isEmpty())
        lines << " WHERE " + condition;
    sql << "SELECT" << select << "       SUM(M.VALOR) AS VALOR"
        << "  FROM (" << lines << ") M";
    sql << " GROUP BY " + terms;
    sql << " ORDER BY " + terms;
    query.SQL().SetLines(sql);

    for (const char* name :
         {"BANCO", "NUMERO_CONTA", "SEQUENCIAL_AGENCIA", "CODIGO_HISTORICO_BANCARIO",
          "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "SEQUENCIAL_CONTA_CORRENTE"})
        query.AddField(name, FieldType::Float);
    for (const char* name : {"SALDO_INICIAL", "TOTAL_DEBITO", "TOTAL_CREDITO",
                             "TOTAL_CREDITO_IMPORTADO", "TOTAL_DEBITO_IMPORTADO", "VALOR"})
        query.AddField(name, FieldType::Currency);
    query.AddField("DATA_LANCAMENTO", FieldType::Date, QT_TRANSLATE_NOOP("FieldLabel", "Data"));
    for (const char* name : {"DIGITO_CONTA", "NUMERO_DOCUMENTO", "TIPO", "AGENCIA", "CONTA",
                             "DESC_TIPO", "CONTADEBITOCREDITO", "CODIGO_ESPECIE_MOVIMENTO",
                             "HISTORICO", "TIPO_ESPECIE_MOVIMENTO", "DESC_TIPO_ESPECIE_MOVIMENTO"})
        query.AddField(name, FieldType::String);
}

} // namespace

void DefineTempExtratoBancario(Query& query) {
    defineStagedLineView(query, QString());
}

void DefineLinhasDoDocumento(Query& query) {
    // A line without a document (an empty text is null) is found by an empty one.
    defineStagedLineView(query, QStringLiteral("T.DATA_LANCAMENTO = :DATA_LANCAMENTO"
                                               " AND COALESCE(T.NUMERO_DOCUMENTO, '') ="
                                               " COALESCE(:NUMERO_DOCUMENTO, '')"));
    query.ParamByName("DATA_LANCAMENTO").SetDataType(FieldType::Date);
    query.ParamByName("NUMERO_DOCUMENTO").SetDataType(FieldType::String);
}

void DefineInconsistencias(Query& query) {
    query.SQL().SetLines(
        {"SELECT DISTINCT E.ERRO AS ERRO, E.SOLUCAO AS SOLUCAO,",
         "       CASE E.TIPO WHEN 'B' THEN 'Banco' WHEN 'A' THEN 'Agência'"
         " WHEN 'C' THEN 'Conta' WHEN 'E' THEN 'Espécie de Movimento'"
         " WHEN 'H' THEN 'Histórico' WHEN 'S' THEN 'Saldo' ELSE E.TIPO END AS TIPO",
         "  FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO E", " ORDER BY 3, 1, 2"});
    query.AddField("ERRO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Erro"));
    query.AddField("SOLUCAO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Solução"));
    query.AddField("TIPO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Tipo"));
}

void DefineExtratoBancario(Query& query) {
    query.SQL().SetLines({"SELECT ID_EXTRATO_BANCARIO, SITUACAO",
                          "  FROM KORVA_FIN.EXTRATO_BANCARIO",
                          " WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
                          "   AND DATA_MOVIMENTO = :DATA_MOVIMENTO"});
    query.AddField("ID_EXTRATO_BANCARIO", FieldType::Float);
    query.AddField("SITUACAO", FieldType::String);
}

QString CorrespondenciaEmUso(const QString& t) {
    return QStringLiteral("EXISTS (SELECT 1 FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO HC"
                          " WHERE HC.CODIGO_BANCO = %1.BANCO"
                          " AND (HC.ATUALIZA_EXTRATO = 1 OR HC.ATUALIZA_EXTRATO IS NULL)"
                          " AND ((HC.FORMA_BUSCA_HIST_BANCARIO = 0"
                          " AND UPPER(%1.HISTORICO) = HC.HISTORICO_CORRESPONDENTE)"
                          " OR (HC.FORMA_BUSCA_HIST_BANCARIO = 1"
                          " AND UPPER(%1.HISTORICO) LIKE HC.HISTORICO_CORRESPONDENTE || '%')))")
        .arg(t);
}

} // namespace StagedLineQueries
