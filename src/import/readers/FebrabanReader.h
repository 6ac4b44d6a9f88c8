#pragma once
// The 240-column "Padrão Febraban" return file in its three members: Bradesco (237),
// Sofisa (637) and the generic one for every other bank. They share the record layout
// (type in column 8: "1" lot header with the opening balance, "3" detail, "5" lot
// trailer with the totals) and differ in where the history and the document number sit
// and how they are stored.
#include "PeriodWindow.h"
#include "StagingLine.h"

class BankFile;

enum class FebrabanMember { Bradesco, Generic, Sofisa };

// The member the import dialog picks for the bank code shown on the statement screen.
FebrabanMember febrabanMemberForBank(QStringView bankCode);

class FebrabanReader {
public:
    explicit FebrabanReader(FebrabanMember member) : member_(member) {}

    // Throws FileStructureError for a line that is not 240 characters long, a lot of
    // details without its trailer, a trailer whose record count or (non-zero) totals differ
    // from what the file holds, and a file that does not end with its trailer (nothing is
    // read then); ConversionError
    // for a number or date that does not convert or an amount beyond what the staging
    // columns hold.
    StatementFile read(const BankFile& file, const PeriodWindow& window,
                       const StagingLineSink& sink = {}) const;

private:
    template <typename Cursor>
    StatementFile readLines(Cursor lines, const PeriodWindow& window,
                            const StagingLineSink& sink) const;

    FebrabanMember member_;
};
