#pragma once
// The module's error dialog. Translate is the module-wide exception handler: an ordinary
// error is shown with the server's display text for it; an error of the server's on-line
// accounting check ("CTB_ONLINE") shows the accounting inconsistencies the server
// recorded instead.
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QToolBar;
class QToolButton;
class Report;
class TF_ProcessarContabilizacaoInconsistencia;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* owner = nullptr);
    ~TF_Erro() override;

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The exception's own text, for the copy of technical information.
    QString sMensagemTecnica;

    // The exception handler. A failure while translating propagates and shows nothing.
    void Translate(QObject* sender, const QString& message);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The text Copiarinformaestcnicas1 puts on the clipboard.
    QString InformacoesTecnicas() const;

protected:
    // Shows the inconsistency screen modally (only called when it has rows).
    virtual void MostraInconsistencias(TF_ProcessarContabilizacaoInconsistencia& screen);

private:
    void mostraMensagem(const QString& message);
    void processaInconsistencias();
};

// Created when the module loads, freed by LibExit.
extern TF_Erro* F_Erro;

// "Inconsistências Contábeis": what the on-line accounting check recorded, one row each.
class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    Query Q_Inconsistencia;
    DataSetModel DS_Inconsistencia;
    QTableView* cxGrid1;
    QLabel* L_Total; // the grid's footer: the count of rows under "Empresa"

    // For the printed report's header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The printed list (A4), fed from Q_Inconsistencia: the company and the period on top,
    // one line per inconsistency with its whole description, and the footer with the
    // issue date and the page number.
    std::unique_ptr<Report> Relatorio;

    void FormCreate();
    void FormShow();
    void B_SairClick();
    // Prints the list on the printer, through the print dialog; no preview.
    void B_ImprimeClick();
    // The company and the period into the report's header labels.
    void RelatorioBeforePrint();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFooter();
    void criaRelatorio();
};

// Exists only while Translate shows the accounting inconsistencies.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
