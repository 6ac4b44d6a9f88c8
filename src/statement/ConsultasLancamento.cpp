/*
 * Holds the statements behind the editing of bank statement lines and the lookups that check what
 * is typed there. The constructor binds each fixed text to its query and declares the fields;
 * Q_Item keeps changes in a cache and writes them through Upd_Item, which refuses records that
 * others have altered. LeHistorico and VerificaObjetoCusto open, read and close their query in one
 * call. AbreContaContabil instead leaves its query open, and PossuiObjetoCusto, PossuiCentroCusto
 * and CodigoContaContabil read from it, so it has to be called before them.
 */
#include "statement/ConsultasLancamento.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Value.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// The left joins keep a line whose history or kind is missing, with empty descriptions. An origin
// that is null is read as 'M' and shown as Manual; a value other than 'M' and 'A' leaves
// DESC_ORIGEM null. The FILTRO line is a plain SQL comment, so the statement runs as it stands; a
// condition in its place sits inside the inner WHERE and can use the aliases I, H and EM.
const QStringList kItemSql = {
    "SELECT * FROM (",
    "SELECT I.ID_EXTRATO_BANCARIO_ITEM, I.ID_EXTRATO_BANCARIO, I.CODIGO_HISTORICO_BANCARIO,",
    "       I.DOCUMENTO, I.VALOR, I.ID_MOVIMENTO_GERADO, I.CODIGO_ESPECIE_MOVIMENTO,",
    "       I.CODIGO_OBJETO_CUSTO, I.CODIGO_EMPENHO, I.CODIGO_CLIENTE,",
    "       H.DESCRICAO, EM.COMPENSACAO,",
    "       COALESCE(I.ORIGEM, 'M') AS ORIGEM,",
    "       CASE COALESCE(I.ORIGEM, 'M') WHEN 'M' THEN 'Manual' WHEN 'A' THEN 'Automático' END",
    "         AS DESC_ORIGEM",
    "  FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I",
    "  LEFT JOIN KORVA_FIN.HISTORICO_BANCARIO H",
    "    ON H.CODIGO_HISTORICO_BANCARIO = I.CODIGO_HISTORICO_BANCARIO",
    "  LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO EM",
    "    ON EM.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO",
    " WHERE I.ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO",
    "/*FILTRO*/",
    ") ITEM",
    "ORDER BY ID_EXTRATO_BANCARIO_ITEM",
};

// The value goes through the database's round, so what is stored has two decimals
// whatever the editor handed over.
const QStringList kItemInsert = {
    "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM",
    "  (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, DOCUMENTO,",
    "   VALOR, CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_CLIENTE)",
    "VALUES",
    "  (:ID_EXTRATO_BANCARIO_ITEM, :ID_EXTRATO_BANCARIO, :CODIGO_HISTORICO_BANCARIO, :DOCUMENTO,",
    "   ROUND(CAST(:VALOR AS NUMERIC), 2), :CODIGO_ESPECIE_MOVIMENTO, :CODIGO_EMPENHO,",
    "   :CODIGO_OBJETO_CUSTO, :CODIGO_CLIENTE)",
};

// Finds the row by the keys as they were loaded. It leaves ID_MOVIMENTO_GERADO and ORIGEM
// unwritten, yet kItemComoLido compares them, so a movement generated in the meantime also stops
// the update.
const QStringList kItemModify = {
    "UPDATE KORVA_FIN.EXTRATO_BANCARIO_ITEM",
    "   SET CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,",
    "       DOCUMENTO = :DOCUMENTO,",
    "       VALOR = ROUND(CAST(:VALOR AS NUMERIC), 2),",
    "       CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO,",
    "       CODIGO_EMPENHO = :CODIGO_EMPENHO,",
    "       CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,",
    "       CODIGO_CLIENTE = :CODIGO_CLIENTE",
    " WHERE ID_EXTRATO_BANCARIO_ITEM = :OLD_ID_EXTRATO_BANCARIO_ITEM",
    "   AND ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
};

