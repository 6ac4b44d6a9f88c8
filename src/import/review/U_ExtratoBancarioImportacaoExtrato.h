#pragma once
// The import review "Importação de Extrato": the staged lines of an import one day at a
// time, the lines with an inconsistency in red. While inconsistencies are left the user
// corrects history texts (each correction is saved and the file validated again) and
// prints the inconsistency report; once none is left, "&Grava" posts the import as one
// automatic statement per account and day and closes the import dialog. "&Sair" (or Esc)
// rolls the import back.
#include <QDate>
#include <QHash>
#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

#include "framework/C_Form5.h"
#include "import/session/ImportSession.h"
#include "import/session/ImportedBalances.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

class DataSetModel;
class ImportPosting;
class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QTabBar;
struct ImportReviewContext;

// The lines grid: edits only the history, and can finish the open editor from outside
// (a button that takes no focus).
class GradeInconsistencias : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Writes what the open editor holds into the line and closes it.
    void FinalizaEditor();

signals:
    // Enter in the history: what was typed is in the line, to be saved and validated.
    void historicoConfirmado();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

class TF_ExtratoBancarioImportacaoExtrato : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ExtratoBancarioImportacaoExtrato(ImportReviewContext& context, QWidget* owner = nullptr);
    ~TF_ExtratoBancarioImportacaoExtrato() override;

    // What the import dialog's Tela_ImportacaoExtrato does: the screen created, shown
    // modally and released.
    static void Executa(ImportReviewContext& context, QWidget* parent);

    // --- tool bar
    QToolButton* B_Grava;
    QToolButton* B_Inconsistencia;
    // --- header
    QLabel* Lbl_Conta;
    QLabel* Lbl_Banco;
    QLabel* Lbl_Agencia;
    // --- centre
    QTabBar* TabControl_Data;
    GradeInconsistencias* View_Inconsistencia;
    DataSetModel* DS_MovimentoExtrato;
    QWidget* Panel_Alterar;
    QToolButton* btnAlterar;
    QToolButton* btnProximaInconsistencia; // also F3
    // "Cadastrar Correspondência" (also Ctrl+H and the grid's context menu): on a line
    // whose history has no correspondence, for a user with the insert right.
    QToolButton* btnCadastrarCorrespondencia;
    QAction* CadastrarCorrespondencia1;
    // --- bottom
    QLabel* Lbl_Inconsistencia;
    QGroupBox* GroupBox_Totais;
    QLabel* Lbl_Lancamentos;
    QLabel* Lbl_Debito;
    QLabel* Lbl_Credito;
    // The balances the file states, per account: opening, credits, debits, closing and the
    // difference when they do not add up (red); hidden for a file without balances.
    QGroupBox* GroupBox_Saldos;
    QGridLayout* Grid_Saldos;
    // The stated opening balance that does not follow from the closing balance and the
    // movements, and the balance the continuity uses instead.
    QLabel* Lbl_SaldoInicial;
    // On the first day's tab (yellow): the file's opening balance differs from the closing
    // balance kept for the account's last posted day. A warning: "&Grava" stays as it is.
    QLabel* Lbl_Continuidade;

    Query Q_Data_Inconsistencias;
    Query Q_MovimentoExtrato;
    UpdateSql Upd_MovimentoExtrato;
    Query Q_Total;

    // The review's state and the posting.
    ImportPosting& Posting() const { return *posting_; }
    bool HistoricoEditavel() const { return historicoEditavel_; }

    // --- handlers and operations
    void FormShow();
    void HabilitaBotao();
    void PreencheAbas();
    void AdicionaAba(int tabIndex, const QDate& data);
    void TabControl_DataChange();
    void AbreMovimentoData(const QDate& dia);
    void Q_MovimentoExtratoAfterOpen();
    void Q_TotalAfterOpen();
    void btnAlterarClick();
    void Q_MovimentoExtratoAfterPost();
    void RevalidaLinhasImportadas();
    // The next red line after the current one, on this day or the next marked day (back
    // to the first after the last).
    void ProximaInconsistencia();
    // Registers a correspondence for the current line's history (TF_CadastroCorrespondencia)
    // and validates the file again: every line it matches is clean at once.
    void CadastraCorrespondencia();
    void B_InconsistenciaClick();
    void B_GravaClick();
    void B_SairClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The status line under the grid: success or inconsistencies, in the module's language.
    void mostraSituacao();
    void buildHeader();
    void buildCentre();
    void buildBottom();
    void bindQueries();
    // Saving an edited history: the line posted (when `postaLinha`), the change written
    // to the staging lines and committed; on failure rolled back and the line left in edit.
    void GravaHistorico(bool postaLinha);
    // After a saved history: validated again and the screen refreshed. Only the lines of
    // the histories saved since the last validation are validated again, unless
    // `todasAsLinhas` (or none is known).
    void RevalidaEAtualiza(bool todasAsLinhas = false);
    // A history typed (or a correction cached) that the staging does not hold yet.
    bool HistoricoPendente() const;
    // A history typed but not yet saved is saved and the file validated again; false when
    // there was nothing to save.
    bool GravaHistoricoPendente();
    // The first red line of the open day after `linha` (-1: none).
    int ProximaLinhaVermelha(int linha) const;
    void MostraTotais();
    // "Cadastrar Correspondência" enabled on a line without a correspondence, with the
    // insert right.
    void HabilitaCorrespondencia();
    void MostraSaldos();
    // The continuity warning on the first day's tab and above that day's lines.
    void MarcaAbaContinuidade();
    // Red captions with the number of inconsistent lines on the tabs of the days that
    // hold them; the index of the first such tab (0 when none).
    int MarcaAbasInconsistentes();
    QDate diaDaAba(int aba) const;
    QVariant EstiloCelula(int row, const QString& field, int role) const;

    ImportReviewContext& context_;
    std::unique_ptr<ImportPosting> posting_;
    bool historicoEditavel_ = true;
    std::optional<bool> inconsistente_; // the last validation found inconsistencies
    bool preenchendoAbas_ = false;
    bool gravandoHistorico_ = false;
    bool mostrada_ = false;
    bool validacaoEmDia_ = false;       // the inconsistency list reflects every saved history
    bool semDireitoDeInclusao_ = false; // the user's NO_Insert
    std::optional<BalanceGap> continuidade_;
    // The document and day of each line whose history was saved since the last validation.
    std::vector<ImportSession::DocumentoDoDia> corrigidos_;
    // The marked lines of each day, as the tabs show them; while a validation of corrected
    // lines refreshes the screen, only their days (`diasCorrigidos_`) are counted again.
    QHash<QDate, int> vermelhasDoDia_;
    std::vector<QDate> diasCorrigidos_;
};

// The screen while it is shown.
extern TF_ExtratoBancarioImportacaoExtrato* F_ExtratoBancarioImportacaoExtrato;
