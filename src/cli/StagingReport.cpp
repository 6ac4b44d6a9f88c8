/*
 * Prints a staged import either as one JSON object or as tables for people. For JSON, StagingJson
 * takes the rows one at a time: the first brings out the head, which opens the object and its
 * array of lines, and finish() closes that array and adds inconsistencies, histories without
 * correspondence and balances. writeStagingJson() drives the same class from a fresh reading of
 * the view, while writeStagingTable() gathers its rows first and prints them afterwards. Both
 * forms end with the file's balances, which are kept as whole cents and turned into amounts only
 * for output.
 */
#include "StagingReport.h"

#include "JsonWriter.h"
#include "TextTable.h"
#include "import/session/CorrespondenceRegister.h"
#include "import/session/ImportSession.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <cmath>

namespace {

// Two decimals with a point and no thousands separator, whatever the locale: 1234.5 becomes
// "1234.50".
QString money(double value) {
    return QString::number(value, 'f', 2);
}

// Drops the residue that adding doubles leaves: 0.1 + 0.2 is 0.30000000000000004, which becomes 30
// cents and then 0.3, so the JSON shows no stray digits.
double cents(double value) {
    return std::round(value * 100) / 100;
}

// The register is built and asked anew at each call, so a caller that needs both the count and the
// rows keeps the result.
std::vector<HistoricoSemCorrespondencia> withoutCorrespondence(ImportSession& session) {
    return CorrespondenceRegister(session.DataBase()).HistoricosSemCorrespondencia();
}

} // namespace

StagingJson::StagingJson(ImportSession& session, FILE* out, bool refusesReconciledDays)
    : session_(session), out_(out), json_(out), refusesReconciledDays_(refusesReconciledDays) {}

void StagingJson::head() {
    // Set before the refusal is decided, so that the question is put to the session once; later
    // lines only look at refused_.
    headWritten_ = true;
    const QString reconciled = session_.ListaDatasConciliadas();
    refused_ = refusesReconciledDays_ && !reconciled.isEmpty();
    if (refused_)
        return;
    json_.beginObject();
    json_.field("conta_importada", session_.ImportedAccount());
    json_.field("datas_conciliadas", reconciled);
    json_.key("linhas");
    json_.beginArray();
}

void StagingJson::line(const Query& view) {
    if (!headWritten_)
        head();
    if (refused_)
        return;
    // The columns are found at the first line (a row's ten look-ups by name add up on a
    // large file), and again should another view come.
    if (columnsOf_ != &view) {
        // The fields are kept as pointers and used by position below: the view must keep its Field
        // objects while its rows are walked, and a name added or moved in this list means changing
        // the indexes too.
        columnsOf_ = &view;
        columns_.clear();
        for (const char* name : {"SEQUENCIAL_CONTA_CORRENTE", "DATA_LANCAMENTO", "AGENCIA", "CONTA",
                                 "TIPO", "VALOR", "HISTORICO", "NUMERO_DOCUMENTO",
                                 "CODIGO_HISTORICO_BANCARIO", "CODIGO_ESPECIE_MOVIMENTO"})
            columns_.push_back(&view.FieldByName(name));
    }
    // A NULL column becomes JSON null rather than 0. The value passes through a double, which is
    // exact for whole numbers up to 2^53.
    const auto number = [&](int column) -> std::optional<qint64> {
        const Field& field = *columns_[column];
        return field.IsNull() ? std::nullopt : std::optional<qint64>(qint64(field.AsFloat()));
    };
    // NULL is kept apart from an empty text: the first is written as null, the second as "".
    const auto text = [&](int column) -> std::optional<QString> {
        const Field& field = *columns_[column];
        return field.IsNull() ? std::nullopt : std::optional<QString>(field.AsString());
    };
    json_.beginObject();
    json_.field("sequencial_conta_corrente", number(0));
    json_.field("data_lancamento", columns_[1]->AsDate());
    json_.field("agencia", text(2));
    json_.field("conta", text(3));
    json_.field("tipo", text(4));
    json_.field("valor", std::round(columns_[5]->AsFloat() * 100) / 100);
    json_.field("historico", text(6));
    json_.field("numero_documento", text(7));
    json_.field("codigo_historico_bancario", number(8));
    json_.field("codigo_especie_movimento", text(9));
    json_.endObject();
}

