/*
 * Checks a bank statement line while it is being typed and again when it is posted. SaiDaColuna
 * runs the check of the column being left, and ValidaLancamento runs the full sequence before
 * posting. Both read the line from the shared Q_Item query and get the related data through
 * ConsultasLancamento or short queries of their own. A failed check ends in recusa, which shows
 * the message, moves the focus and throws Abort, so the code after a failed check does not run.
 * Some checks also correct the line, clearing or restoring fields.
 */
#include "statement/ValidacaoLancamento.h"

#include "platform/Errors.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/ConsultasLancamento.h"

namespace {

// Null, empty text and text of blanks only count as empty. A zero does not: it is a value and goes
// on to the checks.
bool vazio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The first column of the first row of a statement, or null when there is none.
QVariant primeiroValor(const QStringList& sql, const QList<QPair<QString, QVariant>>& params) {
    // Parameters are bound as numbers, so this serves numeric keys only. The result is also null
    // when a row exists but its first column is null, so callers select a key column when they ask
    // whether a row exists.
    Query q(Data_Base());
    q.SQL().SetLines(sql);
    for (const auto& [nome, valor] : params)
        q.ParamByName(nome).SetAsFloat(Value::toFloat(valor));
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

} // namespace

ValidacaoLancamento::ValidacaoLancamento(TelaLancamento& tela, ConsultasLancamento& consultas)
    : tela_(tela), consultas_(consultas) {}

bool ValidacaoLancamento::editando() const {
    const DataSetState s = consultas_.Q_Item.State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

// Does not return normally: callers write no return after it and rely on the exception to stop the
// work. The message comes first and then the focus, so the user is back in the faulty cell after
// closing the dialog. With ColunaItem::Nenhuma the focus stays where it is.
void ValidacaoLancamento::recusa(const QString& mensagem, Dialog::Kind tipo, ColunaItem foco) {
    Dialog::messageDlg(mensagem, tipo, Dialog::OkOnly);
    if (foco != ColunaItem::Nenhuma)
        tela_.FocaColuna(foco);
    throw Abort();
}

// ----------------------------------------------------------------------------- leaving

void ValidacaoLancamento::SaiDaColuna(ColunaItem anterior, ColunaItem nova, bool celulaEditada) {
    // Outside edit and insert the line cannot have changed, so moving between the cells checks
    // nothing.
    if (!editando())
        return;
    tela_.HabilitaColunas();
    // A read-only column is not checked on leaving, since the user cannot have typed in it.
    if (!tela_.ColunaSomenteLeitura(anterior)) {
        switch (anterior) {
        case ColunaItem::Historico: {
            const QVariant codigo =
                consultas_.Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value();
            if (codigo.isNull() || Value::toFloat(codigo) == 0)
                return; // nothing typed: no check, and the customer column is left as it is
            saiDoHistorico();
            break;
        }
        case ColunaItem::Especie:
            saiDaEspecie();
            break;
        // Account and cost object are checked only after an edit, so merely passing through these
        // cells costs no query. Kind and customer are checked on every exit.
        case ColunaItem::Empenho:
            if (celulaEditada)
                saiDoEmpenho();
            break;
        case ColunaItem::ObjetoCusto:
            if (celulaEditada)
                saiDoObjetoCusto();
            break;
        case ColunaItem::Cliente:
            saiDoCliente();
            break;
        default:
            break;
        }
    }
    // Reached only when no check has refused, as recusa throws past this line. The state is asked
    // again because the checks in between call out to the screen.
    if (nova == ColunaItem::Cliente && editando())
        consultas_.Q_Item.Tag = 1;
}

void ValidacaoLancamento::saiDoHistorico() {
    Query& item = consultas_.Q_Item;
    Field& historico = item.FieldByName("CODIGO_HISTORICO_BANCARIO");
    const QString situacao = tela_.SituacaoExtrato();
    // Only statements in state A or D accept a change of history; any other state is refused
    // before the line is touched.
    if (situacao != u"A" && situacao != u"D")
        recusa(MensagemLancamento::ExtratoFechado(), Dialog::Kind::Error, ColunaItem::Historico);

    // A new line has no loaded code: it is compared with itself, so it is never refused.
    QVariant anterior = historico.OldValue();
    if (anterior.isNull() || Value::toFloat(anterior) == 0)
        anterior = historico.Value();
    const HistoricoBancario historicoAnterior = consultas_.LeHistorico(anterior);
    const HistoricoBancario historicoNovo = consultas_.LeHistorico(historico.Value());

    // Account and cost object are cleared before the refusal, because recusa throws and nothing
    // after it would run. The unknown code itself stays in the cell for the user to correct.
    if (!historicoNovo.existe) {
        item.FieldByName("CODIGO_EMPENHO").Clear();
        item.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
        recusa(MensagemLancamento::HistoricoInexistente(), Dialog::Kind::Error,
               ColunaItem::Historico);
    }
    item.FieldByName("DESCRICAO").SetValue(historicoNovo.descricao);
    tela_.AplicaPadroesHistorico();

    // A change of history may not change this flag. Going from a history with 0 to one with 1 puts
    // the old code back and refuses with PassaAGerarCreditoIndefinido; going from 1 to 0 does the
    // same with DeixaDeGerarCreditoIndefinido. Equal flags let the new code stand.
    const int flagAnterior = historicoAnterior.gera_credito_indefinido;
    const int flagNovo = historicoNovo.gera_credito_indefinido;
    if (flagAnterior == flagNovo)
        return;
    historico.SetValue(anterior);
    if (flagNovo == 1)
        recusa(MensagemLancamento::PassaAGerarCreditoIndefinido(), Dialog::Kind::Error,
               ColunaItem::Historico);
    if (flagNovo == 0)
        recusa(MensagemLancamento::DeixaDeGerarCreditoIndefinido(), Dialog::Kind::Error,
               ColunaItem::Historico);
}

// A kind is one of the register's: whatever else lands in the cell (a value typed one
// column too early, a typing slip) is refused before it can reach the line.
void ValidacaoLancamento::saiDaEspecie() {
    if (!vazio(consultas_.Q_Item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").Value()))
        validaEspecie(); // an empty cell waits for the history or the posting
}

// The strict form used when posting, where an empty kind is refused too. saiDaEspecie calls it
// only for a filled cell, so both paths share the test against the register.
void ValidacaoLancamento::validaEspecie() {
    const QVariant especie = consultas_.Q_Item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").Value();
    if (vazio(especie))
        recusa(MensagemLancamento::EspecieNaoInformada(), Dialog::Kind::Error, ColunaItem::Especie);
    if (!consultas_.EspecieExiste(especie.toString()))
        recusa(MensagemLancamento::EspecieInexistente(), Dialog::Kind::Error, ColunaItem::Especie);
}

// The refusals go from the general to the specific: the account must exist, then be active, then
// be a financial one. An empty cell passes.
void ValidacaoLancamento::saiDoEmpenho() {
    const QVariant empenho = consultas_.Q_Item.FieldByName("CODIGO_EMPENHO").Value();
    if (vazio(empenho))
        return;
    Query q(Data_Base());
    q.SQL().SetLines({"SELECT ativo, tipo_empenho_financeiro FROM KORVA_GER.EMPENHO",
                      " WHERE codigo_empenho = :codigo_empenho"});
    q.AddField("ativo", FieldType::Float);
    q.AddField("tipo_empenho_financeiro", FieldType::Float);
    q.ParamByName("codigo_empenho").SetAsFloat(Value::toFloat(empenho));
    q.Open();
    // Has to come before the fields are read, since without a row there are no values to test.
    if (q.IsEmpty())
        recusa(MensagemLancamento::EmpenhoNaoEncontrado(), Dialog::Kind::Warning,
               ColunaItem::Empenho);
    if (q.FieldByName("ativo").AsInteger() == 0)
        recusa(MensagemLancamento::EmpenhoDesativado(), Dialog::Kind::Warning, ColunaItem::Empenho);
    if (q.FieldByName("tipo_empenho_financeiro").AsInteger() == 0)
        recusa(MensagemLancamento::EmpenhoNaoFinanceiro(), Dialog::Kind::Warning,
               ColunaItem::Empenho);
}

void ValidacaoLancamento::saiDoObjetoCusto() {
    Query& item = consultas_.Q_Item;
    const QVariant objeto = item.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    if (vazio(objeto))
        return;
    const QVariant empenho = item.FieldByName("CODIGO_EMPENHO").Value();
    // When the pair is not found, plano 0 refuses it for any account. Plano 1 refuses it only if
    // PossuiObjetoCusto() is above 1; a count of exactly 1 passes here and is checked by
    // validaPlanoUnificado on posting.
    const int plano = tela_.PlanoContasUnificado();
    const QVariant ativo = consultas_.VerificaObjetoCusto(plano, objeto, empenho);
    // Null means the cost object was not found for this account; any other value is its active
    // flag, where 0 refuses.
    if (!ativo.isNull()) {
        if (ativo.toInt() == 0)
            recusa(MensagemLancamento::ObjetoCustoInativo(), Dialog::Kind::Warning,
                   ColunaItem::ObjetoCusto);
        return;
    }
    // the account read last on this screen decides in the unified chart
    if (!vazio(empenho) && (plano == 0 || (plano == 1 && consultas_.PossuiObjetoCusto() > 1)))
        recusa(MensagemLancamento::ObjetoCustoForaDaConta(), Dialog::Kind::Warning,
               ColunaItem::ObjetoCusto);
}

void ValidacaoLancamento::saiDoCliente() {
    Query& item = consultas_.Q_Item;
    const QVariant cliente = item.FieldByName("CODIGO_CLIENTE").Value();
    if (!vazio(cliente) && primeiroValor({"SELECT codigo_cliente FROM KORVA_FIN.CLIENTE",
                                          " WHERE codigo_cliente = :codigo_cliente"},
                                         {{"codigo_cliente", cliente}})
                               .isNull())
        recusa(MensagemLancamento::ClienteNaoEncontrado(), Dialog::Kind::Warning,
               ColunaItem::Cliente);
    // Also reached with an empty customer, which is accepted. Only a code missing from the table
    // is refused.
    item.Tag = 1;
}

// ----------------------------------------------------------------------------- posting

void ValidacaoLancamento::ValidaLancamento() {
    // The order matters: the checks on the line itself come first, then the account is opened, and
    // last come the cost object checks that depend on it.
    Query& item = consultas_.Q_Item;
    // Only a missing value is refused; zero passes. This case does not go through recusa because
    // Modifica has to be called between the message and the focus.
    if (item.FieldByName("VALOR").IsNull()) {
        Dialog::messageDlg(MensagemLancamento::ValorInvalido(), Dialog::Kind::Error);
        tela_.Modifica();
        tela_.FocaColuna(ColunaItem::Valor);
        throw Abort();
    }
    const QVariant historico = item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value();
    if (item.FieldByName("ORIGEM").AsString() == u"A" && tela_.EspecieHistoricoDiferente(historico))
        recusa(MensagemLancamento::EspecieAutomaticoDiferente(), Dialog::Kind::Error,
               ColunaItem::Historico);
    validaEspecie();

    validaEmpenhoComMovimento();
    // Loads the account of this line before the checks below ask PossuiObjetoCusto() and
    // PossuiCentroCusto(). Without it they would judge by the account read last, perhaps that of
    // another line.
    consultas_.AbreContaContabil(
        ConsultasLancamento::CodigoEmpenhoNumerico(item.FieldByName("CODIGO_EMPENHO").Value()),
        tela_.CodigoEmpresaSelecionada());
    validaObjetoCustoDoEmpenho();
    if (tela_.PlanoContasUnificado() == 1)
        validaPlanoUnificado();
    // Set only when every check above has passed, since a refusal throws first.
    item.Tag = 1;
}

void ValidacaoLancamento::validaEmpenhoComMovimento() {
    Query& item = consultas_.Q_Item;
    const HistoricoBancario h =
        consultas_.LeHistorico(item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value());
    Field& empenho = item.FieldByName("CODIGO_EMPENHO");
    if (h.gerar_movimento_bancario != 1 || empenho.IsNull())
        return;
    // Only an explicit 0 refuses. A null result, as for an account without a setting, lets the
    // line through.
    const QVariant permite = BuscaValor(QStringLiteral("KORVA_GER.EMPENHO"),
                                        QStringLiteral("permite_movimento_bancario"),
                                        QStringLiteral("codigo_empenho"), empenho.AsString());
    if (!permite.isNull() && Value::toInteger(permite) == 0)
        recusa(MensagemLancamento::EmpenhoNaoPermitido(), Dialog::Kind::Error, ColunaItem::Empenho);
}

void ValidacaoLancamento::validaObjetoCustoDoEmpenho() {
    Query& item = consultas_.Q_Item;
    const QVariant objeto = item.FieldByName("CODIGO_OBJETO_CUSTO").Value();
    const QVariant empenho = item.FieldByName("CODIGO_EMPENHO").Value();
    if (objeto.isNull() || empenho.isNull())
        return;
    const int plano = tela_.PlanoContasUnificado();
    const bool contaComRateio = consultas_.PossuiObjetoCusto() > 1;
    const QVariant ativo = consultas_.VerificaObjetoCusto(plano, objeto, empenho);
    // An inactive cost object is refused under plano 0, and under plano 1 only when the account
    // has more than one cost object.
    if (!ativo.isNull()) {
        // the unified form finds active cost objects only
        if (ativo.toInt() == 0 && (plano == 0 || contaComRateio))
            recusa(MensagemLancamento::ObjetoCustoInativo(), Dialog::Kind::Warning,
                   ColunaItem::Empenho);
        return;
    }
    // recusa throws, so the test below is reached only when plano is not 0.
    if (plano == 0)
        recusa(MensagemLancamento::ObjetoCustoForaDoEmpenho(), Dialog::Kind::Warning,
               ColunaItem::Empenho);
    if (contaComRateio)
        recusa(MensagemLancamento::ObjetoCustoForaDaContaContabil(), Dialog::Kind::Warning,
               ColunaItem::Empenho);
}

void ValidacaoLancamento::validaPlanoUnificado() {
    Query& item = consultas_.Q_Item;
    Field& objeto = item.FieldByName("CODIGO_OBJETO_CUSTO");
    Field& empenho = item.FieldByName("CODIGO_EMPENHO");

    // With at least one cost object on the account, the line must carry an active one linked to
    // it. An empty cell is searched as 0, so it is refused too unless a cost object 0 is linked.
    if (consultas_.PossuiObjetoCusto() >= 1) {
        const QVariant rateado =
            primeiroValor({"SELECT o.codigo_objeto_custo FROM KORVA_GER.OBJETO_CUSTO o",
                           "  JOIN KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO x",
                           "    ON x.codigo_objeto_custo = o.codigo_objeto_custo",
                           " WHERE o.codigo_objeto_custo = :codigo_objeto_custo AND o.ativo = 1",
                           "   AND x.codigo_conta_contabil = :codigo_conta_contabil"},
                          {{"codigo_objeto_custo", objeto.IsNull() ? QVariant(0) : objeto.Value()},
                           {"codigo_conta_contabil", consultas_.CodigoContaContabil()}});
        if (rateado.isNull())
            recusa(MensagemLancamento::ObjetoCustoForaDoRateio(), Dialog::Kind::Error,
                   ColunaItem::ObjetoCusto);
    }
    // an account without cost centre takes no cost object
    if (consultas_.PossuiCentroCusto() == 0 && !objeto.IsNull())
        objeto.Clear();

    // The cost object rules above apply even without an account on the line; only the visibility
    // test below needs one.
    if (empenho.IsNull())
        return;
    // One query asks for three things at once: an active account, a financial one, and one visible
    // to the selected company. A failure of any of them gives the same message. The name
    // :codigo_empresa handed to the condition must match the parameter bound below.
    const QVariant visivel = primeiroValor(
        {"SELECT e.codigo_empenho FROM KORVA_GER.EMPENHO e",
         " WHERE e.codigo_empenho = :codigo_empenho AND e.ativo = 1",
         "   AND e.tipo_empenho_financeiro = 1",
         "   AND " + ConsultasLancamento::CondicaoContaContabilVisivel(
                         QStringLiteral("e.codigo_empenho"), QStringLiteral(":codigo_empresa"))},
        {{"codigo_empenho", empenho.Value()},
         {"codigo_empresa", tela_.CodigoEmpresaSelecionada()}});
    if (visivel.isNull())
        recusa(MensagemLancamento::ContaContabilInvalida(), Dialog::Kind::Error,
               ColunaItem::Empenho);
}
