#include "FebrabanReader.h"

#include "BankFile.h"
#include "FixedColumns.h"
#include "ReaderErrors.h"

#include <algorithm>
#include <optional>

using FixedColumns::number;
using FixedColumns::slice;

namespace {

constexpr qsizetype kLineLength = 240;

struct MemberColumns {
    int historyFirst, historyLast;
    int documentFirst, documentLast;
    bool documentWithoutLeadingZeros; // else trimmed of blanks, zeros kept
    bool blankAgencyDigitIsNull;
};

MemberColumns columnsOf(FebrabanMember member) {
    switch (member) {
    case FebrabanMember::Bradesco:
        return {177, 201, 212, 221, true, false};
    case FebrabanMember::Sofisa:
        return {177, 201, 202, 211, true, false};
    case FebrabanMember::Generic:
        break;
    }
    return {181, 201, 202, 240, false, true};
}

} // namespace

FebrabanMember febrabanMemberForBank(QStringView code) {
    // Compared as the text stands: " 237" and "0237" are not "237".
    if (code == u"237")
        return FebrabanMember::Bradesco;
    if (code == u"637")
        return FebrabanMember::Sofisa;
    return FebrabanMember::Generic;
}

StatementFile FebrabanReader::read(const BankFile& file, const PeriodWindow& window,
                                   const StagingLineSink& sink) const {
    return file.withLineCursor([&](auto lines) { return readLines(lines, window, sink); });
}

namespace {

QString money(qint64 cents) {
    return QStringLiteral("%1,%2").arg(cents / 100).arg(int(cents % 100), 2, 10, QLatin1Char('0'));
}

[[noreturn]] void refuse(const QString& what) {
    throw FileStructureError(QStringLiteral("Estrutura do arquivo inválida! ") + what);
}

// A record count of a trailer, when the bank filled it in: blanks, zeros or anything but
// digits say nothing. Its six digits hold the count of a file of a million records or more
// without its leading digits.
constexpr qint64 kCountModulus = 1000000;

template <typename View> std::optional<qint64> recordCount(View line, int first, int last) {
    const View field = slice(line, first, last);
    qint64 count = 0;
    bool digits = false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = FixedColumns::unit(field[i]);
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        count = count * 10 + (c - u'0');
    }
    return digits && count > 0 ? std::optional<qint64>(count) : std::nullopt;
}

// The lots of a file as the first pass meets them: every lot that holds details ends with
// its trailer ("5") and the file ends with its trailer ("9"). What the bank filled in the
// trailers must match what the file holds: the record counts of the lot (header and
// trailer included) and of the file, and the lot's debit and credit totals. A count or a
// total left at zero is not checked (a cooperative writes its lot totals as zeros). A file
// cut short (an interrupted download, a clipped attachment) or altered would otherwise be
// imported in part without a word.
class LotCheck {
public:
    void fileHeader(qsizetype lineNumber) {
        endOfLot();
        fileFirst_ = lineNumber;
        lotFirst_ = lineNumber + 1;
    }
    void header(qsizetype lineNumber) {
        endOfLot();
        lotFirst_ = lineNumber;
        debits_ = credits_ = 0;
    }
    void detail(qsizetype lineNumber, char16_t type, qint64 cents) {
        lastDetail_ = lineNumber;
        // A sum beyond what a trailer can hold stops growing: it differs all the same.
        const auto add = [cents](qint64& sum) { sum = std::min(sum + cents, kMaxStagedCents + 1); };
        if (type == u'D')
            add(debits_);
        else if (type == u'C')
            add(credits_);
    }
    void trailer(qsizetype lineNumber, std::optional<qint64> records, qint64 debits,
                 qint64 credits) {
        const qsizetype held = lineNumber - lotFirst_ + 1;
        if (records && *records != held % kCountModulus)
            refuse(QStringLiteral("O trailer do lote da linha %1 informa %2 registros, mas o lote "
                                  "tem %3.")
                       .arg(lineNumber)
                       .arg(*records)
                       .arg(held));
        if ((debits != 0 && debits != debits_) || (credits != 0 && credits != credits_))
            refuse(QStringLiteral("Os totais do trailer do lote da linha %1 (débitos %2, créditos "
                                  "%3) não conferem com os lançamentos do lote (débitos %4, "
                                  "créditos %5).")
                       .arg(lineNumber)
                       .arg(money(debits), money(credits), money(debits_), money(credits_)));
        lastDetail_ = 0;
        lotFirst_ = lineNumber + 1;
        debits_ = credits_ = 0;
    }
    void fileTrailer(qsizetype lineNumber, std::optional<qint64> records) {
        endOfLot();
        const qsizetype held = lineNumber - fileFirst_ + 1;
        if (records && *records != held % kCountModulus)
            refuse(QStringLiteral("O trailer do arquivo da linha %1 informa %2 registros, mas o "
                                  "arquivo tem %3.")
                       .arg(lineNumber)
                       .arg(*records)
                       .arg(held));
        fileFirst_ = lotFirst_ = lineNumber + 1;
    }
    void end(char16_t lastType) {
        endOfLot();
        if (lastType != u'9')
            refuse(QStringLiteral("Falta o trailer do arquivo (registro tipo 9) no fim do "
                                  "arquivo."));
    }

private:
    void endOfLot() const {
        if (lastDetail_ != 0)
            refuse(QStringLiteral("Falta o trailer do lote (registro tipo 5) depois da linha %1.")
                       .arg(lastDetail_));
    }

