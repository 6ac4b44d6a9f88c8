// Pictures of the browse and edit bases over the demo database, for the documentation:
//   xvfb-run build/tests/framework_entry/framework_screenshots docs/screenshots
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "ScreenFixture.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "platform/data/DataSetModel.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// Renders a browse grid and an edit form over the demo database into PNG files, in two passes:
// first with full rights, then read-only. Each pass builds both screens afresh, opens a one-row
// query for the edit form, and lets two timers inside a nested event loop show the windows and
// grab them. The passes share one database fixture and one application object, so what the first
// pass leaves there is still in force for the second.
class TF_Agencias : public TF_EntryGrid5 {
public:
    TF_Agencias() {
        setWindowTitle("Agências Bancárias");
        resize(640, 300);
        auto* grid = new QTableView(this);
        grid->setObjectName("DBGrid1");
        grid->setModel(DS_MainTable);
        DS_MainTable->attachView(grid);
        grid->verticalHeader()->setDefaultSectionSize(20);
        ClientLayout()->addWidget(grid);
        OrdenaPorTitulo(grid);
        // The join sits inside a sub-select so that a WHERE or ORDER BY added after X can name the
        // quoted aliases. Both tables have a NOME column, and the alias NOME_AGENCIA keeps the two
        // apart.
        MainTable.SQL().SetText(
            "SELECT * FROM (SELECT B.CODIGO_BANCO AS \"CODIGO_BANCO\", B.NOME AS \"NOME\", "
            "A.CODIGO_AGENCIA AS \"CODIGO_AGENCIA\", A.NOME AS \"NOME_AGENCIA\" "
            "FROM KORVA_FIN.BANCO B JOIN KORVA_FIN.AGENCIA A ON A.CODIGO_BANCO = B.CODIGO_BANCO) "
            "X");
        MainTable.AddField("CODIGO_BANCO", FieldType::Integer, "Banco");
        MainTable.AddField("NOME", FieldType::String, "Nome do Banco");
        MainTable.AddField("CODIGO_AGENCIA", FieldType::Integer, "Agência");
        MainTable.AddField("NOME_AGENCIA", FieldType::String, "Nome da Agência");
        Grid = grid;
    }
};

class TF_Banco : public TF_DetailGrid5 {
public:
    explicit TF_Banco(Query& bancos) {
        setWindowTitle("Banco");
        auto* form = new QFormLayout;
        form->setContentsMargins(12, 12, 12, 12);
        // The fields are read once, here, so the query must already be open on its row when the
        // form is built. Later changes to the query do not reach these edits.
        auto* codigo = new QLineEdit(bancos.FieldByName("CODIGO_BANCO").AsString(), this);
        codigo->setObjectName("Edit_Codigo");
        codigo->setReadOnly(true);
        auto* nome = new QLineEdit(bancos.FieldByName("NOME").AsString(), this);
        nome->setObjectName("Edit_Nome");
        form->addRow("Código", codigo);
        form->addRow("Nome", nome);
        ClientLayout()->addLayout(form);
        ClientLayout()->addStretch(1);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    ScreenFixture server;

    // The browse and edit bases side by side; read-only: no right to insert, change or
    // delete, the edit base with saving and new record disabled, as when a statement is
    // consulted.
    const auto picturesOfTheBases = [&](const QString& suffix, bool readOnly) {
        // The rights are narrowed before either screen is built. Nothing here widens them again,
        // which is why the read-only pass has to be the last one.
        if (readOnly)
            server.restrictSessionUser(true, true, true);
        TF_Agencias browse;
        Query bancos(Data_Base());
        bancos.SQL().SetText(
            "SELECT CODIGO_BANCO, NOME FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = 237");
        bancos.Open();
        TF_Banco edit(bancos);
        if (readOnly) {
            edit.B_Novo->setEnabled(false);
            edit.B_Grava->setEnabled(false);
        }
        browse.show();
        // The lambdas hold the local screens by reference. That works because exec below returns
        // only after the second timer calls quit, so browse and edit outlive both callbacks.
        QTimer::singleShot(300, [&] {
            browse.findChild<QTableView*>("DBGrid1")->resizeColumnsToContents();
            browse.grab().save(folder.filePath("browse" + suffix + ".png"));
            edit.show();
        });
        // Both delays count from the same moment, so the edit form has about 300 ms to paint
        // between its show and this grab.
        QTimer::singleShot(600, [&] {
            edit.grab().save(folder.filePath("edit" + suffix + ".png"));
            app.quit();
        });
        app.exec();
    };
    picturesOfTheBases(QString(), false);
    picturesOfTheBases(QStringLiteral("-readonly"), true);
    return 0;
}
