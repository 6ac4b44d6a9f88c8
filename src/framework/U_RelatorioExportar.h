#pragma once
// TF_RelatorioExportar: the export dialog of the print screens. The user picks the
// format ("Excel" or "PDF") and the file; "&Salvar" writes the query to a workbook or
// the report to a PDF file through the print-screen base's exports. The dialog stays
// open after an export; "&Sair" closes it.
#include "framework/C_Consult_Form5.h"

#include <memory>

class QComboBox;
class QLineEdit;
class Query;
class Report;
class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* owner = nullptr);
    ~TF_RelatorioExportar() override;

    QComboBox* cxComboFormaExportar; // "Excel" (0), "PDF" (1)
    QLineEdit* caminho;
    QToolButton* b_arquivo;

    Query* Q_Registro = nullptr;   // the rows of the workbook
    Report* ppRelatorio = nullptr; // the report of the PDF file
    int NumeroTotalColunas = 0;    // carried for the print screen; not used here

    // The print screen whose exports do the work.
    TF_Print_Form5& F_Print_Form5() const { return *printForm_; }

    void b_arquivoClick();
    void B_LocalizaClick() override; // "&Salvar"

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the format starts as "Excel"

private:
    std::unique_ptr<TF_Print_Form5> printForm_;
};
