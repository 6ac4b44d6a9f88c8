#pragma once
// The divergent statement of 24/11 of the demo database with every description as long
// as its register holds (100 characters) and long documents: what a report must keep
// inside its columns.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace LongDescriptions {

// Wide capitals in words, so the text runs far past any column.
inline QString text(const QString& start) {
    return (start + QStringLiteral(" MUITO LONGA PARA A COLUNA DO RELATÓRIO"))
        .repeated(4)
        .left(100);
}

// Empty when every statement ran; otherwise the error of the first that failed.
inline QString apply(const QSqlDatabase& database) {
    const QStringList statements = {
        "UPDATE KORVA_FIN.HISTORICO_BANCARIO SET DESCRICAO = '" + text("HISTÓRICO") + "'",
        "UPDATE KORVA_GER.EMPENHO SET DESCRICAO = '" + text("EMPENHO") + "'",
        "UPDATE KORVA_GER.OBJETO_CUSTO SET DESCRICAO = '" + text("OBJETO") + "'",
        "UPDATE KORVA_FIN.EXTRATO_BANCARIO_ITEM SET DOCUMENTO = 'DOC' || DOCUMENTO || "
        "'-2026-11-24-BRADESCO-AV-PAULISTA'"};
    for (const QString& statement : statements) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            return query.lastError().text();
    }
    return {};
}

} // namespace LongDescriptions
