#pragma once
// The statement list as the statement screen keeps it, for opening the detail screen on a
// statement of the demo database without the statement screen.
#include <QDate>

#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/StatementQueries.h"

inline const QDate kDiaLivre(2026, 12, 10); // no statement of account 1 on that day

// The statement list as the statement screen keeps it: account 1 (or another) from
// November to December 2026, with the screen's defaults for a new statement.
class ListaExtratos {
public:
    UpdateSql gravacao;
    Query lista{Data_Base()};

    explicit ListaExtratos(int conta) {
        StatementQueries::DefineListaExtratos(lista);
        StatementQueries::DefineGravacaoExtrato(gravacao);
        lista.SetCachedUpdates(true);
        lista.SetUpdateObject(&gravacao);
        lista.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(conta);
        lista.ParamByName("DATA_INICIAL").SetAsDate(QDate(2026, 11, 1));
        lista.ParamByName("DATA_FINAL").SetAsDate(QDate(2026, 12, 31));
        lista.AfterInsert = [conta](Query& q) {
            q.FieldByName("ID_EXTRATO_BANCARIO")
                .SetAsFloat(ProximoSequencial(QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO")));
            q.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(conta);
            q.FieldByName("NUMERO_CONTA").SetAsString(QStringLiteral("12345"));
            q.FieldByName("NOME_CONTA").SetAsString(QStringLiteral("BRADESCO MOVIMENTO"));
            q.FieldByName("CODIGO_BANCO").SetAsFloat(237);
            q.FieldByName("NOME_BANCO").SetAsString(QStringLiteral("BANCO BRADESCO S.A."));
            q.FieldByName("SITUACAO").SetAsString(QStringLiteral("A"));
            q.FieldByName("ORIGEM").SetAsString(QStringLiteral("M"));
            q.FieldByName("DATA_MOVIMENTO").SetAsDate(kDiaLivre.addDays(-1));
        };
        lista.Open();
    }
    Query& em(int idExtrato) {
        if (idExtrato)
            lista.Locate("ID_EXTRATO_BANCARIO", idExtrato);
        return lista;
    }
};
