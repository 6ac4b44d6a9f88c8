#pragma once
// A search dialog for report parameters: the arguments come in parametrosPesquisa, the rows
// can be narrowed to active or inactive ones, and with multiple selection the user marks
// rows in the selection column SEL. Open returns texts.
#include <optional>
#include <set>

#include "framework/C_PesquisaBase.h"

class QCheckBox;

struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 0; // counted from 0
    int DefaultField = 1;
    int DefaultOperator = 1;
    QString nomeCampoAtivo; // the activity column; ATIVO when the statement names it
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QCheckBox* CheckAtivos;
    QCheckBox* CheckInativos;
    QToolButton* B_MarcaTodos;
    QToolButton* B_DesmarcaTodos;
    QToolButton* B_Inverte;

    // After OK: without multiple selection every column of the chosen row; with it every
    // column when there is one row, otherwise column ResultField of each marked row.
    // Nothing after Cancel.
    std::optional<QStringList> Open();

    bool marcada(int row) const { return marcadas_.count(row) > 0; }
    void marca(int row, bool marked);

protected:
    QString condicaoAdicional() const override;
    void mostraNaGrade() override;
    void QueryAfterOpen() override;

private:
    class SelectionModel;
    QString campoAtivo() const;
    QStringList colunasDaLinha(int row) const;

    SelectionModel* selection_ = nullptr;
    std::set<int> marcadas_;
};

// Created hidden when the module loads and shown on demand.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
