/*
 * Adds entries that link a bank's history text to the bank history codes for credit and debit, and
 * lists the staged histories that have no such entry in use. A registration is checked first, then
 * inserted under the next free key; a failed insert is checked for a duplicate again and retried
 * with a fresh key. Refusals travel as optional texts for the user, where an empty optional means
 * accepted, while database failures travel as exceptions. Nothing here commits, so the transaction
 * stays with the caller. The listing only reads and does not depend on a registration.
 */
#include "import/session/CorrespondenceRegister.h"

#include "import/session/StagedLineQueries.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace {

// How often an insert whose key another session took first is tried again.
constexpr int kTentativas = 5;

// Gives the code as text so that it can go into one arg() call together with the side names, which
// fills all the placeholders in a single pass.
QString codigo(qint64 valor) {
    return QString::number(valor);
}

QString lado(bool credito) {
    return credito ? QStringLiteral("Crédito") : QStringLiteral("Débito");
}

} // namespace

// The insert and the duplicate check both go through this form, so they must keep sharing it: "
// Pix recebido " and "PIX RECEBIDO" both become "PIX RECEBIDO". Blanks inside the text stay as
// they are.
QString CorrespondenceRegister::TextoNormalizado(const QString& historico) {
    return historico.trimmed().toUpper();
}

// The outer join keeps a history that has no movement kind, so the caller can tell it from a code
// that does not exist, which gives an empty optional.
std::optional<HistoricoBancario> CorrespondenceRegister::Historico(qint64 codigoHistorico) const {
    Query q(database_);
    q.SQL().SetLines({"SELECT H.DESCRICAO, H.CODIGO_ESPECIE_MOVIMENTO, E.TIPO",
                      "  FROM KORVA_FIN.HISTORICO_BANCARIO H",
                      "  LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO E",
                      "    ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO",
                      " WHERE H.CODIGO_HISTORICO_BANCARIO = :CODIGO"});
    q.AddField("DESCRICAO", FieldType::String);
    q.AddField("CODIGO_ESPECIE_MOVIMENTO", FieldType::String);
    q.AddField("TIPO", FieldType::String);
    // Keys are bound as double, which holds whole numbers exactly up to 2^53.
    q.ParamByName("CODIGO").SetAsFloat(double(codigoHistorico));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return HistoricoBancario{q.FieldByName("DESCRICAO").AsString(),
                             q.FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString(),
                             q.FieldByName("TIPO").AsString()};
}

std::optional<QString> CorrespondenceRegister::RecusaHistorico(qint64 codigoHistorico,
                                                               bool credito) const {
    const std::optional<HistoricoBancario> historico = Historico(codigoHistorico);
    if (!historico)
        return QStringLiteral("Histórico Bancário %1 não cadastrado!").arg(codigoHistorico);
    // The line's side takes its movement kind from the history: one of the other type
    // (or none) would turn the line red again with "Espécie de Movimento Inválida!".
    if (historico->tipo.isEmpty())
        return QStringLiteral("O Histórico Bancário %1 não tem Espécie de Movimento configurada! "
                              "Escolha outro histórico de %2.")
            .arg(codigo(codigoHistorico), lado(credito));
    // The comparison is exact. For the credit side (credito = true) a history of type "D" is
    // refused, and the message names Débito as its kind and Crédito as the side asked for.
    if (historico->tipo != (credito ? u"C" : u"D"))
        return QStringLiteral("O Histórico Bancário %1 tem Espécie de Movimento de %2 e não pode "
                              "ser o Histórico de %3! Por favor, verifique!")
            .arg(codigo(codigoHistorico), lado(!credito), lado(credito));
    return std::nullopt;
}

