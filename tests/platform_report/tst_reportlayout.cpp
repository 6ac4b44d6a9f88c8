/*
 * Lays out small reports built in code and compares the placed items, their texts and their
 * rectangles in page millimetres, with worked-out positions. Most tests take the base report from
 * listing(), change its bands or groups, and pass it to ReportLayout::run; a few run the same
 * report a second time after switching one group setting. Expected positions rest on the measures
 * set in listing(), so changing a margin or band height there shifts the numbers in many tests.
 * Where a result depends on the font, the expected value is measured with TextMeasure instead of
 * being written as a number.
 */
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"

#include <QTest>
#include <memory>

namespace {

// In millimetres; it absorbs the rounding in summed heights and measured widths.
constexpr double kTolerance = 1e-6;

// TIPO serves as the group key, ERRO as the printed text and VALOR as the amount to sum; a row
// made without an amount adds 0 to a sum.
QVariantMap row(const QString& tipo, const QString& erro, double valor = 0) {
    return {{"TIPO", tipo}, {"ERRO", erro}, {"VALOR", valor}};
}

// A4 portrait, 10 mm margins: a 5 mm header and footer, one 5 mm line per record.
std::unique_ptr<Report> listing(std::vector<QVariantMap> rows) {
    auto report = std::make_unique<Report>();
    report->page = PageSetup::a4(QPageLayout::Portrait, 10);
    report->setPipeline(std::make_shared<RowPipeline>(std::move(rows)));
    // With the 10 mm margin the header ends at 15, and the footer starts at 297 - 10 - 5 = 282.
    // Records therefore have the space from 15 to 282, the two numbers the tests below keep using.
    report->pageHeader.heightMm = 5;
    report->pageHeader.add<ReportLabel>("Titulo", QRectF(0, 0, 100, 5), "Listagem");
    report->pageFooter.heightMm = 5;
    // Item rectangles are relative to their band: this x of 150 becomes 160 on the page once the
    // left margin is added.
    report->pageFooter.add<ReportSystemVariable>("Pagina", QRectF(150, 0, 10, 5),
                                                 SystemVariable::PageNumber);
    report->pageFooter.add<ReportSystemVariable>("Paginas", QRectF(170, 0, 10, 5),
                                                 SystemVariable::PageCount);
    report->detail.heightMm = 5;
    report->detail.add<ReportDataField>("Erro", QRectF(0, 0, 100, 5), "ERRO");
    return report;
}

std::vector<QVariantMap> numberedRows(int count) {
    std::vector<QVariantMap> rows;
    // The first half gets type A and the rest B; with an odd count the integer division gives B
    // the extra row.
    for (int i = 1; i <= count; ++i)
        rows.push_back(row(i <= count / 2 ? "A" : "B", QStringLiteral("linha %1").arg(i)));
    return rows;
}

// Keeps the order of the items, so a comparison with a list checks the sequence as well as the
// contents. The items are read through plain pointers, so the pages that hold them must still be
// alive.
QStringList textsOf(const std::vector<const PlacedItem*>& items) {
    QStringList texts;
    for (const PlacedItem* item : items)
        texts << item->text;
    return texts;
}

// Nothing of the content may reach into the page footer or the bottom margin.
void checkContentAboveFooter(const std::vector<ReportPage>& pages, double footerTop) {
    // A failed check leaves this helper only: the test is marked as failed, but its caller carries
    // on with the next statement.
    for (const auto& page : pages)
        for (const auto& item : page.items)
            if (item.band != BandKind::PageFooter)
                QVERIFY2(item.rectMm.bottom() <= footerTop + kTolerance,
                         qPrintable(QStringLiteral("%1 on page %2 ends at %3")
                                        .arg(item.text)
                                        .arg(page.number)
                                        .arg(item.rectMm.bottom())));
}

} // namespace

