#pragma once
// What the staging frame does differently for each bank-file layout: the bank-code check
// of the Bradesco and Sofisa files, the bank named at the end of the missing-history
// texts, and whether every staging line is committed the moment it is written.
#include <QString>
#include <optional>

struct StagingLayout {
    // Bank every line must carry (check 1), and what the user is told to verify.
    std::optional<qint64> checkedBank;
    QString checkedBankSolution;
    // Endings of the "Cadastrar o Histórico…" texts (checks 5 and 7).
    QString firstBankEnding;
    QString secondBankEnding;
    // The staging-line block ends with a commit of its own.
    bool commitEachLine = false;

    static StagingLayout bradesco() {
        return {237,
                QStringLiteral("Verificar se o banco informado no arquivo é o 237 - Bradesco. "),
                QStringLiteral(" e Banco 237. "), QStringLiteral("  e Banco 237.  "), false};
    }
    static StagingLayout sofisa() {
        return {637, QStringLiteral("Verificar se o banco informado no arquivo é o 637 - Sofisa. "),
                QStringLiteral(" e Banco 637. "), QStringLiteral(" e Banco 637. "), true};
    }
    // The 240-column file of any other bank; `bankCode` as the statement screen shows it.
    static StagingLayout genericReturn(const QString& bankCode) {
        return withBankCode(bankCode, true);
    }
    // The 200-column text layout.
    static StagingLayout textLayout(const QString& bankCode) {
        return withBankCode(bankCode, false);
    }

private:
    static StagingLayout withBankCode(const QString& bankCode, bool commitEachLine) {
        const QString ending = QStringLiteral(" e Banco ") + bankCode + QStringLiteral(". ");
        return {std::nullopt, QString(), ending, ending, commitEachLine};
    }
};
