#pragma once
// One movement as KORVA_FIN.TEMP_EXTRATO_BANCARIO holds it, after the layout's own
// expressions: texts trimmed, leading zeros taken off, empty texts null.
#include "StatementBalance.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// The staging and statement columns hold money as NUMERIC(15,2): up to 9999999999999.99.
// A reader refuses an amount, balance or total beyond it as a field that does not
// convert; totals summed from such amounts can then never overflow.
constexpr qint64 kMaxStagedCents = 999'999'999'999'999;
constexpr double kMaxStagedAmount = 9'999'999'999'999.99;

struct StagingLine {
    qint64 banco = 0;
    std::optional<qint64> agencia;
    std::optional<QString> digito_agencia;
    qint64 conta = 0;
    std::optional<QString> digito_conta;
    QDate data_lancamento;
    double valor = 0;
    QString tipo;
    std::optional<QString> historico;
    std::optional<QString> numero_documento;
    double saldo_inicial = 0;
    double total_debito = 0;
    double total_credito = 0;
};

// What a text-layout reader returns: the header values of the whole file and the
// staging lines of the movements inside the period window, in file order. Every line
// carries the header values too, as the staging table does.
// Where a reader hands its staging lines while it reads, a batch at a time (the import
// stages them as they come, so the lines of a long file are never all held).
using StagingLineSink = std::function<void(std::vector<StagingLine>& batch)>;

struct StatementFile {
    double saldo_inicial = 0;
    double total_debito = 0;
    double total_credito = 0;
    std::vector<StagingLine> lines; // with a sink: the lines not handed to it yet
    // The balances the file states, per account, with the movements of the whole file.
    std::vector<StatementBalance> balances;
    StagingLineSink sink;

    // A line read: kept, or with a sink handed to it when a batch is full.
    void add(StagingLine&& line) {
        lines.push_back(std::move(line));
        if (sink && lines.size() >= kSinkBatch) {
            sink(lines);
            lines.clear();
        }
    }
    static constexpr size_t kSinkBatch = 1000;

    // The header of a file whose amounts are written in hundredths (cents), with room
    // for `lineCount` staging lines.
    static StatementFile fromCents(qint64 openingCents, qint64 debitCents, qint64 creditCents,
                                   size_t lineCount, StagingLineSink sink = {}) {
        StatementFile file;
        file.sink = std::move(sink);
        file.lines.reserve(file.sink ? std::min(lineCount, kSinkBatch) : lineCount);
        file.saldo_inicial = fromHundredths(openingCents);
        file.total_debito = fromHundredths(debitCents);
        file.total_credito = fromHundredths(creditCents);
        return file;
    }
    static double fromHundredths(qint64 cents) { return double(cents) / 100.0; }
};
