#pragma once
// Staging lines for the import tests, as a reader returns them: by default a movement of
// the demo's account 1 (Bradesco 237, agency 3381-2, account 12345-6).
#include "import/readers/StagingLine.h"

#include <QDate>
#include <QString>
#include <cmath>
#include <optional>
#include <vector>

inline StagingLine stagingLine(const QDate& day, const QString& historico, const QString& tipo,
                               double valor, const QString& documento = QStringLiteral("1001"),
                               qint64 agencia = 3381, qint64 conta = 12345, qint64 banco = 237) {
    StagingLine staged;
    staged.banco = banco;
    staged.agencia = agencia;
    staged.digito_agencia = QStringLiteral("2");
    staged.conta = conta;
    staged.digito_conta = QStringLiteral("6");
    staged.data_lancamento = day;
    staged.valor = valor;
    staged.tipo = tipo;
    staged.historico = historico;
    staged.numero_documento = documento;
    return staged;
}

// The balances a reader gives for staging lines whose file states `opening` before them
// and `closing` after them (in hundredths; none: the file states none).
inline std::vector<StatementBalance> balancesOf(const std::vector<StagingLine>& lines,
                                                std::optional<qint64> opening,
                                                std::optional<qint64> closing) {
    BalanceBook book;
    if (opening)
        book.opening(*opening);
    for (const StagingLine& staged : lines)
        book.movement({staged.banco, staged.agencia, staged.conta}, staged.data_lancamento,
                      std::llround(staged.valor * 100) * (staged.tipo == u"D" ? -1 : 1));
    if (closing)
        book.closing(*closing);
    return book.balances();
}
