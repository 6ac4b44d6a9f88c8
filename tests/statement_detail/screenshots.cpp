// The pictures of the detail screen over statements of the demo database, for the
// documentation:
//   xvfb-run build/tests/statement_detail/statement_detail_screenshots docs/screenshots [es|en]
// detail.png: an imported (divergent) statement, its lines "Automático";
// detail-readonly.png: a reconciled statement, consulted ("Novo" and "Grava" disabled);
// detail-history-kind.png: an imported open statement whose third line is moved to a
// history of another kind: Espécie shows the new history's kind (which "Grava" refuses on
// an imported line, keeping the screen open).
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "ListaExtratos.h"
#include "ScreenFixture.h"
#include "ScreenshotLanguage.h"
#include "statement/GradeLancamentos.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

namespace {

// `historico`: the new history code of the line shown, or 0.
void retrata(Query& lista, bool consulta, const QString& arquivo, int linha = 1,
             int historico = 0) {
    TF_ExtratoBancarioDetalhe detalhe;
    QTimer::singleShot(400, [&] {
        detalhe.grd_Item->setCurrentIndex(
            detalhe.DS_Item->index(linha, int(ColunaItem::Historico)));
        detalhe.grd_Item->setFocus();
        if (historico) {
            detalhe.Q_Item.Edit();
            detalhe.Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").SetAsInteger(historico);
            detalhe.Q_Item.FieldByName("DESCRICAO")
                .SetValue(detalhe.Consultas.LeHistorico(historico).descricao);
            detalhe.AplicaPadroesHistorico();
        }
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
    const ScreenshotLanguage language(argc, argv);
    ScreenFixture server;
    {
        ListaExtratos lista(1);
        retrata(lista.em(2), false, folder.filePath("detail" + language.suffix + ".png"));
        retrata(lista.em(1), true, folder.filePath("detail-readonly" + language.suffix + ".png"));
        retrata(lista.em(3), false,
                folder.filePath("detail-history-kind" + language.suffix + ".png"), 2, 107);
    }
    return 0;
}