// QTest runs the private slots; one with a matching _data slot runs once per row of that table,
// the others once.
class TestReportLayout : public QObject {
    Q_OBJECT
private slots:
    void bandsFollowTheirOrderOnThePage();
    void groupsWithHeadersFootersAndCounts();
    void pageBreaksKeepRecordsWholeAndNumberThePages();
    void groupHeaderGoesWithItsFirstRecord();
    void groupHeaderRepeatsOnTheGroupsNextPage();
    void memoGrowsWithItsText();
    void memoTallerThanAPageGoesOnOverTheNextPages();
    void fieldsInTheirDisplayFormat_data();
    void fieldsInTheirDisplayFormat();
    void noRecordsStillPrintsTitleAndSummary();
    void oneLineTextsStayInsideTheirItem_data();
    void oneLineTextsStayInsideTheirItem();
    void textsTakeTheRoomBesideThem_data();
    void textsTakeTheRoomBesideThem();
};

void TestReportLayout::bandsFollowTheirOrderOnThePage() {
    auto report = listing({row("A", "um"), row("A", "dois")});
    report->title.heightMm = 8;
    report->title.add<ReportLabel>("Capa", QRectF(0, 0, 100, 8), "Capa");
    report->summary.heightMm = 6;
    report->summary.add<ReportLabel>("Fim", QRectF(0, 1, 100, 5), "Fim");
    // A fixed print time makes the footer text predictable; the 41 seconds show that the printed
    // form stops at the minutes.
    report->printDateTime = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41));
    report->pageFooter.add<ReportSystemVariable>("Emissao", QRectF(100, 0, 40, 5),
                                                 SystemVariable::PrintDateTime);

    const auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(1));
    const ReportPage& page = pages.front();
    QCOMPARE(page.sizeMm, QSizeF(210, 297));
    // The texts come in the order header, title, records, summary, footer. The two 1s are page
    // number and page count.
    QCOMPARE(page.texts(),
             QStringList({"Listagem", "Capa", "um", "dois", "Fim", "1", "1", "07/03/2026 09:05"}));
    // Header at the top margin, title under it, each record under the last, the
    // summary after the last record with its item's offset, the footer on the bottom margin.
    QCOMPARE(page.named("Titulo").front()->rectMm.top(), 10.0);
    QCOMPARE(page.named("Titulo").front()->rectMm.left(), 10.0); // bands start at the margin
    QCOMPARE(page.named("Pagina").front()->rectMm.left(), 160.0);
    // Positions add up from the top: margin 10 + header 5 = 15 for the title, + 8 = 23 for the
    // first record, + 5 = 28 for the second, which ends at 33. The summary label has an offset of
    // 1 in its band, so it lands at 34.
    QCOMPARE(page.named("Capa").front()->rectMm.top(), 15.0);
    QCOMPARE(page.named("Erro").at(0)->rectMm.top(), 23.0);
    QCOMPARE(page.named("Erro").at(1)->rectMm.top(), 28.0);
    QCOMPARE(page.named("Fim").front()->rectMm.top(), 34.0);
    // 297 - 10: the footer sits on the bottom margin even though the records end far above it.
    QCOMPARE(page.named("Pagina").front()->rectMm.bottom(), 287.0);
}

