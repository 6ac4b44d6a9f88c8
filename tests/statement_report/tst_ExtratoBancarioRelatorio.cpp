// The print screen of the statement screen over the demo database, on the embedded
// database and on PostgreSQL: the listing of account 1's statements and the conference
// of one statement, read from the pages the preview window shows; the listing of an
// empty period and of no account; page numbering over two pages; the PDF file; and
// "&Imprime" going through the print dialog.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "LongDescriptions.h"
#include "ModalDriver.h"
#include "PlacedTexts.h"
#include "ScreenFixture.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_Preview.h"
#include "framework/NumEdit.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioRelatorio.h"

namespace {

QString textOf(const ReportPage& page, const QString& name) {
    return textsOf(page.named(name)).join(u'|');
}

// The detail lines of a page, one text per line: its fields joined by '|' in placing
// order.
QStringList detailLines(const ReportPage& page) {
    QStringList lines;
    double top = -1;
    for (const PlacedItem* item : page.inBand(BandKind::Detail)) {
        if (item->kind != PlacedItem::Kind::Text)
            continue;
        if (std::abs(item->rectMm.top() - top) > 0.01) {
            lines << item->text;
            top = item->rectMm.top();
        } else {
            lines.last() += u'|' + item->text;
        }
    }
    return lines;
}

struct Previewed {
    std::vector<ReportPage> pages;
    QString printScreenTitle;
    bool maximised = false;
    QString zoom;
};

} // namespace

class TestExtratoBancarioRelatorio : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    std::unique_ptr<TF_ExtratoBancario> screen;

    void sql(const QString& statement) { server->execute(statement); }

    // Account 1 (Bradesco 12345-6) chosen through the account search, as the user does,
    // and its statements of `first` to `last` listed.
    void listAccountOne(const QDate& first, const QDate& last) {
        screen->AdrockDateTimeEdit1->setDate(first);
        screen->AdrockDateTimeEdit2->setDate(last);
        ScreenFixture::chooseInAccountSearch(1);
        QVERIFY(ModalDriver::typeText(screen.get(), "Edit_Conta", "12345"));
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QCOMPARE(screen->Sequencial_Conta_Corrente.toInt(), 1);
        QVERIFY(ModalDriver::click(screen.get(), "B_Localiza"));
    }

    // The statement screen's print button: the print screen opens, the report named by
    // `radio` is checked and shown with "&Visualiza"; the preview's pages are read and
    // both windows closed.
    Previewed preview(const QString& radio) {
        Previewed seen;
        ModalDriver::whenModal([&](QWidget* print) {
            seen.printScreenTitle = print->windowTitle();
            QVERIFY(ModalDriver::click(print, radio));
            ModalDriver::whenModal([&](QWidget* window) {
                auto* preview = qobject_cast<TF_Preview*>(window);
                QVERIFY(preview);
                seen.pages = preview->ppViewer1->pages();
                seen.maximised = preview->isMaximized();
                seen.zoom = preview->AdrockComboBox1->currentText();
                ModalDriver::pressKey(preview->NumEdit1, Qt::Key_Escape);
            });
            QVERIFY(ModalDriver::click(print, "B_Visualiza"));
            QVERIFY(ModalDriver::click(print, "B_Sair"));
        });
        // What the print button does (it is disabled over an empty list).
        screen->B_PrintClick();
        return seen;
    }

