#pragma once
// The import dialog "Informe o arquivo do extrato a ser importado...": the statement
// screen's import button opens it for the account chosen there. The user names a bank
// file, its layout and whether the whole file or only a period is imported; OK checks the
// entries and hands the file to the parser of its layout, which stages it and opens the
// review screen. The dialog holds what the parsers and the review screen share while an
// import is in progress: the account, the period, the staging queries and the import
// transaction (its ImportSession on the module's connection).
#include "framework/C_Filter5.h"
#include "import/readers/PeriodWindow.h"

#include <QString>
#include <functional>
#include <memory>

class ImportSession;
class QDateEdit;
class QLineEdit;
class QToolButton;
class Query;
class RadioGroup;
class TF_ExtratoBancario;
struct ImportReviewContext;

class TF_ExtratoBancarioImportar : public TFilter5 {
    Q_OBJECT
public:
    // `screen` is the statement screen that opens the dialog; it outlives the dialog.
    explicit TF_ExtratoBancarioImportar(TF_ExtratoBancario& screen, QWidget* owner = nullptr);
    ~TF_ExtratoBancarioImportar() override;

    // Opens the review screen modally and releases it before returning
    // (TF_ExtratoBancarioImportacaoExtrato::Executa; tests put their own in its place).
    using TelaRevisao = std::function<void(ImportReviewContext& context, QWidget* parent)>;
    static TelaRevisao AbreRevisao;

    // Layouts of RadioGroup1 and options of rdgOpcoesImportacao, by index.
    enum Layout { PadraoFebraban = 0, OFX = 1, TXT = 2 };
    enum Opcao { TodaMovimentacao = 0, SomentePeriodo = 1 };

    QLineEdit* edArquivo;
    QToolButton* b_arquivo;
    RadioGroup* RadioGroup1;          // "Layout do Arquivo"
    RadioGroup* rdgOpcoesImportacao;  // "Opções de Importação"
    QDateEdit* edtDataInicial;
    QDateEdit* edtDataFinal;
    QToolButton* B_LayoutTXT;

    // The account chosen on the statement screen, taken when OK is pressed, and its
    // agency, taken when the dialog is shown.
    double Sequencial_Conta_Corrente = 0;
    double sequencial_agencia = 0;

    // The staging queries and the import transaction.
    ImportSession& Session() const { return *session_; }
    // The period the parsers stage: the whole file, or "Somente período".
    PeriodWindow Periodo() const;

    // --- handlers
    void FormShow();
    void RadioGroup1Click();
    void rdgOpcoesImportacaoClick();
    void b_arquivoClick();
    void B_LayoutTXTClick();
    void SpeedButton2Click() override;
    void FormClose();
    // Called by every parser at its end: opens the review screen.
    void Tela_ImportacaoExtrato();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void checkEntries();
    void dispatch(const QString& path);
    void importTextLayout(const QString& path, bool txt, const QString& bankCode);
    void importOfx(const QString& path, const QString& bankCode);

    TF_ExtratoBancario& screen_;
    std::unique_ptr<ImportSession> session_;
    std::unique_ptr<Query> Q_Database;
    QString arquivoImportado_;
    bool closed_ = false;
};

// The dialog while it exists; the parsers and the review screen reach it here.
extern TF_ExtratoBancarioImportar* F_ExtratoBancarioImportar;

// Opens the import dialog for the statement screen, modally, and releases it (what the
// statement screen's import button does).
void AbreImportacaoExtrato(TF_ExtratoBancario& screen);