// Looks for the same bank and the same whole text; a stored prefix that would merely cover the new
// text is not a duplicate here. Entries out of use count too, with a message of their own.
std::optional<QString>
CorrespondenceRegister::RecusaDuplicada(const NovaCorrespondencia& nova) const {
    Query q(database_);
    q.SQL().SetLines({"SELECT ATUALIZA_EXTRATO FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO",
                      " WHERE CODIGO_BANCO = :BANCO AND HISTORICO_CORRESPONDENTE = :HISTORICO",
                      " ORDER BY COALESCE(ATUALIZA_EXTRATO, 1) DESC"});
    q.AddField("ATUALIZA_EXTRATO", FieldType::Integer);
    q.ParamByName("BANCO").SetAsFloat(double(nova.banco));
    q.ParamByName("HISTORICO").SetAsString(TextoNormalizado(nova.historico));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    // The first row decides, because the descending order puts entries in use on top and a null
    // counts as 1. With rows 0 and null, the null one comes first and the answer is "already
    // exists", not "out of use".
    const Field& emUso = q.FieldByName("ATUALIZA_EXTRATO");
    if (emUso.IsNull() || emUso.AsInteger() == 1)
        return QStringLiteral("Já existe correspondência para esse histórico neste banco!");
    return QStringLiteral("Já existe correspondência para esse histórico neste banco, fora de "
                          "uso! Coloque-a em uso no Cadastro de Bancos na Guia Extrato Bancário.");
}

// The first failing check gives the message, so the order matters to the user: text, bank,
// histories, duplicate. The duplicate check comes last and is the one Registra repeats after a
// failed insert.
std::optional<QString> CorrespondenceRegister::Recusa(const NovaCorrespondencia& nova) const {
    const QString texto = TextoNormalizado(nova.historico);
    if (texto.isEmpty())
        return QStringLiteral("Informe o histórico do banco!");
    // Measured on the normalized text, since that is what gets stored: outer blanks do not count,
    // and upper-casing can lengthen a text ("ß" becomes "SS").
    if (texto.size() > kTamanhoHistorico)
        return QStringLiteral("O histórico do banco tem no máximo %1 caracteres!")
            .arg(kTamanhoHistorico);
    Query banco(database_);
    banco.SQL().SetText(
        QStringLiteral("SELECT CODIGO_BANCO FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :BANCO"));
    banco.ParamByName("BANCO").SetAsFloat(double(nova.banco));
    banco.Open();
    if (banco.IsEmpty())
        return QStringLiteral("Banco %1 não cadastrado!").arg(nova.banco);
    if (!nova.historicoCredito && !nova.historicoDebito)
        return QStringLiteral("Informe o Histórico Bancário de Crédito, o de Débito ou ambos!");
    // Credit is checked before debit, so when both are wrong the credit message is shown. A side
    // left out is skipped.
    for (const auto& [historico, credito] :
         {std::pair{nova.historicoCredito, true}, std::pair{nova.historicoDebito, false}})
        if (historico)
            if (auto recusa = RecusaHistorico(*historico, credito))
                return recusa;
    return RecusaDuplicada(nova);
}

// Checks nothing itself: the caller must have run Recusa, and a key already taken surfaces as a
// DatabaseError.
void CorrespondenceRegister::Insere(const NovaCorrespondencia& nova, qint64 chave) {
    Query insert(database_);
    insert.SQL().SetLines(
        {"INSERT INTO KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO (SEQUENCIAL_HISTORICO_CONCILIACAO,",
         "       CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,",
         "       CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO)",
         "VALUES (:CHAVE, :BANCO, :HISTORICO, :FORMA, :CREDITO, :DEBITO, :EM_USO)"});
    insert.ParamByName("CHAVE").SetAsFloat(double(chave));
    insert.ParamByName("BANCO").SetAsFloat(double(nova.banco));
    insert.ParamByName("HISTORICO").SetAsString(TextoNormalizado(nova.historico));
    insert.ParamByName("FORMA").SetAsInteger(nova.prefixo ? 1 : 0);
    for (const auto& [nome, historico] :
         {std::pair{"CREDITO", nova.historicoCredito}, std::pair{"DEBITO", nova.historicoDebito}}) {
        Param& param = insert.ParamByName(QString::fromLatin1(nome));
        // The type is set ahead of the branch, so a side left out is still a typed parameter when
        // it is cleared to null.
        param.SetDataType(FieldType::Float);
        if (historico)
            param.SetAsFloat(double(*historico));
        else
            param.Clear();
    }
    insert.ParamByName("EM_USO").SetAsInteger(nova.emUso ? 1 : 0);
    insert.ExecSQL();
}