private slots:
    void initTestCase() { TF_ExtratoBancario::Tela_Relatorio = AbreRelatorioExtrato; }
    void cleanupTestCase() { TF_ExtratoBancario::Tela_Relatorio = nullptr; }
    void init() {
        server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
        QVERIFY(server->show(screen));
    }
    void cleanup() {
        ModalDriver::closeModals();
        screen.reset();
        server.reset();
    }

    // Account 1 over 23/11 to 01/12: the account under the title, one line per statement
    // with the origin as stored (empty for the statement without one), its number of
    // lines, totals and state, and the user and page in the footer.
    void listingShowsTheAccountAndOneLinePerStatement() {
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        const Previewed seen = preview("RB_Listagem");
        QCOMPARE(seen.printScreenTitle, "Imprime Extrato Bancário");
        QVERIFY(seen.maximised);
        QCOMPARE(seen.zoom, "Largura da Página");
        QCOMPARE(seen.pages.size(), std::size_t(1));
        const ReportPage& page = seen.pages.front();
        QCOMPARE(page.sizeMm, QSizeF(297, 210));

        QCOMPARE(textOf(page, "ppTitulo"), "Listagem Lançamento de Extrato Bancário");
        QCOMPARE(textsOf(page.inBand(BandKind::PageHeader)).mid(1, 15),
                 QStringList({"Banco:", "237", "-", "BANCO BRADESCO S.A.", "Agência:", "3381", "-",
                              "BRADESCO AV. PAULISTA", "Conta:", "12345", "-", "BRADESCO MOVIMENTO",
                              "Origem", "Data", "Lançamento"}));

        const QStringList lines = detailLines(page);
        QCOMPARE(lines.size(), 6);
        // Origin, day, lines, debit, credit, state; creation and reconciliation follow.
        const QStringList expected = {"M|23/11/2026|2|1.500,00|2.300,50|Conciliado",
                                      "A|24/11/2026|3|858,23|1.200,00|Divergente",
                                      "A|25/11/2026|3|434,50|5.000,00|Aberto",
                                      "|26/11/2026|1|99,90|0,00|Aberto",
                                      "M|27/11/2026|0|0,00|0,00|Aberto",
                                      "M|01/12/2026|2|0,00|368,27|Aberto"};
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(expected[i] + u'|'), qPrintable(lines[i]));
        QVERIFY2(lines[0].endsWith("|24/11/2026|KORVA"), qPrintable(lines[0]));

        // The origin starts under its heading; a total ends where its heading ends.
        const PlacedItem* origem = page.named("ppDBORIGEM").front();
        QCOMPARE(origem->rectMm.left(), kMargin + 3.4);
        const PlacedItem* debito = page.named("ppDBVALOR_DEBITO").front();
        const PlacedItem* titulo = page.named("ppTituloVALOR_DEBITO").front();
        QCOMPARE(debito->alignment, Qt::AlignRight);
        QVERIFY(std::abs(debito->rectMm.right() - titulo->rectMm.left() -
                         TextMeasure::widthMm(titulo->font, titulo->text)) < 0.01);

        QCOMPARE(textOf(page, "ppNomeUsuario"), "Usuário: " + UsuarioAtual());
        QCOMPARE(textOf(page, "ppEmpresa"), "VELDORIN SOFTWARE");
        QCOMPARE(textOf(page, "ppPagina"), "Página 1 de 1");
        QCOMPARE(textOf(page, "ppEmissaoLabel"), "Emissão:"); // whole: its item was too narrow
        QVERIFY(QRegularExpression(R"(^\d\d/\d\d/\d{4} \d\d:\d\d$)")
                    .match(textOf(page, "ppEmissao"))
                    .hasMatch());
    }

    // A listing without statements is its header alone: the account when one is chosen,
    // empty codes and names when none is.
    void listingWithoutStatementsPrintsTheHeaderOnly_data() {
        QTest::addColumn<bool>("account");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("account without statements in the period")
            << true << QStringList({"237", "3381", "12345"});
        QTest::newRow("no account chosen") << false << QStringList({"", "", ""});
    }
    void listingWithoutStatementsPrintsTheHeaderOnly() {
        QFETCH(bool, account);
        QFETCH(QStringList, codes);
        if (account)
            listAccountOne(QDate(2026, 1, 1), QDate(2026, 1, 31));
        QVERIFY(screen->MainTable.IsEmpty());
        const Previewed seen = preview("RB_Listagem");
        QCOMPARE(seen.pages.size(), std::size_t(1));
        const ReportPage& page = seen.pages.front();
        QVERIFY(page.inBand(BandKind::Detail).empty());
        QCOMPARE(QStringList({textOf(page, "ppDBCODIGO_BANCO"), textOf(page, "ppDBCODIGO_AGENCIA"),
                              textOf(page, "ppDBNUMERO_CONTA")}),
                 codes);
        QCOMPARE(textOf(page, "ppTituloORIGEM"), "Origem");
        QCOMPARE(textOf(page, "ppPagina"), "Página 1 de 1");
    }

    // Forty more statements make two pages: the header on each, every statement once,
    // and each page numbered of two.
    void longListingNumbersItsPages() {
        for (int day = 0; day < 40; ++day)
            sql(QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO,"
                               " SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)"
                               " VALUES (%1, 1, '%2', 'A', 'M')")
                    .arg(100 + day)
                    .arg(QDate(2027, 1, 1).addDays(day).toString(Qt::ISODate)));
        listAccountOne(QDate(2026, 11, 1), QDate(2027, 3, 1));
        QCOMPARE(screen->MainTable.RecordCount(), 46);
        const Previewed seen = preview("RB_Listagem");
        QCOMPARE(seen.pages.size(), std::size_t(2));
        QCOMPARE(detailLines(seen.pages[0]).size() + detailLines(seen.pages[1]).size(), 46);
        for (const ReportPage& page : seen.pages) {
            QCOMPARE(textOf(page, "ppDBNOME_BANCO"), "BANCO BRADESCO S.A.");
            QCOMPARE(textOf(page, "ppPagina"), QStringLiteral("Página %1 de 2").arg(page.number));
            // The last line stays above the footer.
            const auto detail = page.inBand(BandKind::Detail);
            QVERIFY(detail.back()->rectMm.bottom() <=
                    page.named("ppLinhaRodape").front()->rectMm.top());
        }
    }

    // The conference of the divergent statement of 24/11, chosen on the screen after the
    // lines of another statement were read: the statement block, its three lines with
    // commitment and cost object, and the logo when the company has one.
    void conferencePrintsTheSelectedStatement_data() {
        QTest::addColumn<bool>("logo");
        QTest::newRow("company with a logo") << true;
        QTest::newRow("company without a logo") << false;
    }
    void conferencePrintsTheSelectedStatement() {
        QFETCH(bool, logo);
        if (!logo)
            sql("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = NULL");
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        QVERIFY(screen->MainTable.Locate("ID_EXTRATO_BANCARIO", 1));
        screen->Q_ExtratoBancario.Open();
        QVERIFY(screen->MainTable.Locate("ID_EXTRATO_BANCARIO", 2));

        const Previewed seen = preview("RB_Conferencia");
        QCOMPARE(seen.pages.size(), std::size_t(1));
        const ReportPage& page = seen.pages.front();
        QCOMPARE(page.sizeMm, QSizeF(297, 210));
        QCOMPARE(textOf(page, "ppTitulo"), "Conferência Extrato Bancário");
        QCOMPARE(page.named("ppTitulo").front()->rectMm.right(), kMargin + 284.2);

        const QStringList block = {"ppTextEmpresa", "ppTextData",    "ppTextContaCorrente",
                                   "ppTextBanco",   "ppTextAgencia", "ppTextSituacao"};
        QStringList values;
        for (const QString& name : block)
            values << textOf(page, name);
        QCOMPARE(values, QStringList({"( 01) Korva Demonstração Indústria e Comércio Ltda",
                                      "24/11/2026", "12345 - 6", "237 - BANCO BRADESCO S.A.",
                                      "3381 - BRADESCO AV. PAULISTA", "Divergente"}));
        QCOMPARE(textOf(page, "ppLabelContaCorrente"), "Conta Corrente:");
        QCOMPARE(textOf(page, "ppTituloContaContabil"), "Conta Contábil");

        QCOMPARE(detailLines(page),
                 QStringList({"102|TARIFA BANCÁRIA|000201|TAR|12,90|3201|DESPESAS BANCÁRIAS||",
                              "101|PAGAMENTO A FORNECEDOR|000202|PAY|845,33|3101|"
                              "FORNECEDORES|30|COMERCIAL",
                              "110|COBRANÇA RECEBIDA|000203|CRE|1.200,00||||"}));

        const auto images = page.named("ppImage1");
        QCOMPARE(images.size(), std::size_t(1));
        QCOMPARE(images.front()->rectMm.size(), QSizeF(46.8, 17.7));
        QCOMPARE(images.front()->image.isNull(), !logo);

        QCOMPARE(textsOf(page.inBand(BandKind::PageFooter)).mid(0, 3),
                 QStringList({"VELDORIN SOFTWARE", "Usuário:", UsuarioAtual()}));
        QCOMPARE(textOf(page, "ppPagina"), "Página 1 de 1");
        QCOMPARE(page.named("ppPagina").front()->rectMm.right(), kMargin + 284.2);
    }

    // The listing as a PDF file: pdftotext reads the title, the account, the lines and
    // the footer, on a landscape A4 page.
    void listingPdfHoldsTheReport() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        TF_ExtratoBancarioRelatorio relatorio(*screen);
        relatorio.SequencialContaCorrente = screen->Sequencial_Conta_Corrente;
        QTemporaryDir folder;
        const QString pdf = folder.filePath("listagem.pdf");
        ReportDevices::writePdf(ReportLayout::run(relatorio.PreparaRelatorio()), pdf);

        QProcess process;
        process.start(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& expected :
             {QStringLiteral("Listagem Lançamento de Extrato Bancário"),
              QStringLiteral("BANCO BRADESCO S.A."), QStringLiteral("Total Crédito"),
              QStringLiteral("1.500,00"), QStringLiteral("2.300,50"), QStringLiteral("Divergente"),
              QStringLiteral("Usuário: ") + UsuarioAtual(), QStringLiteral("Página 1 de 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));

        QProcess info;
        info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
        if (info.waitForFinished(30000) && info.exitCode() == 0) {
            const QString about = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(about.contains("842 x 595") || about.contains("841.89 x 595.276"),
                     qPrintable(about));
        }
    }

    // Descriptions and documents as long as their registers hold, printed to a PDF file:
    // every word that pdftotext finds on a line lies inside one column of the conference
    // (the columns' places and widths from the layout of the report), the cut texts end
    // with an ellipsis and the amounts print whole.
    void conferencePdfKeepsEveryFieldInItsColumn() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QCOMPARE(LongDescriptions::apply(server->database()), QString());
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        QVERIFY(screen->MainTable.Locate("ID_EXTRATO_BANCARIO", 2));
        TF_ExtratoBancarioRelatorio relatorio(*screen);
        relatorio.RB_Conferencia->setChecked(true);
        QTemporaryDir folder;
        const QString pdf = folder.filePath("conferencia.pdf");
        ReportDevices::writePdf(ReportLayout::run(relatorio.PreparaRelatorio()), pdf);

        QProcess process;
        process.start(pdftotext, {"-bbox", "-enc", "UTF-8", pdf, "-"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString html = QString::fromUtf8(process.readAllStandardOutput());

        struct Column {
            const char* field;
            double left, right;
        };
        const Column columns[] = {{"CODIGO_HISTORICO_BANCARIO", 0, 17.2},
                                  {"DESCRICAO_HIST_BANCARIO", 18.5, 18.5 + 62.7},
                                  {"DOCUMENTO", 82.3, 104.5},
                                  {"CODIGO_ESPECIE_MOVIMENTO", 104.5, 123.6},
                                  {"VALOR", 123.6, 152.9},
                                  {"CODIGO_EMPENHO", 154.8, 182.8},
                                  {"DESCRICAO_EMPENHO", 184.2, 184.2 + 44.7},
                                  {"CODIGO_OBJETO_CUSTO", 229.7, 244.2},
                                  {"DESCRICAO_OBJETOCUSTO", 245.8, 245.8 + 38.4}};
        constexpr double kPointMm = 25.4 / 72.0;
        constexpr double kSlack = 0.3; // glyph edges against the item's box
        const double detailTop = kMargin + 55.6;
        const double footerTop = 210 - kMargin - 4.0;
        QMap<QString, QStringList> byColumn;
        const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto found = it.next();
            const double left = found.captured(1).toDouble() * kPointMm - kMargin;
            const double top = found.captured(2).toDouble() * kPointMm;
            const double right = found.captured(3).toDouble() * kPointMm - kMargin;
            const QString text = found.captured(4);
            if (top < detailTop || top > footerTop)
                continue;
            const Column* column = nullptr;
            for (const Column& c : columns)
                if (left >= c.left - kSlack && left <= c.right)
                    column = &c;
            QVERIFY2(
                column,
                qPrintable(QStringLiteral("\"%1\" at %2 mm is in no column").arg(text).arg(left)));
            QVERIFY2(right <= column->right + kSlack,
                     qPrintable(QStringLiteral("\"%1\" of %2 ends at %3 mm, past %4 mm")
                                    .arg(text, QString::fromLatin1(column->field))
                                    .arg(right)
                                    .arg(column->right)));
            byColumn[QString::fromLatin1(column->field)] << text;
        }
        QCOMPARE(byColumn.value("VALOR"), QStringList({"12,90", "845,33", "1.200,00"}));
        QCOMPARE(byColumn.value("CODIGO_EMPENHO"), QStringList({"3201", "3101"}));
        const QString descricoes = byColumn.value("DESCRICAO_HIST_BANCARIO").join(u' ');
        QVERIFY2(descricoes.startsWith("HISTÓRICO MUITO LONGA") && descricoes.count(u'…') == 3,
                 qPrintable(descricoes));
        for (const char* field : {"DOCUMENTO", "DESCRICAO_EMPENHO", "DESCRICAO_OBJETOCUSTO"})
            QVERIFY2(byColumn.value(field).join(u' ').contains(u'…'), field);
    }

    // Both reports in the three languages, printed to a PDF file: the fixed texts are in
    // the language (the title read by pdftotext), and no word pdftotext finds is cut (an
    // ellipsis) or reaches past the right margin, the demo's data (but the server's user)
    // being short enough for every column.
    void reportsPrintWholeInEveryLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("conference");
        QTest::addColumn<QString>("title");
        QTest::newRow("listing, Portuguese")
            << 1 << false << "Listagem Lançamento de Extrato Bancário";
        QTest::newRow("listing, Spanish") << 2 << false << "Listado de extractos bancarios";
        QTest::newRow("listing, English") << 3 << false << "Bank statement listing";
        QTest::newRow("conference, Portuguese") << 1 << true << "Conferência Extrato Bancário";
        QTest::newRow("conference, Spanish") << 2 << true << "Verificación del extracto bancario";
        QTest::newRow("conference, English") << 3 << true << "Bank statement check";
    }
    void reportsPrintWholeInEveryLanguage() {
        QFETCH(int, language);
        QFETCH(bool, conference);
        QFETCH(QString, title);
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        QVERIFY(screen->MainTable.Locate("ID_EXTRATO_BANCARIO", 2));
        LanguageDispatcher::instance().setLanguage(language);
        const auto portuguese =
            qScopeGuard([] { LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese); });
        TF_ExtratoBancarioRelatorio relatorio(*screen);
        relatorio.SequencialContaCorrente = screen->Sequencial_Conta_Corrente;
        relatorio.RB_Conferencia->setChecked(conference);
        QTemporaryDir folder;
        const QString pdf = folder.filePath("relatorio.pdf");
        ReportDevices::writePdf(ReportLayout::run(relatorio.PreparaRelatorio()), pdf);

        QProcess process;
        process.start(pdftotext, {"-bbox", "-enc", "UTF-8", pdf, "-"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString html = QString::fromUtf8(process.readAllStandardOutput());
        constexpr double kPointMm = 25.4 / 72.0;
        const QRegularExpression word(
            R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        QStringList words;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto found = it.next();
            const QString text = found.captured(2);
            words << text;
            // (the user's name is data, as long as the server's user: its column may cut it)
            const bool userName = text.endsWith(u'…') && UsuarioAtual().startsWith(text.chopped(1));
            QVERIFY2(!text.contains(u'…') || userName, qPrintable(text + " is cut"));
            QVERIFY2(found.captured(1).toDouble() * kPointMm <= 297 - kMargin + 0.3,
                     qPrintable(text + " reaches past the margin"));
        }
        const QString all = words.join(u' ');
        QVERIFY2(all.contains(title), qPrintable(all));
    }

    // "&Imprime" prints through the print dialog, which offers printing to a file;
    // cancelling it prints nothing and leaves the print screen open.
    void printButtonOpensThePrintDialog() {
        listAccountOne(QDate(2026, 11, 23), QDate(2026, 12, 1));
        bool printDialog = false;
        bool toFile = false;
        bool stillOpen = false;
        ModalDriver::whenModal([&](QWidget* print) {
            QVERIFY(ModalDriver::click(print, "RB_Conferencia"));
            ModalDriver::whenModal([&](QWidget* dialog) {
                auto* printer = qobject_cast<QPrintDialog*>(dialog);
                printDialog = printer != nullptr;
                toFile = printer && printer->testOption(QAbstractPrintDialog::PrintToFile);
                dialog->close();
            });
            QVERIFY(ModalDriver::click(print, "B_Imprime"));
            stillOpen = print->isVisible();
            ModalDriver::click(print, "B_Sair");
        });
        screen->B_PrintClick();
        QVERIFY(printDialog);
        QVERIFY(toFile);
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(TestExtratoBancarioRelatorio)
#include "tst_ExtratoBancarioRelatorio.moc"
