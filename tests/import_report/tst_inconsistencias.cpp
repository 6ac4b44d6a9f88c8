#include "PlacedTexts.h"
#include "StagedInconsistencies.h"
#include "TestDatabase.h"
#include "import/report/InconsistencyTexts.h"
#include "import/report/RB_Inconsistencias.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Language.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

class TestInconsistencias : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void groupsByKindWithErrorBesideSolution();
    void footerNamesTheSessionUserAndTheTimeOfIssue();
    void pdfFileHoldsTheReport();
    void kindHeadingRepeatsOnContinuedPages();
    void textsInTheClerksLanguage_data();
    void textsInTheClerksLanguage();

private:
    QString sessionUser();

    std::unique_ptr<TestDatabase> server_;
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
};

void TestInconsistencias::init() {
    server_ = std::make_unique<TestDatabase>();
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
    StagedInconsistencies::stage(*session_);
}

void TestInconsistencias::cleanup() {
    session_->DesfazTransacao();
    session_.reset();
    server_.reset();
}

QString TestInconsistencias::sessionUser() {
    Query q(*db_);
    q.SQL().SetText("SELECT " + db_->dialect().sessionUser() + " AS U FROM DUAL");
    q.AddField("U", FieldType::String);
    q.Open();
    return q.FieldByName("U").AsString();
}

// One group per kind label in the list's order, each inconsistency under its kind with
// the error and the solution in their columns, broken into lines that keep every word,
// once for each staged line it was found on, that line named by its day, document and
// history; and the count of those at the end.
void TestInconsistencias::groupsByKindWithErrorBesideSolution() {
    Query& list = session_->Q_Inconsistencias();
    QVERIFY(list.RecordCount() >= 6);
    list.SetRecNo(3);
    auto report = RB_Inconsistencias(*session_);
    const auto pages = ReportLayout::run(*report);
    QCOMPARE(list.RecNo(), 3); // the report reads the rows without moving the list

    QCOMPARE(pages.size(), std::size_t(1));
    const ReportPage& page = pages.front();
    QCOMPARE(page.sizeMm, QSizeF(210, 297));
    QCOMPARE(textsOf(page.named("ppTitulo")), QStringList({"Relatório de Inconsistências"}));
    QCOMPARE(page.named("ppTitulo").front()->rectMm.right(), 210 - kMargin);
    QCOMPARE(page.named("ppSolucao").front()->rectMm.left(), kMargin + 98.4);
    QCOMPARE(textsOf(page.named("ppDBTipo")),
             QStringList({"Agência", "Banco", "Conta", "Espécie de Movimento", "Histórico"}));
    for (const PlacedItem* box : page.named("ppFundoTipo"))
        QCOMPARE(box->fill, QColor(212, 212, 212));

    // Read the rows back from the placed lines in page order: a line right under the
    // memo's previous line continues its row, any other starts a new one under the
    // group header seen last. Every row is under its kind, every word kept.
    const auto erros = page.named("ppMemoErro");
    const auto solucoes = page.named("ppMemoSolucao");
    const double lineHeight = TextMeasure::lineHeightMm(erros.front()->font);
    auto rowsOf = [&](const QString& memo) {
        QStringList rows;
        QString group;
        const PlacedItem* previous = nullptr;
        for (const PlacedItem& item : page.items) {
            if (item.name == u"ppDBTipo")
                group = item.text;
            if (item.name != memo)
                continue;
            if (previous &&
                std::abs(item.rectMm.top() - previous->rectMm.top() - lineHeight) < 0.01)
                rows.last() += u' ' + item.text;
            else
                rows << group + u'|' + item.text;
            previous = &item;
        }
        return rows;
    };
    QStringList expectedErros, expectedSolucoes;
    for (int row = 0; row < list.RecordCount(); ++row) {
        const QString tipo = list.valueAt(row, list.FieldByName("TIPO").Index()).toString();
        expectedErros << tipo + u'|' +
                             list.valueAt(row, list.FieldByName("ERRO").Index()).toString();
        expectedSolucoes << tipo + u'|' +
                                list.valueAt(row, list.FieldByName("SOLUCAO").Index()).toString();
    }
    auto simplified = [](QStringList rows) {
        for (QString& r : rows)
            r = r.simplified();
        return rows;
    };
    // every inconsistency of the list, in its order and under its kind, once per line
    auto distinct = [&](QStringList rows) {
        rows = simplified(rows);
        rows.removeDuplicates();
        return rows;
    };
    QCOMPARE(distinct(rowsOf("ppMemoErro")), distinct(expectedErros));
    QCOMPARE(distinct(rowsOf("ppMemoSolucao")), distinct(expectedSolucoes));

    // each row names its line: the agency that is not registered is line 1002's, the
    // history without correspondence line 1003's, both of 10/12/2026
    const auto datas = page.named("ppDBData");
    const auto documentos = page.named("ppDBDocumento");
    const auto historicos = page.named("ppDBHistorico");
    const int linhas = int(documentos.size());
    QCOMPARE(int(datas.size()), linhas);
    QCOMPARE(int(historicos.size()), linhas);
    QVERIFY(linhas > list.RecordCount()); // a line can have several, an error several lines
    QStringList nomeadas;
    for (int i = 0; i < linhas; ++i)
        nomeadas << datas[i]->text + u' ' + documentos[i]->text + u' ' + historicos[i]->text;
    for (const char* linha :
         {"10/12/2026 1002 PAGTO FORNECEDOR", "10/12/2026 1003 ESTORNO QUALQUER",
          "11/12/2026 1004 DEPOSITO EM DINHEIRO"})
        QVERIFY2(nomeadas.contains(linha), qPrintable(nomeadas.join('|')));
    for (const PlacedItem* line : erros) {
        QCOMPARE(line->rectMm.left(), kMargin);
        QVERIFY(TextMeasure::widthMm(line->font, line->text) <= 92.3);
    }
    for (const PlacedItem* line : solucoes) {
        QCOMPARE(line->rectMm.left(), kMargin + 98.4);
        QVERIFY(TextMeasure::widthMm(line->font, line->text) <= 96.8);
    }
    // A long solution takes several justified lines and pushes the next row down.
    QVERIFY(solucoes.size() > erros.size());
    QVERIFY(std::any_of(solucoes.begin(), solucoes.end(),
                        [](const PlacedItem* line) { return line->justify; }));

    QCOMPARE(textsOf(page.named("ppTotalLabel")),
             QStringList({"Número de inconsistências encontradas: "}));
    QCOMPARE(textsOf(page.named("ppTotal")), QStringList({QString::number(linhas)}));
}

