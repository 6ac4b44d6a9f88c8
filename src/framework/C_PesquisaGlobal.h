#pragma once
// The oldest search dialog: the caller prepares the dialog's Query, a statement with the
// text parameter WordSearch, and the dialog fills that parameter from the search box by
// the chosen mode ("Conteúdo", "Iniciado por", "Finalizado por"). After OK every column of
// the chosen row stays available through GetResults.
#include "framework/C_PesquisaBase.h"

class QRadioButton;

class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    // Column (from 1) whose value Open returns.
    int ResultField = 1;
    // Whether the search panel is offered.
    bool WordSearch = true;

    QLineEdit* Word_Search;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;

    // The value of column ResultField of the chosen row; null on Cancel.
    QVariant Open();
    // Column `index` (from 1) of the row chosen by the last OK.
    QVariant GetResults(int index) const;

    void DBGrid1TitleClick(int column) override;

protected:
    void Localiza() override;
    void showEvent(QShowEvent* event) override;

private:
    QVariantList results_;
    QString sortField_;
    bool sortAscending_ = false;
};

// Created hidden when the module loads and shown on demand.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
