#pragma once
// The statement detail screen "Detalhes Lançamento de Extrato Bancário": the header of one
// bank statement (account, bank, branch, day, state) and the grid of its lines. The
// statement screen opens it through the entry operations of TF_DetailGrid5 with its own
// statement list as MainTable. Every posted line and every deleted line is written at
// once; the header is saved before every line action, so a new statement exists before
// its first line.
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/C_DetailGrid5.h"
#include "statement/ConsultasLancamento.h"
#include "statement/ValidacaoLancamento.h"

class GradeLancamentos;
class ModeloLancamentos;
class QButtonGroup;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class TF_ExtratoBancario;

class TF_ExtratoBancarioDetalhe : public TF_DetailGrid5, private TelaLancamento {
    Q_OBJECT
public:
    explicit TF_ExtratoBancarioDetalhe(QWidget* owner = nullptr);
    ~TF_ExtratoBancarioDetalhe() override;

    // --- what the screen reads from the statement screen besides its statement list: the
    // company chosen in its company list and that company's flag that locks imported lines.
    // Set, they replace what F_ExtratoBancario shows; without either, the session's company
    // and its parameters are read.
    std::function<double()> EmpresaSelecionada;
    std::function<int()> BloqueiaAlteracaoImportado;
    // The statement screen that owns this one and reads it; F_ExtratoBancario when unset.
    TF_ExtratoBancario* TelaExtrato = nullptr;

    // The lines may not be written from this showing: the statement is reconciled, or the
    // screen was opened for consultation or for a user without the update right.
    bool LinhasSomenteLeitura() const;

    // A search dialog call: (statement, result column, default column, default operator) →
    // the chosen value, null when cancelled. The module's F_PesquisaGlobal5 by default.
    std::function<QVariant(const QString& sql, int resultField, int defaultField,
                           int defaultOperator)>
        Pesquisa;

    int plano_contas_unificado = 0;

    // --- header panel
    QFrame* Panel1;
    QLabel* DBText1; // NUMERO_CONTA
    QLabel* DBText2; // NOME_CONTA
    QLabel* DBText3; // CODIGO_BANCO
    QLabel* DBText4; // NOME_BANCO
    QLabel* DBText5; // CODIGO_AGENCIA
    QLabel* DBText6; // NOME_AGENCIA
    QDateEdit* AdrockDBDateTimeEdit1;
    QGroupBox* AdrockDBRadioGroup1;

    // --- lines
    ConsultasLancamento Consultas;
    Query& Q_Item;
    UpdateSql& Upd_Item;
    Query& Q_Verifica;
    Query& Q_ContaContabil;
    GradeLancamentos* grd_Item;
    ModeloLancamentos* DS_Item;
    QFrame* Panel2;
    QToolButton* b_Adiciona;
    QToolButton* b_Modifica;
    QToolButton* b_Exclui;

    // --- handlers
    void FormShow() override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    void b_AdicionaClick();
    void b_ModificaClick();
    void b_ExcluiClick();
    void view_ItemFocusedItemChanged(ColunaItem anterior, ColunaItem atual, bool celulaEditada);
    // F3 runs the search of the focused column; true when the key was used.
    bool view_ItemKeyDown(int key);
    void view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick();
    void view_ItemCODIGO_ESPECIE_MOVIMENTOPropertiesButtonClick();
    void view_ItemCODIGO_EMPENHOPropertiesButtonClick();
    void view_ItemCODIGO_OBJETO_CUSTOPropertiesButtonClick();
    void view_ItemCODIGO_CLIENTEPropertiesButtonClick();

    // --- operations
    void AplicaPadroesHistorico() override;
    void HabilitaColunas() override;
    bool EspecieHistoricoDiferente(const QVariant& codigoHistorico) override;
    void BloqueiaLancamentoImportado();

    // The column flags of the line grid.
    bool ColunaSomenteLeitura(ColunaItem coluna) const override;
    void DefineSomenteLeitura(ColunaItem coluna, bool somenteLeitura);
    ColunaItem ColunaFocada() const;

protected:
    // Enter inside the line grid walks its cells.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TelaLancamento
    QString SituacaoExtrato() const override;
    double CodigoEmpresaSelecionada() const override;
    int PlanoContasUnificado() const override { return plano_contas_unificado; }
    void FocaColuna(ColunaItem coluna) override;
    // Moves to a column as the user would: the column left is checked.
    void VaiParaColuna(ColunaItem coluna);
    void Modifica() override { b_ModificaClick(); }

    void buildTranslations();
    void buildHeader();
    void buildLines();
    void buildLineButtons();
    void bindQueries();
    void MostraCabecalho();
    void DataEditavel(bool editavel);
    void ResetFechamento();
    void GravaCabecalhoParaLancamento();
    // Writes the cached line change; `linha` is the line to stay on if it is refused.
    void GravaLinhas(const QVariant& linha);
    void RecarregaLinhas(const QVariant& linha);
    bool LinhaEmEdicao() const;
    bool PodePesquisar(ColunaItem coluna) const;
    bool BloqueioImportados() const;
    const TF_ExtratoBancario* telaExtrato() const;
    void AplicaSomenteLeitura();

    std::unique_ptr<ValidacaoLancamento> validacao_;
    QRadioButton* situacao_[3];
    bool mostrandoCabecalho_ = false;
};

// Created and released by the statement screen.
extern TF_ExtratoBancarioDetalhe* F_ExtratoBancarioDetalhe;