void TestReportLayout::groupsWithHeadersFootersAndCounts() {
    // The rows arrive already ordered by TIPO, so each value forms one unbroken run. The C rows
    // have no amount, which gives a group whose sum is zero.
    auto report = listing({row("A", "a1", 1.5), row("A", "a2", 2), row("B", "b1", 10),
                           row("C", "c1"), row("C", "c2")});
    ReportGroup& group = report->addGroup("TIPO");
    group.header.heightMm = 6;
    group.header.add<ReportBox>("Fundo", QRectF(0, 0, 190, 6), QColor(212, 212, 212));
    group.header.add<ReportDataField>("Tipo", QRectF(2, 0.5, 50, 5), "TIPO");
    group.footer.heightMm = 5;
    auto& inGroup =
        group.footer.add<ReportCalc>("Soma", QRectF(0, 0, 30, 5), "VALOR", ReportCalc::Kind::Sum);
    // Ties the sum to its group. The amounts give 1.5 + 2 = 3,50 for A, then 10,00 for B and 0,00
    // for C; a running total would read 13,50 from B on.
    inGroup.resetGroup = "TIPO";
    inGroup.displayFormat = "0.00";
    report->summary.heightMm = 5;
    // No kind and no reset group are given: the calculation then counts records over the whole
    // report, 5 here, although ERRO holds text.
    report->summary.add<ReportCalc>("Total", QRectF(0, 0, 30, 5), "ERRO");

    const auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(1));
    QCOMPARE(textsOf(pages.front().named("Tipo")), QStringList({"A", "B", "C"}));
    QCOMPARE(textsOf(pages.front().named("Soma")), QStringList({"3,50", "10,00", "0,00"}));
    QCOMPARE(textsOf(pages.front().named("Total")), QStringList({"5"}));
    // Skips the page header's text and follows the change of group: the footer of A with its sum
    // comes before the header of B. The box adds no entry of its own to the texts.
    QCOMPARE(pages.front().texts().mid(1, 6), QStringList({"A", "a1", "a2", "3,50", "B", "b1"}));
    // The grey box lies behind its header, as wide and tall as the band.
    const PlacedItem* box = pages.front().named("Fundo").at(1);
    QCOMPARE(box->kind, PlacedItem::Kind::Box);
    QCOMPARE(box->fill, QColor(212, 212, 212));
    // Both items are those of group B. The field lies 0.5 mm down in the band and the box at 0, so
    // the box's top has to be 0.5 mm higher.
    QCOMPARE(box->rectMm.top(), pages.front().named("Tipo").at(1)->rectMm.top() - 0.5);
}

void TestReportLayout::pageBreaksKeepRecordsWholeAndNumberThePages() {
    // 287 - 5 (footer) - 15 (margin and header) = 267 mm: 53 records a page.
    auto report = listing(numberedRows(120));
    // 53 records take 265 of the 267 mm and a 54th would need 270, so the 120 records split into
    // 53, 53 and 14.
    const auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(3));
    QStringList records;
    for (const auto& page : pages) {
        records << textsOf(page.named("Erro"));
        QCOMPARE(textsOf(page.named("Titulo")), QStringList({"Listagem"}));
        QCOMPARE(textsOf(page.named("Pagina")), QStringList({QString::number(page.number)}));
        // The total has to be right on the first page too, where the number of pages still depends
        // on records yet to be placed.
        QCOMPARE(textsOf(page.named("Paginas")), QStringList({"3"}));
        QCOMPARE(page.named("Erro").front()->rectMm.top(), 15.0);
    }
    QCOMPARE(pages.at(0).named("Erro").size(), std::size_t(53));
    // Together with the first and last text below, this shows that no record is lost or printed
    // twice at a break: a record that does not fit moves whole to the next page.
    QCOMPARE(records.size(), 120);
    QCOMPARE(records.front(), QStringLiteral("linha 1"));
    QCOMPARE(records.back(), QStringLiteral("linha 120"));
    checkContentAboveFooter(pages, 282);
}

void TestReportLayout::groupHeaderGoesWithItsFirstRecord() {
    // 52 records of A fill the page to 1 mm above the footer's top (15 + 52 * 5 + 6 =
    // 281): the header of B still fits there, its first record does not.
    std::vector<QVariantMap> rows;
    for (int i = 0; i < 52; ++i)
        rows.push_back(row("A", "a"));
    rows.push_back(row("B", "b"));
    auto report = listing(rows);
    ReportGroup& group = report->addGroup("TIPO");
    // The 3 mm are chosen to hit the edge case. A's header and 52 records end at 15 + 3 + 260 =
    // 278; B's header would end at 281 and fit above 282, but its record would end at 286.
    group.header.heightMm = 3;
    group.header.add<ReportDataField>("Tipo", QRectF(0, 0, 50, 3), "TIPO");
    report->detail.heightMm = 5;

    auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(2));
    QCOMPARE(textsOf(pages.at(0).named("Tipo")), QStringList({"A"}));
    QCOMPARE(textsOf(pages.at(1).named("Tipo")), QStringList({"B"}));
    // The header moved along with its record and stands directly under the page header, with no
    // copy left behind on the first page.
    QCOMPARE(pages.at(1).named("Tipo").front()->rectMm.top(), 15.0);

    // The group is a reference into the report, so the second run sees the change. The header now
    // stays at the foot of page one while its record goes to page two.
    group.keepHeaderWithDetail = false;
    pages = ReportLayout::run(*report);
    QCOMPARE(textsOf(pages.at(0).named("Tipo")), QStringList({"A", "B"}));
}

