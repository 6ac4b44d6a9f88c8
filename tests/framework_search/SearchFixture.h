#pragma once
// The shared connection over a fresh demo database, and a few texts of mixed case in the
// scratch table, for the search dialog suites.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <memory>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "platform/data/Query.h"
#include "shell/U_Datamodule_Library.h"

namespace SearchFixture {

constexpr int kChave = 9201;

// NUMERO, CARACTER: 1 xAbx, 2 ABC, 3 abc, 4 O'Brien, 5 Outro.
inline const char* kTextos = "SELECT NUMERO AS \"NUMERO\", CARACTER AS \"TEXTO\" "
                             "FROM KORVA.CLAUSULA_IN WHERE CHAVE = 9201";

// The demo banks: 1, 237, 341, 637 and 748.
inline const char* kBancos =
    "SELECT CODIGO_BANCO AS \"CODIGO\", NOME AS \"NOME\" FROM KORVA_FIN.BANCO";

inline std::unique_ptr<ScreenFixture> start() {
    auto server = std::make_unique<ScreenFixture>();
    Query insert(Data_Base());
    insert.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) "
                         "VALUES (:CHAVE, :NUMERO, :CARACTER)");
    const QStringList texts = {"xAbx", "ABC", "abc", "O'Brien", "Outro"};
    for (int i = 0; i < texts.size(); ++i) {
        insert.ParamByName("CHAVE").SetAsInteger(kChave);
        insert.ParamByName("NUMERO").SetAsInteger(i + 1);
        insert.ParamByName("CARACTER").SetAsString(texts[i]);
        insert.ExecSQL();
    }
    return server;
}

// The whole numbers in column `field` of every row of a query, in order.
inline QList<int> numbers(const Query& q, const QString& field) {
    QList<int> values;
    if (!q.Active())
        return values;
    for (int row = 0; row < q.RecordCount(); ++row)
        values.append(qRound(q.valueAt(row, q.FieldByName(field).Index()).toDouble()));
    return values;
}

} // namespace SearchFixture
