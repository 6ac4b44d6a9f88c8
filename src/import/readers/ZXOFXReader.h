#pragma once
// TZXOFXReader reads an OFX statement (the SGML form without closing tags as well as
// the XML form with them) into its movements plus bank, account and balances.
//
// It is a line reader, not an SGML or XML parser: tags are recognised by a text search
// in each line, one tag per line, and each line of a transaction block is the field its
// tag names, in whatever order and among whatever other elements the bank writes.
// Statements written with several tags on one line are first cut into one tag per line.
// Two settings of the current account shape the result: the account format (where in
// ACCTID the account number and the check digit sit) and the end position of the memo
// text on its line, for banks whose memo has no closing tag but trailing fields.
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class BankFile;

struct TOFXItem {
    QString MovType;  // TRNTYPE
    QDate MovDate;    // DTPOSTED, date part
    double Value = 0; // TRNAMT, signed as written
    QString ID;       // FITID
    QString Document; // CHECKNUM, replaced by REFNUM when both are present
    QString Desc;     // MEMO, or NAME when the movement has no MEMO
};

class TZXOFXReader : public QObject {
public:
    explicit TZXOFXReader(QObject* owner = nullptr) : QObject(owner) {}

    int BankID = 0;
    QString AccountID;
    QString AccountType;
    QString FormatLing;
    double InitialBalance = 0;
    double FinalBalance = 0;
    // The ledger balance as the bank states it (LEDGERBAL's BALAMT, or LEDGER), whatever
    // the bank; none when the file states none or writes it empty.
    std::optional<double> LedgerBalance;
    QString OFXFile;

    // Reads OFXFile. False when the file does not exist or holds no "<OFX>" line.
    // Throws ConversionError for an amount, balance or posting date that does not
    // convert or a movement without its amount or posting date, FileStructureError when the file
    // ends inside a transaction block, and FileReadError when the file cannot be read.
    bool Process(const QString& Formato, int PosFinalMemo);
    // The same over a file already loaded.
    bool Process(const BankFile& file, const QString& Formato, int PosFinalMemo);

    int Count() const { return int(items_.size()); }
    const TOFXItem& Get(int iIndex) const { return items_.at(size_t(iIndex)); }

    // 1-based position of the nOcorr-th occurrence of iString in fString (occurrences
    // may overlap); 0 when there are fewer.
    static int StrPos(const QString& iString, const QString& fString, int nOcorr);
    // With a format naming UTF (any case), fString's characters are taken as bytes of
    // the ANSI code page and decoded as UTF-8; otherwise fString as it is.
    static QString FormataString(const QString& fFormato, const QString& fString);

private:
    std::vector<TOFXItem> items_;
};