void TestReportLayout::memoGrowsWithItsText() {
    // Two paragraphs: 60 equal words that have to be wrapped, and a short one after the explicit
    // line break. Together they make the 61 words counted below.
    const QString longText = QString("palavra ").repeated(60).trimmed() + "\nfim";
    auto report = listing({row("A", longText), row("A", "curto")});
    // Takes the one-line field of listing() out, so the memo alone prints ERRO.
    report->detail.clear();
    report->detail.heightMm = 5;
    auto& memo = report->detail.add<ReportMemo>("Memo", QRectF(0, 0, 60, 4), "ERRO");
    memo.justify = true;
    // A marker at the top of the band: its position on the page shows where each record starts,
    // however tall the memo has become.
    report->detail.add<ReportLabel>("Marca", QRectF(100, 0, 10, 5), "x");

    const auto pages = ReportLayout::run(*report);
    // A memo is placed as one item per line, so this list holds the lines of both records in
    // sequence.
    const auto lines = pages.front().named("Memo");
    const double lineHeight = TextMeasure::lineHeightMm(memo.font);
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.back()->text, QStringLiteral("curto"));
    // The last line belongs to the second record and is left off, which leaves the lines of the
    // long text.
    const auto first = std::vector<const PlacedItem*>(lines.begin(), lines.end() - 1);
    QCOMPARE(first.back()->text, QStringLiteral("fim"));
    QStringList words;
    for (std::size_t i = 0; i < first.size(); ++i) {
        QVERIFY(TextMeasure::widthMm(memo.font, first[i]->text) <= 60 + kTolerance);
        // Lines follow each other at exactly one line height, from the top of the first record at
        // 15.
        QCOMPARE(first[i]->rectMm.top(), 15 + i * lineHeight);
        words << first[i]->text.split(' ', Qt::SkipEmptyParts);
    }
    QCOMPARE(words.size(), 61); // no word lost in the breaking
    // Every line but a paragraph's last is spread over the width.
    QVERIFY(first.front()->justify);
    // The line before last ends the long paragraph, and the last one is the whole of the short
    // paragraph. Spreading either would pull a few words apart over 60 mm.
    QVERIFY(!first.at(first.size() - 2)->justify);
    QVERIFY(!first.back()->justify);
    // The next record starts below the grown band.
    const auto marks = pages.front().named("Marca");
    // The band ends with its last line: the 1 mm that the design leaves under the memo (5 - 4) is
    // not added to the grown height.
    QCOMPARE(marks.at(1)->rectMm.top(), 15 + first.size() * lineHeight);
}

void TestReportLayout::memoTallerThanAPageGoesOnOverTheNextPages() {
    QStringList paragraphs;
    // Each paragraph is short enough for one line of 100 mm, so lines and paragraphs can be
    // matched one to one.
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("parágrafo %1").arg(i);
    auto report = listing({row("A", "antes"), row("A", paragraphs.join('\n')), row("A", "depois")});
    report->detail.clear();
    report->detail.heightMm = 5;
    report->detail.add<ReportMemo>("Memo", QRectF(0, 0, 100, 5), "ERRO");

    const auto pages = ReportLayout::run(*report);
    // Only a lower limit, as the number of pages depends on the line height of the font.
    QVERIFY(pages.size() >= 2);
    QStringList all;
    for (const auto& page : pages)
        all << textsOf(page.named("Memo"));
    // 1 + 150 + 1 lines, collected over all pages; the comparisons below then show that splitting
    // the memo keeps their order and drops none at a page break.
    QCOMPARE(all.size(), 152);
    QCOMPARE(all.at(0), QStringLiteral("antes"));
    QCOMPARE(all.mid(1, 150), paragraphs);
    QCOMPARE(all.last(), QStringLiteral("depois"));
    // The long record starts on a page of its own and continues under the next header.
    QCOMPARE(pages.at(1).named("Memo").front()->text, QStringLiteral("parágrafo 1"));
    QCOMPARE(pages.at(1).named("Memo").front()->rectMm.top(), 15.0);
    checkContentAboveFooter(pages, 282);
}

