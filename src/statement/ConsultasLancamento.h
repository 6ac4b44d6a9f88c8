#pragma once
// The queries behind the lines of one bank statement: the line list with its write
// statements, the bank-history look-up, the accounting-account look-up and the cost-object
// check. The detail screen and the line checks share one set of them.
#include <QString>
#include <QVariant>

#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

class Database;

// The history flags that decide what a line may hold; all false for an unknown code.
struct HistoricoBancario {
    bool existe = false;
    int gerar_movimento_bancario = 0;
    int gera_credito_indefinido = 0;
    int permite_alterar_especie = 0;
    int permite_alterar_empenho = 0;
    int permite_alterar_objeto_custo = 0;
    QVariant codigo_especie_movimento;
    QVariant codigo_empenho;
    QVariant codigo_objeto_custo;
    QVariant descricao;
};

class ConsultasLancamento {
public:
    explicit ConsultasLancamento(Database& database);

    // Lines of the statement given by :ID_EXTRATO_BANCARIO, every one the database holds
    // (a history or kind missing from its register leaves its description empty); cached
    // updates through Upd_Item, which change or delete a line only as it was read.
    UpdateSql Upd_Item;
    Query Q_Item;
    // One bank history by :codigo_historico_bancario.
    Query Q_Verifica;
    // The accounting account of a commitment (:codigo_empenho) visible to a company
    // (:codigo_empresa): its own accounts and those of the companies it is a branch of.
    Query Q_ContaContabil;
    // Whether a cost object (:codigo_objeto_custo) may go with a commitment
    // (:codigo_empenho); its text follows the chart of accounts (PreparaObjetoCusto).
    Query Q_ObjetoCusto;

    // Reopens Q_Verifica for a history code and reads its flags; closes it again.
    HistoricoBancario LeHistorico(const QVariant& codigo);

    // The movement kind is one of KORVA_FIN.ESPECIE_MOVIMENTO.
    bool EspecieExiste(const QString& codigo) const;

    // Reopens Q_ContaContabil for a commitment and company. The query stays open: later
    // checks read the account last looked up.
    void AbreContaContabil(qint64 codigoEmpenho, double codigoEmpresa);
    // Values of Q_ContaContabil's row; 0 (or null) when the query is closed or empty.
    int PossuiObjetoCusto() const;
    int PossuiCentroCusto() const;
    QVariant CodigoContaContabil() const;

    // Runs the cost-object check for the chart of accounts in use. Null when the cost object
    // is not found; otherwise its ATIVO.
    QVariant VerificaObjetoCusto(int planoContasUnificado, const QVariant& codigoObjetoCusto,
                                 const QVariant& codigoEmpenho);

    // An SQL condition: an accounting account whose CONTA is `empenho` (an SQL expression)
    // belongs to the company `empresa` (an SQL expression) or to a company of which it is a
    // branch, and has no child accounts.
    static QString CondicaoContaContabilVisivel(const QString& empenho, const QString& empresa);

    // The integer value of a commitment code as typed; 0 when it is empty or not a number.
    static qint64 CodigoEmpenhoNumerico(const QVariant& codigo);

private:
    int valorContaContabil(const char* campo) const;
};
