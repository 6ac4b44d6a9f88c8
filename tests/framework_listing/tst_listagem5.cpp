// The grid listing: the columns of a grid on the default report page, turned to landscape
// when they pass the margin, a column that fits nowhere left out, the alignments of the
// two kinds of grid, the company logo, and the browse screens' print button.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ListingFixture.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_Preview.h"
#include "framework/U_Listagem5.h"
#include "platform/data/DataSetModel.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportViewer.h"
#include "shell/U_Datamodule_Library.h"

Q_DECLARE_METATYPE(TF_Listagem5::GridKind)

namespace {

using Kind = TF_Listagem5::GridKind;

const QStringList kTitles{"Código", "Nome", "Valor", "Dia", "Momento"};

double px(double pixels) {
    return TF_Relatorio_Default5::mm(pixels);
}

// A grid over the dataset with the given column widths in pixels.
struct Grid {
    explicit Grid(const QList<int>& widths = {}) : query(Data_Base()) {
        fillSmallDataset(query);
        query.Open();
        model = new DataSetModel(query, &view);
        view.setModel(model);
        for (int c = 0; c < widths.size(); ++c)
            view.setColumnWidth(c, widths[c]);
    }
    Query query;
    QTableView view;
    DataSetModel* model;
};

QStringList textsOf(const ReportPage& page, BandKind band, const QString& prefix) {
    QStringList texts;
    for (const PlacedItem* item : page.inBand(band))
        if (item->kind == PlacedItem::Kind::Text && item->name.startsWith(prefix))
            texts << item->text;
    return texts;
}

const PlacedItem* one(const ReportPage& page, const QString& name) {
    const auto found = page.named(name);
    return found.size() == 1 ? found.front() : nullptr;
}

// A browse screen of the dataset that keeps the default printout.
class TF_Listavel : public TF_EntryGrid5 {
public:
    QTableView* DBGrid1;
    TF_Listavel() {
        setWindowTitle("Bancos");
        fillSmallDataset(MainTable);
        DBGrid1 = new QTableView(this);
        DBGrid1->setModel(DS_MainTable);
        ClientLayout()->addWidget(DBGrid1);
        Grid = DBGrid1;
    }
};

} // namespace

class TestListagem5 : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenFixture> server;

