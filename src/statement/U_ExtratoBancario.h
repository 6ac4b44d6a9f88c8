#pragma once
// The bank statement screen "Lançamento de Extrato Bancário": the user picks a company, one
// of its current accounts and a period, and the screen lists the statements of that account,
// one row per day, with the number of lines, the debit and credit totals and the
// reconciliation state. From the list the user creates a manual statement, opens one in the
// detail screen to change or just view it, deletes it, imports bank files for the account,
// undoes an import or a reconciliation, and prints. Created by Ex_F_ExtratoBancario, modal or
// modeless.
#include <QVariant>
#include <functional>

#include "framework/C_EntryGrid5.h"
#include "platform/data/Query.h"

class DataSetModel;
class LookupComboBox;
class TF_ExtratoBancarioDetalhe;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

class TF_ExtratoBancario : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ExtratoBancario(QWidget* owner = nullptr);
    ~TF_ExtratoBancario() override; // FormDestroy

    // Screens that later parts of the module add, opened from here: the import dialog
    // (B_Importar while it reads "I&mportar") and the report dialog (B_Print). Each is
    // shown modally and released before the call returns. Unset: the button does nothing.
    using TelaExtrato = std::function<void(TF_ExtratoBancario& screen)>;
    static TelaExtrato Tela_ImportacaoExtrato;
    static TelaExtrato Tela_Relatorio;

    // --- header panel
    QFrame* Panel1;
    LookupComboBox* DBLookupComboBox1; // companies (Q_Empresa), key CODIGO_EMPRESA
    QLineEdit* Edit_Conta;
    QToolButton* b_Conta;
    QLabel* L_ContaCorrente;
    QLabel* L_Banco;
    QLabel* L_BancoDescricao;
    QLabel* L_Agencia;
    QLabel* L_AgenciaDescricao;
    QDateEdit* AdrockDateTimeEdit1; // first day of the period
    QDateEdit* AdrockDateTimeEdit2; // last day; leaving it runs the search

    // --- tool bar, after the inherited buttons
    QToolButton* B_Importar;
    QToolButton* B_DesfazerConciliacao;

    QTableView* DBGrid1; // the statements (MainTable)

    // --- queries
    Query Q_Empresa;
    DataSetModel* DS_Empresa;
    Query Q_Conta;
    Query Q_ExtratoBancario; // lines of the current statement, for the conference report

    // This screen's own detail screen, created with it and released with it; every
    // statement screen has its own, so freeing one screen leaves the others' alone.
    TF_ExtratoBancarioDetalhe* F_ExtratoBancarioDetalhe;

    // The chosen account's key; null while no account is chosen.
    QVariant Sequencial_Conta_Corrente;
    // The account text must be validated on the next exit from Edit_Conta.
    bool PesquisarConta = false;
    // The typed account number exists more than once in the company: the account search
    // lists only accounts with that number.
    bool v_conta_duplicada = false;

    // --- handlers
    void FormShow() override;
    void Edit_ContaChange();
    void DBLookupComboBox1CloseUp();
    void Edit_ContaExit();
    void b_ContaClick();
    void AdrockDateTimeEdit2Exit();
    void B_LocalizaClick() override;
    // The search itself, once pending input is checked.
    void Localiza();
    void MainTableAfterOpen() override;
    void MainTableAfterScroll();
    void MainTableAfterInsert();
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void DBGrid1DblClick();
    void B_ExcluiClick() override;
    void B_ImportarClick();
    void B_DesfazerConciliacaoClick();
    void B_PrintClick() override;
    void Q_ExtratoBancarioBeforeOpen();
    void Ativa_Desativa_Importar(bool enabled);

    // The text colour of a statement row by its state: 'A' blue, 'D' red, 'C' green;
    // white on the focused grid's current cell. Invalid for any other state.
    QVariant CorDaCelula(int row, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTranslations();
    // The captions of the import and change buttons follow the current statement.
    void mostraCaptionsDoEstado();
    void mostraImportar(bool desfaz); // "I&mportar" or "Desfazer I&mportar"
    void mostraAltera();              // "&Altera", or "Det&alhes" for a reconciled one
    void buildHeaderPanel();
    void buildGrid();
    void esqueceConta();         // forget the chosen account
    void mostraConta();          // reopen Q_Conta and show the account, bank and branch labels
    void limpaRotulos();         // the five labels back to "-"
    bool bancoInformado() const; // L_Banco holds a bank
    void validaConta();          // steps 2 to 5 of the account validation
    // "&Novo" for a chosen account, when the user may create statements.
    void HabilitaNovo(bool enabled);

    bool localizando_ = false;
    bool desfazImportacao_ = false; // B_Importar undoes the current statement's import
    bool somenteConsulta_ = false;  // B_Altera views a reconciled statement
};

// The most recently created statement screen; the detail screen, the import dialog and
// the report dialog read the statement screen through it.
extern TF_ExtratoBancario* F_ExtratoBancario;
