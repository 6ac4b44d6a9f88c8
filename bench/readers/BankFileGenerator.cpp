/*
 * Builds synthetic bank statements in memory in three layouts: 240-column records, 200-column
 * records and OFX text. Each builder writes its opening records, loops over the movement index and
 * then writes its closing part, taking the kind, day and amount from the same three helpers. Those
 * helpers use only the index and the FileShape, with no clock or random source, so the same shape
 * gives the same bytes. Callers can fill a FileShape themselves or take one matching a demo
 * account, then pass it to generate() and store the result with write().
 */
#include "BankFileGenerator.h"

#include <QDate>
#include <QFile>
#include <array>
#include <cstdio>
#include <string>

namespace {

// A fixed-width record filled with blanks; columns are 1-based.
class Record {
public:
    explicit Record(int width) : text_(width, ' ') {}
    // Copies up to the terminating zero and leaves the rest of the field blank. Nothing is cut to
    // a field's size, so the value must end within the record, and a text longer than its field
    // would run into the next columns. Later calls in a chain overwrite earlier ones where they
    // overlap.
    Record& text(int column, const char* value) {
        for (int i = 0; value[i] != '\0'; ++i)
            text_[column - 1 + i] = value[i];
        return *this;
    }
    // Right-aligns with leading zeros: number(9, 5, 7) puts 00007 in columns 9 to 13. The width is
    // only a minimum for snprintf, so callers must reduce a value that could have more digits than
    // the field.
    Record& number(int column, int width, long long value) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*lld", width, value);
        return text(column, digits);
    }
    // Day, month, year without separators: 2 January 2025 becomes 02012025, or 020125 with the
    // two-digit year.
    Record& date(int column, QDate day, bool fourDigitYear) {
        char digits[16];
        std::snprintf(digits, sizeof digits, fourDigitYear ? "%02d%02d%04d" : "%02d%02d%02d",
                      day.day(), day.month(), fourDigitYear ? day.year() : day.year() % 100);
        return text(column, digits);
    }
    // The line end adds two bytes, hence the 242 and 202 bytes per record in the reserve() calls
    // below.
    void appendTo(QByteArray& out) const { out.append(text_).append("\r\n"); }

private:
    QByteArray text_;
};

using BankFileGenerator::FileShape;
using BankFileGenerator::Movement;

// The kinds used when a shape brings none of its own: history text, code, and true for a debit.
constexpr std::array<Movement, 8> kMovements{{
    {"TARIFA BANCARIA", 105, true},
    {"PAGTO ELETRONICO TRIBUTO", 112, true},
    {"CHEQUE COMPENSADO", 101, true},
    {"TED TRANSF ELETRONICA", 120, true},
    {"DEPOSITO EM DINHEIRO", 201, false},
    {"LIQUIDACAO COBRANCA", 206, false},
    {"TRANSF RECEBIDA PIX", 209, false},
    {"RESGATE APLICACAO AUT", 213, false},
}};

// The movement of index `i` of a file of `shape`, with its history text.
struct Generated {
    Movement kind;
    char history[32];
};
// Walks through the kinds in turn by index. With unregisteredEvery = 4, the indexes 3, 7, 11 and
// so on get a made-up history instead, such as XYZ SEM CADASTRO 3, but keep the code and direction
// of their kind. Zero turns this off.
Generated movementOf(const FileShape& shape, int i) {
    const std::span<const Movement> kinds =
        shape.kinds.empty() ? std::span<const Movement>(kMovements) : shape.kinds;
    Generated g{kinds[size_t(i) % kinds.size()], {}};
    if (shape.unregisteredEvery > 0 && i % shape.unregisteredEvery == shape.unregisteredEvery - 1)
        std::snprintf(g.history, sizeof g.history, "XYZ SEM CADASTRO %d", i % 1000);
    else
        std::snprintf(g.history, sizeof g.history, "%s", g.kind.history);
    g.kind.history = g.history;
    return g;
}

