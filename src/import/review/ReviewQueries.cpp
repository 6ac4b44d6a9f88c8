#include "import/review/ReviewQueries.h"

#include "import/session/StagedLineQueries.h"
#include "platform/data/FieldType.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

namespace ReviewQueries {

namespace {

const QString kMoney = QStringLiteral("###,###,##0.00");

// The inconsistencies of line T (same document, its day), unless the line's history has
// a correspondence of its bank in use (exact, or the beginning of the history). A line
// without a document (one made of zeros is stored as null) is matched by its day with
// the inconsistencies that have none either, as the history correction matches it.
QString inconsistenciesOfTheLine(const QString& extraCondition) {
    return QStringLiteral("EXISTS (SELECT 1 FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO E"
                          " WHERE (E.NUMERO_DOCUMENTO = T.NUMERO_DOCUMENTO"
                          " OR (E.NUMERO_DOCUMENTO IS NULL AND T.NUMERO_DOCUMENTO IS NULL))"
                          " AND E.DATA_MOVIMENTO = T.DATA_LANCAMENTO AND %1"
                          " AND NOT %2)")
        .arg(extraCondition, StagedLineQueries::CorrespondenciaEmUso(QStringLiteral("T")));
}

} // namespace

void DefineDataInconsistencias(Query& query) {
    query.SQL().SetLines({"SELECT D.DATA_LANCAMENTO AS DATA,",
                          "       ROW_NUMBER() OVER (ORDER BY D.DATA_LANCAMENTO) AS TABINDEX",
                          "  FROM (SELECT DISTINCT DATA_LANCAMENTO",
                          "          FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO) D",
                          " ORDER BY D.DATA_LANCAMENTO"});
    query.AddField("DATA", FieldType::Date);
    query.AddField("TABINDEX", FieldType::Integer);
}

void DefineMovimentoExtrato(Query& query, UpdateSql& update) {
    query.SQL().SetLines(
        {"SELECT T.BANCO, T.CONTA, T.DIGITO_CONTA, T.DATA_LANCAMENTO, T.VALOR, T.TIPO,",
         "       CASE T.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE T.TIPO END"
         " AS DESC_TIPO,",
         "       T.HISTORICO, T.NUMERO_DOCUMENTO,",
         "       CASE WHEN " + inconsistenciesOfTheLine("E.HISTORICO = T.HISTORICO") + " THEN 'E'",
         "            WHEN " + inconsistenciesOfTheLine("E.HISTORICO IS NOT NULL") + " THEN 'I'",
         "            ELSE 'N' END AS INCONSISTENCIA,",
         "       CASE WHEN " + StagedLineQueries::CorrespondenciaEmUso(QStringLiteral("T")) +
             " THEN 'N' ELSE 'S' END AS SEM_CORRESPONDENCIA",
         "  FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T", " WHERE T.DATA_LANCAMENTO = :DATA_MOVIMENTO"});
    for (const char* name : {"BANCO", "CONTA"})
        query.AddField(name, FieldType::Float);
    query.AddField("DIGITO_CONTA", FieldType::String);
    query.AddField("DATA_LANCAMENTO", FieldType::Date);
    query.AddField("VALOR", FieldType::Currency, QT_TRANSLATE_NOOP("FieldLabel", "Valor"), kMoney);
    query.AddField("TIPO", FieldType::String);
    // the kind as the CASE above words it, in the module's language
    query.AddField("DESC_TIPO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Espécie"))
        .SetTranslatedValues(true);
    [[maybe_unused]] const char* const kinds[] = {QT_TRANSLATE_NOOP("FieldValue", "Débito"),
                                                  QT_TRANSLATE_NOOP("FieldValue", "Crédito")};
    query.AddField("HISTORICO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Histórico"));
    query.AddField("NUMERO_DOCUMENTO", FieldType::String,
                   QT_TRANSLATE_NOOP("FieldLabel", "Documento"));
    query.AddField("INCONSISTENCIA", FieldType::String);
    query.AddField("SEM_CORRESPONDENCIA", FieldType::String);

    // Every staging line equal to the edited one takes the new history. A line without a
    // document or a history is found too (an empty text is null).
    update.ModifySQL = {
        "UPDATE KORVA_FIN.TEMP_EXTRATO_BANCARIO SET HISTORICO = :HISTORICO",
        " WHERE COALESCE(NUMERO_DOCUMENTO, '') = COALESCE(:OLD_NUMERO_DOCUMENTO, '')",
        "   AND COALESCE(HISTORICO, '') = COALESCE(:OLD_HISTORICO, '')",
        "   AND DATA_LANCAMENTO = :OLD_DATA_LANCAMENTO",
        "   AND CONTA = :OLD_CONTA",
        "   AND BANCO = :OLD_BANCO"};
    query.SetUpdateObject(&update);
    query.SetCachedUpdates(true);
}

void DefineLinhasMarcadasPorDia(Query& query, bool umDia) {
    // A line is marked 'E' or 'I' exactly when an inconsistency of its document and day
    // carries some history: the condition of 'I', which that of 'E' implies.
    query.SQL().SetLines(
        {"SELECT T.DATA_LANCAMENTO AS DATA, COUNT(*) AS VERMELHAS",
         "  FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T",
         " WHERE " + inconsistenciesOfTheLine("E.HISTORICO IS NOT NULL"),
         umDia ? QStringLiteral("   AND T.DATA_LANCAMENTO = :DATA_MOVIMENTO") : QString(),
         " GROUP BY T.DATA_LANCAMENTO", " ORDER BY T.DATA_LANCAMENTO"});
    if (umDia)
        query.ParamByName("DATA_MOVIMENTO").SetDataType(FieldType::Date);
    query.AddField("DATA", FieldType::Date);
    query.AddField("VERMELHAS", FieldType::Integer);
}

void DefineTotal(Query& query) {
    query.SQL().SetLines(
        {"SELECT SUM(CASE WHEN TIPO = 'D' THEN VALOR ELSE 0 END) AS TOTAL_DEBITO,",
         "       SUM(CASE WHEN TIPO = 'C' THEN VALOR ELSE 0 END) AS TOTAL_CREDITO,",
         "       COUNT(*) AS QTDE_LANCAMENTO", "  FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO",
         "HAVING COUNT(*) > 0"});
    query.AddField("TOTAL_DEBITO", FieldType::Currency);
    query.AddField("TOTAL_CREDITO", FieldType::Currency);
    query.AddField("QTDE_LANCAMENTO", FieldType::Integer);
}

} // namespace ReviewQueries
