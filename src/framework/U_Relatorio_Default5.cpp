/*
 * Lays out the shared page that reports derive from: the constructor sets up the paper, then fills
 * the page header and footer of QuickRep with named items. Positions are given in pixels and
 * converted by mm(), while the usable width comes from the page itself. Just before printing, the
 * BeforePrint hook fetches the logo, so building a report does not load it. The hook captures
 * this, which holds because the class cannot be copied.
 */
#include "framework/U_Relatorio_Default5.h"

#include <QCoreApplication>

#include "platform/report/ReportItem.h"
#include "shell/U_Datamodule_Library.h"

namespace {

QFont arial(int pointSize) {
    return QFont(QStringLiteral("Arial"), pointSize);
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : QRBand2(QuickRep.pageHeader), QRBand4(QuickRep.pageFooter) {
    // Must come before bandWidthMm(), which reads the page: here it gives 210 - 2 * 10 = 190 mm.
    QuickRep.page = PageSetup::a4(QPageLayout::Portrait, 10.0);
    const double width = bandWidthMm();

    QRBand2.heightMm = mm(66);
    QRImage1 = &QRBand2.add<ReportImage>(QStringLiteral("QRImage1"), QRectF(0, 0, mm(145), mm(61)));
    // The title spans the whole band and is right-aligned, so widening its box is enough to keep
    // it at the right edge after turnLandscape().
    QRLabel1 = &QRBand2.add<ReportLabel>(
        QStringLiteral("QRLabel1"), QRectF(0, mm(8), width, mm(24)),
        QCoreApplication::translate("TF_Relatorio_Default5", "Título do Relatório"));
    QRLabel1->font = arial(14);
    QRLabel1->alignment = Qt::AlignRight;
    QRShape2 = &QRBand2.add<ReportRule>(QStringLiteral("QRShape2"), QRectF(0, mm(63), width, 0));

    QRBand4.heightMm = mm(33);
    ShapeRodape = &QRBand4.add<ReportRule>(QStringLiteral("ShapeRodape"), QRectF(0, 0, width, 0));
    QRLabel4 =
        &QRBand4.add<ReportLabel>(QStringLiteral("QRLabel4"), QRectF(0, mm(10), mm(260), mm(17)),
                                  QStringLiteral(" KORVA - Sistemas Corporativos"));
    QRLabel4->font = arial(10);
    QRLabel5 = &QRBand4.add<ReportLabel>(
        QStringLiteral("QRLabel5"), QRectF(mm(300), mm(10), mm(55), mm(17)),
        QCoreApplication::translate("TF_Relatorio_Default5", "Emissão:"));
    QRSysData1 = &QRBand4.add<ReportSystemVariable>(QStringLiteral("QRSysData1"),
                                                    QRectF(mm(356), mm(10), mm(120), mm(17)),
                                                    SystemVariable::PrintDateTime);
    QRSysData1->displayFormat = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    QRLabel6 = &QRBand4.add<ReportLabel>(
        QStringLiteral("QRLabel6"), QRectF(mm(590), mm(10), mm(50), mm(17)),
        QCoreApplication::translate("TF_Relatorio_Default5", "Página:"));
    // Flush with the right edge of the band.
    QRSysData2 = &QRBand4.add<ReportSystemVariable>(QStringLiteral("QRSysData2"),
                                                    QRectF(width - mm(70), mm(10), mm(70), mm(17)),
                                                    SystemVariable::PageNumber);
    QRSysData2->alignment = Qt::AlignRight;
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile in a range-based for.
    for (ReportItem* item :
         {static_cast<ReportItem*>(QRLabel5), static_cast<ReportItem*>(QRSysData1),
          static_cast<ReportItem*>(QRLabel6), static_cast<ReportItem*>(QRSysData2)})
        item->font = arial(8);

    // The logo is loaded before the report and before every page header; the tag makes
    // that once.
    QuickRep.BeforePrint = [this](Report&) { CarregaLogotipo(); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::CarregaLogotipo() {
    // While the image is disabled the tag stays 0, so enabling it later still allows the load.
    if (!QRImage1Enabled || QRImage1Tag != 0)
        return;
    // Set before the attempt, so a missing logo or a failed load is not tried again. The catch
    // below takes every exception, because a report must print without its logo too.
    QRImage1Tag = 1;
    try {
        if (const auto logo = LogotipoEmpresa())
            QRImage1->image = *logo;
    } catch (...) {
        // No logo: the box stays empty.
    }
}

void TF_Relatorio_Default5::turnLandscape() {
    // The orientation goes first because bandWidthMm() depends on it: the width read next is 277
    // mm instead of 190 mm.
    QuickRep.page.orientation = QPageLayout::Landscape;
    const double width = bandWidthMm();
    QRLabel1->rectMm.setWidth(width);
    QRShape2->rectMm.setWidth(width);
    ShapeRodape->rectMm.setWidth(width);
}
