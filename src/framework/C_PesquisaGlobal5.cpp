/*
 * Configures the shared column search to hide ROWID and accept a single match at once, and passes
 * on the caller's sort column.
 */
#include "framework/C_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

// DefaultOperator counts this list from 1, so 1 is "Iniciado" and 3 is "Contendo".
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : TF_PesquisaPorColuna(owner,
                           {{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                            true,
                            true,
                            QStringLiteral("&Localizar")}) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    QVariant result;
    if (abre(SQL, DefaultField, DefaultOperator, Style, OrderField))
        result = valorDaColuna(ResultField);
    // Closed after Cancel too, once any result has been read.
    Query().Close();
    return result;
}
