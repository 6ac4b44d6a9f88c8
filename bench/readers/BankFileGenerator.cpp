#include "BankFileGenerator.h"

#include <QDate>
#include <QFile>
#include <array>
#include <cstdio>

namespace {

// A fixed-width record filled with blanks; columns are 1-based.
class Record {
public:
    explicit Record(int width) : text_(width, ' ') {}
    Record& text(int column, const char* value) {
        for (int i = 0; value[i] != '\0'; ++i)
            text_[column - 1 + i] = value[i];
        return *this;
    }
    Record& number(int column, int width, long long value) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*lld", width, value);
        return text(column, digits);
    }
    Record& date(int column, QDate day, bool fourDigitYear) {
        char digits[16];
        std::snprintf(digits, sizeof digits, fourDigitYear ? "%02d%02d%04d" : "%02d%02d%02d",
                      day.day(), day.month(), fourDigitYear ? day.year() : day.year() % 100);
        return text(column, digits);
    }
    void appendTo(QByteArray& out) const { out.append(text_).append("\r\n"); }

private:
    QByteArray text_;
};

struct Movement {
    const char* history;
    int code; // category of the 240-column layout; below 200 a debit in the text layout
    bool debit;
};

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

const QDate kFirstDay(2024, 1, 2);

// About forty movements a day, as a busy company account has.
QDate dayOf(int index) {
    return kFirstDay.addDays(index / 40);
}
long long amountOf(int index) {
    return 100 + (index * 7919LL) % 5000000;
}

} // namespace

namespace BankFileGenerator {

QByteArray febraban(int movements, int bank) {
    QByteArray out;
    out.reserve(qsizetype(movements + 4) * 242);
    Record(240)
        .number(1, 3, bank)
        .text(4, "0000")
        .text(8, "0")
        .text(18, "2")
        .number(19, 14, 12345678000195LL)
        .number(53, 5, 1234)
        .text(58, "5")
        .number(59, 12, 98765)
        .text(71, "4")
        .text(73, "EMPRESA EXEMPLO LTDA")
        .text(103, "BANCO")
        .text(143, "2")
        .date(144, kFirstDay, true)
        .number(158, 6, 1)
        .text(164, "050")
        .appendTo(out);
    Record(240)
        .number(1, 3, bank)
        .text(4, "0001")
        .text(8, "1")
        .text(9, "E")
        .text(10, "04")
        .text(14, "040")
        .text(18, "2")
        .number(19, 14, 12345678000195LL)
        .number(53, 5, 1234)
        .text(58, "5")
        .number(59, 12, 98765)
        .text(71, "4")
        .text(73, "EMPRESA EXEMPLO LTDA")
        .date(143, kFirstDay, true)
        .number(151, 18, 125000000)
        .text(169, "C")
        .text(170, "F")
        .text(171, "BRL")
        .appendTo(out);
    long long debits = 0, credits = 0;
    for (int i = 0; i < movements; ++i) {
        const Movement& m = kMovements[size_t(i) % kMovements.size()];
        const long long amount = amountOf(i);
        (m.debit ? debits : credits) += amount;
        Record(240)
            .number(1, 3, bank)
            .text(4, "0001")
            .text(8, "3")
            .number(9, 5, (i % 99999) + 1)
            .text(14, "E")
            .text(18, "2")
            .number(19, 14, 12345678000195LL)
            .number(53, 5, 1234)
            .text(58, "5")
            .number(59, 12, 98765)
            .text(71, "4")
            .text(73, "EMPRESA EXEMPLO LTDA")
            .text(103, "N")
            .date(135, dayOf(i), true)
            .date(143, dayOf(i), true)
            .number(151, 18, amount)
            .text(169, m.debit ? "D" : "C")
            .number(170, 3, m.code)
            .number(173, 4, m.code * 10)
            .text(177, m.history)
            .number(202, 10, i + 1)
            .number(212, 10, 100000 + i)
            .appendTo(out);
    }
    Record(240)
        .number(1, 3, bank)
        .text(4, "0001")
        .text(8, "5")
        .number(18, 6, movements + 2)
        .date(143, dayOf(movements), true)
        .number(151, 18, 125000000 + credits - debits)
        .text(169, "C")
        .text(170, "F")
        .number(171, 6, movements)
        .number(177, 18, debits)
        .number(195, 18, credits)
        .appendTo(out);
    Record(240)
        .number(1, 3, bank)
        .text(4, "9999")
        .text(8, "9")
        .number(18, 6, 1)
        .number(24, 6, movements + 4)
        .appendTo(out);
    return out;
}

QByteArray textLayout(int movements) {
    QByteArray out;
    out.reserve(qsizetype(movements + 4) * 202);
    Record(200)
        .text(1, "0")
        .text(10, "EXTRATO C/C")
        .text(42, "EMPRESA EXEMPLO LTDA")
        .date(81, kFirstDay, false)
        .number(192, 3, 1)
        .number(195, 6, 1)
        .appendTo(out);
    Record(200)
        .text(1, "1")
        .number(18, 3, 123)
        .text(21, "4")
        .number(22, 19, 98765)
        .text(41, "2")
        .text(43, "000")
        .text(50, "SALDO ANTERIOR")
        .date(81, kFirstDay, false)
        .number(87, 18, 125000000)
        .text(105, "C")
        .number(192, 3, 1)
        .number(195, 6, 2)
        .appendTo(out);
    for (int i = 0; i < movements; ++i) {
        const Movement& m = kMovements[size_t(i) % kMovements.size()];
        Record(200)
            .text(1, "2")
            .number(18, 3, 123)
            .text(21, "4")
            .number(22, 19, 98765)
            .text(41, "2")
            .number(43, 3, m.code)
            .number(46, 4, m.code * 10)
            .text(50, m.history)
            .number(75, 6, (i % 3 == 0) ? 0 : (i % 999999) + 1)
            .date(81, dayOf(i), false)
            .number(87, 18, amountOf(i))
            .number(192, 3, 1)
            .number(195, 6, (i % 999999) + 1)
            .appendTo(out);
    }
    Record(200).text(1, "9").number(192, 3, 1).number(195, 6, movements + 3).appendTo(out);
    return out;
}

QByteArray ofx(int transactions) {
    QByteArray out;
    out.reserve(qsizetype(transactions) * 230 + 2048);
    out.append("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
               "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\n"
               "NEWFILEUID:NONE\r\n\r\n"
               "<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n"
               "</STATUS>\r\n<DTSERVER>20240430120000[-3:BRT]\r\n<LANGUAGE>POR\r\n</SONRS>\r\n"
               "</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n"
               "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n"
               "<BANKACCTFROM>\r\n<BANKID>0237\r\n<BRANCHID>1234-5\r\n<ACCTID>98765-4\r\n"
               "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
               "<DTSTART>20240102120000[-3:BRT]\r\n<DTEND>20240430120000[-3:BRT]\r\n");
    char block[512];
    for (int i = 0; i < transactions; ++i) {
        const Movement& m = kMovements[size_t(i) % kMovements.size()];
        const QDate day = kFirstDay.addDays(i / 100);
        const long long amount = amountOf(i);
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

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace BankFileGenerator
