#pragma once
// TF_Preview: the report preview window. A maximised window around the page viewer, with
// page navigation, the page-number field, the zoom list and a print button. The caller
// creates it, runs Execute with a report and releases it (PreviewReport does all three).
// The report is laid out into the viewer when the page-number field first takes the
// focus, which it does as the window opens.
#include <QDialog>

#include "platform/report/ReportViewer.h"

class DialogToolBar;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TNumEdit;
class QMenu;
class QToolButton;
class Report;
class TranslationTable;

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner = nullptr);
    ~TF_Preview() override;

    // True once the report has been produced into the viewer.
    bool Executed = false;

    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Salva;       // hidden unless OfereceSalvar
    QToolButton* SpeedButton3;  // first page
    QToolButton* SpeedButton4;  // previous page
    TNumEdit* NumEdit1;         // page number
    QToolButton* SpeedButton5;  // next page
    QToolButton* SpeedButton6;  // last page
    QComboBox* AdrockComboBox1; // zoom
    ReportViewer* ppViewer1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    // The zoom the window opens with: the page width unless told otherwise.
    ReportViewer::ZoomSetting ZoomInicial = ReportViewer::ZoomSetting::PageWidth;
    // Shows "Sal&va", which saves the report to a file, PDF by default.
    void OfereceSalvar(bool oferece);

    // Attaches `report` (it stays the caller's) and shows the window modally, maximised;
    // returns when it closes.
    void Execute(Report& report);

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // Algorithms of the page-number field's keys; true when the key was used.
    bool NumEdit1KeyDown(QKeyEvent* key);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SalvaClick();
    void B_SairClick();
    void Irparapgina1Click();
    void Zoom1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();
    void translate();
    int fieldPage() const;

    DialogToolBar* toolBar_ = nullptr;
    Report* report_ = nullptr;
    TranslationTable* siLang_ = nullptr;
};

// Preview of the framework: a new preview window runs `report` in front of `owner` and
// is released afterwards, also when the preview ends with an exception.
void PreviewReport(Report& report, QWidget* owner);

// Preview of the default report page (the generic grid listing): zoomed to fit the whole
// page, and the report can be saved as a PDF file from it.
void PreviewListing(Report& report, QWidget* owner);

// The report on its device (Report::deviceType): the preview window in front of `owner`,
// the printer through the print dialog, or its PDF file.
void PrintReport(Report& report, QWidget* owner);
