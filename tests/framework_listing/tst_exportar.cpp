// The print screens' export: the query to a workbook file (read back from the file's
// sheet XML), the report to a PDF file (read back with pdftotext), the export dialog and
// the export that types each value by its text.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include "ListingFixture.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "platform/report/ReportItem.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// The whole message is compared, so this text has to change together with the one the screen
// shows.
const QString kErroArquivo = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                             "programa: Office ou OpenOffice.";
const QString kSobrescrever =
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";

// With -p the member goes to standard output and nothing is extracted to disk. If the file, the
// member or the tool is missing, the result is empty, the readers below find no elements, and the
// test fails on its missing cells. The wait ends after 20 seconds at the latest.
QByteArray unzip(const QString& path, const QString& member) {
    QProcess process;
    process.start("unzip", {"-p", path, member});
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

// The number format of each cell style of the workbook, by the style's index.
QStringList cellFormats(const QString& path) {
    // Holds only the formats the workbook declares itself. A built-in format has no entry here, so
    // its style gets an empty text and readWorkbook treats the cell as a plain number.
    QMap<QString, QString> codes; // the workbook's own number formats, by their id
    QStringList formats;
    QXmlStreamReader styles(unzip(path, "xl/styles.xml"));
    // The xf element also occurs in cellStyleXfs. Counting those would shift the list, and a
    // cell's style index would then point at the wrong format.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::EndElement && styles.name() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = styles.attributes();
        // The declared formats come before cellXfs in a styles part, so a single pass has every
        // code at hand when the xf elements refer to it.
        if (styles.name() == u"numFmt")
            codes[attributes.value("numFmtId").toString()] =
                attributes.value("formatCode").toString();
        else if (styles.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && styles.name() == u"xf")
            formats << codes.value(attributes.value("numFmtId").toString());
    }
    return formats;
}

// A sheet as "A1" → "text:…", "number:…" (a plain number), "number[pattern]:…" (a number
// shown in that pattern) or "date:…" (a number with a date format), plus the widths of
// its columns ("col1" → width) and its name ("sheet").
QMap<QString, QString> readWorkbook(const QString& path) {
    // Formats and shared strings are loaded before the sheet, because its cells hold only indexes
    // into them.
    const QStringList formats = cellFormats(path);
    QStringList shared;
    QXmlStreamReader strings(unzip(path, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared << strings.readElementText();
    QMap<QString, QString> cells;
    QXmlStreamReader book(unzip(path, "xl/workbook.xml"));
    while (!book.atEnd())
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == u"sheet")
            cells["sheet"] = book.attributes().value("name").toString();
    QXmlStreamReader sheet(unzip(path, "xl/worksheets/sheet1.xml"));
    // These are remembered from the c element until its v child arrives, since reference, type and
    // style are attributes of the cell while the value is nested inside it.
    QString ref, type, style;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = sheet.attributes();
        // A col element may cover several columns; its width is stored under the first of them.
        if (sheet.name() == u"col") {
            cells["col" + attributes.value("min").toString()] =
                attributes.value("width").toString();
        } else if (sheet.name() == u"c") {
            ref = attributes.value("r").toString();
            type = attributes.value("t").toString();
            style = attributes.value("s").toString();
        } else if (sheet.name() == u"v") {
            // A cell gets an entry only when it has a value. That is why the tests can use "not
            // contained" for an empty cell as well as for one that was never written.
            const QString value = sheet.readElementText();
            // Type "s" means the value is an index into the shared strings. Other values are told
            // apart by their format: none gives "number:", one with "yy" in it gives "date:", and
            // any other is shown in brackets, as in "number[#,0.00;-#,0.00]:1500".
            if (type == "s")
                cells[ref] = "text:" + shared.value(value.toInt());
            else if (const QString format = formats.value(style.toInt());
                     style.isEmpty() || format.isEmpty())
                cells[ref] = "number:" + value;
            else if (format.contains("yy"))
                cells[ref] = "date:" + value;
            else
                cells[ref] = "number[" + format + "]:" + value;
        }
    }
    return cells;
}