void StagingJson::finish() {
    // With no staged line the head has not been written yet; writing it here gives an empty
    // "linhas" array instead of a closing bracket with no opening one.
    if (!headWritten_)
        head();
    json_.endArray();
    json_.key("inconsistencias");
    json_.beginArray();
    Query& found = session_.Q_Inconsistencias();
    for (found.First(); !found.Eof(); found.Next()) {
        json_.beginObject();
        for (const char* name : {"TIPO", "ERRO", "SOLUCAO"}) {
            // The key is the column name in lower case, "TIPO" giving "tipo". The temporary byte
            // array lives until the whole call ends, so the pointer stays valid while field() uses
            // it.
            json_.field(QByteArray(name).toLower().constData(), found.FieldByName(name).AsString());
        }
        json_.endObject();
    }
    json_.endArray();
    // What the clerk registers once, so that the next file needs nothing.
    json_.key("historicos_sem_correspondencia");
    json_.beginArray();
    // The credit and debit totals are rounded to the cent on their way out; the line counts go as
    // they are.
    for (const HistoricoSemCorrespondencia& historico : withoutCorrespondence(session_)) {
        json_.beginObject();
        json_.field("banco", historico.banco);
        json_.field("historico", historico.historico);
        json_.field("linhas_credito", historico.linhasCredito);
        json_.field("valor_credito", cents(historico.valorCredito));
        json_.field("linhas_debito", historico.linhasDebito);
        json_.field("valor_debito", cents(historico.valorDebito));
        json_.endObject();
    }
    json_.endArray();
    // Adds its two keys to the object still open here, so it has to come before endObject().
    writeBalancesJson(json_, session_.SaldosDoArquivo(), session_.ContinuidadeDosSaldos());
    json_.endObject();
    // JsonWriter holds text in its own buffer, so it must be emptied into the stream before the
    // newline is put there directly; otherwise the newline would come ahead of the JSON's end.
    json_.flush();
    std::fputc('\n', out_);
}

namespace {

// The staged-line view from its first row, read again where it was read already.
Query& stagedLinesAgain(ImportSession& session) {
    // This is the session's own view, not a copy: whoever walks it moves the session's cursor.
    Query& view = session.Q_TempExtratoBancario();
    view.Close();
    view.Open();
    return view;
}

} // namespace

void writeStagingJson(ImportSession& session, FILE* out) {
    // Built without the refusal of reconciled days, so the lines are written even when there are
    // some, and the days are listed in the head.
    StagingJson json(session, out);
    Query& view = stagedLinesAgain(session);
    for (view.First(); !view.Eof(); view.Next())
        json.line(view);
    json.finish();
}

void writeStagingTable(ImportSession& session, FILE* out) {
    Query& view = stagedLinesAgain(session);
    int lines = 0;
    // Headings, flags and the cells added below match by position. "Conta" shows
    // SEQUENCIAL_CONTA_CORRENTE, and the account number from the file's line, CONTA, goes under
    // "Número".
    TextTable table(
        {"Data", "Conta", "Agência", "Número", "Tipo", "Valor", "Documento", "Hist.", "Histórico"},
        {false, false, false, false, false, true, false, false, false});
    for (view.First(); !view.Eof(); view.Next()) {
        const auto field = [&](const char* name) { return view.FieldByName(name).AsString(); };
        table.add(
            {view.FieldByName("DATA_LANCAMENTO").AsDate().toString(QStringLiteral("dd/MM/yyyy")),
             field("SEQUENCIAL_CONTA_CORRENTE"), field("AGENCIA"), field("CONTA"), field("TIPO"),
             money(view.FieldByName("VALOR").AsFloat()), field("NUMERO_DOCUMENTO"),
             field("CODIGO_HISTORICO_BANCARIO"), field("HISTORICO")});
        ++lines;
    }
    // The line count is known only after the walk, yet it stands above the table, which is why the
    // table is filled first and printed after this.
    std::fprintf(out, "Conta importada: %lld   Linhas: %d   Datas conciliadas: %s\n\n",
                 static_cast<long long>(session.ImportedAccount()), lines,
                 session.ListaDatasConciliadas().toUtf8().constData());
    table.print(out);
    Query& found = session.Q_Inconsistencias();
    std::fprintf(out, "\nInconsistências: %d\n", found.RecordCount());
    for (found.First(); !found.Eof(); found.Next())
        std::fprintf(out, "- [%s] %s\n  %s\n",
                     found.FieldByName("TIPO").AsString().toUtf8().constData(),
                     found.FieldByName("ERRO").AsString().toUtf8().constData(),
                     found.FieldByName("SOLUCAO").AsString().toUtf8().constData());
    const std::vector<HistoricoSemCorrespondencia> missing = withoutCorrespondence(session);
    std::fprintf(out, "\nHistóricos sem correspondência: %d\n", int(missing.size()));
    // With none missing the count of 0 is still printed, but no empty table follows it.
    if (!missing.empty()) {
        TextTable histories(
            {"Banco", "Histórico", "Créditos", "Valor crédito", "Débitos", "Valor débito"},
            {true, false, true, true, true, true});
        for (const HistoricoSemCorrespondencia& historico : missing)
            histories.add({QString::number(historico.banco), historico.historico,
                           QString::number(historico.linhasCredito), money(historico.valorCredito),
                           QString::number(historico.linhasDebito), money(historico.valorDebito)});
        histories.print(out);
    }
    writeBalancesTable(session.SaldosDoArquivo(), session.ContinuidadeDosSaldos(), out);
}

