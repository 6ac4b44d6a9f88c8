#pragma once
// TF_Print_Form5: the base of the small print screens. The screen holds the report's
// options and a white tool bar with "&Visualiza" (show on screen) and "&Imprime" (print);
// a derived screen says what the two do by overriding B_VisualizaClick and
// B_ImprimeClick. The base runs them behind a guard, so a second click while a report is
// being produced is ignored. It also shows a report in the preview window, exports a
// report to a PDF file or its query to a workbook file, and opens a spreadsheet file for
// the user.
#include <QDialog>
#include <QString>

class DialogToolBar;
class Query;
class QToolButton;
class QVBoxLayout;
class Report;
class TranslationTable;

class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* owner = nullptr);
    ~TF_Print_Form5() override;

    // True only while a guarded button handler runs.
    bool BotaoClicado = false;

    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar; // hidden; a derived screen may show it
    QToolButton* B_Envia;    // hidden
    QToolButton* B_Sair;

    // The derived screen's handlers; `sender` tells the buttons apart when one handler
    // serves both.
    virtual void B_VisualizaClick(QObject* sender);
    virtual void B_ImprimeClick(QObject* sender);
    virtual void B_SairClick();

    // The guarded handlers the two buttons are bound to.
    void ExecutaVisualiza(QObject* sender);
    void ExecutaImprime(QObject* sender);

    // Shows `report` in a new preview window, released afterwards on every path.
    void Preview(QObject* sender, Report& report);
    // The export dialog over `query` and `report`: the user picks the format and the file.
    // `columns` is carried for print screens that pass it; the dialog's exports do not use
    // it.
    void exportar_relatorio(Query& query, Report& report, int columns);
    // Writes the query's rows to a workbook file (an existing one is replaced) and offers
    // to open it. Any failure ends in one information message.
    void exportar_excel2(const Query& query, const QString& path);
    // Writes `report` to a PDF file, asking first before an existing file is replaced.
    void exportar_pdf(Report& report, const QString& path);
    // Writes the first `columns` fields of the query (0: all) to a workbook file, each
    // value typed by what its text reads as, with the columns widened to their contents.
    // Asks first before an existing file is replaced.
    void exportar_excel(const Query& query, const QString& path, int columns);
    // Opens a spreadsheet file in the user's spreadsheet application; a warning when
    // nothing can open it.
    void AbrePlanilha(const QString& path);

protected:
    // Where a derived screen puts its options, below the tool bar.
    QVBoxLayout* clientLayout() const { return client_; }
    TranslationTable& siLang() const { return *siLang_; }

private:
    void guarded(void (TF_Print_Form5::*handler)(QObject*), QObject* sender);

    DialogToolBar* toolBar_;
    QVBoxLayout* client_;
    TranslationTable* siLang_;
};
