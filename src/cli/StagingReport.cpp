#include "StagingReport.h"

#include "JsonWriter.h"
#include "TextTable.h"
#include "import/session/ImportSession.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <cmath>

namespace {

QString money(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

void writeStagingJson(ImportSession& session, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.field("conta_importada", session.ImportedAccount());
    json.field("datas_conciliadas", session.ListaDatasConciliadas());
    json.key("linhas");
    json.beginArray();
    Query& view = session.Q_TempExtratoBancario();
    const auto number = [&](const char* name) -> std::optional<qint64> {
        const Field& field = view.FieldByName(name);
        return field.IsNull() ? std::nullopt : std::optional<qint64>(qint64(field.AsFloat()));
    };
    const auto text = [&](const char* name) -> std::optional<QString> {
        const Field& field = view.FieldByName(name);
        return field.IsNull() ? std::nullopt : std::optional<QString>(field.AsString());
    };
    for (view.First(); !view.Eof(); view.Next()) {
        json.beginObject();
        json.field("sequencial_conta_corrente", number("SEQUENCIAL_CONTA_CORRENTE"));
        json.field("data_lancamento", view.FieldByName("DATA_LANCAMENTO").AsDate());
        json.field("agencia", text("AGENCIA"));
        json.field("conta", text("CONTA"));
        json.field("tipo", text("TIPO"));
        json.field("valor", std::round(view.FieldByName("VALOR").AsFloat() * 100) / 100);
        json.field("historico", text("HISTORICO"));
        json.field("numero_documento", text("NUMERO_DOCUMENTO"));
        json.field("codigo_historico_bancario", number("CODIGO_HISTORICO_BANCARIO"));
        json.field("codigo_especie_movimento", text("CODIGO_ESPECIE_MOVIMENTO"));
        json.endObject();
    }
    json.endArray();
    json.key("inconsistencias");
    json.beginArray();
    Query& found = session.Q_Inconsistencias();
    for (found.First(); !found.Eof(); found.Next()) {
        json.beginObject();
        for (const char* name : {"TIPO", "ERRO", "SOLUCAO"}) {
            json.field(QByteArray(name).toLower().constData(), found.FieldByName(name).AsString());
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.flush();
    std::fputc('\n', out);
}

void writeStagingTable(ImportSession& session, FILE* out) {
    Query& view = session.Q_TempExtratoBancario();
    std::fprintf(out, "Conta importada: %lld   Linhas: %d   Datas conciliadas: %s\n\n",
                 static_cast<long long>(session.ImportedAccount()), view.RecordCount(),
                 session.ListaDatasConciliadas().toUtf8().constData());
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
    }
    table.print(out);
    Query& found = session.Q_Inconsistencias();
    std::fprintf(out, "\nInconsistências: %d\n", found.RecordCount());
    for (found.First(); !found.Eof(); found.Next())
        std::fprintf(out, "- [%s] %s\n  %s\n",
                     found.FieldByName("TIPO").AsString().toUtf8().constData(),
                     found.FieldByName("ERRO").AsString().toUtf8().constData(),
                     found.FieldByName("SOLUCAO").AsString().toUtf8().constData());
}

void writeStaging(ImportSession& session, bool table, FILE* out) {
    if (table)
        writeStagingTable(session, out);
    else
        writeStagingJson(session, out);
}