void TestReportLayout::fieldsInTheirDisplayFormat_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // The pattern is written with a comma for thousands and a point for decimals; the output has
    // them the other way round.
    QTest::newRow("money") << QVariant(1234567.5) << "###,###,##0.00"
                           << "1.234.567,50";
    // The sign is kept, and the optional # places leave no stray separators in front of a small
    // number.
    QTest::newRow("negative money") << QVariant(-0.5) << "###,###,##0.00"
                                    << "-0,50";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 2)) << "dd/mm/yyyy"
                          << "02/01/2026";
    // MM is read by its place: the month between day and year, the minutes after the hour.
    // Upper-case letters work like the lower-case ones of the row above.
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(13, 4)))
                               << "DD/MM/YYYY HH:MM"
                               << "02/01/2026 13:04";
    // A null value prints as nothing, not as 0,00.
    QTest::newRow("null") << QVariant() << "###,##0.00"
                          << "";
    // Text that is not a number passes through a number format unchanged.
    QTest::newRow("text as it is") << QVariant("Conta") << "0.00"
                                   << "Conta";
}

void TestReportLayout::fieldsInTheirDisplayFormat() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    Report report;
    // One record with the single column V. The field is the only item added to this report, so its
    // text depends on value and format alone.
    report.setPipeline(std::make_shared<RowPipeline>(std::vector<QVariantMap>{{{"V", value}}}));
    report.detail.add<ReportDataField>("Campo", QRectF(0, 0, 50, 5), "V", format);
    const auto pages = ReportLayout::run(report);
    QCOMPARE(textsOf(pages.front().named("Campo")), QStringList({text}));
}

void TestReportLayout::noRecordsStillPrintsTitleAndSummary() {
    auto report = listing({});
    // Without records no group ever starts, so this header must not appear in the texts below.
    report->addGroup("TIPO").header.add<ReportDataField>("Tipo", QRectF(0, 0, 50, 5), "TIPO");
    report->title.add<ReportLabel>("Capa", QRectF(0, 0, 50, 5), "Capa");
    report->summary.add<ReportCalc>("Total", QRectF(0, 0, 30, 5), "ERRO");
    // The callback runs before the title is placed, so the caption it sets is the one that prints.
    // The item is looked up by the name it was added with.
    report->BeforePrint = [](Report& r) { r.item<ReportLabel>("Capa")->caption = "Vazio"; };

    const auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(1));
    // The count over no records prints 0 rather than an empty text, and the report still has one
    // page with its header and footer.
    QCOMPARE(pages.front().texts(), QStringList({"Listagem", "Vazio", "0", "1", "1"}));
}

// The slots defined after this line run as well, since the class declares them above.
QTEST_MAIN(TestReportLayout) // fonts need the GUI application
#include "tst_reportlayout.moc"

// A text longer than its item is cut at the right and ends with an ellipsis, so the
// next column stays readable; one that fits prints whole. Fields and labels alike.
void TestReportLayout::oneLineTextsStayInsideTheirItem_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << QStringLiteral("TARIFA BANCÁRIA") << false;
    QTest::newRow("one letter") << QStringLiteral("W") << false;
    // Six copies of the 23 characters give 138, shortened to 120: far too wide for either item,
    // with spaces to stop at.
    QTest::newRow("120 characters")
        << QStringLiteral("PAGAMENTO A FORNECEDOR ").repeated(6).left(120) << true;
    // No space anywhere, so the cut has to work inside a word.
    QTest::newRow("one long word") << QStringLiteral("X").repeated(120) << true;
}

