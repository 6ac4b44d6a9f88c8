#pragma once
// The staged lines of an import, resolved against the registers, and its
// inconsistencies, as `extrato check` and `extrato import` print them: UTF-8 JSON or a
// table for people.
#include "JsonWriter.h"
#include "import/session/ImportedBalances.h"

#include <cstdio>
#include <optional>
#include <vector>

class Field;
class ImportSession;
class Query;

// The JSON of a staging, written as it comes: its head and each line while the
// validation reads the staged-line view (ImportSession::SetLineListener), so that the
// view is read once and no line is held; the inconsistencies when it is done.
class StagingJson {
public:
    // With `refusesReconciledDays` (an OFX file, which a reconciled day refuses after its
    // validation) nothing is written when the head finds a reconciled day.
    StagingJson(ImportSession& session, FILE* out, bool refusesReconciledDays = false);
    // The view's current row; the head goes before the first.
    void line(const Query& view);
    // Ends the lines (the head first when none came) and writes the inconsistencies.
    void finish();

private:
    void head();

    ImportSession& session_;
    FILE* out_;
    JsonWriter json_;
    bool refusesReconciledDays_;
    bool headWritten_ = false;
    bool refused_ = false;
    // The columns line() writes, found in the view `columnsOf_`.
    const Query* columnsOf_ = nullptr;
    std::vector<const Field*> columns_;
};

// The staging read again from the staged-line view.
void writeStagingJson(ImportSession& session, FILE* out);
void writeStagingTable(ImportSession& session, FILE* out);
// The table for people when `table`, JSON otherwise.
void writeStaging(ImportSession& session, bool table, FILE* out);

// The balances the file states per account ("saldos": opening, credits, debits, closing,
// the difference and whether they add up) and their continuity with the closing balance
// kept for the import's account ("continuidade", null when there is nothing to say): two
// keys of a JSON object being written, or a section of the table.
void writeBalancesJson(JsonWriter& json, const std::vector<StatementBalance>& balances,
                       const std::optional<BalanceGap>& gap);
void writeBalancesTable(const std::vector<StatementBalance>& balances,
                        const std::optional<BalanceGap>& gap, FILE* out);