    qsizetype lastDetail_ = 0; // the last detail of a lot whose trailer has not come yet
    qsizetype lotFirst_ = 1;   // the first record of the current lot, its header when it has one
    qsizetype fileFirst_ = 1;  // the file header, or the first line without one
    qint64 debits_ = 0, credits_ = 0;
};

// The account of a detail, as the balances of its lot are kept.
template <typename View> BalanceBook::Account detailAccount(View line, qsizetype lineNumber) {
    return {number(line, 1, 3, lineNumber), number(line, 53, 57, lineNumber),
            number(line, 59, 70, lineNumber)};
}

// The closing balance of a lot trailer (columns 151-168, "D" or "C" in 169), when the bank
// wrote one: a trailer without the letter, or whose field is not a balance, states none
// (the balance is only compared: the file is not refused for it).
template <typename View> std::optional<qint64> closingBalance(View line, qsizetype lineNumber) {
    const char16_t sign = FixedColumns::at(line, 169);
    if (sign != u'D' && sign != u'C')
        return std::nullopt;
    try {
        const qint64 balance = FixedColumns::cents(line, 151, 168, lineNumber);
        return sign == u'D' ? -balance : balance;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

template <typename Cursor>
StatementFile FebrabanReader::readLines(Cursor lines, const PeriodWindow& window,
                                        const StagingLineSink& sink) const {
    using View = typename Cursor::View;
    using FixedColumns::at;
    using FixedColumns::cents;
    const MemberColumns columns = columnsOf(member_);
    const Cursor fromStart = lines;

    // First pass: the shape of every line, up to the first one that is wrong (nothing is
    // held per line), the lots against their trailers; the last lot header and trailer
    // win.
    qint64 openingCents = 0, debitCents = 0, creditCents = 0;
    qsizetype lineNumber = 0, details = 0;
    char16_t lastType = 0;
    LotCheck lots;
    BalanceBook balances;
    for (View line; lines.next(line);) {
        ++lineNumber;
        if (line.size() != kLineLength)
            throw FileStructureError();
        lastType = at(line, 8);
        if (lastType == u'0') {
            lots.fileHeader(lineNumber);
        } else if (lastType == u'1') {
            lots.header(lineNumber);
            openingCents = cents(line, 151, 168, lineNumber);
            if (at(line, 169) == u'D')
                openingCents = -openingCents;
            balances.opening(openingCents);
        } else if (lastType == u'3') {
            ++details;
            const qint64 amount = cents(line, 151, 168, lineNumber);
            lots.detail(lineNumber, at(line, 169), amount);
            if (at(line, 169) == u'D' || at(line, 169) == u'C')
                keepMovement([&] {
                    balances.movement(detailAccount(line, lineNumber),
                                      FixedColumns::date(line, 143, 4, lineNumber),
                                      at(line, 169) == u'D' ? -amount : amount);
                });
        } else if (lastType == u'5') {
            debitCents = cents(line, 177, 194, lineNumber);
            creditCents = cents(line, 195, 212, lineNumber);
            lots.trailer(lineNumber, recordCount(line, 171, 176), debitCents, creditCents);
            if (const auto closing = closingBalance(line, lineNumber))
                balances.closing(*closing);
        } else if (lastType == u'9') {
            lots.fileTrailer(lineNumber, recordCount(line, 24, 29));
        }
    }
    lots.end(lastType);

    StatementFile result =
        StatementFile::fromCents(openingCents, debitCents, creditCents, size_t(details), sink);
    result.balances = balances.balances();

    // Second pass: the details inside the window become staging lines.
    lines = fromStart;
    lineNumber = 0;
    for (View line; lines.next(line);) {
        ++lineNumber;
        if (at(line, 8) != u'3')
            continue;
        const QDate date = FixedColumns::date(line, 143, 4, lineNumber);
        if (!window.contains(date))
            continue;
        StagingLine staged;
        staged.banco = number(line, 1, 3, lineNumber);
        staged.agencia = number(line, 53, 57, lineNumber);
        if (!(columns.blankAgencyDigitIsNull && at(line, 58) == u' '))
            staged.digito_agencia = FixedColumns::text(slice(line, 58, 58));
        staged.conta = number(line, 59, 70, lineNumber);
        staged.digito_conta = FixedColumns::text(slice(line, 71, 71));
        staged.data_lancamento = date;
        staged.valor = StatementFile::fromHundredths(cents(line, 151, 168, lineNumber));
        staged.tipo = FixedColumns::text(slice(line, 169, 169));
        staged.historico = FixedColumns::trimmed(
            FixedColumns::text(slice(line, columns.historyFirst, columns.historyLast)).toUpper());
        const auto document = slice(line, columns.documentFirst, columns.documentLast);
        staged.numero_documento = columns.documentWithoutLeadingZeros
                                      ? FixedColumns::withoutLeadingZeros(document)
                                      : FixedColumns::trimmed(document);
        staged.saldo_inicial = result.saldo_inicial;
        staged.total_debito = result.total_debito;
        staged.total_credito = result.total_credito;
        result.add(std::move(staged));
    }
    return result;
}
