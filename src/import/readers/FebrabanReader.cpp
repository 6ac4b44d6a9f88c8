#include "FebrabanReader.h"

#include "BankFile.h"
#include "FixedColumns.h"
#include "ReaderErrors.h"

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

StatementFile FebrabanReader::read(const BankFile& file, const PeriodWindow& window) const {
    return file.withLines([&](const auto& lines) { return readLines(lines, window); });
}

template <typename Lines>
StatementFile FebrabanReader::readLines(const Lines& lines, const PeriodWindow& window) const {
    using FixedColumns::at;
    const MemberColumns columns = columnsOf(member_);

    // First pass: the shape of every line, then the last lot header and trailer win.
    qint64 openingCents = 0, debitCents = 0, creditCents = 0;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const auto line = lines[size_t(i)];
        if (line.size() != kLineLength)
            throw FileStructureError();
        const char16_t type = at(line, 8);
        if (type == u'1') {
            openingCents = number(line, 151, 168, i + 1);
            if (at(line, 169) == u'D')
                openingCents = -openingCents;
        } else if (type == u'5') {
            debitCents = number(line, 177, 194, i + 1);
            creditCents = number(line, 195, 212, i + 1);
        }
    }

    StatementFile result =
        StatementFile::fromCents(openingCents, debitCents, creditCents, lines.size());

    // Second pass: the details inside the window become staging lines.
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const auto line = lines[size_t(i)];
        if (at(line, 8) != u'3')
            continue;
        const qsizetype lineNumber = i + 1;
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
        staged.valor = StatementFile::fromHundredths(number(line, 151, 168, lineNumber));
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
        result.lines.push_back(std::move(staged));
    }
    return result;
}
