#pragma once
// TF_Relatorio_Default5: the module's default report page. A4 portrait with 10 mm
// margins; a page header with the company's logo at the left and the title at the right
// edge over a rule; a page footer with the company line, the issue date and time and the
// page number. Reports built on it add their own bands.
#include "platform/report/Report.h"

class ReportImage;
class ReportLabel;
class ReportRule;
class ReportSystemVariable;

class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5&) = delete;
    TF_Relatorio_Default5& operator=(const TF_Relatorio_Default5&) = delete;

    // Sizes are given in the screen pixels the report pages were drawn with (96 per inch).
    static double mm(double pixels) { return pixels * 25.4 / 96.0; }

    Report QuickRep;
    Band& QRBand2; // page header
    Band& QRBand4; // page footer

    ReportImage* QRImage1; // the company's logo
    int QRImage1Tag = 0;   // 1 once the logo was loaded
    bool QRImage1Enabled = true;
    ReportLabel* QRLabel1; // the title
    ReportRule* QRShape2;
    ReportRule* ShapeRodape;
    ReportLabel* QRLabel4;
    ReportLabel* QRLabel5;
    ReportSystemVariable* QRSysData1;
    ReportLabel* QRLabel6;
    ReportSystemVariable* QRSysData2;

    // The width between the margins, for the page as it now lies.
    double bandWidthMm() const { return QuickRep.page.printableMm().width(); }

    // Loads the session company's logo into QRImage1 once; a company without a logo
    // leaves the box empty and nothing is raised.
    void CarregaLogotipo();

    // Turns the page to landscape; the title and the page number follow the right edge.
    void turnLandscape();
};