void TestReportLayout::oneLineTextsStayInsideTheirItem() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    auto report = listing({row("A", text)});
    // Puts the same text in a label beside the field, so one run covers both kinds of item: the
    // field takes it from the record, the label from its caption.
    report->detail.add<ReportLabel>("Fixo", QRectF(110, 0, 30, 5), text);
    const auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(1));
    for (const QString& name : {QStringLiteral("Erro"), QStringLiteral("Fixo")}) {
        const auto found = pages.front().named(name);
        QCOMPARE(found.size(), std::size_t(1));
        const PlacedItem& item = *found.front();
        // Measured against the placed rectangle, not the designed one, because a label may have
        // been widened.
        QVERIFY2(TextMeasure::widthMm(item.font, item.text) <= item.rectMm.width() + kTolerance,
                 qPrintable(name + ": " + item.text));
        if (name == "Erro") // a field keeps to its column, whatever room lies beside it
            QCOMPARE(item.rectMm.width(), 100.0);
        if (!cut && name == "Erro") {
            QCOMPARE(item.text, text);
        } else if (cut) {
            QVERIFY2(item.text.endsWith(u'…'), qPrintable(item.text));
            // Without the ellipsis the rest must be an unchanged beginning of the text; the size
            // check then asks for at least two of its characters in front of the ellipsis.
            QVERIFY(text.startsWith(item.text.chopped(1)));
            QVERIFY(item.text.size() > 2);
        }
    }
}

// A text wider than its item prints whole where its band leaves room beside it (a footer
// caption in a longer language), up to the next item or the box around it, and is cut
// only there; the room is taken on the side its alignment grows to.
void TestReportLayout::textsTakeTheRoomBesideThem_data() {
    // Held as a plain int in the table and turned back into Qt::Alignment by the test.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRectF>("neighbour"); // empty: nothing beside it
    QTest::addColumn<bool>("boxed");
    // Both edges are relative to the band, without the page margin. Below 0 here means that the
    // left edge is the item's right edge, 105, less the text's width.
    QTest::addColumn<double>("expectedLeft");
    QTest::addColumn<double>("expectedRight"); // < 0: the text's own width from the left
    QTest::addColumn<bool>("whole");
    const QRectF none;
    QTest::newRow("left-aligned, free room")
        << int(Qt::AlignLeft) << none << false << 100.0 << -1.0 << true;
    // The neighbour overlaps the caption in height (1 to 4 against 0.5 to 4.7), so the text may
    // grow by 1 mm to 106 and is cut there.
    QTest::newRow("left-aligned, next item")
        << int(Qt::AlignLeft) << QRectF(106, 1, 20, 3) << false << 100.0 << 106.0 << false;
    // Same x, but it starts at 6, below the caption's end at 4.7; without a shared height it does
    // not limit the text.
    QTest::newRow("item below is no obstacle")
        << int(Qt::AlignLeft) << QRectF(106, 6, 20, 3) << false << 100.0 << -1.0 << true;
    // The limit is the right edge of the frame the test adds: 99 + 9 = 108.
    QTest::newRow("left-aligned, inside a box")
        << int(Qt::AlignLeft) << none << true << 100.0 << 108.0 << false;
    QTest::newRow("right-aligned, free room")
        << int(Qt::AlignRight) << none << false << -1.0 << 105.0 << true;
    // Growing to the left stops at the neighbour's right edge, 80 + 18 = 98, while the right edge
    // stays at 105.
    QTest::newRow("right-aligned, item before")
        << int(Qt::AlignRight) << QRectF(80, 0, 18, 5) << false << 98.0 << 105.0 << false;
    // Centred text does not grow to either side, so it is cut at its own 5 mm even with room
    // around it.
    QTest::newRow("centred keeps its item")
        << int(Qt::AlignHCenter) << none << false << 100.0 << 105.0 << false;
}

