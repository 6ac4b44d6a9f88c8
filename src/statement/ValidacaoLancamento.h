#pragma once
// The checks a statement line passes: when the user leaves the history, movement kind,
// commitment, cost object or customer column of a line being edited, and when the line is posted. A
// refused check shows its message, puts the focus where the user has to mend the line and ends the
// action with Abort; the line stays in edit with what the user typed.
#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include "platform/ui/Dialogs.h"

class ConsultasLancamento;

// The columns of the line grid, in their order on the screen.
enum class ColunaItem {
    Origem,
    Historico,
    Descricao,
    Documento,
    Especie,
    Valor,
    Empenho,
    ObjetoCusto,
    Cliente,
    Nenhuma,
};

// What the checks need from the screen that holds the line.
class TelaLancamento {
public:
    virtual ~TelaLancamento() = default;
    virtual QString SituacaoExtrato() const = 0;
    virtual double CodigoEmpresaSelecionada() const = 0;
    virtual int PlanoContasUnificado() const = 0;
    virtual bool ColunaSomenteLeitura(ColunaItem coluna) const = 0;
    // The grid gets the focus with that column focused.
    virtual void FocaColuna(ColunaItem coluna) = 0;
    virtual void HabilitaColunas() = 0;
    virtual void AplicaPadroesHistorico() = 0;
    virtual bool EspecieHistoricoDiferente(const QVariant& codigoHistorico) = 0;
    // The Modifica action: header saved, the line kept in edit with the history focused.
    virtual void Modifica() = 0;
};

namespace MensagemLancamento {
inline QString ExtratoFechado() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !");
}
inline QString HistoricoInexistente() {
    return QCoreApplication::translate("MensagemLancamento", "Histórico Bancário inexistente !");
}
inline QString PassaAGerarCreditoIndefinido() {
    return QCoreApplication::translate("MensagemLancamento",
                                       "O Histórico não pode ser alterado pois o novo historico "
                                       "Gera Crédito Indefinido, divergindo "
                                       "do anterior! Faça um novo lançamento");
}
inline QString DeixaDeGerarCreditoIndefinido() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "O Histórico não pode ser alterado pois o novo historico Não Gera Crédito Indefinido, "
        "divergindo do anterior! Faça um novo lançamento");
}
inline QString EmpenhoNaoEncontrado() {
    return QCoreApplication::translate("MensagemLancamento", "Empenho não encontrado!!");
}
inline QString EmpenhoDesativado() {
    return QCoreApplication::translate("MensagemLancamento", "Empenho Desativado!!");
}
inline QString EmpenhoNaoFinanceiro() {
    return QCoreApplication::translate("MensagemLancamento",
                                       "Empenho não ativado para Financeiro!!");
}
inline QString ObjetoCustoInativo() {
    return QCoreApplication::translate("MensagemLancamento", "Objeto de Custo não esta Ativo !");
}
inline QString ObjetoCustoForaDaConta() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !");
}
inline QString ClienteNaoEncontrado() {
    return QCoreApplication::translate("MensagemLancamento", "Cliente não encontrado!");
}
inline QString EspecieInexistente() {
    return QCoreApplication::translate("MensagemLancamento", "Espécie de Movimento inexistente !");
}
inline QString EspecieNaoInformada() {
    return QCoreApplication::translate("MensagemLancamento",
                                       "Espécie de Movimento não informada !");
}
inline QString ValorInvalido() {
    return QCoreApplication::translate("MensagemLancamento", "Valor inválido. !");
}
inline QString EspecieAutomaticoDiferente() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o mesmo tipo de "
        "Espécie do Histórico anterior. Verifique!");
}
inline QString EmpenhoNaoPermitido() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Empenho não permitido!\rO Histórico informado gera Movimento Bancário porém o Empenho não "
        "permite essa geração.");
}
inline QString ObjetoCustoForaDoEmpenho() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Objeto de Custo não cadastrado ou não pertence ao empenho informado !");
}
inline QString ObjetoCustoForaDaContaContabil() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !");
}
inline QString ObjetoCustoForaDoRateio() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
}
inline QString ContaContabilInvalida() {
    return QCoreApplication::translate(
        "MensagemLancamento",
        "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
        "necessário configurá-la no cadastro de Plano de Contas! ");
}
} // namespace MensagemLancamento

class ValidacaoLancamento {
public:
    ValidacaoLancamento(TelaLancamento& tela, ConsultasLancamento& consultas);

    // The focused column moved from `anterior` to `nova`; `celulaEditada` tells whether the
    // in-place editor of `anterior` was open. Runs only while the line is edited.
    void SaiDaColuna(ColunaItem anterior, ColunaItem nova, bool celulaEditada);
    // Before a line is posted.
    void ValidaLancamento();

private:
    void saiDoHistorico();
    void saiDaEspecie();
    void validaEspecie();
    void saiDoEmpenho();
    void saiDoObjetoCusto();
    void saiDoCliente();

    void validaEmpenhoComMovimento();
    void validaObjetoCustoDoEmpenho();
    void validaPlanoUnificado();

    [[noreturn]] void recusa(const QString& mensagem, Dialog::Kind tipo, ColunaItem foco);
    bool editando() const;

    TelaLancamento& tela_;
    ConsultasLancamento& consultas_;
};
