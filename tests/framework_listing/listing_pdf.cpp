// Writes the listing of a small grid of the demo database to a PDF file, as the browse
// screens' print button lays it out (docs/screenshots/grid-listing.png is made from it).
#include <QApplication>
#include <QTableView>

#include "ListingFixture.h"
#include "ScreenFixture.h"
#include "framework/U_Listagem5.h"
#include "platform/data/DataSetModel.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "shell/U_Datamodule_Library.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("listagem.pdf");
    ScreenFixture server;
    {
        Query query(Data_Base());
        fillSmallDataset(query);
        query.Open();
        QTableView view;
        DataSetModel model(query);
        view.setModel(&model);
        view.setColumnWidth(1, 180);
        view.setColumnWidth(4, 140);
        TF_Listagem5 listing;
        listing.CriaRelatorio(&view);
        listing.QRLabel1->caption = QStringLiteral("Listagem Bancos");
        ReportDevices::writePdf(ReportLayout::run(listing.QuickRep), path,
                                QStringLiteral("Listagem Bancos"));
    }
    return 0;
}