// A line is changed or deleted only as it was read: when another workstation changed or
// deleted it since, the statement reaches no row and the screen refuses the save.
const QStringList kItemComoLido = {
    "   AND CODIGO_HISTORICO_BANCARIO IS NOT DISTINCT FROM :OLD_CODIGO_HISTORICO_BANCARIO",
    "   AND DOCUMENTO IS NOT DISTINCT FROM :OLD_DOCUMENTO",
    "   AND VALOR IS NOT DISTINCT FROM ROUND(CAST(:OLD_VALOR AS NUMERIC), 2)",
    "   AND CODIGO_ESPECIE_MOVIMENTO IS NOT DISTINCT FROM :OLD_CODIGO_ESPECIE_MOVIMENTO",
    "   AND CODIGO_EMPENHO IS NOT DISTINCT FROM :OLD_CODIGO_EMPENHO",
    "   AND CODIGO_OBJETO_CUSTO IS NOT DISTINCT FROM :OLD_CODIGO_OBJETO_CUSTO",
    "   AND CODIGO_CLIENTE IS NOT DISTINCT FROM :OLD_CODIGO_CLIENTE",
    "   AND ID_MOVIMENTO_GERADO IS NOT DISTINCT FROM :OLD_ID_MOVIMENTO_GERADO",
    "   AND COALESCE(ORIGEM, 'M') = :OLD_ORIGEM",
};

// Ends in an open WHERE clause on purpose: the constructor appends the AND lines of kItemComoLido,
// so nothing may follow the key conditions here.
const QStringList kItemDelete = {
    "DELETE FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM",
    " WHERE ID_EXTRATO_BANCARIO_ITEM = :OLD_ID_EXTRATO_BANCARIO_ITEM",
    "   AND ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
};

// Reads the rules of one history code: which kind, commitment and cost object it proposes and
// whether each may be altered.
const QStringList kVerificaSql = {
    "SELECT gerar_movimento_bancario, gera_credito_indefinido, permite_alterar_especie,",
    "       codigo_especie_movimento, permite_alterar_empenho, codigo_empenho,",
    "       permite_alterar_objeto_custo, codigo_objeto_custo, descricao",
    "  FROM KORVA_FIN.HISTORICO_BANCARIO",
    " WHERE codigo_historico_bancario = :codigo_historico_bancario",
};

// The account of the commitment in the selected company or in a company of which it is a
// branch; with the number of cost objects of its allocation table and, when there is only
// one, that cost object.
const QStringList kContaContabilSql = {
    "SELECT q.*, oc.descricao AS DESCRICAO_OBJETO_CUSTO FROM (",
    "SELECT e.codigo_empenho AS CODIGO_EMPENHO,",
    "       c.possui_centro_custo AS POSSUI_CENTRO_CUSTO,",
    "       (SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO x",
    "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) AS POSSUI_OBJETO_CUSTO,",
    "       CASE WHEN (SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO x",
    "                   WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) = 1",
    "            THEN (SELECT MAX(x.codigo_objeto_custo) FROM "
    "KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO x",
    "                   WHERE x.codigo_conta_contabil = c.codigo_conta_contabil)",
    "       END AS CODIGO_OBJETO_CUSTO,",
    "       c.codigo_conta_contabil AS CODIGO_CONTA_CONTABIL,",
    "       c.conta AS CONTA",
    "  FROM KORVA_GER.EMPENHO e",
    "  JOIN KORVA_FIS.CONTA_CONTABIL c ON e.codigo_empenho = c.conta",
    " WHERE e.codigo_empenho = :codigo_empenho",
    "   AND (c.codigo_empresa = :codigo_empresa",
    "        OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM KORVA_FIS.FILIAL f",
    "                                 WHERE f.codigo_empresa_filial = :codigo_empresa))",
    ") q",
    "  LEFT JOIN KORVA_GER.OBJETO_CUSTO oc ON oc.codigo_objeto_custo = q.CODIGO_OBJETO_CUSTO",
    " ORDER BY q.CODIGO_CONTA_CONTABIL",
};

// Separate charts: the cost object as linked to the commitment.
const QStringList kObjetoCustoEmpenhoSql = {
    "SELECT o.ativo AS ATIVO",
    "  FROM KORVA_GER.OBJETO_CUSTO o",
    "  JOIN KORVA_GER.EMPENHO_CONTA ec ON ec.codigo_objeto_custo = o.codigo_objeto_custo",
    " WHERE o.codigo_objeto_custo = :codigo_objeto_custo",
    "   AND ec.codigo_empenho = :codigo_empenho",
};

// Unified chart: an active cost object that the commitment's account lists, or that no
// account's commitment claims.
const QStringList kObjetoCustoUnificadoSql = {
    "SELECT o.ativo AS ATIVO",
    "  FROM KORVA_GER.OBJETO_CUSTO o",
    "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO e",
    "    ON e.codigo_objeto_custo = o.codigo_objeto_custo",
    "  LEFT JOIN KORVA_GER.EMPENHO em ON e.codigo_conta_contabil = em.id_conta_contabil",
    " WHERE o.codigo_objeto_custo = :codigo_objeto_custo",
    "   AND o.ativo = 1",
    "   AND COALESCE(em.codigo_empenho, :codigo_empenho) = :codigo_empenho",
};