void TestInconsistencias::footerNamesTheSessionUserAndTheTimeOfIssue() {
    auto report = RB_Inconsistencias(*session_);
    report->printDateTime = QDateTime(QDate(2026, 12, 15), QTime(7, 3, 59));
    const auto pages = ReportLayout::run(*report);
    const ReportPage& page = pages.front();
    const QString user = sessionUser();
    QVERIFY(!user.isEmpty());
    QCOMPARE(textsOf(page.inBand(BandKind::PageFooter)),
             QStringList({"VELDORIN SOFTWARE", "Usuário:", user, "15/12/2026 07:03", "Emissão:"}));
    // The footer stands on the bottom margin, under everything else.
    QCOMPARE(page.named("ppLinhaRodape").front()->rectMm.top(), 297 - kMargin - 6);
}

// The file itself: pdftotext reads the title, the groups, the count and the footer.
void TestInconsistencias::pdfFileHoldsTheReport() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("inconsistencias.pdf");
    writeInconsistenciasPdf(*session_, pdf);

    QProcess process;
    process.start(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // (pdftotext writes the "fi" of a word drawn whole as its ligature)
    const QString text = QString::fromUtf8(process.readAllStandardOutput())
                             .replace(QChar(0xFB01), QStringLiteral("fi"))
                             .simplified();
    const int count = RB_Inconsistencias(*session_)->pipeline()->RecordCount();
    for (const QString& expected :
         {QStringLiteral("Relatório de Inconsistências"), QStringLiteral("Erro"),
          QStringLiteral("Solução"), QStringLiteral("Tipo: Agência"),
          QStringLiteral("Tipo: Histórico"), QStringLiteral("Agência não configurada no Sistema!"),
          QStringLiteral("10/12/2026 Documento: 1002 Histórico: PAGTO FORNECEDOR"),
          QStringLiteral("Número de inconsistências encontradas: %1").arg(count),
          QStringLiteral("VELDORIN SOFTWARE"), QStringLiteral("Usuário: ") + sessionUser(),
          QStringLiteral("Emissão:")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));

    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
    if (info.waitForFinished(30000) && info.exitCode() == 0) {
        const QString about = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(about.contains("(A4)"), qPrintable(about));
    }
}

