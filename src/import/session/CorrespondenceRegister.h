#pragma once
// The correspondences of a bank's history texts (KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO)
// as a clerk registers them from the import: the rules a new one must pass, its insert
// with the next key, and the staged histories that no correspondence in use matches yet
// (what the clerk has to register). The review's dialog, `extrato correspondence add` and
// `extrato check` share them.
#include <QString>
#include <optional>
#include <vector>

class Database;

// A correspondence as the clerk gives it.
struct NovaCorrespondencia {
    qint64 banco = 0;
    QString historico;    // the bank's text (upper-cased and trimmed when checked)
    bool prefixo = false; // FORMA_BUSCA_HIST_BANCARIO 1: the text begins the history
    std::optional<qint64> historicoCredito; // CODIGO_HISTORICO_BANCARIO
    std::optional<qint64> historicoDebito;  // CODIGO_HISTORICO_BANCARIO_DEB
    bool emUso = true;                      // ATUALIZA_EXTRATO 1, else 0
};

// A bank history as the register shows it beside its code.
struct HistoricoBancario {
    QString descricao;
    QString especie; // CODIGO_ESPECIE_MOVIMENTO; empty when none
    QString tipo;    // "C", "D", or empty without a movement kind
};

// A staged history (upper case) of a bank that no correspondence in use matches, with its
// staging lines and amounts per side.
struct HistoricoSemCorrespondencia {
    qint64 banco = 0;
    QString historico;
    qint64 linhasCredito = 0;
    double valorCredito = 0;
    qint64 linhasDebito = 0;
    double valorDebito = 0;
};

class CorrespondenceRegister {
public:
    explicit CorrespondenceRegister(Database& database) : database_(database) {}

    // The history of `codigo`; nothing when it is not registered.
    std::optional<HistoricoBancario> Historico(qint64 codigo) const;

    // Why `nova` cannot be registered, in the words the clerk reads; nothing when it can.
    std::optional<QString> Recusa(const NovaCorrespondencia& nova) const;

    // Registers `nova` unless Recusa refuses it (the refusal is returned). The key is the
    // greatest one plus one; when another session takes that key first, the insert is
    // tried again with the next, and a text it registered meanwhile is refused. Runs in the
    // connection's transaction, if one is open, and commits nothing.
    std::optional<QString> Registra(const NovaCorrespondencia& nova);
    // The key of the last registered correspondence.
    qint64 UltimaChave() const { return ultimaChave_; }

    // Every staged history that no correspondence in use of its bank matches, the largest
    // amount first.
    std::vector<HistoricoSemCorrespondencia> HistoricosSemCorrespondencia() const;

    // The most characters a correspondence's text holds.
    static constexpr int kTamanhoHistorico = 100;
    // The text of a correspondence as it is stored and matched.
    static QString TextoNormalizado(const QString& historico);

private:
    // The refusal of an existing correspondence of the bank with the same text, if any.
    std::optional<QString> RecusaDuplicada(const NovaCorrespondencia& nova) const;
    std::optional<QString> RecusaHistorico(qint64 codigo, bool credito) const;
    void Insere(const NovaCorrespondencia& nova, qint64 chave);

    Database& database_;
    qint64 ultimaChave_ = 0;
};
