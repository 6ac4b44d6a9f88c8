#pragma once
// The 200-column text layout: type in column 1, "1" balance record, "2" movement. It
// carries no totals and no D/C letter: the movement code (columns 43-45) is a debit
// below 200 and a credit from 200 on, and the totals are summed over every movement of
// the file, also those outside the period window.
#include "PeriodWindow.h"
#include "StagingLine.h"

class BankFile;

class TextLayoutReader {
public:
    // Throws FileStructureError for a line that is not 200 characters long,
    // ConversionError for a number or date that does not convert and for an amount,
    // balance or total beyond what the staging columns hold. The layout has no closing
    // record: a file cut at a line boundary cannot be told from a whole one.
    StatementFile read(const BankFile& file, const PeriodWindow& window,
                       const StagingLineSink& sink = {}) const;

private:
    template <typename Cursor>
    StatementFile readLines(Cursor lines, const PeriodWindow& window,
                            const StagingLineSink& sink) const;
};
