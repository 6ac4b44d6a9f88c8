/*
 * Checks that a bank file carries on from what was posted before it, and words the warnings shown
 * when it does not. DaConta picks the file's balance for an account, Continuidade sets it against
 * the latest stored closing balance, and BalanceTexts turns the resulting gap into text. Guarda
 * writes the rows that later Continuidade calls read, so a gap can only be found once an earlier
 * day has been kept. Amounts are compared as whole cents; decimals appear only in the database and
 * in the texts.
 */
#include "import/session/ImportedBalances.h"

#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <cstdlib>

namespace BalanceTexts {

QString valor(qint64 cents) {
    const qint64 whole = std::llabs(cents) / 100;
    QString digits = QString::number(whole);
    // Dots go in from right to left so the positions still to come do not shift: 1234567 gets one
    // at 4, then at 1, giving 1.234.567.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    // The sign comes from the cents, because -16 has a whole part of 0 and would lose it; the
    // padding turns 5 cents into ",05".
    return (cents < 0 ? QStringLiteral("-") : QString()) + digits + u',' +
           QStringLiteral("%1").arg(int(std::llabs(cents) % 100), 2, 10, QLatin1Char('0'));
}

QString continuidade(const BalanceGap& gap) {
    return QStringLiteral("Saldo inicial do arquivo (%1) difere do saldo final do dia %2 (%3): "
                          "diferença %4. Pode faltar um arquivo entre %5 e %6.")
        .arg(valor(gap.openingCents), gap.lastPostedDay.toString(QStringLiteral("dd/MM/yyyy")),
             valor(gap.keptCents), valor(gap.differenceCents()),
             gap.lastPostedDay.toString(QStringLiteral("dd/MM")),
             gap.firstDay.toString(QStringLiteral("dd/MM")));
}

QString saldoInicialDivergente(const StatementBalance& balance) {
    // A balance that is absent prints as 0,00.
    QString text =
        QStringLiteral("Saldo inicial informado no arquivo (%1) não confere com o saldo "
                       "final menos os lançamentos (%2): a continuidade usa %2.")
            .arg(valor(balance.openingCents.value_or(0)), valor(balance.startCents().value_or(0)));
    if (balance.openingIsEndOfFirstDay())
        text += QStringLiteral(" O banco informa como saldo inicial o saldo do fim do dia %1.")
                    .arg(balance.firstDay().toString(QStringLiteral("dd/MM/yyyy")));
    return text;
}

} // namespace BalanceTexts

// The result points into the caller's vector, so it holds only while that vector is alive and
// unchanged.
const StatementBalance* ImportedBalances::DaConta(const std::vector<StatementBalance>& balances,
                                                  qint64 account) {
    if (balances.empty())
        return nullptr;
    Query number(database_);
    number.SQL().SetText(QStringLiteral("SELECT NUMERO_CONTA FROM KORVA_FIN.CONTA_CORRENTE "
                                        "WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA"));
    number.AddField(QStringLiteral("NUMERO_CONTA"), FieldType::Float);
    number.ParamByName("CONTA").SetAsFloat(double(account));
    number.Open();
    if (!number.IsEmpty()) {
        const auto conta = qint64(number.FieldByName("NUMERO_CONTA").AsFloat());
        for (const StatementBalance& balance : balances)
            if (balance.conta == conta)
                return &balance;
    }
    // Reached when the account has no row or no number matches: a lone balance is taken even if
    // its number differs, while two or more are ambiguous and give null.
    return balances.size() == 1 ? &balances.front() : nullptr;
}

std::optional<BalanceGap> ImportedBalances::Continuidade(qint64 account,
                                                         const StatementBalance& balance,
                                                         const QDate& firstDay) {
    const std::optional<qint64> opening = balance.balanceBefore(firstDay);
    if (!opening || !firstDay.isValid())
        return std::nullopt;
    Query kept(database_);
    kept.SQL().SetLines(
        {"SELECT DATA_MOVIMENTO, SALDO_FINAL FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO",
         " WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA AND DATA_MOVIMENTO < :DIA",
         " ORDER BY DATA_MOVIMENTO DESC"});
    kept.AddField(QStringLiteral("DATA_MOVIMENTO"), FieldType::Date);
    kept.AddField(QStringLiteral("SALDO_FINAL"), FieldType::Float);
    kept.ParamByName("CONTA").SetAsFloat(double(account));
    kept.ParamByName("DIA").SetAsDate(firstDay);
    kept.Open();
    if (kept.IsEmpty())
        return std::nullopt;
    // Newest day first, so this is the latest kept day before firstDay, however many days lie
    // between them.
    kept.First();
    BalanceGap gap;
    gap.lastPostedDay = kept.FieldByName("DATA_MOVIMENTO").AsDate();
    // Rounding is needed because a double such as 0.29 times 100 falls just below 29 and
    // truncation would report a false gap of one cent.
    gap.keptCents = std::llround(kept.FieldByName("SALDO_FINAL").AsFloat() * 100);
    gap.firstDay = firstDay;
    gap.openingCents = *opening;
    if (gap.differenceCents() == 0)
        return std::nullopt;
    return gap;
}

void ImportedBalances::Guarda(double idExtrato, qint64 account, const QDate& day,
                              qint64 closingCents) {
    // Deleting by statement first lets the same statement be kept again without a second row. No
    // transaction is started here, so the caller's must cover both steps, or a failed insert would
    // lose the old balance.
    Query remove(database_);
    remove.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO "
                                        "WHERE ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO"));
    remove.ParamByName("ID_EXTRATO_BANCARIO").SetAsFloat(idExtrato);
    remove.ExecSQL();
    Query insert(database_);
    // The company code is read from the account's own row, so an unknown account inserts nothing.
    insert.SQL().SetLines(
        {"INSERT INTO KORVA_FIN.SALDO_EXTRATO_IMPORTADO (ID_EXTRATO_BANCARIO, CODIGO_EMPRESA,",
         "    SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SALDO_FINAL, DATA_GRAVACAO)",
         "SELECT :ID_EXTRATO_BANCARIO, C.CODIGO_EMPRESA, C.SEQUENCIAL_CONTA_CORRENTE, :DIA,",
         "       :SALDO_FINAL, " + database_.dialect().serverNow(),
         "  FROM KORVA_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CONTA"});
    insert.ParamByName("ID_EXTRATO_BANCARIO").SetAsFloat(idExtrato);
    insert.ParamByName("DIA").SetAsDate(day);
    insert.ParamByName("SALDO_FINAL").SetAsCurrency(double(closingCents) / 100.0);
    insert.ParamByName("CONTA").SetAsFloat(double(account));
    insert.ExecSQL();
}