// Spreadsheets count days so that, from March 1900 on, the number equals the days since
// 30/12/1899. For 01/12/2026 this gives 46357.
QString serial(const QDate& date) {
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

// The "-" sends the text to standard output. The layout option can leave blanks and a page break
// around it, so callers trim the result. It is empty if the file or the tool is missing.
QString pdfText(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The single label in the title is all the text of the report, so reading the PDF back tells which
// report was written to it.
void makeReport(Report& report, const QString& text) {
    report.title.add<ReportLabel>("Capa", QRectF(0, 0, 100, 6), text);
}

} // namespace

class TestExportar : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;
    // Created anew for every test and every table row, like the folder, so neither messages nor
    // files carry over; only the server is shared.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<QTemporaryDir> folder;

private slots:
    void initTestCase() { server = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { server.reset(); }
    void init() {
        dialogs = std::make_unique<ScriptedDialogs>();
        folder = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        // Runs after each test and requires that every expected dialog was really shown. A test
        // that expects a message thus fails when the message never came, without checking it
        // itself.
        QCOMPARE(dialogs->pendingAnswers(), 0);
        dialogs.reset();
    }

    void workbookCellsFollowTheFieldTypes() {
        Query query(Data_Base());
        fillSmallDataset(query);
        query.Open();
        // Moves off the first record so that the check on RecNo at the end can tell whether the
        // export, which has to walk all the rows, came back.
        query.SetRecNo(3);
        TF_Print_Form5 screen;
        const QString path = folder->filePath("bancos.xlsx");
        dialogs->expect(Dialog::Kind::Confirmation, Dialog::Yes);
        screen.exportar_excel2(query, path);

        const auto cells = readWorkbook(path);
        QCOMPARE(cells["sheet"], QStringLiteral("Relatório"));
        // The titles are the labels with their accents, "Código" and not the column name CODIGO.
        QCOMPARE(
            (QStringList{cells["A1"], cells["B1"], cells["C1"], cells["D1"], cells["E1"]}),
            (QStringList{"text:Código", "text:Nome", "text:Valor", "text:Dia", "text:Momento"}));
        // E2 appears on both sides, so this compares only the first four cells. The moment has a
        // fraction that is checked by its first digits on its own.
        QCOMPARE((QStringList{cells["A2"], cells["B2"], cells["C2"], cells["D2"], cells["E2"]}),
                 (QStringList{"number:1", "text:Banco Alfa", "number[###,###,##0.00]:1234.5",
                              "date:" + serial(QDate(2026, 12, 1)), cells["E2"]}));
        // 08:30 is 8.5 of 24 hours, or 0.354166 and so on. Only the leading digits are compared,
        // because the last ones depend on how the writer rounds.
        QVERIFY(cells["E2"].startsWith("date:" + serial(QDate(2026, 12, 1)) + ".35416")); // 08:30
        // A missing amount is 0; a missing day is an empty cell, not the calendar's day zero.
        QCOMPARE(cells["C3"], QStringLiteral("number[###,###,##0.00]:0"));
        QVERIFY(!cells.contains("D3"));
        QCOMPARE(cells["C4"], QStringLiteral("number[###,###,##0.00]:-20"));
        // The title and four records fill rows 1 to 5, so anything in row 6 would be one record
        // too many.
        QVERIFY(!cells.contains("A6"));
        QCOMPARE(query.RecNo(), 3); // the screen's record stays where it was

        const auto& asked = dialogs->messages().at(0);
        QCOMPARE(asked.title, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(asked.text,
                 QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));
        QCOMPARE(asked.buttons, Dialog::YesNo);
        // Answering Yes has to open the file just written, and that is the last call recorded.
        QCOMPARE(dialogs->calls().back().url, QUrl::fromLocalFile(path)); // AbrePlanilha
    }

    void workbookOfAnEmptyQueryHoldsTheTitlesOnly() {
        Query query(Data_Base());
        fillSmallDataset(query);
        // Goes after the ORDER BY that ends the small dataset. The query opens with all its fields
        // but no record, so the titles can only come from the fields.
        query.SQL().Add("LIMIT 0");
        query.Open();
        TF_Print_Form5 screen;
        // The name has no extension and must be used as it stands, since the workbook is read back
        // from this exact path.
        const QString path = folder->filePath("vazio");
        QFile old(path); // an old file is replaced without a question
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("velho") == 5);
        old.close();
        dialogs->expect(Dialog::Kind::Confirmation, Dialog::No);
        screen.exportar_excel2(query, path);
        const auto cells = readWorkbook(path);
        QCOMPARE(cells["E1"], QStringLiteral("text:Momento"));
        QVERIFY(!cells.contains("A2"));
        // The only call is the question itself.
        QCOMPARE(dialogs->calls().size(), 1); // not opened after No
    }

    void workbookThatCannotBeWrittenShowsOneMessage() {
        Query query(Data_Base());
        fillSmallDataset(query);
        query.Open();
        TF_Print_Form5 screen;
        dialogs->expect(Dialog::Kind::Information);
        // The folder "nao" does not exist inside the fresh temporary folder, so the file cannot be
        // created. The single message also shows that the question about opening the workbook does
        // not follow a failure.
        screen.exportar_excel2(query, folder->filePath("nao/existe.xlsx"));
        QCOMPARE(dialogs->messageTexts(), QStringList{kErroArquivo});
    }

    // "content" is the text found in the file afterwards. The answer counts only where the file
    // exists, which is why the new file has NoButton.
    void pdfAsksBeforeReplacingAFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("content");
        QTest::newRow("new file") << false << int(Dialog::NoButton)
                                  << QStringList{"Relatório exportado com sucesso"} << "Novo";
        QTest::newRow("replaced") << true << int(Dialog::Yes)
                                  << QStringList{kSobrescrever, "Relatório exportado com sucesso"}
                                  << "Novo";
        QTest::newRow("kept") << true << int(Dialog::No) << QStringList{kSobrescrever} << "Antigo";
    }
    void pdfAsksBeforeReplacingAFile() {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, content);
        TF_Print_Form5 screen;
        const QString path = folder->filePath("relatorio.pdf");
        // The old file is written through the same export, which shows its own success message.
        // That message is expected and then cleared, so the list compared below holds only what
        // the second export showed.
        if (exists) {
            Report old;
            makeReport(old, "Antigo");
            dialogs->expect(Dialog::Kind::Information);
            screen.exportar_pdf(old, path);
            dialogs->clear();
            dialogs->expect(Dialog::Kind::Warning, Dialog::Button(answer));
        }
        Report report;
        makeReport(report, "Novo");
        // Works out whether a success message is due. With an old file the first message is the
        // question, so "replaced" has 2 against 1 and expects it, while "kept" has 1 against 1 and
        // does not. A new file has 1 against 0.
        if (messages.size() > (exists ? 1 : 0))
            dialogs->expect(Dialog::Kind::Information);
        screen.exportar_pdf(report, path);
        QCOMPARE(dialogs->messageTexts(), messages);
        // After No the file must still read "Antigo", so the question has to come before the file
        // is touched.
        QCOMPARE(pdfText(path).trimmed(), content);
    }

    void exportDialogWritesTheChosenFormat_data() {
        QTest::addColumn<QString>("chosen"); // from the save dialog; empty: typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("written");
        // The extension is added to the chosen name and does not replace the one it has, so a
        // workbook name ends in ".xlsx.pdf".
        QTest::newRow("pdf after choosing a workbook name") << "lista.xlsx"
                                                            << "" << 1 << "lista.xlsx.pdf";
        // A typed name is taken literally for a workbook; ".xlsx" is not added.
        QTest::newRow("typed name without extension") << ""
                                                      << "planilha" << 0 << "planilha";
    }
    void exportDialogWritesTheChosenFormat() {
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(int, format);
        QFETCH(QString, written);
        Query query(Data_Base());
        fillSmallDataset(query);
        query.Open();
        Report report;
        makeReport(report, "Listagem");
        TF_RelatorioExportar dialog;
        // Set by hand here, as the dialog is used without exportar_relatorio. It keeps plain
        // pointers, so the query and the report are declared before it and outlive it.
        dialog.Q_Registro = &query;
        dialog.ppRelatorio = &report;
        dialog.show();
        QCOMPARE(dialog.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        // isVisibleTo tells whether the button itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(!dialog.B_Detalhes->isVisibleTo(&dialog));
        QVERIFY(!dialog.B_Imprime->isVisibleTo(&dialog));
        QVERIFY(!dialog.B_Grafico->isVisibleTo(&dialog));
        QCOMPARE(dialog.B_Localiza->text(), QStringLiteral("&Salvar"));
        if (!chosen.isEmpty()) {
            dialogs->chooseFile(folder->filePath(chosen));
            dialog.b_arquivo->click();
            // Excel is still the chosen format while the file is picked, hence this suffix even in
            // the PDF row.
            QCOMPARE(dialogs->calls().back().file.defaultSuffix, QStringLiteral("xlsx"));
        } else {
            dialog.caminho->setText(folder->filePath(typed));
        }
        // The format changes after the path is set, so the name that gets written has to be
        // settled when saving, not when choosing the file.
        dialog.cxComboFormaExportar->setCurrentIndex(format);
        // A PDF ends with a plain message, closed with OK. A workbook ends with the question
        // whether to open it, answered No here.
        dialogs->answer(format == 1 ? Dialog::Ok : Dialog::No);
        dialog.B_Localiza->click();
        QVERIFY(QFile::exists(folder->filePath(written)));
        // Lists the whole folder, so a second file under another name, such as the one first
        // chosen, would fail too.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(dialog.isVisible()); // the dialog stays open after an export
    }

    // In Spanish and English every caption of the dialog is in that language.
    void exportDialogSpeaksOneLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, Sair, Salvar, Formato, Caminho
        QTest::newRow("Spanish") << 2
                                 << QStringList{"Exportar", "&Salir", "&Guardar", "Formato",
                                                "Ruta"};
        QTest::newRow("English") << 3 << QStringList{"Export", "E&xit", "&Save", "Format", "Path"};
    }
    void exportDialogSpeaksOneLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        LanguageDispatcher::instance().setLanguage(language);
        TF_RelatorioExportar dialog;
        // The captions are copied while the language is active and compared only after Portuguese
        // is back, because a failing check leaves the function and would leave the language
        // changed for the tests that follow.
        const QStringList seen{dialog.windowTitle(), dialog.B_Sair->text(),
                               dialog.B_Localiza->text(),
                               dialog.findChild<QLabel*>("Label1")->text(),
                               dialog.findChild<QLabel*>("Label2")->text()};
        LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese);
        QCOMPARE(seen, texts);
        // The same dialog has to follow the change back, not just take its language when it is
        // built.
        QCOMPARE(dialog.B_Localiza->text(), QStringLiteral("&Salvar"));
    }

    void exportDialogWithoutPathAsksForIt() {
        TF_RelatorioExportar dialog;
        dialog.show();
        // focusWidget() reports the focus of the active window only, so the dialog has to be made
        // active for the last check to mean anything.
        QApplication::setActiveWindow(&dialog);
        dialogs->expect(Dialog::Kind::Information);
        dialog.B_Localiza->click();
        QCOMPARE(dialogs->messageTexts(),
                 QStringList{"Não foi informado o caminho para salvar o arquivo. Por favor, "
                             "verifique!"});
        // After the message the cursor waits in the path edit, ready for the missing name.
        QCOMPARE(QApplication::focusWidget(), dialog.caminho);
    }

    void exportarRelatorioShowsTheDialogAndReleasesIt() {
        Query query(Data_Base());
        fillSmallDataset(query);
        query.Open();
        Report report;
        TF_Print_Form5 screen;
        // Starts at -1, so the check for 7 fails if the dialog never appeared and the handler did
        // not run.
        int columns = -1;
        ModalDriver::whenModal([&](QWidget* window) {
            auto* dialog = qobject_cast<TF_RelatorioExportar*>(window);
            QVERIFY(dialog);
            QCOMPARE(dialog->Q_Registro, &query);
            QCOMPARE(dialog->ppRelatorio, &report);
            columns = dialog->NumeroTotalColunas;
            ModalDriver::click(window, "B_Sair");
        });
        // Blocks until the handler presses B_Sair. The 7 is not the dataset's column count, so it
        // can reach the dialog only through this argument.
        screen.exportar_relatorio(query, report, 7);
        QCOMPARE(columns, 7);
        // The dialog must no longer be a child of the screen, or each export would leave another
        // one behind until the screen closes.
        QVERIFY(screen.findChildren<TF_RelatorioExportar*>().isEmpty());
    }

    // Both workbook writers: the titles are the fields' labels, a document of leading
    // zeros stays text, an amount is a number shown in the field's money format, also
    // where the row holds only the titles.
    void workbookShowsLabelsCodesAndMoney_data() {
        QTest::addColumn<bool>("byText");
        QTest::addColumn<bool>("empty");
        QTest::newRow("typed by the field") << false << false;
        QTest::newRow("typed by the text") << true << false;
        QTest::newRow("typed by the text, no rows") << true << true;
    }
    void workbookShowsLabelsCodesAndMoney() {
        QFETCH(bool, byText);
        QFETCH(bool, empty);
        Query query(Data_Base());
        // The condition 1 = 0 gives a query with its columns but no record, for the row that
        // checks the titles alone.
        query.SQL().SetText(
            QStringLiteral("SELECT '000201' AS DOCUMENTO, 1500 AS VALOR FROM DUAL") +
            (empty ? " WHERE 1 = 0" : ""));
        query.AddField("DOCUMENTO", FieldType::String, "Documento");
        query.AddField("VALOR", FieldType::Float, "Valor", "#,0.00;-#,0.00");
        query.Open();
        TF_Print_Form5 screen;
        const QString path = folder->filePath("extrato.xlsx");
        // The two writers end differently: exportar_excel only reports success, while
        // exportar_excel2 asks whether to open the workbook. The expected dialog has to match the
        // writer.
        if (byText) {
            dialogs->expect(Dialog::Kind::Information);
            screen.exportar_excel(query, path, 0);
        } else {
            dialogs->expect(Dialog::Kind::Confirmation, Dialog::No);
            screen.exportar_excel2(query, path);
        }
        const auto cells = readWorkbook(path);
        QCOMPARE((QStringList{cells["A1"], cells["B1"]}),
                 (QStringList{"text:Documento", "text:Valor"}));
        // Without records only the titles can be checked. Writing by the values' text has to cope
        // with having no value to look at.
        if (empty) {
            QVERIFY(!cells.contains("A2"));
            return;
        }
        // "000201" looks like a number, but as one it would lose its zeros and become 201. The
        // amount stays a number and takes its pattern from the field, also when the writer goes by
        // the text.
        QCOMPARE((QStringList{cells["A2"], cells["B2"]}),
                 (QStringList{"text:000201", "number[#,0.00;-#,0.00]:1500"}));
    }

    void workbookTypedByTheValuesText() {
        Query query(Data_Base());
        // The sort by the fourth column, 7 and then 8, fixes which record is in row 2 and which in
        // row 3.
        query.SQL().SetText("SELECT '0042' AS CONTA, '15/12/2026' AS DIA, 'Tarifa bancaria mensal' "
                            "AS HISTORICO, 7 AS SOBRA FROM DUAL UNION ALL SELECT '12,5', "
                            "'15/12/2026 10:30', NULL, 8 FROM DUAL ORDER BY 4");
        // The first three fields are strings, so a number or a date in their cells can only come
        // from reading the text.
        query.AddField("CONTA", FieldType::String, "Conta corrente");
        query.AddField("DIA", FieldType::String, "Dia");
        query.AddField("HISTORICO", FieldType::String, "H");
        query.AddField("SOBRA", FieldType::Integer, "Sobra");
        query.Open();
        TF_Print_Form5 screen;
        const QString path = folder->filePath("automacao.xlsx");
        dialogs->expect(Dialog::Kind::Information);
        // The last argument limits the columns, here to the first three; the calls below pass 0,
        // which writes all of them.
        screen.exportar_excel(query, path, 3);
        QCOMPARE(dialogs->messageTexts(), QStringList{"Relatório exportado com sucesso"});
        const auto cells = readWorkbook(path);
        QCOMPARE(cells["A1"], QStringLiteral("text:Conta corrente"));
        QCOMPARE(cells["A2"], QStringLiteral("text:0042")); // a code keeps its zeros
        // The decimal comma is read, so "12,5" is stored as the number 12.5, while "0042" in the
        // same column stays text. Each cell is decided on its own.
        QCOMPARE(cells["A3"], QStringLiteral("number:12.5"));
        QCOMPARE(cells["B2"], "date:" + serial(QDate(2026, 12, 15)));
        // 10:30 is 10.5 of 24 hours, exactly 0.4375 of a day.
        QVERIFY(cells["B3"].startsWith("date:" + serial(QDate(2026, 12, 15)) + ".4375"));
        QCOMPARE(cells["C2"], QStringLiteral("text:Tarifa bancaria mensal"));
        QVERIFY(!cells.contains("D1")); // three columns asked for
        // Widened: a title longer than the column by 3, a value by 5.
        // (the writer adds a few hundredths for its pixel rounding)
        QCOMPARE(int(cells["col1"].toDouble()), 17);
        // The longest value, "15/12/2026 10:30", has 16 characters, plus 5 makes 21. In the first
        // column the title "Conta corrente" decides with 14 plus 3, and in the third the 22
        // characters of the text plus 5 make 27.
        QCOMPARE(int(cells["col2"].toDouble()), 21);
        QCOMPARE(int(cells["col3"].toDouble()), 27);

        // An existing file is replaced only after the question.
        dialogs->clear();
        dialogs->expect(Dialog::Kind::Warning, Dialog::No);
        screen.exportar_excel(query, path, 0);
        QCOMPARE(dialogs->messageTexts(), QStringList{kSobrescrever});
        // The refused export asked for all columns, so a missing D1 shows that the three-column
        // file is still there.
        QVERIFY(!readWorkbook(path).contains("D1"));
        dialogs->clear();
        // The order matters: first the question about replacing, then the success message once the
        // file is written.
        dialogs->expect(Dialog::Kind::Warning, Dialog::Yes).expect(Dialog::Kind::Information);
        screen.exportar_excel(query, path, 0);
        // The fourth column appears now, which shows both that the file was replaced and that 0
        // means no limit. SOBRA has no display format, so it reads as a plain number.
        QCOMPARE(readWorkbook(path)["D2"], QStringLiteral("number:7"));
    }
};

// Provides main with a QApplication, which the screens and the export dialog need.
QTEST_MAIN(TestExportar)
#include "tst_exportar.moc"