// Returns the refusal text, or an empty optional once the row is inserted.
std::optional<QString> CorrespondenceRegister::Registra(const NovaCorrespondencia& nova) {
    if (auto recusa = Recusa(nova))
        return recusa;
    // COALESCE turns the null maximum of an empty table into 0, so the first key is 1.
    Query maior(database_);
    maior.SQL().SetText(QStringLiteral("SELECT COALESCE(MAX(SEQUENCIAL_HISTORICO_CONCILIACAO), 0)"
                                       " AS CHAVE FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"));
    maior.AddField("CHAVE", FieldType::Float);
    for (int tentativa = 1;; ++tentativa) {
        // Reopening reads the maximum again on each attempt; without it a retry would reuse the
        // key that has just failed.
        maior.Close();
        maior.Open();
        const qint64 chave = qint64(maior.FieldByName("CHAVE").AsFloat()) + 1;
        try {
            Insere(nova, chave);
            // Set only after the insert succeeded, so a refused or failed registration leaves the
            // previous key in place.
            ultimaChave_ = chave;
            return std::nullopt;
        } catch (const DatabaseError&) {
            // Another session registered a correspondence meanwhile: its key, or this very
            // text. The failed insert undid only itself.
            if (auto recusa = RecusaDuplicada(nova))
                return recusa;
            // After the fifth failed insert the exception goes on to the caller; the loop has no
            // other limit.
            if (tentativa == kTentativas)
                throw;
        }
    }
}

// Any type other than "C", null included, counts as debit. Credits of 100 and 50 and a debit of 30
// under one history give 2 lines and 150, 1 line and 30, and sort by the sum 180, largest first.
std::vector<HistoricoSemCorrespondencia>
CorrespondenceRegister::HistoricosSemCorrespondencia() const {
    Query q(database_);
    // Summed per bank and history first, then each history looked up once: a file holds a
    // few dozen histories and up to a million lines.
    q.SQL().SetLines(
        {"SELECT G.*", "  FROM (SELECT T.BANCO AS BANCO, UPPER(T.HISTORICO) AS HISTORICO,",
         "               SUM(CASE WHEN T.TIPO = 'C' THEN 1 ELSE 0 END) AS LINHAS_CREDITO,",
         "               SUM(CASE WHEN T.TIPO = 'C' THEN T.VALOR ELSE 0 END) AS VALOR_CREDITO,",
         "               SUM(CASE WHEN T.TIPO = 'C' THEN 0 ELSE 1 END) AS LINHAS_DEBITO,",
         "               SUM(CASE WHEN T.TIPO = 'C' THEN 0 ELSE T.VALOR END) AS VALOR_DEBITO",
         "          FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO T",
         "         GROUP BY T.BANCO, UPPER(T.HISTORICO)) G",
         " WHERE NOT " + StagedLineQueries::CorrespondenciaEmUso(QStringLiteral("G")),
         " ORDER BY G.VALOR_CREDITO + G.VALOR_DEBITO DESC,"
         " G.LINHAS_CREDITO + G.LINHAS_DEBITO DESC, G.HISTORICO, G.BANCO"});
    q.AddField("BANCO", FieldType::Float);
    q.AddField("HISTORICO", FieldType::String);
    q.AddField("LINHAS_CREDITO", FieldType::Integer);
    q.AddField("VALOR_CREDITO", FieldType::Currency);
    q.AddField("LINHAS_DEBITO", FieldType::Integer);
    q.AddField("VALOR_DEBITO", FieldType::Currency);
    q.Open();
    std::vector<HistoricoSemCorrespondencia> historicos;
    // The rows are copied in query order, so the histories moving the most money come first in the
    // result.
    for (q.First(); !q.Eof(); q.Next())
        historicos.push_back(
            {qint64(q.FieldByName("BANCO").AsFloat()), q.FieldByName("HISTORICO").AsString(),
             q.FieldByName("LINHAS_CREDITO").AsInteger(), q.FieldByName("VALOR_CREDITO").AsFloat(),
             q.FieldByName("LINHAS_DEBITO").AsInteger(), q.FieldByName("VALOR_DEBITO").AsFloat()});
    return historicos;
}
