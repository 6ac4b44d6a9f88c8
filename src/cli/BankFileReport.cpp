#include "BankFileReport.h"

#include "JsonWriter.h"
#include "import/readers/StagingLine.h"
#include "import/readers/ZXOFXReader.h"

#include <QLocale>
#include <QStringList>

namespace {

QString money(double value) {
    return QString::number(value, 'f', 2);
}
QString date(QDate value) {
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
QString text(const std::optional<QString>& value) {
    return value.value_or(QString());
}
QString number(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QString();
}

// Columns padded to their widest cell; numbers to the right.
class TextTable {
public:
    explicit TextTable(QStringList header, QList<bool> rightAligned)
        : rightAligned_(std::move(rightAligned)) {
        rows_.append(std::move(header));
    }
    void add(QStringList row) { rows_.append(std::move(row)); }
    void print(FILE* out) const {
        QList<qsizetype> widths(rows_.front().size(), 0);
        for (const QStringList& row : rows_)
            for (qsizetype c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], row[c].size());
        for (const QStringList& row : rows_) {
            QString line;
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c > 0)
                    line += QStringLiteral("  ");
                line += rightAligned_[c] ? row[c].rightJustified(widths[c])
                                         : row[c].leftJustified(widths[c]);
            }
            std::fprintf(out, "%s\n", line.trimmed().toUtf8().constData());
        }
    }

private:
    QList<QStringList> rows_;
    QList<bool> rightAligned_;
};

} // namespace

void writeStatementJson(const StatementFile& statement, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.key("saldo_inicial");
    json.value(statement.saldo_inicial);
    json.key("total_debito");
    json.value(statement.total_debito);
    json.key("total_credito");
    json.value(statement.total_credito);
    json.key("lines");
    json.beginArray();
    for (const StagingLine& line : statement.lines) {
        json.beginObject();
        json.key("banco");
        json.value(line.banco);
        json.key("agencia");
        json.value(line.agencia);
        json.key("digito_agencia");
        json.value(line.digito_agencia);
        json.key("conta");
        json.value(line.conta);
        json.key("digito_conta");
        json.value(line.digito_conta);
        json.key("data_lancamento");
        json.value(line.data_lancamento);
        json.key("valor");
        json.value(line.valor);
        json.key("tipo");
        json.value(line.tipo);
        json.key("historico");
        json.value(line.historico);
        json.key("numero_documento");
        json.value(line.numero_documento);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.flush();
    std::fputc('\n', out);
}

void writeStatementTable(const StatementFile& statement, FILE* out) {
    std::fprintf(
        out, "Saldo inicial: %s   Total débito: %s   Total crédito: %s   Lançamentos: %zu\n\n",
        qPrintable(money(statement.saldo_inicial)), qPrintable(money(statement.total_debito)),
        qPrintable(money(statement.total_credito)), statement.lines.size());
    TextTable table({QStringLiteral("Data"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                     QStringLiteral("Conta"), QStringLiteral("Tipo"), QStringLiteral("Valor"),
                     QStringLiteral("Documento"), QStringLiteral("Histórico")},
                    {false, true, true, true, false, true, false, false});
    for (const StagingLine& line : statement.lines) {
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

void writeOfxJson(const TZXOFXReader& reader, bool ofx, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.key("ofx");
    json.value(ofx);
    json.key("BankID");
    json.value(qint64(reader.BankID));
    json.key("AccountID");
    json.value(reader.AccountID);
    json.key("AccountType");
    json.value(reader.AccountType);
    json.key("FormatLing");
    json.value(reader.FormatLing);
    json.key("InitialBalance");
    json.value(reader.InitialBalance);
    json.key("FinalBalance");
    json.value(reader.FinalBalance);
    json.key("items");
    json.beginArray();
    for (int i = 0; i < reader.Count(); ++i) {
        const TOFXItem& item = reader.Get(i);
        json.beginObject();
        json.key("MovType");
        json.value(item.MovType);
        json.key("MovDate");
        json.value(item.MovDate);
        json.key("Value");
        json.value(item.Value);
        json.key("ID");
        json.value(item.ID);
        json.key("Document");
        json.value(item.Document);
        json.key("Desc");
        json.value(item.Desc);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.flush();
    std::fputc('\n', out);
}

void writeOfxTable(const TZXOFXReader& reader, bool ofx, FILE* out) {
    if (!ofx)
        std::fprintf(out, "O arquivo não contém <OFX>.\n");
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
    for (int i = 0; i < reader.Count(); ++i) {
        const TOFXItem& item = reader.Get(i);
        table.add({date(item.MovDate), item.MovType, money(item.Value), item.ID, item.Document,
                   item.Desc});
    }
    table.print(out);
}