// Reads a numeric column as an int and takes null as 0, so a flag that was never filled in counts
// as off.
int flag(const Query& q, const char* name) {
    const QVariant v = q.FieldByName(QString::fromLatin1(name)).Value();
    return v.isNull() ? 0 : int(Value::toInteger(v));
}

} // namespace

ConsultasLancamento::ConsultasLancamento(Database& database)
    : Q_Item(database), Q_Verifica(database), Q_ContaContabil(database), Q_ObjetoCusto(database) {
    // The as-read conditions are joined to the update and the delete only; an insert has no
    // earlier state to compare.
    Upd_Item.InsertSQL = kItemInsert;
    Upd_Item.ModifySQL = kItemModify + kItemComoLido;
    Upd_Item.DeleteSQL = kItemDelete + kItemComoLido;
    // Goes with the as-read conditions: they make a stale statement reach no row, and this setting
    // has that treated as a refusal.
    Upd_Item.RefuseStaleRecords = true;

    Q_Item.SQL().SetLines(kItemSql);
    Q_Item.AddField("ID_EXTRATO_BANCARIO_ITEM", FieldType::Float);
    Q_Item.AddField("ID_EXTRATO_BANCARIO", FieldType::Float);
    Q_Item.AddField("CODIGO_HISTORICO_BANCARIO", FieldType::Float,
                    QT_TRANSLATE_NOOP("FieldLabel", "Histórico"));
    Q_Item.AddField("DOCUMENTO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Documento"));
    Q_Item.AddField("VALOR", FieldType::Float, QT_TRANSLATE_NOOP("FieldLabel", "Valor"));
    // Declared without a label, like the two identifiers, COMPENSACAO and ORIGEM; the labelled
    // fields carry a text marked for translation.
    Q_Item.AddField("ID_MOVIMENTO_GERADO", FieldType::Float);
    Q_Item.AddField("CODIGO_ESPECIE_MOVIMENTO", FieldType::String,
                    QT_TRANSLATE_NOOP("FieldLabel", "Espécie"));
    Q_Item.AddField("CODIGO_OBJETO_CUSTO", FieldType::Float,
                    QT_TRANSLATE_NOOP("FieldLabel", "Obj. Custo"));
    Q_Item.AddField("CODIGO_EMPENHO", FieldType::Float,
                    QT_TRANSLATE_NOOP("FieldLabel", "Conta Contábil"));
    Q_Item.AddField("CODIGO_CLIENTE", FieldType::Float, QT_TRANSLATE_NOOP("FieldLabel", "Cliente"));
    Q_Item.AddField("DESCRICAO", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Descrição"));
    Q_Item.AddField("COMPENSACAO", FieldType::Float);
    // Holds the value after COALESCE, so it is 'M' for a null column. The as-read condition
    // applies the same COALESCE, otherwise such a line could never be saved.
    Q_Item.AddField("ORIGEM", FieldType::String);
    // The statement yields fixed Portuguese words here, so the values themselves are translated,
    // not just the label.
    Q_Item.AddField("DESC_ORIGEM", FieldType::String, QT_TRANSLATE_NOOP("FieldLabel", "Origem"))
        .SetTranslatedValues(true);
    // Fixes the parameter's type before a value is given.
    Q_Item.ParamByName("ID_EXTRATO_BANCARIO").SetDataType(FieldType::Float);
    // Edits stay in memory until they are applied; the update object then supplies the statements,
    // since the select with its joins cannot be written back directly.
    Q_Item.SetCachedUpdates(true);
    Q_Item.SetUpdateObject(&Upd_Item);

    Q_Verifica.SQL().SetLines(kVerificaSql);
    Q_Verifica.AddField("gerar_movimento_bancario", FieldType::Float);
    Q_Verifica.AddField("gera_credito_indefinido", FieldType::Float);
    Q_Verifica.AddField("permite_alterar_especie", FieldType::Float);
    Q_Verifica.AddField("codigo_especie_movimento", FieldType::String);
    Q_Verifica.AddField("permite_alterar_empenho", FieldType::Float);
    Q_Verifica.AddField("codigo_empenho", FieldType::Float);
    Q_Verifica.AddField("permite_alterar_objeto_custo", FieldType::Float);
    Q_Verifica.AddField("codigo_objeto_custo", FieldType::Float);
    Q_Verifica.AddField("descricao", FieldType::String);

    // The statement can return several accounts, one from the selected company and others from
    // companies it is a branch of. They come ordered by account code, so the first row is the one
    // with the lowest code.
    Q_ContaContabil.SQL().SetLines(kContaContabilSql);
    Q_ContaContabil.AddField("CODIGO_EMPENHO", FieldType::Float);
    Q_ContaContabil.AddField("POSSUI_CENTRO_CUSTO", FieldType::Float);
    // Carries a count, not a yes or no. With 3 cost objects it is 3 and CODIGO_OBJETO_CUSTO is
    // null; with exactly 1 that cost object is filled in.
    Q_ContaContabil.AddField("POSSUI_OBJETO_CUSTO", FieldType::Float);
    Q_ContaContabil.AddField("CODIGO_OBJETO_CUSTO", FieldType::Float);
    Q_ContaContabil.AddField("CODIGO_CONTA_CONTABIL", FieldType::Float);
    Q_ContaContabil.AddField("CONTA", FieldType::Float);
    Q_ContaContabil.AddField("DESCRICAO_OBJETO_CUSTO", FieldType::String);
}

