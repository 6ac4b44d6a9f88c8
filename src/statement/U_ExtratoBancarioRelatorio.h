#pragma once
// TF_ExtratoBancarioRelatorio: the print screen "Imprime Extrato Bancário" that the print
// button of the statement screen opens. Two reports over the statement screen's data:
// - "Listagem" (ppReport1): the account's statements in the screen's period, one line
//   each, under the account's bank, branch and number (Q_Conta);
// - "Conferência" (ppReportConferencia): the lines of the statement selected on the
//   screen (Q_ExtratoBancario), under the company, day, account, bank, branch and state
//   of that statement.
// "&Visualiza" shows the checked report in the preview window; "&Imprime" prints it
// through the print dialog, where printing to a file is allowed.
#include <QVariant>
#include <memory>

#include "framework/C_Print_Form5.h"

class QRadioButton;
class Report;
class TF_ExtratoBancario;

class TF_ExtratoBancarioRelatorio : public TF_Print_Form5 {
    Q_OBJECT
public:
    // The reports read `extrato`'s queries and labels; it must outlive this screen.
    explicit TF_ExtratoBancarioRelatorio(TF_ExtratoBancario& extrato, QWidget* owner = nullptr);
    ~TF_ExtratoBancarioRelatorio() override;

    // The statement screen's account; set by the statement screen before showing this one.
    QVariant SequencialContaCorrente;

    QRadioButton* RB_Listagem;
    QRadioButton* RB_Conferencia;

    std::unique_ptr<Report> ppReport1;           // "Listagem"
    std::unique_ptr<Report> ppReportConferencia; // "Conferência"

    // Both tool-bar buttons: `sender` tells "&Visualiza" (screen) from "&Imprime" (printer).
    void B_VisualizaClick(QObject* sender) override;
    void B_ImprimeClick(QObject* sender) override;

    // The checked report with its data read again: the account of SequencialContaCorrente
    // for the listing, the lines of the statement selected on the statement screen for
    // the conference.
    Report& PreparaRelatorio();

    void ppReport1BeforePrint();
    void ppReportConferenciaBeforePrint();

private:
    // Writes the page count into the page-number items of `report` (one layout pass of
    // its own, whose BeforePrint does nothing more).
    void numeraPaginas(Report& report);

    TF_ExtratoBancario& extrato_;
    bool logotipoCarregado_ = false; // the logo is read once
    bool numerandoPaginas_ = false;
};

// The statement screen's report hook: the print screen for `screen`'s account, shown
// modally and released when it closes.
void AbreRelatorioExtrato(TF_ExtratoBancario& screen);
