#pragma once
// The search dialog the statement screens use: the rows of a caller's statement, a search
// by column, comparison and value, sorting by a column title, and one column's value of
// the row the user chooses. A search that finds exactly one row chooses it at once; a
// column named ROWID is neither shown nor offered, but still counts for ResultField.
#include "framework/C_PesquisaBase.h"

class TF_PesquisaGlobal5 : public TF_PesquisaPorColuna {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // The value of column `ResultField` (from 1, in the statement's column order) of the
    // chosen row; null when the user cancels or there is no row. `DefaultField` and
    // `DefaultOperator` (from 1) preselect the column and the comparison; `OrderField`, when
    // given, sorts the rows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = {});
};

// Created hidden when the module loads and shown on demand.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