void TestReportLayout::textsTakeTheRoomBesideThem() {
    QFETCH(int, alignment);
    QFETCH(QRectF, neighbour);
    QFETCH(bool, boxed);
    QFETCH(double, expectedLeft);
    QFETCH(double, expectedRight);
    QFETCH(bool, whole);
    const QString caption = QStringLiteral("Fecha de emisión:");
    // No records are needed, as the footer prints on the single page anyway. The page number from
    // listing() stands at 150 in the same band, so the caption has to be narrower than 50 mm to
    // count as having free room.
    auto report = listing({});
    Band& footer = report->pageFooter;
    // Made far too narrow on purpose, so the caption has to grow or be cut.
    auto& label = footer.add<ReportLabel>("Caption", QRectF(100, 0.5, 5, 4.2), caption);
    label.alignment = Qt::Alignment(alignment);
    // An empty rectangle stands for a row without a neighbour.
    if (!neighbour.isEmpty())
        footer.add<ReportLabel>("Neighbour", neighbour, "X");
    if (boxed)
        footer.add<ReportBox>("Frame", QRectF(99, 0, 9, 5));
    const auto pages = ReportLayout::run(*report);
    // The list of pointers is temporary, but the item itself belongs to the pages, which live
    // until the end of the test.
    const PlacedItem& item = *pages.front().named("Caption").front();
    const double margin = report->page.printableMm().left();
    // Measured with the font the item was placed with, so the expected edges hold whichever font
    // is installed.
    const double width = TextMeasure::widthMm(item.font, caption);
    const double left = expectedLeft < 0 ? 105 - width : expectedLeft;
    const double right = expectedRight < 0 ? 100 + width : expectedRight;
    QVERIFY2(qAbs(item.rectMm.left() - margin - left) < 1e-3,
             qPrintable(QString::number(item.rectMm.left() - margin)));
    QVERIFY2(qAbs(item.rectMm.right() - margin - right) < 1e-3,
             qPrintable(QString::number(item.rectMm.right() - margin)));
    QCOMPARE(item.text == caption, whole);
    QVERIFY(TextMeasure::widthMm(item.font, item.text) <= item.rectMm.width() + kTolerance);
}

// A group that goes on over a page break shows its header again under the page header
// of the next page, with the group's value; the group that starts on that page later
// gets its own header once. Without the setting the header is printed once.
void TestReportLayout::groupHeaderRepeatsOnTheGroupsNextPage() {
    std::vector<QVariantMap> rows;
    // With its header, A has room for (282 - 20) / 5 = 52 whole records on page one; the other 8
    // go over the break, and B starts after them on page two.
    for (int i = 0; i < 60; ++i)
        rows.push_back(row("A", "a"));
    rows.push_back(row("B", "b"));
    auto report = listing(rows);
    ReportGroup& group = report->addGroup("TIPO");
    group.header.heightMm = 5;
    group.header.add<ReportDataField>("Tipo", QRectF(0, 0, 50, 5), "TIPO");
    group.reprintHeaderOnNextPage = true;

    auto pages = ReportLayout::run(*report);
    QCOMPARE(pages.size(), std::size_t(2));
    QCOMPARE(textsOf(pages.at(0).named("Tipo")), QStringList({"A"}));
    QCOMPARE(textsOf(pages.at(1).named("Tipo")), QStringList({"A", "B"}));
    QCOMPARE(pages.at(1).named("Tipo").front()->rectMm.top(), 15.0);
    // The repeated header takes its 5 mm, so records start at 20 here instead of 15.
    QCOMPARE(pages.at(1).named("Erro").front()->rectMm.top(), 20.0);
    // Printing the header again neither repeats nor drops a record: 60 of A and 1 of B.
    QCOMPARE(int(pages.at(0).named("Erro").size() + pages.at(1).named("Erro").size()), 61);
    checkContentAboveFooter(pages, 282);

    // A second run of the same report: page two again opens with records of A, but the only header
    // on it is that of B.
    group.reprintHeaderOnNextPage = false;
    pages = ReportLayout::run(*report);
    QCOMPARE(textsOf(pages.at(1).named("Tipo")), QStringList({"B"}));
}