private slots:
    void initTestCase() { server = std::make_unique<ScreenFixture>(); }
    void cleanupTestCase() { server.reset(); }
    void cleanup() { server->setSessionCompany(1); }

    void portraitListingOfTheGridsColumnsAndRows() {
        Grid grid;
        TF_Listagem5 listing;
        listing.CriaRelatorio(&grid.view);
        listing.QRLabel1->caption = "Listagem Bancos";
        listing.QuickRep.printDateTime = QDateTime(QDate(2026, 12, 15), QTime(7, 3, 9));
        const auto pages = ReportLayout::run(listing.QuickRep);
        QCOMPARE(pages.size(), size_t(1));
        const ReportPage& page = pages[0];
        QCOMPARE(page.sizeMm, QSizeF(210, 297));
        QCOMPARE(textsOf(page, BandKind::PageHeader, "ColumnHeader_"), kTitles);
        QCOMPARE(textsOf(page, BandKind::Detail, "Detail_"),
                 (QStringList{"1", "Banco Alfa", "1.234,50", "01/12/2026", "01/12/2026 08:30:00",
                              "2", "Banco Beta", "",         "",           "02/12/2026 09:00:00",
                              "3", "Caixa Gama", "-20,00",   "03/12/2026", "03/12/2026 10:15:00",
                              "4", "Delta",      "0,75",     "04/12/2026", "04/12/2026 17:45:00"}));
        QCOMPARE(textsOf(page, BandKind::PageHeader, "QRLabel1"), QStringList{"Listagem Bancos"});
        QCOMPARE(textsOf(page, BandKind::PageFooter, "QR"),
                 (QStringList{" KORVA - Sistemas Corporativos", "Emissão:", "15/12/2026 07:03:09",
                              "Página:", "1"}));
        // The rules of the default page are off in the listing.
        QVERIFY(page.named("QRShape2").empty());
        QVERIFY(page.named("ShapeRodape").empty());
        // Columns start 10 pixels right of the previous one, from the left margin; the
        // titles stand on the silver strip under the logo.
        const PlacedItem* first = one(page, "ColumnHeader_CODIGO");
        const PlacedItem* second = one(page, "ColumnHeader_NOME");
        QVERIFY(first && second);
        QCOMPARE(first->rectMm.left(), 10 + px(10));
        QCOMPARE(second->rectMm.left(), first->rectMm.right() + px(10));
        QVERIFY(first->font.bold());
        const PlacedItem* strip = one(page, "ColumnHeaderBand1");
        QVERIFY(strip);
        QCOMPARE(strip->fill, QColor(192, 192, 192));
        QVERIFY(strip->rectMm.top() >= one(page, "QRImage1")->rectMm.bottom());
    }

    void columnsThatPassTheMargin_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("listed");
        // 10 + 5 × 110 pixels end at 560, within the 718 of a portrait page.
        QTest::newRow("all fit") << QList<int>{100, 100, 100, 100, 100} << false << kTitles;
        // The fifth column ends at 800: landscape (1047 pixels) holds all five.
        QTest::newRow("one column too many")
            << QList<int>{150, 150, 150, 150, 150} << true << kTitles;
        // 1100 pixels fit nowhere; the narrower columns after it still take its place.
        QTest::newRow("one column fits nowhere")
            << QList<int>{100, 1100, 100, 100, 100} << true
            << QStringList{"Código", "Valor", "Dia", "Momento"};
    }
    void columnsThatPassTheMargin() {
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QFETCH(QStringList, listed);
        Grid grid(widths);
        TF_Listagem5 listing;
        listing.CriaRelatorio(&grid.view);
        const auto pages = ReportLayout::run(listing.QuickRep);
        const ReportPage& page = pages.at(0);
        QCOMPARE(page.sizeMm, landscape ? QSizeF(297, 210) : QSizeF(210, 297));
        QCOMPARE(textsOf(page, BandKind::PageHeader, "ColumnHeader_"), listed);
        QCOMPARE(textsOf(page, BandKind::Detail, "Detail_").size(), listed.size() * 4);
        const double right = page.sizeMm.width() - 10;
        for (const PlacedItem* item : page.inBand(BandKind::Detail))
            QVERIFY(item->rectMm.right() <= right + 1e-6);
        // The footer's date, time and page number move right with the page; the title
        // and the strip follow the right margin.
        const double shift = landscape ? px(328) : 0;
        QCOMPARE(one(page, "QRLabel5")->rectMm.left(), 10 + px(300) + shift);
        QCOMPARE(one(page, "QRLabel6")->rectMm.left(), 10 + px(590) + shift);
        QVERIFY(qAbs(one(page, "QRSysData2")->rectMm.right() - right) < 0.5);
        QCOMPARE(one(page, "QRLabel1")->rectMm.right(), right);
        QCOMPARE(one(page, "ColumnHeaderBand1")->rectMm.right(), right);
        QCOMPARE(one(page, "QRLabel4")->rectMm.left(), 10.0);
    }

    void alignmentFollowsTheGridKind_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<bool>>("right"); // CODIGO, NOME, VALOR, DIA, MOMENTO
        QTest::newRow("data grid")
            << Kind::DataGrid << QList<bool>{true, false, true, false, false};
        QTest::newRow("table view")
            << Kind::TableView << QList<bool>{true, true, true, false, true};
        QTest::newRow("banded view")
            << Kind::BandedTableView << QList<bool>{true, true, true, false, true};
    }
    void alignmentFollowsTheGridKind() {
        QFETCH(Kind, kind);
        QFETCH(QList<bool>, right);
        Grid grid;
        TF_Listagem5 listing;
        listing.CriaRelatorio(&grid.view, kind);
        QCOMPARE(listing.columns().size(), 5);
        for (int c = 0; c < 5; ++c) {
            const auto expected = right[c] ? Qt::AlignRight : Qt::AlignLeft;
            QCOMPARE(listing.columns()[c].title->alignment, expected);
            QCOMPARE(listing.columns()[c].text->alignment, expected);
        }
    }

    void bandedViewListsOnlyItsVisibleColumns_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("data grid") << Kind::DataGrid << kTitles;
        QTest::newRow("table view") << Kind::TableView << kTitles;
        QTest::newRow("banded view")
            << Kind::BandedTableView << QStringList{"Código", "Valor", "Dia", "Momento"};
    }
    void bandedViewListsOnlyItsVisibleColumns() {
        QFETCH(Kind, kind);
        QFETCH(QStringList, listed);
        Grid grid;
        grid.view.setColumnHidden(1, true);
        TF_Listagem5 listing;
        listing.CriaRelatorio(&grid.view, kind);
        QStringList titles;
        for (const auto& column : listing.columns()) {
            titles << column.title->caption;
            QVERIFY(column.title->rectMm.width() > 0);
        }
        QCOMPARE(titles, listed);
    }

    void logoOfTheSessionCompanyLoadedOnce() {
        TF_Listagem5 listing;
        auto pages = ReportLayout::run(listing.QuickRep);
        const PlacedItem* logo = one(pages.at(0), "QRImage1");
        QVERIFY(logo && !logo->image.isNull());
        QCOMPARE(logo->rectMm.size(), QSizeF(px(145), px(61)));
        QCOMPARE(listing.QRImage1Tag, 1);
        // Laid out again (as for each page header), the logo is not read again.
        listing.QRImage1->image = QImage();
        pages = ReportLayout::run(listing.QuickRep);
        QVERIFY(one(pages.at(0), "QRImage1")->image.isNull());

        // A company without a logo: the box stays, empty, and the listing still prints.
        server->setSessionCompany(2);
        TF_Listagem5 withoutLogo;
        pages = ReportLayout::run(withoutLogo.QuickRep);
        logo = one(pages.at(0), "QRImage1");
        QVERIFY(logo && logo->image.isNull());
    }

    void gridWithoutDatasetGivesAnEmptyListing() {
        QStandardItemModel model(2, 2);
        QTableView view;
        view.setModel(&model);
        TF_Listagem5 listing;
        listing.CriaRelatorio(&view);
        listing.CriaRelatorio(nullptr);
        QVERIFY(listing.columns().isEmpty());
        QCOMPARE(listing.QuickRep.pipeline(), nullptr);
        const auto pages = ReportLayout::run(listing.QuickRep);
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(pages[0].inBand(BandKind::Detail).empty());
        QCOMPARE(textsOf(pages[0], BandKind::PageFooter, "QRLabel6"), QStringList{"Página:"});
    }

    void longListingGoesOnOverPagesWithTheColumnTitles() {
        Query query(Data_Base());
        query.SQL().SetText("SELECT CODIGO_BANCO AS CODIGO, NOME FROM KORVA_FIN.BANCO");
        query.AddField("CODIGO", FieldType::Integer, "Código");
        query.AddField("NOME", FieldType::String, "Nome");
        query.Open();
        // Enough rows for three pages: the bank list repeated.
        RowPipeline rows;
        for (int copy = 0; copy < 40; ++copy)
            for (int row = 0; row < query.RecordCount(); ++row)
                rows.append({{"CODIGO", query.valueAt(row, 0)}, {"NOME", query.valueAt(row, 1)}});
        const int count = rows.RecordCount();
        QTableView view;
        DataSetModel model(query);
        view.setModel(&model);
        TF_Listagem5 listing;
        listing.CriaRelatorio(&view);
        listing.QuickRep.setPipeline(std::make_shared<RowPipeline>(rows));
        const auto pages = ReportLayout::run(listing.QuickRep);
        QVERIFY(pages.size() >= 2);
        int lines = 0;
        for (const ReportPage& page : pages) {
            QCOMPARE(textsOf(page, BandKind::PageHeader, "ColumnHeader_"),
                     (QStringList{"Código", "Nome"}));
            QCOMPARE(textsOf(page, BandKind::PageFooter, "QRSysData2"),
                     QStringList{QString::number(page.number)});
            lines += textsOf(page, BandKind::Detail, "Detail_CODIGO").size();
        }
        QCOMPARE(lines, count);
    }

    void pdfOfTheListingReadsAsItsText() {
        Grid grid;
        TF_Listagem5 listing;
        listing.CriaRelatorio(&grid.view);
        listing.QRLabel1->caption = "Listagem Bancos";
        QTemporaryDir folder;
        const QString pdf = folder.filePath("listagem.pdf");
        ReportDevices::writePdf(ReportLayout::run(listing.QuickRep), pdf, "Listagem Bancos");
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* expected :
             {"Listagem Bancos", "Código", "Momento", "Banco Alfa", "1.234,50",
              "03/12/2026 10:15:00", "KORVA - Sistemas Corporativos", "Emissão:", "Página:"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + " missing in:\n" + text));
        // Columns side by side on one line, in grid order.
        QVERIFY(text.contains(QRegularExpression("Código +Nome +Valor +Dia +Momento")));
        QVERIFY(text.contains(QRegularExpression("1 +Banco Alfa +1.234,50 +01/12/2026")));
    }

    void printButtonPreviewsTheListingOfTheGrid() {
        TF_Listavel screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(screen.B_Print->isEnabled());
        QStringList shown;
        ModalDriver::whenModal([&](QWidget* window) {
            auto* preview = qobject_cast<TF_Preview*>(window);
            QVERIFY(preview);
            const ReportPage& page = preview->ppViewer1->pages().at(0);
            shown = textsOf(page, BandKind::PageHeader, "");
            shown += textsOf(page, BandKind::Detail, "Detail_NOME");
            ModalDriver::click(window, "B_Sair");
        });
        screen.B_Print->click();
        QCOMPARE(shown, (QStringList{"Listagem Bancos", "Código", "Nome", "Valor", "Dia", "Momento",
                                     "Banco Alfa", "Banco Beta", "Caixa Gama", "Delta"}));
    }

    // The listing's preview opens zoomed to fit the whole page, and saves the listing as a
    // PDF file, the format its file dialog offers first.
    void listingPreviewFitsThePageAndSavesAPdf() {
        TF_Listavel screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        dialogs.chooseFile(folder.filePath("bancos")); // no suffix typed
        ReportViewer::ZoomSetting zoom = ReportViewer::ZoomSetting::Percentage;
        QString zoomText;
        bool maximised = false;
        ModalDriver::whenModal([&](QWidget* window) {
            auto* preview = qobject_cast<TF_Preview*>(window);
            QVERIFY(preview);
            zoom = preview->ppViewer1->zoomSetting();
            zoomText = preview->AdrockComboBox1->currentText();
            maximised = preview->isMaximized();
            QVERIFY(ModalDriver::click(window, "B_Salva"));
            ModalDriver::click(window, "B_Sair");
        });
        screen.B_Print->click();
        QCOMPARE(zoom, ReportViewer::ZoomSetting::WholePage);
        QCOMPARE(zoomText, QString("Página Inteira"));
        QVERIFY(maximised);
        QCOMPARE(dialogs.calls().size(), 1);
        const Dialog::FileRequest request = dialogs.calls().at(0).file;
        QCOMPARE(request.filters.value(request.filterIndex), QString("Arquivo PDF (*.pdf)"));
        QCOMPARE(request.defaultSuffix, QString("pdf"));
        const QString pdf = folder.filePath("bancos.pdf");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains("Listagem Bancos") && text.contains("Banco Alfa"), qPrintable(text));
    }
};

QTEST_MAIN(TestListagem5)
#include "tst_listagem5.moc"