// Returns a copy of the rules, so the result stays valid after the query is closed. When no
// history has the code, existe and the other members keep their initial values.
HistoricoBancario ConsultasLancamento::LeHistorico(const QVariant& codigo) {
    HistoricoBancario h;
    Q_Verifica.Close();
    Q_Verifica.ParamByName("codigo_historico_bancario").SetAsFloat(Value::toFloat(codigo));
    // Replaces the number just bound by null. An SQL comparison with null matches no row, so a
    // missing code ends as a history that does not exist.
    if (codigo.isNull())
        Q_Verifica.ParamByName("codigo_historico_bancario").Clear();
    Q_Verifica.Open();
    if (!Q_Verifica.IsEmpty()) {
        h.existe = true;
        // The flags go through flag and become 0 when null, while the codes and the description
        // below keep their null, so the caller can tell an absent proposal from a zero.
        h.gerar_movimento_bancario = flag(Q_Verifica, "gerar_movimento_bancario");
        h.gera_credito_indefinido = flag(Q_Verifica, "gera_credito_indefinido");
        h.permite_alterar_especie = flag(Q_Verifica, "permite_alterar_especie");
        h.permite_alterar_empenho = flag(Q_Verifica, "permite_alterar_empenho");
        h.permite_alterar_objeto_custo = flag(Q_Verifica, "permite_alterar_objeto_custo");
        h.codigo_especie_movimento = Q_Verifica.FieldByName("codigo_especie_movimento").Value();
        h.codigo_empenho = Q_Verifica.FieldByName("codigo_empenho").Value();
        h.codigo_objeto_custo = Q_Verifica.FieldByName("codigo_objeto_custo").Value();
        h.descricao = Q_Verifica.FieldByName("descricao").Value();
    }
    Q_Verifica.Close();
    return h;
}

// Uses a query of its own on the connection of Q_Item, so the lines being edited and the other
// lookups are not disturbed. The code is compared exactly as given, without trimming or change of
// case.
bool ConsultasLancamento::EspecieExiste(const QString& codigo) const {
    Query q(Q_Item.DataBase());
    q.SQL().SetLines({"SELECT CODIGO_ESPECIE_MOVIMENTO FROM KORVA_FIN.ESPECIE_MOVIMENTO",
                      " WHERE CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO"});
    q.ParamByName("CODIGO_ESPECIE_MOVIMENTO").SetAsString(codigo);
    q.Open();
    return !q.IsEmpty();
}

// Leaves the result open on its first row for the three readers below. Calling it again replaces
// the earlier answer, and finding no account is not an error: the readers then give 0 or an empty
// value.
void ConsultasLancamento::AbreContaContabil(qint64 codigoEmpenho, double codigoEmpresa) {
    Q_ContaContabil.Close();
    Q_ContaContabil.ParamByName("codigo_empenho").SetAsFloat(double(codigoEmpenho));
    // The statement names this parameter twice, for the company itself and for its parent
    // companies; binding by name once serves both.
    Q_ContaContabil.ParamByName("codigo_empresa").SetAsFloat(codigoEmpresa);
    Q_ContaContabil.Open();
}