// The day of movement `index`: spread evenly over the shape's days, or `perDay` a day.
QDate dayOf(const FileShape& shape, int index, int perDay) {
    // The product is taken in 64 bits because index times days can pass the int range. With 10,000
    // movements over 22 days, index 454 is still on the first day (9,988 / 10,000 = 0), 455 starts
    // the second, and 9,999 falls on day offset 21, so the range is never exceeded.
    if (shape.days > 0 && shape.movements > 0)
        return shape.firstDay.addDays(qint64(index) * shape.days / shape.movements);
    // With perDay 40, indexes 0 to 39 share the first day and 40 opens the next.
    return shape.firstDay.addDays(index / perDay);
}
// An amount in cents, from 100 to 5,000,099, so it is never zero. Index 1 gives 8,019, or 80.19;
// index 632 is the first to wrap, giving 4,908. The LL suffix keeps the product out of int
// overflow.
long long amountOf(int index) {
    return 100 + (index * 7919LL) % 5000000;
}

} // namespace

namespace BankFileGenerator {

QByteArray febraban(const FileShape& shape) {
    const int movements = shape.movements;
    const int bank = shape.account.bank;
    const BankFileGenerator::Account& acct = shape.account;
    const QDate kFirstDay = shape.firstDay;
    QByteArray out;
    // The four extra records are the file header, lot header, lot trailer and file trailer.
    out.reserve(qsizetype(movements + 4) * 242);
    Record(240)
        .number(1, 3, bank)
        .text(4, "0000")
        .text(8, "0")
        .text(18, "2")
        .number(19, 14, 12345678000195LL)
        .number(53, 5, acct.agency)
        .text(58, std::string(1, acct.agencyDigit).c_str())
        .number(59, 12, acct.number)
        .text(71, std::string(1, acct.numberDigit).c_str())
        .text(73, "EMPRESA EXEMPLO LTDA")
        .text(103, "BANCO")
        .text(143, "2")
        .date(144, kFirstDay, true)
        .number(158, 6, 1)
        .text(164, "050")
        .appendTo(out);
    // The balance of 125000000 written here is the starting point of the lot trailer's closing
    // balance, so the two constants must change together.
    Record(240)
        .number(1, 3, bank)
        .text(4, "0001")
        .text(8, "1")
        .text(9, "E")
        .text(10, "04")
        .text(14, "040")
        .text(18, "2")
        .number(19, 14, 12345678000195LL)
        .number(53, 5, acct.agency)
        .text(58, std::string(1, acct.agencyDigit).c_str())
        .number(59, 12, acct.number)
        .text(71, std::string(1, acct.numberDigit).c_str())
        .text(73, "EMPRESA EXEMPLO LTDA")
        .date(143, kFirstDay, true)
        .number(151, 18, 125000000)
        .text(169, "C")
        .text(170, "F")
        .text(171, "BRL")
        .appendTo(out);
    // Summed in cents while the details are written, because the lot trailer needs both totals and
    // the balance they lead to.
    long long debits = 0, credits = 0;
    for (int i = 0; i < movements; ++i) {
        const Generated generated = movementOf(shape, i);
        const Movement& m = generated.kind;
        const long long amount = amountOf(i);
        (m.debit ? debits : credits) += amount;
        // The sequence at column 9 has five digits, so it restarts at 1 after 99,999. The amount
        // is the same value added to the totals above.
        Record(240)
            .number(1, 3, bank)
            .text(4, "0001")
            .text(8, "3")
            .number(9, 5, (i % 99999) + 1)
            .text(14, "E")
            .text(18, "2")
            .number(19, 14, 12345678000195LL)
            .number(53, 5, acct.agency)
            .text(58, std::string(1, acct.agencyDigit).c_str())
            .number(59, 12, acct.number)
            .text(71, std::string(1, acct.numberDigit).c_str())
            .text(73, "EMPRESA EXEMPLO LTDA")
            .text(103, "N")
            .date(135, dayOf(shape, i, 40), true)
            .date(143, dayOf(shape, i, 40), true)
            .number(151, 18, amount)
            .text(169, m.debit ? "D" : "C")
            .number(170, 3, m.code)
            .number(173, 4, m.code * 10)
            .text(177, m.history)
            .number(202, 10, i + 1)
            .number(212, 10, 100000 + i)
            .appendTo(out);
    }
    // Ten movements give a record count of 12. With no movements the date index is -1: dayOf()
    // then takes its per-day branch, where -1 / 40 truncates to 0, and the trailer carries the
    // first day.
    Record(240)
        .number(1, 3, bank)
        .text(4, "0001")
        .text(8, "5")
        .number(18, 6, movements + 2)
        .date(143, dayOf(shape, movements - 1, 40), true)
        .number(151, 18, 125000000 + credits - debits)
        .text(169, "C")
        .text(170, "F")
        // The lot's records (its header, details and trailer), as many digits as the field holds.
        .number(171, 6, (movements + 2) % 1000000)
        .number(177, 18, debits)
        .number(195, 18, credits)
        .appendTo(out);
    // Counts the whole file, so the two file-level records are added to the lot's: 14 for ten
    // movements.
    Record(240)
        .number(1, 3, bank)
        .text(4, "9999")
        .text(8, "9")
        .number(18, 6, 1)
        .number(24, 6, (movements + 4) % 1000000)
        .appendTo(out);
    return out;
}

// Agency fields are three digits wide here, against five in the 240-column layout, and dates use
// the two-digit year.
QByteArray textLayout(const FileShape& shape) {
    const int movements = shape.movements;
    const BankFileGenerator::Account& acct = shape.account;
    const QDate kFirstDay = shape.firstDay;
    QByteArray out;
    out.reserve(qsizetype(movements + 4) * 202);
    Record(200)
        .text(1, "0")
        .text(10, "EXTRATO C/C")
        .text(42, "EMPRESA EXEMPLO LTDA")
        .date(81, kFirstDay, false)
        .number(192, 3, acct.bank)
        .number(195, 6, 1)
        .appendTo(out);
    Record(200)
        .text(1, "1")
        .number(18, 3, acct.agency)
        .text(21, std::string(1, acct.agencyDigit).c_str())
        .number(22, 19, acct.number)
        .text(41, std::string(1, acct.numberDigit).c_str())
        .text(43, "000")
        .text(50, "SALDO ANTERIOR")
        .date(81, kFirstDay, false)
        .number(87, 18, 125000000)
        .text(105, "C")
        .number(192, 3, acct.bank)
        .number(195, 6, 2)
        .appendTo(out);
    for (int i = 0; i < movements; ++i) {
        const Generated generated = movementOf(shape, i);
        const Movement& m = generated.kind;
        // No debit or credit letter is written for a movement; the code at column 43 tells them
        // apart, 1xx for debits and 2xx for credits in the tables used here. Every third movement,
        // from index 0, has document number zero, while the others carry their index plus one.
        Record(200)
            .text(1, "2")
            .number(18, 3, acct.agency)
            .text(21, std::string(1, acct.agencyDigit).c_str())
            .number(22, 19, acct.number)
            .text(41, std::string(1, acct.numberDigit).c_str())
            .number(43, 3, m.code)
            .number(46, 4, m.code * 10)
            .text(50, m.history)
            .number(75, 6, (i % 3 == 0) ? 0 : (i % 999999) + 1)
            .date(81, dayOf(shape, i, 40), false)
            .number(87, 18, amountOf(i))
            .number(192, 3, acct.bank)
            .number(195, 6, (i % 999999) + 1)
            .appendTo(out);
    }
    Record(200).text(1, "9").number(192, 3, acct.bank).number(195, 6, movements + 3).appendTo(out);
    return out;
}

// SGML style: single values such as CODE have no closing tag, while the blocks around them are
// closed.
QByteArray ofx(const FileShape& shape) {
    const int transactions = shape.movements;
    const BankFileGenerator::Account& acct = shape.account;
    QByteArray out;
    out.reserve(qsizetype(transactions) * 230 + 2048);
    out.append("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
               "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\n"
               "NEWFILEUID:NONE\r\n\r\n"
               "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
               "</STATUS>\r\n<DTSERVER>20240430120000[-3:BRT]\r\n<LANGUAGE>POR\r\n</SONRS>\r\n"
               "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n"
               "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n"
               "<BANKACCTFROM>\r\n");
    out.append("<BANKID>").append(acct.ofxBankId).append("\r\n");
    // The branch line is left out when the text is empty. The pointer is dereferenced, so it must
    // not be null.
    if (*acct.ofxBranchId)
        out.append("<BRANCHID>").append(acct.ofxBranchId).append("\r\n");
    // The flag chooses between a closed and an unclosed account tag, so a reader can be fed both
    // spellings.
    out.append("<ACCTID>").append(acct.ofxAccountId);
    out.append(acct.ofxClosesAccountId ? "</ACCTID>\r\n" : "\r\n");
    out.append("<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
               "<DTSTART>20240102120000[-3:BRT]\r\n<DTEND>20240430120000[-3:BRT]\r\n");
    char block[512];
    for (int i = 0; i < transactions; ++i) {
        const Generated generated = movementOf(shape, i);
        const Movement& m = generated.kind;
        const QDate day = dayOf(shape, i, 100);
        const long long amount = amountOf(i);
        // The returned length is the number of bytes appended, so the text must fit in block;
        // movementOf() keeps a history to 31 characters. The transaction id is the year followed
        // by the index, 2025000007 for index 7 in 2025, which keeps it distinct within the file. A
        // debit of 8,019 cents prints as -80.19.
        const int length = std::snprintf(
            block, sizeof block,
            "<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>%04d%02d%02d120000[-3:BRT]\r\n"
            "<TRNAMT>%s%lld.%02lld\r\n<FITID>%d%06d\r\n<CHECKNUM>%06d\r\n<MEMO>%s\r\n"
            "</STMTTRN>\r\n",
            m.debit ? "DEBIT" : "CREDIT", day.year(), day.month(), day.day(), m.debit ? "-" : "",
            amount / 100, amount % 100, day.year(), i, i % 1000000, m.history);
        out.append(block, length);
    }
    out.append("</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1250000.00\r\n"
               "<DTASOF>20240430120000[-3:BRT]\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n"
               "</BANKMSGSRSV1>\r\n</OFX>\r\n");
    return out;
}

// Fields not set here keep the defaults of FileShape.
QByteArray febraban(int movements, int bank) {
    FileShape shape;
    shape.movements = movements;
    shape.account.bank = bank;
    return febraban(shape);
}

QByteArray textLayout(int movements) {
    FileShape shape;
    shape.movements = movements;
    shape.account.bank = 1;
    shape.account.agency = 123;
    shape.account.agencyDigit = '4';
    shape.account.numberDigit = '2';
    return textLayout(shape);
}

QByteArray ofx(int transactions) {
    FileShape shape;
    shape.movements = transactions;
    return ofx(shape);
}

namespace {

// Histories the demo registers for each demo account's bank, with their directions.
constexpr Movement kBradesco[] = {
    {"PAGTO FORNECEDOR", 112, true},      {"TARIFA BANCARIA", 105, true},
    {"DEPOSITO EM DINHEIRO", 201, false}, {"TRANSF RECEBIDA PIX", 209, false},
    {"TRANSF ENVIADA", 120, true},        {"COBRANCA RECEBIDA", 206, false},
    {"CARTAO DEBITO", 101, true},
};
constexpr Movement kSofisa[] = {
    {"APLICACAO AUTOMATICA", 105, true},
    {"TARIFA MANUTENCAO", 110, true},
    {"RESGATE APLICACAO", 210, false},
    {"JUROS S/ SALDO", 220, false},
};
// The codes are zero because ofx() writes only the history and the direction.
constexpr Movement kItau[] = {
    {"SISPAG FORNECEDORES", 0, true},
    {"TED CLIENTE MODELO", 0, false},
    {"TAR PACOTE ITAU", 0, true},
    {"APL APLICACAO AUT", 0, false},
};

} // namespace

// The histories, the account data and the returned demo account number belong together, so change
// them as a set. The import benchmark deletes only statements dated 2025 between runs, so from 2
// January up to 364 days stay within its reach. The kinds refer to the static tables above, which
// outlive the returned shape.
FileShape demoAccountShape(const QString& layout, int movements, int days, int* demoAccount) {
    FileShape shape;
    shape.movements = movements;
    shape.days = days;
    shape.firstDay = QDate(2025, 1, 2);
    int account = 1;
    if (layout == u"txt") {
        account = 2;
        shape.account = {637, 1, '0', 987654, '3'};
        shape.kinds = kSofisa;
    } else if (layout == u"ofx") {
        account = 4;
        // ofx() reads just the id texts and the closing flag, so the numeric fields can stay zero.
        shape.account = {341, 0, ' ', 0, ' ', "0341", "", "3037198326", true};
        shape.kinds = kItau;
    } else {
        // Reached for every layout name other than txt and ofx, in step with the fallback in
        // generate().
        shape.account = {237, 3381, '2', 12345, '6'};
        shape.kinds = kBradesco;
    }
    // A caller that does not need the account number may pass null.
    if (demoAccount)
        *demoAccount = account;
    return shape;
}

// An unknown name is not an error: it yields the 240-column layout.
QByteArray generate(const QString& layout, const FileShape& shape) {
    if (layout == u"txt")
        return textLayout(shape);
    if (layout == u"ofx")
        return ofx(shape);
    return febraban(shape);
}

// Replaces an existing file. The result is false if the file cannot be opened or if fewer bytes
// than given are accepted.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace BankFileGenerator
