#pragma once
// The balances a bank file states for each of its accounts, beside the movements it
// holds for them: whether they add up, and the balance at the end of each day that the
// import posts. Every amount in hundredths (cents).
//
// A file may state its opening balance (the 240-column lot header, the 200-column
// balance record before the movements), its closing balance (the 240-column lot
// trailer, the 200-column balance record after the movements, the OFX ledger balance),
// both or neither. Some banks state as the opening balance the balance at the end of the
// first day: where the closing balance is stated, the balance before the first movement
// is taken as the closing balance less every movement of the file, so the continuity
// with the last posted day never hangs on the opening balance's meaning.
#include "ReaderErrors.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

struct StatementBalance {
    // The account as the file names it (for OFX, the identifier's number).
    qint64 banco = 0;
    std::optional<qint64> agencia;
    qint64 conta = 0;

    std::optional<qint64> openingCents; // as the file states it
    std::optional<qint64> closingCents; // as the file states it
    // Every movement of the account in the file, inside the period chosen or not.
    qint64 creditCents = 0;
    qint64 debitCents = 0;
    std::map<QDate, qint64> dayNetCents; // credits less debits of each day

    bool hasBalances() const { return openingCents || closingCents; }
    qint64 netCents() const { return creditCents - debitCents; }
    QDate firstDay() const { return dayNetCents.empty() ? QDate() : dayNetCents.begin()->first; }

    // The balance before the file's first movement: the closing balance less the
    // movements where the file states it, else the stated opening balance.
    std::optional<qint64> startCents() const {
        if (closingCents)
            return *closingCents - netCents();
        return openingCents;
    }
    // The closing balance less what the opening balance and the movements make: 0 when
    // they add up; none unless both balances are stated.
    std::optional<qint64> differenceCents() const {
        if (!openingCents || !closingCents)
            return std::nullopt;
        return *closingCents - (*openingCents + netCents());
    }
    // The balance before the first movement on or after `day`, and at the end of `day`.
    std::optional<qint64> balanceBefore(const QDate& day) const {
        return balanceThrough(day, false);
    }
    std::optional<qint64> balanceAtEndOf(const QDate& day) const {
        return balanceThrough(day, true);
    }
    // The stated opening balance that does not add up is the balance at the end of the
    // file's first day (the bank's way of stating it, not a missing movement).
    bool openingIsEndOfFirstDay() const {
        const auto difference = differenceCents();
        return difference && *difference != 0 && dayNetCents.size() > 1 &&
               balanceAtEndOf(firstDay()) == openingCents;
    }

private:
    std::optional<qint64> balanceThrough(const QDate& day, bool including) const {
        std::optional<qint64> balance = startCents();
        if (!balance)
            return std::nullopt;
        for (const auto& [date, net] : dayNetCents) {
            if (date > day || (date == day && !including))
                break;
            *balance += net;
        }
        return balance;
    }
};

// Gathers the balances of a file as a reader meets its records, account by account in
// the order the file names them. A balance belongs to the account of the movements
// next to it: an opening balance to the next movement's,
// a closing balance to the last movement's; several statements of one account (one lot
// a day) make one: the first opening balance and the last closing balance.
class BalanceBook {
public:
    struct Account {
        qint64 banco = 0;
        std::optional<qint64> agencia;
        qint64 conta = 0;
    };

    void opening(qint64 cents) { pendingOpening_ = cents; }
    void closing(qint64 cents) {
        StatementBalance* balance = last_;
        if (!balance && pendingOpening_)
            balance = &of(Account{});
        if (!balance) {
            pendingClosing_ = cents;
            return;
        }
        takePending(*balance);
        balance->closingCents = cents;
    }
    // A movement: `cents` positive for a credit, negative for a debit.
    void movement(const Account& account, const QDate& day, qint64 cents) {
        StatementBalance& balance = of(account);
        takePending(balance);
        if (cents >= 0)
            balance.creditCents += cents;
        else
            balance.debitCents -= cents;
        balance.dayNetCents[day] += cents;
        last_ = &balance;
    }
    // The accounts that have a stated balance, in the order the file names them.
    std::vector<StatementBalance> balances() {
        if (pendingOpening_ || pendingClosing_)
            takePending(last_ ? *last_ : of(Account{}));
        std::vector<StatementBalance> stated;
        for (StatementBalance& balance : accounts_)
            if (balance.hasBalances())
                stated.push_back(balance);
        return stated;
    }

private:
    StatementBalance& of(const Account& account) {
        for (StatementBalance& balance : accounts_)
            if (balance.conta == account.conta && balance.agencia == account.agencia)
                return balance;
        // A list of a few accounts: the pointers into it are taken again after it grows.
        const qsizetype lastIndex = last_ ? last_ - accounts_.data() : -1;
        StatementBalance added;
        added.banco = account.banco;
        added.agencia = account.agencia;
        added.conta = account.conta;
        accounts_.push_back(std::move(added));
        if (lastIndex >= 0)
            last_ = accounts_.data() + lastIndex;
        return accounts_.back();
    }
    static void setOpening(StatementBalance& balance, qint64 cents) {
        if (!balance.openingCents)
            balance.openingCents = cents;
    }
    void takePending(StatementBalance& balance) {
        if (pendingOpening_)
            setOpening(balance, *pendingOpening_);
        if (pendingClosing_)
            balance.closingCents = *pendingClosing_;
        pendingOpening_.reset();
        pendingClosing_.reset();
    }

    std::vector<StatementBalance> accounts_;
    StatementBalance* last_ = nullptr;
    std::optional<qint64> pendingOpening_;
    std::optional<qint64> pendingClosing_;
};

// A movement into the book, from fields of a line that the reader converts again when it
// stages the line: a field that does not convert is refused there, in the order the file
// is staged, and here the movement is left out.
template <typename Add> void keepMovement(Add&& add) {
    try {
        add();
    } catch (const ConversionError&) {
    }
}