// Gives 0 in three cases that cannot be told apart: nothing opened yet, no account found, or a
// null column.
int ConsultasLancamento::valorContaContabil(const char* campo) const {
    if (!Q_ContaContabil.Active() || Q_ContaContabil.IsEmpty())
        return 0;
    return flag(Q_ContaContabil, campo);
}

// Gives the number of cost objects tied to the account, so a caller can test for 0, for exactly 1
// or for more.
int ConsultasLancamento::PossuiObjetoCusto() const {
    return valorContaContabil("POSSUI_OBJETO_CUSTO");
}

int ConsultasLancamento::PossuiCentroCusto() const {
    return valorContaContabil("POSSUI_CENTRO_CUSTO");
}

// Returns an invalid QVariant when there is no account, unlike the two counters, so a missing
// account is not mistaken for code 0.
QVariant ConsultasLancamento::CodigoContaContabil() const {
    if (!Q_ContaContabil.Active() || Q_ContaContabil.IsEmpty())
        return {};
    return Q_ContaContabil.FieldByName("CODIGO_CONTA_CONTABIL").Value();
}

// Has three outcomes: an invalid value when the statement finds no row, 0 for an inactive cost
// object and 1 for an active one. With separate charts an inactive object that is linked gives 0;
// with the unified chart the statement itself demands ativo = 1, so the same object gives an
// invalid value.
QVariant ConsultasLancamento::VerificaObjetoCusto(int planoContasUnificado,
                                                  const QVariant& codigoObjetoCusto,
                                                  const QVariant& codigoEmpenho) {
    // The statement text is swapped on the next line, so the previous result has to be closed
    // first.
    Q_ObjetoCusto.Close();
    // 0 selects the separate charts; any other number selects the unified one.
    Q_ObjetoCusto.SQL().SetLines(planoContasUnificado == 0 ? kObjetoCustoEmpenhoSql
                                                           : kObjetoCustoUnificadoSql);
    Q_ObjetoCusto.ParamByName("codigo_objeto_custo")
        .SetAsFloat(codigoObjetoCusto.isNull() ? 0.0 : Value::toFloat(codigoObjetoCusto));
    // A null commitment is searched as 0. In the unified statement a cost object that no
    // commitment claims still passes, because COALESCE then compares the parameter with itself.
    Q_ObjetoCusto.ParamByName("codigo_empenho")
        .SetAsFloat(codigoEmpenho.isNull() ? 0.0 : Value::toFloat(codigoEmpenho));
    Q_ObjetoCusto.Open();
    QVariant ativo;
    if (!Q_ObjetoCusto.IsEmpty()) {
        // Both statements select ATIVO as their only column, so reading by position works for
        // either. A null there is reported as 0, keeping it apart from no row at all.
        const QVariant v = Q_ObjetoCusto.Fields(0).Value();
        ativo = v.isNull() ? QVariant(0) : QVariant(int(Value::toInteger(v)));
    }
    Q_ObjetoCusto.Close();
    return ativo;
}

// Cuts off decimals toward zero, so 12.9 gives 12. A value that cannot be converted raises Error,
// which is turned into 0 here; other exceptions pass through.
qint64 ConsultasLancamento::CodigoEmpenhoNumerico(const QVariant& codigo) {
    try {
        return qint64(Value::toFloat(codigo));
    } catch (const Error&) {
        return 0;
    }
}

// Builds a condition that holds when the commitment has an account, in the company or in one it is
// a branch of, for which the routine returns 0. Both arguments become part of the SQL text, so
// they must be column names or parameter markers, not typed values. With "e.conta" and ":emp" it
// reads cv.conta = e.conta and cv.codigo_empresa = :emp.
QString ConsultasLancamento::CondicaoContaContabilVisivel(const QString& empenho,
                                                          const QString& empresa) {
    // Holds the call of the server's routine as text, not its result; it refers to the alias cv,
    // which exists only inside the EXISTS below.
    const QString semFilhos =
        Data_Base().dialect().routine(QStringLiteral("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"),
                                      {QStringLiteral("cv.codigo_conta_contabil")});
    // The company marker %2 stands twice and both places are filled. The three texts are replaced
    // in one pass, so a percent sign followed by a digit inside an argument is not taken for a
    // marker.
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL cv"
               " WHERE cv.conta = %1"
               " AND (cv.codigo_empresa = %2"
               " OR cv.codigo_empresa IN (SELECT f.codigo_empresa FROM KORVA_FIS.FILIAL f"
               " WHERE f.codigo_empresa_filial = %2))"
               " AND %3 = 0)")
        .arg(empenho, empresa, semFilhos);
}
