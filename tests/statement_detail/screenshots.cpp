// The picture of the detail screen over a statement of the demo database, for the
// documentation:
//   xvfb-run build/tests/statement_detail/statement_detail_screenshots docs/screenshots
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "ListaExtratos.h"
#include "TestDatabase.h"
#include "statement/GradeLancamentos.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    TestDatabase server;
    DataModule_Library = new TDataModule_Library;
    Data_Base().SetHandle(server.sessionHandle());
    {
        ListaExtratos lista(1);
        lista.em(6); // open, two manual lines
        TF_ExtratoBancarioDetalhe detalhe;
        QTimer::singleShot(400, [&] {
            detalhe.grd_Item->setCurrentIndex(
                detalhe.DS_Item->index(1, int(ColunaItem::Historico)));
            detalhe.grd_Item->setFocus();
        });
        QTimer::singleShot(800, [&] {
            detalhe.grab().save(folder.filePath("detail.png"));
            detalhe.reject();
        });
        detalhe.AlteraRegistro(lista.lista);
    }
    delete DataModule_Library;
    return 0;
}
