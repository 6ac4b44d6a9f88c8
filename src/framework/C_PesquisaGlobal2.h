#pragma once
// A search dialog like F_PesquisaGlobal5 without a sort column: "Contendo" comes first
// among the comparisons, ROWID is an ordinary column, and a search that finds one row
// leaves the choice to the user.
#include "framework/C_PesquisaBase.h"

class TF_PesquisaGlobal2 : public TF_PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    // The value of column `ResultField` (from 1) of the chosen row; null on Cancel.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);
};

// Created hidden when the module loads and shown on demand.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