// The report in the clerk's language: its fixed texts, the kinds, errors and solutions
// the session stored in Portuguese (which stay so in the staging table), with their
// account, agency, bank and history; no word cut (an ellipsis) in the PDF file.
void TestInconsistencias::textsInTheClerksLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("history"); // the solution of the unmatched history, whole
    QTest::newRow("Portuguese")
        << 1
        << QStringList{"Relatório de Inconsistências", "Tipo: Agência",
                       "Agência não configurada no Sistema!",
                       "Cadastrar a Agência 9999-2 no Cadastro de Agência.", "Emissão:"}
        << "Cadastrar o Histórico Bancário Correspondente de Crédito no Cadastro de Bancos na "
           "Guia Extrato Bancário, para o histórico ESTORNO QUALQUER e Banco 237. ";
    QTest::newRow("Spanish")
        << 2
        << QStringList{"Informe de inconsistencias",
                       "Tipo: Agencia",
                       "¡Agencia no configurada en el sistema!",
                       "Registrar la agencia 9999-2 en el registro de agencias.",
                       "¡Archivo inválido! ¡El código del banco no coincide!",
                       "Verificar si el banco indicado en el archivo es el 237 - Bradesco.",
                       "Emisión:"}
        << "Registrar el concepto bancario correspondiente de Crédito en el registro de bancos, "
           "pestaña Extracto bancario, para el concepto ESTORNO QUALQUER y el banco 237.";
    QTest::newRow("English")
        << 3
        << QStringList{"Inconsistency report",
                       "Type: Branch",
                       "Branch not set up in the system!",
                       "Register branch 9999-2 in the branch register.",
                       "Invalid file! The bank code does not match!",
                       "Check whether the bank given in the file is 237 - Bradesco.",
                       "Issued:"}
        << "Register the matching bank entry type for Credit in the bank register, Bank "
           "statement tab, for entry ESTORNO QUALQUER and bank 237.";
}

void TestInconsistencias::textsInTheClerksLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    QFETCH(QString, history);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    LanguageDispatcher::instance().setLanguage(language);
    const auto portuguese =
        qScopeGuard([] { LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese); });
    QTemporaryDir folder;
    const QString pdf = folder.filePath("inconsistencias.pdf");
    writeInconsistenciasPdf(*session_, pdf);

    QProcess process;
    process.start(pdftotext, {"-bbox", "-enc", "UTF-8", pdf, "-"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QRegularExpression word(R"re(<word [^>]*>([^<]*)</word>)re");
    QStringList words;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
         it.hasNext();)
        words << it.next().captured(1).replace(QChar(0xFB01), QStringLiteral("fi"));
    const QString text = words.join(u' ');
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
    for (const QString& part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + " not in: " + text));

    // stored in Portuguese, shown in the language
    Query stored(*db_);
    stored.SQL().SetText("SELECT SOLUCAO FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO "
                         "WHERE TIPO = 'H'");
    stored.AddField("SOLUCAO", FieldType::String);
    stored.Open();
    const QString solution = stored.FieldByName("SOLUCAO").AsString();
    QVERIFY2(solution.startsWith("Cadastrar o Histórico Bancário"), qPrintable(solution));
    QCOMPARE(InconsistencyTexts::shown(solution), history);
}

QTEST_MAIN(TestInconsistencias)
#include "tst_inconsistencias.moc"

// A kind whose lines go on over a page break: each page starts with its "Tipo:" heading
// before any line, so no page shows lines without their kind.
void TestInconsistencias::kindHeadingRepeatsOnContinuedPages() {
    StagedInconsistencies::stageUnknownAgency(*session_, 40);
    auto report = RB_Inconsistencias(*session_);
    const auto pages = ReportLayout::run(*report);
    QVERIFY(pages.size() >= 2);
    int lines = 0;
    for (const ReportPage& page : pages) {
        const auto headings = page.named("ppDBTipo");
        const auto documentos = page.named("ppDBDocumento");
        QVERIFY2(!headings.empty(), qPrintable(QString::number(page.number)));
        QVERIFY(!headings.front()->text.isEmpty());
        QCOMPARE(textsOf(page.named("ppTipo")).value(0), QStringLiteral("Tipo:"));
        if (!documentos.empty())
            QVERIFY(headings.front()->rectMm.top() < documentos.front()->rectMm.top());
        lines += int(documentos.size());
    }
    QVERIFY(lines >= 40); // every staged line, once for each of its inconsistencies
}
