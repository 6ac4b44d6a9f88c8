/*
 * Renders a bank file that has already been read, either as JSON or as a table with a heading. The
 * JSON writers hand the values over as the reader left them, while the table writers turn them
 * into text first: two decimals, day/month/year, and an empty cell for an absent value. JSON goes
 * out through a JsonWriter; table rows are collected and printed after the heading. The stream
 * stays open, since the caller owns it.
 */
#include "BankFileReport.h"

#include "CommandLine.h"
#include "JsonWriter.h"
#include "TextTable.h"
#include "import/readers/StagingLine.h"
#include "import/readers/ZXOFXReader.h"

#include <QLocale>
#include <QStringList>

namespace {

// QString::number ignores the user's locale, so 1234.5 gives "1234.50" with a point and no
// thousands separator on every machine.
QString money(double value) {
    return QString::number(value, 'f', 2);
}
// Capital MM is the month; in Qt's formats a small mm means minutes. An invalid date gives an
// empty cell.
QString date(QDate value) {
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
// In a table an absent text and an empty one look alike; the JSON writers pass the optional itself
// on, so there the difference is not lost here.
QString text(const std::optional<QString>& value) {
    return value.value_or(QString());
}
// Absent gives an empty cell, while a stored 0 is shown as "0".
QString number(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QString();
}

} // namespace

// Each begin needs its end, and key() comes right before the array it names. The key names are
// part of the output that the inspect help describes, so renaming one changes what tools read.
void writeStatementJson(const StatementFile& statement, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.field("saldo_inicial", statement.saldo_inicial);
    json.field("total_debito", statement.total_debito);
    json.field("total_credito", statement.total_credito);
    json.key("lines");
    json.beginArray();
    for (const StagingLine& line : statement.lines) {
        json.beginObject();
        json.field("banco", line.banco);
        json.field("agencia", line.agencia);
        json.field("digito_agencia", line.digito_agencia);
        json.field("conta", line.conta);
        json.field("digito_conta", line.digito_conta);
        json.field("data_lancamento", line.data_lancamento);
        json.field("valor", line.valor);
        json.field("tipo", line.tipo);
        json.field("historico", line.historico);
        json.field("numero_documento", line.numero_documento);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The newline is put on the stream directly, past the JsonWriter, so anything the writer still
    // holds has to go out first or it would land after the newline.
    json.flush();
    std::fputc('\n', out);
}

void writeStatementTable(const StatementFile& statement, FILE* out) {
    std::fprintf(
        out, "Saldo inicial: %s   Total débito: %s   Total crédito: %s   Lançamentos: %zu\n\n",
        qPrintable(money(statement.saldo_inicial)), qPrintable(money(statement.total_debito)),
        qPrintable(money(statement.total_credito)), statement.lines.size());
    // The flags match the headings by position and are true for bank, agency, account and amount.
    // A new column needs a heading, a flag and a cell at the same place in the row built below.
    TextTable table({QStringLiteral("Data"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                     QStringLiteral("Conta"), QStringLiteral("Tipo"), QStringLiteral("Valor"),
                     QStringLiteral("Documento"), QStringLiteral("Histórico")},
                    {false, true, true, true, false, true, false, false});
    for (const StagingLine& line : statement.lines) {
        // Number and check digit share a cell: agency 1234 with digit 5 becomes "1234-5", and
        // without a digit just "1234". An absent agency number leaves the part before the dash
        // empty.
        QString agency = number(line.agencia);
        if (line.digito_agencia)
            agency += QChar('-') + *line.digito_agencia;
        QString account = QString::number(line.conta);
        if (line.digito_conta)
            account += QChar('-') + *line.digito_conta;
        table.add({date(line.data_lancamento), QString::number(line.banco), agency, account,
                   line.tipo, money(line.valor), text(line.numero_documento),
                   text(line.historico)});
    }
    table.print(out);
}

// The flag comes from the reader's Process call and is passed in, as the reader is not asked for
// it here. Items are listed in the reader's order even when it is false.
void writeOfxJson(const TZXOFXReader& reader, bool ofx, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.field("ofx", ofx);
    json.field("BankID", qint64(reader.BankID));
    json.field("AccountID", reader.AccountID);
    json.field("AccountType", reader.AccountType);
    json.field("FormatLing", reader.FormatLing);
    json.field("InitialBalance", reader.InitialBalance);
    json.field("FinalBalance", reader.FinalBalance);
    json.key("items");
    json.beginArray();
    for (int i = 0; i < reader.Count(); ++i) {
        const TOFXItem& item = reader.Get(i);
        json.beginObject();
        json.field("MovType", item.MovType);
        json.field("MovDate", item.MovDate);
        json.field("Value", item.Value);
        json.field("ID", item.ID);
        json.field("Document", item.Document);
        json.field("Desc", item.Desc);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // Flushed before the newline for the same reason as in writeStatementJson.
    json.flush();
    std::fputc('\n', out);
}

void writeOfxTable(const TZXOFXReader& reader, bool ofx, FILE* out) {
    // The notice goes to the same stream as the table, ahead of it, and does not stop the rest
    // from being printed.
    if (!ofx)
        std::fprintf(out, "%s\n", kNoOfxContent);
    // The texts taken from the file are converted with toUtf8, because qPrintable uses the local
    // encoding; it is kept for the amounts, which are plain ASCII. The temporary byte arrays live
    // until the call ends, so their pointers stay valid for fprintf.
    std::fprintf(out,
                 "Banco: %d   Conta: %s   Tipo: %s   Codificação: %s\n"
                 "Saldo inicial: %s   Saldo final: %s   Movimentos: %d\n\n",
                 reader.BankID, reader.AccountID.toUtf8().constData(),
                 reader.AccountType.toUtf8().constData(), reader.FormatLing.toUtf8().constData(),
                 qPrintable(money(reader.InitialBalance)), qPrintable(money(reader.FinalBalance)),
                 reader.Count());
    TextTable table({QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Valor"),
                     QStringLiteral("FITID"), QStringLiteral("Documento"), QStringLiteral("Memo")},
                    {false, false, true, false, false, false});
    // Items are addressed by index from 0 to Count() - 1; a file without movements prints the
    // heading and a table without rows.
    for (int i = 0; i < reader.Count(); ++i) {
        const TOFXItem& item = reader.Get(i);
        table.add({date(item.MovDate), item.MovType, money(item.Value), item.ID, item.Document,
                   item.Desc});
    }
    table.print(out);
}
