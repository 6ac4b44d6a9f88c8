// Pictures of the filter dialog and of the search dialog over the demo database, and of
// the file chooser in Portuguese, for the documentation:
//   xvfb-run build/tests/framework_search/dialog_screenshots docs/screenshots
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "ScreenFixture.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// Adds one row to the criteria grid of the filter dialog. The query has to be open already, and
// Post stores the row; value2 stays empty for the operators that take a single value.
void criterion(Query& criteria, const char* connector, const char* column, const char* op,
               const char* value1, const char* value2 = "") {
    criteria.Append();
    criteria.FieldByName("CONECTOR").SetAsString(connector);
    criteria.FieldByName("CAMPO").SetAsString(column);
    criteria.FieldByName("OPERADOR").SetAsString(op);
    criteria.FieldByName("VALOR1").SetAsString(value1);
    criteria.FieldByName("VALOR2").SetAsString(value2);
    criteria.Post();
}

} // namespace

// Each block opens one modal dialog, and a timer started beforehand takes the picture and closes
// it, so the blocks run one after another with nobody at the screen. The target folder has to
// exist, since saving a picture does not create it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? argv[1] : ".");
    // Lives until the end of main, longer than the queries and dialogs in the blocks below that
    // use its connection.
    ScreenFixture server;

    {
        Query statements(Data_Base());
        // The inner SELECT gives the computed column its name, so a condition added outside can
        // use DESC_ORIGEM like a stored column.
        statements.SQL().SetText(
            "SELECT * FROM (SELECT E.DATA_MOVIMENTO AS \"DATA_MOVIMENTO\", "
            "E.SITUACAO AS \"SITUACAO\", CASE WHEN E.ORIGEM = 'A' THEN 'Automático' ELSE "
            "'Manual' END AS \"DESC_ORIGEM\" FROM KORVA_FIN.EXTRATO_BANCARIO E) X");
        statements.AddField("DATA_MOVIMENTO", FieldType::Date);
        statements.AddField("SITUACAO", FieldType::String);
        statements.AddField("DESC_ORIGEM", FieldType::String);
        statements.Open();
        TF_FiltroGlobal2 filter;
        // Opened before the criteria are added, because rows can only be appended to an open
        // query.
        filter.Q_Criterio.Open();
        // The three criteria show different forms: a range with both values, a single value, and a
        // list written in one value and joined with "OU".
        criterion(filter.Q_Criterio, "E", "DATA_MOVIMENTO", "ENTRE", "23/11/2026", "30/11/2026");
        criterion(filter.Q_Criterio, "E", "DESC_ORIGEM", "IGUAL", "Manual");
        criterion(filter.Q_Criterio, "OU", "SITUACAO", "DENTRO", "A, D");
        // Started before Filtro, which does not return while the dialog is open. The delay gives
        // the window time to be laid out before it is grabbed.
        QTimer::singleShot(300, [&] {
            filter.grab().save(folder.filePath("filter.png"));
            filter.reject();
        });
        filter.Filtro(statements);
    }
    {
        TF_PesquisaGlobal5 search;
        QTimer::singleShot(300, [&] {
            search.Word_Search->setText("bradesco");
            search.grab().save(folder.filePath("search.png"));
            search.reject();
        });
        // The 4 makes "ID", the fourth column, the one whose value Open returns.
        search.Open("SELECT C.NUMERO_CONTA AS \"Número Conta\", C.NOME AS \"Nome\", "
                    "A.CODIGO_AGENCIA AS \"Agência\", C.SEQUENCIAL_CONTA_CORRENTE AS \"ID\" "
                    "FROM KORVA_FIN.CONTA_CORRENTE C JOIN KORVA_FIN.AGENCIA A "
                    "ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                    "WHERE C.ATIVA = 'S' AND C.CODIGO_EMPRESA = 1",
                    4, 1, 1, pgWordSearch);
    }
    {
        // Qt's file chooser in the module's language, as the import dialog opens it.
        QtTranslations qtTexts;
        // Chosen before the chooser is created, so its own buttons and labels come up in
        // Portuguese.
        qtTexts.setLanguage(LanguageId::Portuguese);
        QTemporaryDir files;
        // The files stay empty; the chooser only needs their names for its list.
        for (const char* name : {"bradesco-237-conta-12345-6.ret", "retorno-dezembro.ret",
                                 "itau-341-conta-19832-6.ofx"}) {
            QFile file(files.filePath(name));
            file.open(QIODevice::WriteOnly);
        }
        // The chooser is created inside getOpenFileName, so it can be reached only as the active
        // modal widget. It is resized first and grabbed 400 ms later, which leaves time for the
        // new layout to be painted.
        QTimer::singleShot(300, [&] {
            if (QWidget* chooser = QApplication::activeModalWidget())
                chooser->resize(760, 440);
        });
        QTimer::singleShot(700, [&] {
            // reject() belongs to QDialog, hence the cast; with no dialog open it gives null and
            // nothing is saved.
            if (auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                chooser->grab().save(folder.filePath("file-chooser.png"));
                chooser->reject();
            }
        });
        Dialog::FileRequest request;
        request.title = QStringLiteral("Selecione o arquivo a ser importado");
        request.fileName = files.path();
        request.filters = QStringList{"Arquivos Texto (*.ret)", "Arquivos Texto (*.txt)",
                                      "Arquivos OFX (*.ofx)", "Todos (*.*)"};
        request.defaultSuffix = QStringLiteral("ret");
        Dialog::getOpenFileName(request);
    }
    return 0;
}
