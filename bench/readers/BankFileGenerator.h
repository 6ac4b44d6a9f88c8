#pragma once
// Large bank files shaped as banks write them, for the benchmarks: a 240-column return
// file (file header, one lot per account with its header and trailer, file trailer,
// CRLF), the 200-column text layout, and an SGML OFX statement.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <span>

namespace BankFileGenerator {

// A kind of movement: the bank's history text, the layout's category code (below 200 a
// debit in the text layout) and its direction.
struct Movement {
    const char* history;
    int code;
    bool debit;
};

// The account the file belongs to, as the bank writes it.
struct Account {
    int bank = 237;
    int agency = 1234;
    char agencyDigit = '5';
    long long number = 98765;
    char numberDigit = '4';
    const char* ofxBankId = "0237";
    const char* ofxBranchId = "1234-5"; // no <BRANCHID> when empty
    const char* ofxAccountId = "98765-4";
    bool ofxClosesAccountId = false; // `</ACCTID>` after the identifier
};

struct FileShape {
    int movements = 0;
    // Days the movements are spread over, one after the other from `firstDay`; 0 keeps
    // each layout's own rate (forty a day in the text layouts, a hundred in OFX).
    int days = 0;
    QDate firstDay = QDate(2024, 1, 2);
    Account account = {};
    // The kinds of movement, taken in turn; empty: a fixed mix of eight.
    std::span<const Movement> kinds = {};
    // Every n-th movement (0: none) carries a history no bank has registered.
    int unregisteredEvery = 0;
};

// A file for a demo database account, whose every history the demo registers for the
// account's bank: "febraban" (Bradesco, account 1), "txt" (Sofisa, account 2) or "ofx"
// (Itaú, account 4); `demoAccount` receives the account's key. The movements start on
// 02/01/2025, a year without demo statements.
FileShape demoAccountShape(const QString& layout, int movements, int days, int* demoAccount);
// The file of `shape` in `layout` ("febraban", "txt" or "ofx").
QByteArray generate(const QString& layout, const FileShape& shape);

QByteArray febraban(const FileShape& shape);
QByteArray textLayout(const FileShape& shape);
QByteArray ofx(const FileShape& shape);

// The reader benchmark's files: the default shape with `movements` movements.
QByteArray febraban(int movements, int bank);
QByteArray textLayout(int movements);
QByteArray ofx(int transactions);

bool write(const QString& path, const QByteArray& bytes);

} // namespace BankFileGenerator