namespace {

// Whole cents to an amount, 12345 giving 123.45; an absent balance stays absent and is written as
// null, never as 0.
std::optional<double> amount(const std::optional<qint64>& cents) {
    return cents ? std::optional<double>(double(*cents) / 100.0) : std::nullopt;
}

// An absent balance shows as "-", which keeps it apart from a balance of zero.
QString moneyText(const std::optional<qint64>& cents) {
    return cents ? BalanceTexts::valor(*cents) : QStringLiteral("-");
}

} // namespace

// Needs an object open in `json` and leaves it open. Both keys are written in every case: without
// balances "saldos" is an empty array, and without a gap "continuidade" is null.
void writeBalancesJson(JsonWriter& json, const std::vector<StatementBalance>& balances,
                       const std::optional<BalanceGap>& gap) {
    json.key("saldos");
    json.beginArray();
    for (const StatementBalance& balance : balances) {
        // Three cases follow from this one value. Absent: "diferenca", "confere" and "aviso" are
        // all null. Zero: "confere" is true and "aviso" null. 150 cents: "diferenca" is 1.5,
        // "confere" false and "aviso" holds the text. Comparing whole cents with zero needs no
        // tolerance.
        const auto difference = balance.differenceCents();
        json.beginObject();
        json.field("banco", balance.banco);
        json.field("agencia", balance.agencia);
        json.field("conta", balance.conta);
        json.field("saldo_inicial", amount(balance.openingCents));
        json.field("creditos", amount(balance.creditCents));
        json.field("debitos", amount(balance.debitCents));
        json.field("saldo_final", amount(balance.closingCents));
        json.field("diferenca", amount(difference));
        json.key("confere");
        if (difference)
            json.value(*difference == 0);
        else
            json.null();
        json.field("saldo_antes_do_arquivo", amount(balance.startCents()));
        json.key("aviso");
        if (difference && *difference != 0)
            json.value(BalanceTexts::saldoInicialDivergente(balance));
        else
            json.null();
        json.endObject();
    }
    json.endArray();
    json.key("continuidade");
    if (!gap) {
        json.null();
        return;
    }
    json.beginObject();
    json.field("ultimo_dia_gravado", gap->lastPostedDay);
    json.field("saldo_final_gravado", amount(gap->keptCents));
    json.field("primeiro_dia", gap->firstDay);
    json.field("saldo_inicial", amount(gap->openingCents));
    json.field("diferenca", amount(gap->differenceCents()));
    json.field("mensagem", BalanceTexts::continuidade(*gap));
    json.endObject();
}

void writeBalancesTable(const std::vector<StatementBalance>& balances,
                        const std::optional<BalanceGap>& gap, FILE* out) {
    // Without balances the whole section is left out, the continuity line included, whereas the
    // JSON form still writes its keys.
    if (balances.empty())
        return;
    std::fprintf(out, "\nSaldos do arquivo:\n");
    TextTable table(
        {"Agência", "Conta", "Saldo inicial", "Créditos", "Débitos", "Saldo final", "Diferença"},
        {false, false, true, true, true, true, true});
    // Warnings are collected while the rows are added and printed under the finished table, in the
    // order of its accounts.
    QStringList notes;
    for (const StatementBalance& balance : balances) {
        const auto difference = balance.differenceCents();
        // The last cell reads "confere" for a difference of zero, the amount for any other, and
        // "-" when there is none to compute. A missing agency leaves its cell empty.
        table.add(
            {balance.agencia ? QString::number(*balance.agencia) : QString(),
             QString::number(balance.conta), moneyText(balance.openingCents),
             moneyText(balance.creditCents), moneyText(balance.debitCents),
             moneyText(balance.closingCents),
             difference && *difference == 0 ? QStringLiteral("confere") : moneyText(difference)});
        if (difference && *difference != 0)
            notes << BalanceTexts::saldoInicialDivergente(balance);
    }
    table.print(out);
    for (const QString& note : notes)
        std::fprintf(out, "%s\n", note.toUtf8().constData());
    if (gap)
        std::fprintf(out, "Continuidade: %s\n",
                     BalanceTexts::continuidade(*gap).toUtf8().constData());
}

void writeStaging(ImportSession& session, bool table, FILE* out) {
    if (table)
        writeStagingTable(session, out);
    else
        writeStagingJson(session, out);
}
