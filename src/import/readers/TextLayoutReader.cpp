/*
 * Reads a statement of 200-character lines in two passes over the same lines. The first checks the
 * line lengths, sums debits and credits and feeds the balance book; the second converts the
 * movements inside the period window and adds them to the result. The order matters because every
 * staged line carries the opening balance and the totals of the whole file, known only after its
 * last line.
 */
#include "TextLayoutReader.h"

#include "BankFile.h"
#include "FixedColumns.h"
#include "ReaderErrors.h"

using FixedColumns::number;
using FixedColumns::slice;

namespace {

constexpr qsizetype kLineLength = 200;
constexpr qint64 kFirstCreditCode = 200;

} // namespace

StatementFile TextLayoutReader::read(const BankFile& file, const PeriodWindow& window,
                                     const StagingLineSink& sink) const {
    return file.withLineCursor([&](auto lines) { return readLines(lines, window, sink); });
}

template <typename Cursor>
StatementFile TextLayoutReader::readLines(Cursor lines, const PeriodWindow& window,
                                          const StagingLineSink& sink) const {
    using View = typename Cursor::View;
    using FixedColumns::at;
    using FixedColumns::cents;
    const Cursor fromStart = lines;

    // First pass: shape (up to the first wrong line, nothing held per line), last balance
    // record, totals of every movement.
    qint64 openingCents = 0, debitCents = 0, creditCents = 0;
    qsizetype lineNumber = 0, movements = 0;
    // A balance record before an account's movements states its opening balance, one
    // after them its closing balance. The staging keeps the last one as the opening
    // balance, whichever it is.
    BalanceBook balances;
    bool afterMovement = false;
    for (View line; lines.next(line);) {
        ++lineNumber;
        if (line.size() != kLineLength)
            throw FileStructureError();
        if (at(line, 1) == u'1') {
            // A balance marked "D" is negative: 12345 in columns 87-104 with a "D" becomes -12345
            // cents and a saldo_inicial of -123.45.
            openingCents = cents(line, 87, 104, lineNumber);
            if (at(line, 105) == u'D')
                openingCents = -openingCents;
            if (afterMovement)
                balances.closing(openingCents);
            else
                balances.opening(openingCents);
            // Cleared so that, of two balance records in a row after a movement, the first closes
            // that account and the second opens the next.
            afterMovement = false;
        } else if (at(line, 1) == u'2') {
            ++movements;
            // Converted outside keepMovement, so a bad code or amount refuses the file here, even
            // for a date outside the window, and before the sink gets a line.
            const qint64 code = number(line, 43, 45, lineNumber);
            const qint64 amount = cents(line, 87, 104, lineNumber);
            if (code >= kFirstCreditCode)
                FixedColumns::addToTotal(creditCents, amount, lineNumber, "créditos");
            else
                FixedColumns::addToTotal(debitCents, amount, lineNumber, "débitos");
            keepMovement([&] {
                balances.movement({number(line, 192, 194, lineNumber),
                                   number(line, 18, 20, lineNumber),
                                   number(line, 22, 40, lineNumber)},
                                  FixedColumns::date(line, 81, 2, lineNumber),
                                  code >= kFirstCreditCode ? amount : -amount);
            });
            afterMovement = true;
        }
    }

    StatementFile result =
        StatementFile::fromCents(openingCents, debitCents, creditCents, size_t(movements), sink);
    result.balances = balances.balances();

    lines = fromStart;
    lineNumber = 0;
    for (View line; lines.next(line);) {
        ++lineNumber;
        if (at(line, 1) != u'2')
            continue;
        // The date is converted before the window test, so a bad one refuses the file. With a
        // sink, that can happen after earlier batches were handed over.
        const QDate date = FixedColumns::date(line, 81, 2, lineNumber);
        if (!window.contains(date))
            continue;
        StagingLine staged;
        staged.agencia = number(line, 18, 20, lineNumber);
        staged.digito_agencia = FixedColumns::asRead(slice(line, 21, 21));
        staged.conta = number(line, 22, 40, lineNumber);
        staged.digito_conta = FixedColumns::asRead(slice(line, 41, 41));
        staged.tipo = number(line, 43, 45, lineNumber) >= kFirstCreditCode ? QStringLiteral("C")
                                                                           : QStringLiteral("D");
        staged.historico = FixedColumns::trimmed(slice(line, 50, 74));
        const auto document = slice(line, 75, 80);
        // Columns 195-200 give the number when columns 75-80 hold only zeros; "001234" is kept as
        // "1234".
        staged.numero_documento = FixedColumns::withoutLeadingZeros(
            FixedColumns::equals(document, "000000") ? slice(line, 195, 200) : document);
        staged.data_lancamento = date;
        staged.valor = StatementFile::fromHundredths(cents(line, 87, 104, lineNumber));
        staged.banco = number(line, 192, 194, lineNumber);
        staged.saldo_inicial = result.saldo_inicial;
        staged.total_debito = result.total_debito;
        staged.total_credito = result.total_credito;
        result.add(std::move(staged));
    }
    // With a sink, up to 999 lines may remain here for the caller: of 2500 staged, two batches
    // have gone and 500 are left.
    return result;
}
