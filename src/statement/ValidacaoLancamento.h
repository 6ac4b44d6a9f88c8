#pragma once
// The checks a statement line passes: when the user leaves the history, movement kind,
// commitment, cost object or customer column of a line being edited, and when the line is posted. A
// refused check shows its message, puts the focus where the user has to mend the line and ends the
// action with Abort; the line stays in edit with what the user typed.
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
inline const QString ExtratoFechado =
    QStringLiteral("O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !");
inline const QString HistoricoInexistente = QStringLiteral("Histórico Bancário inexistente !");
inline const QString PassaAGerarCreditoIndefinido = QStringLiteral(
    "O Histórico não pode ser alterado pois o novo historico Gera Crédito Indefinido, divergindo "
    "do anterior! Faça um novo lançamento");
inline const QString DeixaDeGerarCreditoIndefinido = QStringLiteral(
    "O Histórico não pode ser alterado pois o novo historico Não Gera Crédito Indefinido, "
    "divergindo do anterior! Faça um novo lançamento");
inline const QString EmpenhoNaoEncontrado = QStringLiteral("Empenho não encontrado!!");
inline const QString EmpenhoDesativado = QStringLiteral("Empenho Desativado!!");
inline const QString EmpenhoNaoFinanceiro = QStringLiteral("Empenho não ativado para Financeiro!!");
inline const QString ObjetoCustoInativo = QStringLiteral("Objeto de Custo não esta Ativo !");
inline const QString ObjetoCustoForaDaConta =
    QStringLiteral("Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !");
inline const QString ClienteNaoEncontrado = QStringLiteral("Cliente não encontrado!");
inline const QString EspecieInexistente = QStringLiteral("Espécie de Movimento inexistente !");
inline const QString EspecieNaoInformada = QStringLiteral("Espécie de Movimento não informada !");
inline const QString ValorInvalido = QStringLiteral("Valor inválido. !");
inline const QString EspecieAutomaticoDiferente = QStringLiteral(
    "Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o mesmo tipo de "
    "Espécie do Histórico anterior. Verifique!");
inline const QString EmpenhoNaoPermitido = QStringLiteral(
    "Empenho não permitido!\rO Histórico informado gera Movimento Bancário porém o Empenho não "
    "permite essa geração.");
inline const QString ObjetoCustoForaDoEmpenho =
    QStringLiteral("Objeto de Custo não cadastrado ou não pertence ao empenho informado !");
inline const QString ObjetoCustoForaDaContaContabil =
    QStringLiteral("Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !");
inline const QString ObjetoCustoForaDoRateio = QStringLiteral(
    "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
inline const QString ContaContabilInvalida = QStringLiteral(
    "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
    "necessário configurá-la no cadastro de Plano de Contas! ");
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
