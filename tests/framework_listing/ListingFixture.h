#pragma once
// A small dataset for the listing and export tests: a whole number, a text, an amount, a
// day and a moment, four rows, the second with its amount and its day missing.
#include "platform/data/Query.h"

#include <QStringList>

inline void fillSmallDataset(Query& query) {
    query.SQL().SetText(
        "SELECT 1 AS CODIGO, 'Banco Alfa' AS NOME, 1234.5 AS VALOR, '2026-12-01' AS DIA, "
        "'2026-12-01 08:30:00' AS MOMENTO FROM DUAL\n"
        "UNION ALL SELECT 2, 'Banco Beta', NULL, NULL, '2026-12-02 09:00:00' FROM DUAL\n"
        "UNION ALL SELECT 3, 'Caixa Gama', -20, '2026-12-03', '2026-12-03 10:15:00' FROM DUAL\n"
        "UNION ALL SELECT 4, 'Delta', 0.75, '2026-12-04', '2026-12-04 17:45:00' FROM DUAL\n"
        "ORDER BY 1");
    query.AddField("CODIGO", FieldType::Integer, "Código");
    query.AddField("NOME", FieldType::String, "Nome");
    query.AddField("VALOR", FieldType::Float, "Valor", "###,###,##0.00");
    query.AddField("DIA", FieldType::Date, "Dia");
    query.AddField("MOMENTO", FieldType::DateTime, "Momento");
}
