// The import review screen over a staged import of the demo database, shown modally as
// the import dialog shows it: its two display states, the days, the marking, history
// corrections and what they validate again, the report, leaving and posting.
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "StagingLines.h"
#include "framework/C_PesquisaGlobal5.h"
#include "import/readers/StagingLine.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "import/session/ImportSession.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// Account 1 of the demo: Bradesco 237, agency 3381-2, account 12345-6.
constexpr qint64 kAccount = 1;
const QDate kDay1(2026, 12, 10);
const QDate kDay2(2026, 12, 11);
const QDate kDay3(2026, 12, 14);

StagingLine line(const QDate& day, const QString& historico, const QString& tipo, double valor,
                 const QString& documento, qint64 agencia = 3381) {
    return stagingLine(day, historico, tipo, valor, documento, agencia);
}

QVariant consulta(const QString& sql) {
    Query q(Data_Base());
    q.SQL().SetText(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

QColor corDoTexto(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestExtratoBancarioImportacaoExtrato : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    std::unique_ptr<ImportSession> session;
    std::unique_ptr<ImportReviewContext> context;
    QTemporaryDir folder;
    int dialogoFechado = 0;
    int previews = 0;
    TF_ExtratoBancarioImportacaoExtrato* tela = nullptr;

    void stage(const std::vector<StagingLine>& lines, std::vector<StatementBalance> balances = {}) {
        StatementFile file;
        file.lines = lines;
        file.balances = std::move(balances);
        QCOMPARE(session->Stage([&] { return file; }, StagingLayout::bradesco(), kAccount),
                 ImportSession::Outcome::Staged);
    }

    // Shows the screen modally as the import dialog does and runs `acao` while it is
    // shown; a screen still open afterwards is closed by its window's close button.
    void revisa(const std::function<void()>& acao) {
        bool rodou = false;
        ModalDriver::whenModal([&](QWidget* modal) {
            rodou = true;
            tela = qobject_cast<TF_ExtratoBancarioImportacaoExtrato*>(modal);
            QVERIFY(tela);
            tela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(tela));
            acao();
            if (tela->isVisible())
                tela->reject();
        });
        TF_ExtratoBancarioImportacaoExtrato::Executa(*context, nullptr);
        tela = nullptr;
        QVERIFY(rodou);
    }

    QStringList abas() const {
        QStringList textos;
        for (int i = 0; i < tela->TabControl_Data->count(); ++i)
            textos << tela->TabControl_Data->tabText(i);
        return textos;
    }

    // The documents of the grid's lines, and which of them are drawn red.
    QStringList linhas(bool soVermelhas = false) const {
        QStringList documentos;
        DataSetModel* modelo = tela->DS_MovimentoExtrato;
        for (int row = 0; row < modelo->rowCount(); ++row) {
            const QColor cor = modelo->index(row, 2).data(Qt::ForegroundRole).value<QColor>();
            if (!soVermelhas || cor == QColor(Qt::red))
                documentos << modelo->index(row, 1).data().toString();
        }
        documentos.sort();
        return documentos;
    }

    bool historicoEditavel() const {
        return tela->DS_MovimentoExtrato->index(0, 0).flags().testFlag(Qt::ItemIsEditable);
    }

    // Types a new history into the line of `documento` as a user does.
    void digitaHistorico(const QString& documento, const QString& texto) {
        QVERIFY(tela->Q_MovimentoExtrato.Locate("NUMERO_DOCUMENTO", documento));
        GradeInconsistencias* grade = tela->View_Inconsistencia;
        grade->setFocus();
        grade->setCurrentIndex(
            tela->DS_MovimentoExtrato->index(tela->Q_MovimentoExtrato.currentRow(), 0));
        grade->edit(grade->currentIndex());
        QLineEdit* editor = ModalDriver::cellEditor(grade);
        QVERIFY2(editor, "no cell editor opened");
        editor->selectAll();
        QTest::keyClicks(editor, texto);
    }

    // Clicks the line of `documento` in the grid, as a user picks it.
    void clicaLinha(const QString& documento) {
        DataSetModel* modelo = tela->DS_MovimentoExtrato;
        for (int row = 0; row < modelo->rowCount(); ++row)
            if (modelo->index(row, 1).data().toString() == documento) {
                GradeInconsistencias* grade = tela->View_Inconsistencia;
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(modelo->index(row, 1)).center());
                QCOMPARE(tela->Q_MovimentoExtrato.FieldByName("NUMERO_DOCUMENTO").AsString(),
                         documento);
                return;
            }
        QFAIL(qPrintable("no line " + documento));
    }

    void verificaPronta() {
        QCOMPARE(tela->Lbl_Inconsistencia->text(),
                 QStringLiteral("Extrato Importado com Sucesso!"));
        QCOMPARE(corDoTexto(tela->Lbl_Inconsistencia), QColor(12, 192, 52));
        QVERIFY(tela->B_Grava->isEnabled());
        QVERIFY(!tela->B_Inconsistencia->isEnabled());
        QVERIFY(!tela->btnAlterar->isEnabled());
        QVERIFY(!historicoEditavel());
    }

    void verificaInconsistente() {
        QCOMPARE(tela->Lbl_Inconsistencia->text(),
                 QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"));
        QCOMPARE(corDoTexto(tela->Lbl_Inconsistencia), QColor(Qt::red));
        QVERIFY(!tela->B_Grava->isEnabled());
        QVERIFY(tela->B_Inconsistencia->isEnabled());
        QVERIFY(tela->btnAlterar->isEnabled());
        QVERIFY(historicoEditavel());
    }

private slots:
    void init() {
        server = std::make_unique<ScreenFixture>();
        session = std::make_unique<ImportSession>(Data_Base());
        const QString arquivo = folder.filePath(QStringLiteral("extrato.ret"));
        QFile file(arquivo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("conteudo do arquivo\r\n");
        dialogoFechado = previews = 0;
        context.reset(new ImportReviewContext{*session, kAccount, QStringLiteral("12345-6"),
                                              QStringLiteral("237"), QStringLiteral("3381"),
                                              arquivo, [this] { ++dialogoFechado; },
                                              [this](QWidget* parent) {
                                                  QCOMPARE(parent, tela);
                                                  ++previews;
                                              }});
    }
    void cleanup() {
        context.reset();
        session.reset();
        server.reset();
    }

    // A file whose lines all pass opens ready to post; its days are the tabs, in date
    // order, the first one shown; the totals count every day.
    void opensReadyWithADayPerTab() {
        ScriptedDialogs dialogs;
        stage({line(kDay3, "PAGTO FORNECEDOR", "D", 1234.56, "3"),
               line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1"),
               line(kDay1, "TARIFA DOC", "D", 0.5, "2"),
               line(kDay2, "DEPOSITO EM DINHEIRO", "C", 300, "4")});
        revisa([&] {
            QCOMPARE(tela->windowTitle(), QStringLiteral("Importação de Extrato"));
            QCOMPARE(tela->Lbl_Conta->text(), QStringLiteral("12345-6"));
            QCOMPARE(tela->Lbl_Banco->text(), QStringLiteral("237"));
            QCOMPARE(tela->Lbl_Agencia->text(), QStringLiteral("3381"));
            verificaPronta();
            QCOMPARE(abas(), (QStringList{"10/12/2026", "11/12/2026", "14/12/2026"}));
            QCOMPARE(tela->TabControl_Data->currentIndex(), 0);
            QCOMPARE(linhas(), (QStringList{"1", "2"}));
            QVERIFY(linhas(true).isEmpty());
            QCOMPARE(tela->Lbl_Lancamentos->text(), QStringLiteral("4"));
            QCOMPARE(tela->Lbl_Debito->text(), QStringLiteral("1.245,06"));
            QCOMPARE(tela->Lbl_Credito->text(), QStringLiteral("300,00"));

            tela->TabControl_Data->setCurrentIndex(2);
            QCOMPARE(linhas(), QStringList{"3"});
            QCOMPARE(tela->DS_MovimentoExtrato->index(0, 3).data().toString(),
                     QStringLiteral("1.234,56"));
            QCOMPARE(tela->DS_MovimentoExtrato->index(0, 2).data().toString(),
                     QStringLiteral("Débito"));
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Red lines: an inconsistency of the line's document and day that names a history
    // ('E' exactly the line's, 'I' another), unless the history has a correspondence. A
    // line without a document (zeros are stored as null) is marked too.
    // The tool bar reads in one language: the screen's buttons follow the base's "&Sair".
    void toolBarSpeaksOneLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // Sair, Grava, Inconsistências
        QTest::newRow("Spanish") << 2 << QStringList{"&Salir", "&Graba", "&Inconsistencias"};
        QTest::newRow("English") << 3 << QStringList{"E&xit", "&Save", "&Inconsistencies"};
    }
    void toolBarSpeaksOneLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        ScriptedDialogs dialogs;
        stage({line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1")});
        LanguageDispatcher::instance().setLanguage(language);
        QStringList seen;
        revisa([&] {
            seen << tela->B_Sair->text() << tela->B_Grava->text() << tela->B_Inconsistencia->text();
        });
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QCOMPARE(seen, texts);
    }

    void marksTheInconsistentLines() {
        ScriptedDialogs dialogs;
        stage({line(kDay1, "ESTORNO SEM CADASTRO", "D", 1, "E"),
               line(kDay1, "ESTORNO SEM DOCUMENTO", "D", 1, ""),
               line(kDay1, "estorno minusculo", "D", 1, "I"),
               line(kDay1, "JUROS", "D", 1, "JUROS-DEBITO"), // correspondence without debit
               line(kDay1, "PAGTO FORNECEDOR", "D", 1, "AGENCIA", 9999),
               line(kDay1, "PAGTO FORNECEDOR", "D", 1, "OK")});
        revisa([&] {
            verificaInconsistente();
            QStringList marcas;
            Query& q = tela->Q_MovimentoExtrato;
            for (q.First(); !q.Eof(); q.Next())
                marcas << q.FieldByName("NUMERO_DOCUMENTO").AsString() + "=" +
                              q.FieldByName("INCONSISTENCIA").AsString();
            marcas.sort();
            QCOMPARE(marcas,
                     (QStringList{"=E", "AGENCIA=N", "E=E", "I=I", "JUROS-DEBITO=N", "OK=N"}));
            QCOMPARE(linhas(true), (QStringList{"", "E", "I"}));
        });
    }

    // A day opens with its first line current while the grid has not the focus: that line
    // reads red, its history yellow, as every other marked line.
    void currentLineWithoutFocusReadsRed() {
        ScriptedDialogs dialogs;
        stage({line(kDay1, "ESTORNO SEM CADASTRO", "D", 1, "E"),
               line(kDay1, "ESTORNO SEM CADASTRO", "D", 2, "F")});
        revisa([&] {
            GradeInconsistencias* grade = tela->View_Inconsistencia;
            QVERIFY(!grade->hasFocus());
            QVERIFY(grade->selectionModel()->isRowSelected(0));
            const QImage imagem = grade->viewport()->grab().toImage();
            const QRect celula = grade->visualRect(tela->DS_MovimentoExtrato->index(0, 0));
            int vermelhos = 0;
            for (int y = celula.top(); y <= celula.bottom(); ++y)
                for (int x = celula.left(); x <= celula.right(); ++x) {
                    const QColor cor = imagem.pixelColor(x, y);
                    vermelhos += cor.red() > 200 && cor.green() < 90 && cor.blue() < 90;
                }
            QVERIFY(vermelhos > 0);
            QCOMPARE(imagem.pixelColor(celula.right() - 4, celula.center().y()),
                     QColor(255, 255, 128));
        });
    }

    // A day of hundreds of lines (a scroll bar, row numbers of three digits) still shows the
    // four columns whole: no sideways scrolling that would take the history out of sight.
    void longDayFitsTheGridWidth() {
        ScriptedDialogs dialogs;
        std::vector<StagingLine> lines;
        for (int i = 0; i < 150; ++i)
            lines.push_back(line(kDay1, "PAGTO FORNECEDOR", "D", 1000000 + i, QString::number(i)));
        stage(lines);
        revisa([&] {
            GradeInconsistencias* grade = tela->View_Inconsistencia;
            QVERIFY(grade->verticalScrollBar()->isVisible());
            QVERIFY(!grade->horizontalScrollBar()->isVisible());
            QVERIFY(grade->columnViewportPosition(3) + grade->columnWidth(3) <=
                    grade->viewport()->width());
        });
    }

    void correctedHistoryValidatesAgain_data() {
        QTest::addColumn<QString>("como"); // how the typed history is saved
        QTest::newRow("Alterar") << "Alterar";
        QTest::newRow("leaving the edited line") << "sai da linha";
        QTest::newRow("Enter") << "Enter";
    }

    // A corrected history reaches every equal staging line and is committed; the file is
    // validated again with it, and with no inconsistency left the screen is ready, back
    // on the first day. Posting then closes the import dialog and the screen.
    void correctedHistoryValidatesAgain() {
        QFETCH(QString, como);
        ScriptedDialogs dialogs;
        stage({line(kDay1, "PAGTO FORNECEDOR", "D", 5, "1"),
               line(kDay2, "ESTORNO SEM CADASTRO", "D", 10, "2"),
               line(kDay2, "ESTORNO SEM CADASTRO", "D", 20, "2"),
               line(kDay2, "TARIFA DOC", "D", 1, "3")});
        revisa([&] {
            verificaInconsistente();
            // the screen opens on the day with red lines, its tab red with their count
            QCOMPARE(abas(), (QStringList{"10/12/2026", "11/12/2026 (2)"}));
            QCOMPARE(tela->TabControl_Data->currentIndex(), 1);
            QCOMPARE(tela->TabControl_Data->tabTextColor(1), QColor(Qt::red));
            QVERIFY(tela->TabControl_Data->tabTextColor(0) != QColor(Qt::red));
            QCOMPARE(linhas(true), (QStringList{"2", "2"}));
            // typed in lower case: the line receives it upper-cased, as files are staged
            digitaHistorico("2", "pagto fornecedor");
            QCOMPARE(ModalDriver::cellEditor(tela->View_Inconsistencia)->text(),
                     "PAGTO FORNECEDOR");
            if (como == "Enter") {
                QTest::keyClick(ModalDriver::cellEditor(tela->View_Inconsistencia), Qt::Key_Return);
                QTRY_VERIFY(tela->B_Grava->isEnabled());
            } else if (como == "sai da linha") {
                DataSetModel* modelo = tela->DS_MovimentoExtrato;
                for (int row = 0; row < modelo->rowCount(); ++row)
                    if (modelo->index(row, 1).data().toString() == u"3")
                        tela->View_Inconsistencia->setCurrentIndex(modelo->index(row, 0));
                QTRY_VERIFY(tela->B_Grava->isEnabled());
            } else {
                QVERIFY(ModalDriver::click(tela, "btnAlterar"));
            }
            verificaPronta();
            QCOMPARE(tela->TabControl_Data->currentIndex(), 0);
            QCOMPARE(linhas(), QStringList{"1"});
            QCOMPARE(consulta("SELECT COUNT(*) FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"
                              " WHERE NUMERO_DOCUMENTO = '2' AND HISTORICO = 'PAGTO FORNECEDOR'")
                         .toInt(),
                     2);
            QVERIFY(!Data_Base().InTransaction());

            dialogs.expect(Dialog::Kind::Information);
            QVERIFY(ModalDriver::click(tela, "B_Grava"));
            QVERIFY(!tela->isVisible());
        });
        QCOMPARE(dialogs.messageTexts(), QStringList{"Arquivo Importado com Sucesso! "});
        QCOMPARE(dialogoFechado, 1);
        QCOMPARE(consulta("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO"
                          " WHERE SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO >= '2026-12-10'")
                     .toInt(),
                 2);
    }

    // F3 (or the button under "Alterar") goes from red line to red line: down the day,
    // on to the next day with red lines (days without are passed over), and back to the
    // first after the last. Enter in a corrected history validates at once: the day's mark
    // and count follow.
    void nextInconsistencyAcrossDays() {
        ScriptedDialogs dialogs;
        std::vector<StagingLine> lines;
        for (int i = 0; i < 40; ++i)
            lines.push_back(line(kDay1, "PAGTO FORNECEDOR", "D", 1 + i, QString::number(100 + i)));
        lines.push_back(line(kDay1, "ESTORNO SEM CADASTRO", "D", 1, "A"));
        lines.push_back(line(kDay1, "ESTORNO SEM CADASTRO", "D", 2, "B"));
        lines.push_back(line(kDay2, "PAGTO FORNECEDOR", "D", 3, "C"));
        lines.push_back(line(kDay3, "OUTRO SEM CADASTRO", "D", 4, "D"));
        stage(lines);
        const auto documentoAtual = [&] {
            const QModelIndex atual = tela->View_Inconsistencia->currentIndex();
            return tela->DS_MovimentoExtrato->index(atual.row(), 1).data().toString();
        };
        revisa([&] {
            QCOMPARE(abas(), (QStringList{"10/12/2026 (2)", "11/12/2026", "14/12/2026 (1)"}));
            tela->View_Inconsistencia->setFocus();
            QStringList visitas;
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(tela->View_Inconsistencia, Qt::Key_F3);
                visitas << documentoAtual();
                QVERIFY(tela->View_Inconsistencia->viewport()->rect().intersects(
                    tela->View_Inconsistencia->visualRect(
                        tela->View_Inconsistencia->currentIndex())));
            }
            QCOMPARE(visitas, (QStringList{"A", "B", "D", "A"}));
            QVERIFY(ModalDriver::click(tela, "btnProximaInconsistencia"));
            QCOMPARE(documentoAtual(), "B");

            QTest::keyClick(tela->View_Inconsistencia, Qt::Key_F3);
            QCOMPARE(tela->TabControl_Data->currentIndex(), 2);
            digitaHistorico("D", "pagto fornecedor");
            QTest::keyClick(ModalDriver::cellEditor(tela->View_Inconsistencia), Qt::Key_Enter);
            QTRY_COMPARE(abas(), (QStringList{"10/12/2026 (2)", "11/12/2026", "14/12/2026"}));
            verificaInconsistente();
        });
    }

    void registersACorrespondence_data() {
        QTest::addColumn<bool>("podeIncluir"); // the user's insert right
        QTest::newRow("with the insert right") << true;
        QTest::newRow("without the insert right") << false;
    }

    // An unknown history is registered once, from the review: on a line without a
    // correspondence, the dialog is filled by key (the text shortened to the beginning the
    // lines of two days share, the history for debits) and saved; those lines turn black at
    // once, the tabs' marks and counts follow, and the row is committed. Without the insert
    // right the action stays off.
    void registersACorrespondence() {
        QFETCH(bool, podeIncluir);
        ScriptedDialogs dialogs;
        if (!podeIncluir)
            server->restrictSessionUser(true, false, false);
        stage({line(kDay1, "PAGTO FORNECEDOR", "D", 5, "1"),
               line(kDay1, "DOC ENVIADO 0001", "D", 10, "2"),
               line(kDay2, "DOC ENVIADO 0002", "D", 20, "3"),
               line(kDay2, "ESTORNO SEM CADASTRO", "D", 30, "4")});
        revisa([&] {
            QCOMPARE(abas(), (QStringList{"10/12/2026 (1)", "11/12/2026 (2)"}));
            QCOMPARE(tela->TabControl_Data->currentIndex(), 0);
            clicaLinha("1"); // its history has a correspondence
            QVERIFY(!tela->btnCadastrarCorrespondencia->isEnabled());
            QVERIFY(!tela->CadastrarCorrespondencia1->isEnabled());
            clicaLinha("2");
            QCOMPARE(tela->btnCadastrarCorrespondencia->isEnabled(), podeIncluir);
            QCOMPARE(tela->CadastrarCorrespondencia1->isEnabled(), podeIncluir);
            if (!podeIncluir)
                return;

            QString descricaoDebito;
            const ModalDriver::Scheduled cadastro = ModalDriver::whenModal([&](QWidget* dialogo) {
                QCOMPARE(dialogo->windowTitle(), QStringLiteral("Cadastrar Correspondência"));
                QCOMPARE(ModalDriver::find<QLabel>(dialogo, "Lbl_Banco")->text(), "237");
                auto* historico = ModalDriver::find<QLineEdit>(dialogo, "edtHistorico");
                QCOMPARE(historico->text(), QStringLiteral("DOC ENVIADO 0001"));
                QVERIFY(ModalDriver::typeText(dialogo, "edtHistorico", "doc enviado"));
                QCOMPARE(historico->text(), QStringLiteral("DOC ENVIADO"));
                QVERIFY(ModalDriver::click(dialogo, "rdgFormaBusca_1"));
                QVERIFY(ModalDriver::typeText(dialogo, "edtHistoricoDebito", "101"));
                descricaoDebito = ModalDriver::find<QLabel>(dialogo, "Lbl_HistoricoDebito")->text();
                QVERIFY(ModalDriver::click(dialogo, "B_Grava"));
                QVERIFY(!dialogo->isVisible());
            });
            QVERIFY(ModalDriver::click(tela, "btnCadastrarCorrespondencia"));
            QVERIFY(cadastro.ran());
            QCOMPARE(descricaoDebito, QStringLiteral("PAGAMENTO A FORNECEDOR (PAY - Débito)"));

            verificaInconsistente();
            QCOMPARE(abas(), (QStringList{"10/12/2026", "11/12/2026 (1)"}));
            QVERIFY(tela->TabControl_Data->tabTextColor(0) != QColor(Qt::red));
            QCOMPARE(tela->TabControl_Data->currentIndex(), 1);
            QCOMPARE(linhas(true), QStringList{"4"});
            clicaLinha("3");
            QVERIFY(!tela->btnCadastrarCorrespondencia->isEnabled());
            clicaLinha("4");
            QVERIFY(tela->btnCadastrarCorrespondencia->isEnabled());
            QVERIFY(!Data_Base().InTransaction());
            QCOMPARE(consulta("SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"
                              " WHERE CODIGO_BANCO = 237 AND HISTORICO_CORRESPONDENTE = "
                              "'DOC ENVIADO' AND FORMA_BUSCA_HIST_BANCARIO = 1"
                              " AND CODIGO_HISTORICO_BANCARIO IS NULL"
                              " AND CODIGO_HISTORICO_BANCARIO_DEB = 101 AND ATUALIZA_EXTRATO = 1")
                         .toInt(),
                     1);
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A refused correspondence is explained and the dialog stays open with what was typed;
    // nothing is written.
    void refusedCorrespondenceKeepsTheDialog() {
        ScriptedDialogs dialogs;
        stage({line(kDay1, "DOC ENVIADO 0001", "D", 10, "2")});
        dialogs.expect(Dialog::Kind::Warning);
        revisa([&] {
            clicaLinha("2");
            const ModalDriver::Scheduled cadastro = ModalDriver::whenModal([&](QWidget* dialogo) {
                QVERIFY(ModalDriver::typeText(dialogo, "edtHistoricoCredito", "101"));
                QVERIFY(ModalDriver::click(dialogo, "B_Grava"));
                QVERIFY(dialogo->isVisible());
                QCOMPARE(ModalDriver::find<QLineEdit>(dialogo, "edtHistoricoCredito")->text(),
                         "101");
                ModalDriver::pressKey(dialogo, Qt::Key_Escape);
            });
            QTest::keyClick(tela->View_Inconsistencia, Qt::Key_H, Qt::ControlModifier);
            QVERIFY(cadastro.ran());
            verificaInconsistente();
        });
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{"O Histórico Bancário 101 tem Espécie de Movimento de Débito e não "
                             "pode ser o Histórico de Crédito! Por favor, verifique!"});
        QCOMPARE(consulta("SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"
                          " WHERE HISTORICO_CORRESPONDENTE LIKE 'DOC%'")
                     .toInt(),
                 0);
    }

    // The dialog's search offers every bank history with its movement kind; the one chosen
    // fills the side's code, its description and kind beside it.
    void correspondenceSearchShowsTheKind() {
        ScriptedDialogs dialogs;
        TF_PesquisaGlobal5 pesquisa;
        F_PesquisaGlobal5 = &pesquisa;
        const auto volta = qScopeGuard([] { F_PesquisaGlobal5 = nullptr; });
        stage({line(kDay1, "DOC RECEBIDO", "C", 10, "2")});
        QStringList oferecidos;
        QString codigo, descricao;
        revisa([&] {
            clicaLinha("2");
            const ModalDriver::Scheduled cadastro = ModalDriver::whenModal([&](QWidget* dialogo) {
                const ModalDriver::Scheduled busca = ModalDriver::whenModal([&](QWidget* janela) {
                    auto* grade = ModalDriver::find<QTableView>(janela, "DBGrid1");
                    QVERIFY(grade);
                    const QAbstractItemModel* modelo = grade->model();
                    QModelIndex escolhida;
                    for (int row = 0; row < modelo->rowCount(); ++row) {
                        oferecidos << modelo->index(row, 0).data().toString() + " " +
                                          modelo->index(row, 3).data().toString();
                        if (modelo->index(row, 0).data().toInt() == 103)
                            escolhida = modelo->index(row, 1);
                    }
                    QVERIFY(escolhida.isValid());
                    grade->scrollTo(escolhida);
                    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                      grade->visualRect(escolhida).center());
                    QVERIFY(ModalDriver::click(janela, "B_OK"));
                });
                QVERIFY(ModalDriver::click(dialogo, "btnPesquisaCredito"));
                QVERIFY(busca.ran());
                codigo = ModalDriver::find<QLineEdit>(dialogo, "edtHistoricoCredito")->text();
                descricao = ModalDriver::find<QLabel>(dialogo, "Lbl_HistoricoCredito")->text();
                ModalDriver::pressKey(dialogo, Qt::Key_Escape);
            });
            QVERIFY(ModalDriver::click(tela, "btnCadastrarCorrespondencia"));
            QVERIFY(cadastro.ran());
        });
        QCOMPARE(codigo, QStringLiteral("103"));
        QCOMPARE(descricao, QStringLiteral("DEPÓSITO EM DINHEIRO (DEP - Crédito)"));
        QCOMPARE(oferecidos.size(), 14);
        QVERIFY(oferecidos.contains("101 Débito"));
        QVERIFY(oferecidos.contains("103 Crédito"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // A reconciled day among the staged days cancels the validation that follows a
    // correction: the warning, the import rolled back, the screen as it was.
    void reconciledDayCancelsTheCorrection() {
        ScriptedDialogs dialogs;
        stage({line(QDate(2026, 11, 23), "ESTORNO SEM CADASTRO", "D", 10, "1"),
               line(kDay1, "PAGTO FORNECEDOR", "D", 10, "2")});
        dialogs.expect(Dialog::Kind::Warning);
        revisa([&] {
            digitaHistorico("1", "PAGTO FORNECEDOR");
            QVERIFY(ModalDriver::click(tela, "btnAlterar"));
            verificaInconsistente();
            QVERIFY(!Data_Base().InTransaction());
        });
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{"Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos "
                             "do(s) dia(s) 23/11/2026 conciliado(s). É Necessário Desfazer a "
                             "Conciliação Manualmente. Por favor verifique!"});
        // The corrected history stays saved.
        QCOMPARE(consulta("SELECT HISTORICO FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"
                          " WHERE NUMERO_DOCUMENTO = '1'")
                     .toString(),
                 QStringLiteral("PAGTO FORNECEDOR"));
    }

    void inconsistencyReport_data() {
        QTest::addColumn<QString>("correcao"); // typed into line "2" just before, if any
        QTest::addColumn<int>("previewsEsperados");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("inconsistencies left") << QString() << 1 << QStringList{};
        QTest::newRow("the last one corrected just before")
            << "PAGTO FORNECEDOR" << 0 << QStringList{"Não existe Inconsistências"};
    }

    // "&Inconsistências" saves the line being edited and validates again first; it previews
    // the report only while inconsistencies are left.
    void inconsistencyReport() {
        QFETCH(QString, correcao);
        QFETCH(int, previewsEsperados);
        QFETCH(QStringList, mensagens);
        ScriptedDialogs dialogs;
        stage({line(kDay1, "ESTORNO SEM CADASTRO", "D", 10, "2")});
        if (!mensagens.isEmpty())
            dialogs.expect(Dialog::Kind::Information);
        revisa([&] {
            if (!correcao.isEmpty())
                digitaHistorico("2", correcao);
            QVERIFY(ModalDriver::click(tela, "B_Inconsistencia"));
            QCOMPARE(previews, previewsEsperados);
        });
        QCOMPARE(dialogs.messageTexts(), mensagens);
    }

    // "&Inconsistências" validates again only when a history changed since the last
    // validation (on a large file that takes seconds), with the hourglass while it does.
    void inconsistencyReportValidatesOnlyAfterAChange() {
        ScriptedDialogs dialogs;
        stage({line(kDay1, "ESTORNO SEM CADASTRO", "D", 10, "2"),
               line(kDay1, "OUTRO SEM CADASTRO", "D", 5, "3")});
        QList<int> validacoes; // the cursor at each reading of the staged lines
        revisa([&] {
            Query& vista = session->Q_TempExtratoBancario();
            const Query::Event antes = vista.BeforeOpen;
            vista.BeforeOpen = [&](Query& q) {
                const QCursor* cursor = QGuiApplication::overrideCursor();
                validacoes << (cursor ? int(cursor->shape()) : -1);
                if (antes)
                    antes(q);
            };
            const auto volta = qScopeGuard([&] { vista.BeforeOpen = antes; });
            QVERIFY(ModalDriver::click(tela, "B_Inconsistencia"));
            QCOMPARE(previews, 1);
            QVERIFY(validacoes.isEmpty());

            digitaHistorico("2", "AINDA SEM CADASTRO");
            QVERIFY(ModalDriver::click(tela, "B_Inconsistencia"));
            QCOMPARE(previews, 2);
            QVERIFY(!validacoes.isEmpty());
            for (int cursor : validacoes)
                QCOMPARE(cursor, int(Qt::WaitCursor));
            QVERIFY(!QGuiApplication::overrideCursor());
        });
        QVERIFY(dialogs.messages().isEmpty());
    }

    void leaving_data() {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("resposta"); // to the question, when one is asked
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("ready, answered No")
            << "PAGTO FORNECEDOR" << int(Dialog::No) << true << false;
        QTest::newRow("ready, answered Yes")
            << "PAGTO FORNECEDOR" << int(Dialog::Yes) << true << true;
        QTest::newRow("inconsistencies left: no question")
            << "ESTORNO SEM CADASTRO" << 0 << false << true;
    }

    // Sair (or Esc) asks first only when the import could be posted, and rolls the
    // import back; the import dialog stays open.
    void leaving() {
        QFETCH(QString, historico);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, fecha);
        ScriptedDialogs dialogs;
        stage({line(kDay1, historico, "D", 10, "1")});
        if (pergunta)
            dialogs.expect(Dialog::Kind::Confirmation, Dialog::Button(resposta));
        revisa([&] {
            ModalDriver::pressKey(tela, Qt::Key_Escape);
            QCOMPARE(tela->isVisible(), !fecha);
            QCOMPARE(Data_Base().InTransaction(), !fecha);
        });
        QCOMPARE(dialogs.messageTexts(),
                 pergunta ? QStringList{"Deseja realmente sair sem gravar o extrato importado?"}
                          : QStringList{});
        if (pergunta)
            QCOMPARE(dialogs.messages().at(0).buttons, Dialog::YesNo);
        QCOMPARE(dialogoFechado, 0);
    }

    void refusedPostingKeepsTheScreen_data() {
        QTest::addColumn<bool>("extratoDepois"); // kDay2's statement made after the staging
        QTest::addColumn<bool>("removeArquivo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("existing statement")
            << true << false << int(Dialog::Kind::Warning)
            << "Já existe um Extrato Importado para a data 11/12/2026";
        QTest::newRow("file gone")
            << false << true << int(Dialog::Kind::Plain) << "Processo Cancelado!\n";
    }

    // A refused or failed posting shows why and leaves the screen and the dialog open.
    void refusedPostingKeepsTheScreen() {
        QFETCH(bool, extratoDepois);
        QFETCH(bool, removeArquivo);
        QFETCH(int, tipo);
        QFETCH(QString, inicio);
        ScriptedDialogs dialogs;
        stage({line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1"),
               line(kDay2, "PAGTO FORNECEDOR", "D", 20, "2")});
        if (extratoDepois) {
            // Another workstation posts a day after the staging checked it: only the
            // posting's own check finds it.
            Query outro(Data_Base());
            outro.SQL().SetText(
                QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                               "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                               "VALUES (990002, 1, :DIA, 'A', 'M')"));
            outro.ParamByName("DIA").SetAsDate(kDay2);
            outro.ExecSQL();
        }
        if (removeArquivo)
            QVERIFY(QFile::remove(context->arquivo));
        dialogs.expect(Dialog::Kind(tipo));
        revisa([&] {
            QVERIFY(ModalDriver::click(tela, "B_Grava"));
            QVERIFY(tela->isVisible());
        });
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().at(0).text.startsWith(inicio),
                 qPrintable(dialogs.messages().at(0).text));
        QCOMPARE(dialogoFechado, 0);
    }

    // A file whose opening balance does not follow the balance kept for the account's last
    // posted day: the first day's tab is yellow and, on that day, the warning names both
    // balances, the day and the difference; posting stays possible. The file's balances
    // show beside it, the stated opening balance that does not add up in red.
    void warnsOfAGapInTheBalancesOnTheFirstDay() {
        Query kept(Data_Base());
        kept.SQL().SetText(
            QStringLiteral("INSERT INTO KORVA_FIN.SALDO_EXTRATO_IMPORTADO SELECT "
                           "ID_EXTRATO_BANCARIO, 1, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, "
                           "1000, %1 FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                           "SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO = '2026-12-01'")
                .arg(Data_Base().dialect().serverNow()));
        kept.ExecSQL();
        const std::vector<StagingLine> lines = {line(kDay1, "DEPOSITO EM DINHEIRO", "C", 300, "1"),
                                                line(kDay1, "TARIFA DOC", "D", 7.5, "2"),
                                                line(kDay2, "PAGTO FORNECEDOR", "D", 100, "3")};
        // The bank states as the opening balance the end of the first day (1242.50); the
        // closing balance 1142.50 less the movements gives 950.00 before the file.
        stage(lines, balancesOf(lines, 124250, 114250));
        const QString aviso =
            QStringLiteral("Saldo inicial do arquivo (950,00) difere do saldo final do dia "
                           "01/12/2026 (1.000,00): diferença -50,00. Pode faltar um arquivo entre "
                           "01/12 e 10/12.");
        revisa([&] {
            verificaPronta();
            QVERIFY(tela->TabControl_Data->styleSheet().contains(
                QStringLiteral("tab:first { background: rgb(255, 221, 0)")));
            QCOMPARE(tela->TabControl_Data->tabToolTip(0), aviso);
            QVERIFY(tela->Lbl_Continuidade->isVisible());
            QCOMPARE(tela->Lbl_Continuidade->text(), aviso);
            QCOMPARE(tela->Lbl_Continuidade->palette().color(QPalette::Window),
                     QColor(255, 221, 0));

            QVERIFY(tela->GroupBox_Saldos->isVisible());
            const auto saldo = [&](int coluna) {
                return tela->findChild<QLabel*>(QStringLiteral("Lbl_Saldo_1_%1").arg(coluna));
            };
            QCOMPARE(saldo(1)->text(), QStringLiteral("1.242,50"));
            QCOMPARE(saldo(2)->text(), QStringLiteral("300,00"));
            QCOMPARE(saldo(3)->text(), QStringLiteral("107,50"));
            QCOMPARE(saldo(4)->text(), QStringLiteral("1.142,50"));
            QCOMPARE(saldo(5)->text(), QStringLiteral("-292,50"));
            QCOMPARE(corDoTexto(saldo(5)), QColor(Qt::red));
            QVERIFY(tela->Lbl_SaldoInicial->text().contains(
                QStringLiteral("O banco informa como saldo inicial o saldo do fim do dia "
                               "10/12/2026.")));

            // Another day: the warning stays on its tab.
            QTabBar* abas = tela->TabControl_Data;
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
            QCOMPARE(abas->currentIndex(), 1);
            QVERIFY(!tela->Lbl_Continuidade->isVisible());
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
            QVERIFY(tela->Lbl_Continuidade->isVisible());
            QVERIFY(tela->B_Grava->isEnabled());
        });
    }
};

QTEST_MAIN(TestExtratoBancarioImportacaoExtrato)
#include "tst_ExtratoBancarioImportacaoExtrato.moc"
