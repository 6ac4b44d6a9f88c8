#pragma once
// The balances of an import: what the file states for the import's account, the closing
// balance the module kept for each day it posted (KORVA_FIN.SALDO_EXTRATO_IMPORTADO), and
// the continuity between the two, so that a file missing between two imports, or one
// altered, shows before the new one is posted.
#include "import/readers/StatementBalance.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The file's opening balance does not follow the closing balance kept for the account's
// last posted day before the file's first day.
struct BalanceGap {
    QDate lastPostedDay;
    qint64 keptCents = 0;
    QDate firstDay;
    qint64 openingCents = 0;
    qint64 differenceCents() const { return openingCents - keptCents; }
};

namespace BalanceTexts {
// "1.234,56", "-0,16".
QString valor(qint64 cents);
// The review's and the tool's warning: both balances, the last posted day, the difference
// and the days between which a file may be missing.
QString continuidade(const BalanceGap& gap);
// The stated opening balance does not add up with the closing balance and the movements:
// the balance the continuity uses instead, and when it is so, the bank's way of stating it.
QString saldoInicialDivergente(const StatementBalance& balance);
} // namespace BalanceTexts

class ImportedBalances {
public:
    explicit ImportedBalances(Database& database) : database_(database) {}

    // The file's balances of the account `account` (SEQUENCIAL_CONTA_CORRENTE): those of
    // the file's account with the account's number, or the only account of the file;
    // none when the file states no balance for it.
    const StatementBalance* DaConta(const std::vector<StatementBalance>& balances, qint64 account);
    // The gap between the kept balance of the account's last posted day before `firstDay`
    // and the balance the file gives before that day; none when they agree, when nothing
    // was kept before it or when the file states no balance.
    std::optional<BalanceGap> Continuidade(qint64 account, const StatementBalance& balance,
                                           const QDate& firstDay);
    // Keeps the closing balance of a posted statement's day (in the posting's transaction),
    // replacing what it kept before.
    void Guarda(double idExtrato, qint64 account, const QDate& day, qint64 closingCents);

private:
    Database& database_;
};
