/*
 * Configures the shared column search with its own comparison list and returns one column of the
 * chosen row.
 */
#include "framework/C_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// DefaultOperator counts this list from 1: 1 is "Contendo", 4 is "=".
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : TF_PesquisaPorColuna(owner,
                           {{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
                            false,
                            false,
                            QStringLiteral("&Pesquisar")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    QVariant result;
    // The value is read before Close, while the query still has its current row.
    if (abre(SQL, DefaultField, DefaultOperator, Style, {}))
        result = valorDaColuna(ResultField);
    Query().Close();
    return result;
}
