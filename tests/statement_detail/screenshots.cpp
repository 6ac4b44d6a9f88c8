// The pictures of the detail screen over statements of the demo database, for the
// documentation:
//   xvfb-run build/tests/statement_detail/statement_detail_screenshots docs/screenshots
// detail.png: an imported (divergent) statement, its lines "Automático";
// detail-readonly.png: a reconciled statement, consulted ("Novo" and "Grava" disabled).
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "ListaExtratos.h"
#include "ScreenFixture.h"
#include "statement/GradeLancamentos.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

namespace {

void retrata(Query& lista, bool consulta, const QString& arquivo) {
    TF_ExtratoBancarioDetalhe detalhe;
    QTimer::singleShot(400, [&] {
        detalhe.grd_Item->setCurrentIndex(detalhe.DS_Item->index(1, int(ColunaItem::Historico)));
        detalhe.grd_Item->setFocus();
    });
    QTimer::singleShot(800, [&] {
        detalhe.grab().save(arquivo);
        detalhe.reject();
    });
    if (consulta)
        detalhe.ConsultaRegistro(lista);
    else
        detalhe.AlteraRegistro(lista);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    ScreenFixture server;
    {
        ListaExtratos lista(1);
        retrata(lista.em(2), false, folder.filePath("detail.png"));
        retrata(lista.em(1), true, folder.filePath("detail-readonly.png"));
    }
    return 0;
}
