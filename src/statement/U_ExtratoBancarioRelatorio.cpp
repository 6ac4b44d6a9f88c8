/*
 * Prints the bank statement screen's data as one of two reports and holds the dialog that chooses
 * between them. The constructor lays out both reports once, over the statement screen's own
 * queries. A button click reopens a query of the checked report and hands the report to
 * PrintReport. The report's BeforePrint handler then fills the labels left empty in the layout and
 * runs one extra layout pass to learn the page count. Handlers find items by name, so the names
 * given while building and those looked up later have to agree.
 */
#include "statement/U_ExtratoBancarioRelatorio.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/C_Preview.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

namespace {

// A4 landscape with margins of 6.35 mm: 284.3 mm between them.
constexpr double kWidth = 297.0 - 2 * 6.35;
// Two sections, for positive and negative amounts: 1234.5 takes the first, -1234.5 the second,
// which writes the minus sign itself.
constexpr char kMoney[] = "#,0.00;-#,0.00";
// The reconciliation column is narrow: the day of the reconciliation, without its time.
constexpr char kDia[] = "dd/mm/yyyy";
const QString kEmissao = QStringLiteral("DD/MM/YYYY HH:MM");
// A fixed text of the reports or of the dialog, in the module's language.
QString texto(const char* source) {
    // The context must be the one written in the QT_TRANSLATE_NOOP marks below. With another
    // context the lookup finds no translation and returns the source text unchanged.
    return QCoreApplication::translate("TF_ExtratoBancarioRelatorio", source);
}

// The blank between two columns of a listing.
constexpr double kEntreColunas = 0.8;

QFont font(int pointSize, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A field of another query's current row: the listing's header shows the account of
// Q_Conta while its lines come from MainTable.
class CampoDeConsulta : public ReportItem {
public:
    // The query is kept by reference, so it has to outlive the report that holds this item.
    CampoDeConsulta(QString name, const QRectF& rectMm, const Query& query, QString field)
        : ReportItem(std::move(name), rectMm), query_(query), field_(std::move(field)) {}
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override {
        // The field is looked up at each placement, not once at construction, because
        // PreparaRelatorio closes and reopens the query between prints. A closed query or an
        // unknown field name prints as empty text.
        const Field* field = query_.Active() ? query_.FindField(field_) : nullptr;
        out.push_back(textPiece(field ? field->DisplayText() : QString(), context));
    }

private:
    const Query& query_;
    QString field_;
};

// "Página n de m": the page number with the page count, which the report's BeforePrint
// writes into `total` before the pages are laid out.
class DescricaoPagina : public ReportItem {
public:
    using ReportItem::ReportItem;
    // Written by numeraPaginas. During the counting pass itself it still holds 0 or the total of
    // the print before, which does no harm because those pages are only counted.
    int total = 0;
    // The page number comes from the layout and the total from the item: page 2 with a total of 5
    // gives "Página 2 de 5". The translated text must keep both placeholders, %1 for the page and
    // %2 for the total.
    void place(const PlaceContext& context, std::vector<PlacedItem>& out) const override {
        out.push_back(
            textPiece(texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Página %1 de %2"))
                          .arg(context.pageNumber)
                          .arg(total),
                      context));
    }
};

// The band holds the item and the caller gets a reference for further settings. `name` is also the
// key by which the BeforePrint handlers fetch the label to change its caption.
ReportLabel& label(Band& band, const QString& name, const QRectF& rect, const QString& caption,
                   const QFont& f, Qt::Alignment alignment = Qt::AlignLeft) {
    auto& item = band.add<ReportLabel>(name, rect, caption);
    item.font = f;
    item.alignment = alignment;
    return item;
}

// Binds a column to a field of the report's pipeline. Fields of any other query need
// CampoDeConsulta instead.
ReportDataField& dataField(Band& band, const QString& name, const QRectF& rect,
                           const QString& field, const QFont& f,
                           Qt::Alignment alignment = Qt::AlignLeft,
                           const QString& displayFormat = {}) {
    auto& item = band.add<ReportDataField>(name, rect, field, displayFormat);
    item.font = f;
    item.alignment = alignment;
    return item;
}

// The 6.35 mm here is the margin that kWidth subtracts twice. Both have to change together, or the
// rules and right-aligned items no longer end at the right margin.
PageSetup paisagem() {
    return PageSetup::a4(QPageLayout::Landscape, 6.35);
}

// ------------------------------------------------------------------------- Listagem

void listagemCabecalho(Band& band, const Query& conta) {
    // The column headings that listagem adds later start at 25.4 and are 5 mm high, so they end at
    // 30.4, exactly the height of the band.
    band.heightMm = 30.4;
    label(band, "ppTitulo", QRectF(179.1, 0.5, kWidth - 179.1, 6.5),
          texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio",
                                  "Listagem Lançamento de Extrato Bancário")),
          font(14, true));
    band.add<ReportRule>("ppLinhaTitulo", QRectF(0, 7.9, kWidth, 0));

    // One row of the account block: the caption, the code field, the name field and the distance
    // from the top of the band.
    struct Linha {
        const char* caption;
        const char* code;
        const char* name;
        double top;
    };
    const Linha linhas[] = {{QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Banco:"),
                             "CODIGO_BANCO", "NOME_BANCO", 8.7},
                            {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Agência:"),
                             "CODIGO_AGENCIA", "NOME_AGENCIA", 14.3},
                            {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Conta:"),
                             "NUMERO_CONTA", "NOME_CONTA", 19.8}};
    // Each row reads "caption code - name". The code is right-aligned and ends at 18.3 + 18.5 =
    // 36.8, the dash starts at 37.8 and the name at 40.5. Item names are built from the field
    // names, for example ppLabelCODIGO_BANCO, which keeps them distinct across the three rows.
    for (const Linha& linha : linhas) {
        const QString code = QString::fromLatin1(linha.code);
        label(band, "ppLabel" + code, QRectF(0, linha.top, 16.7, 4.5), texto(linha.caption),
              font(10, true), Qt::AlignRight);
        auto& codigo = band.add<CampoDeConsulta>("ppDB" + code, QRectF(18.3, linha.top, 18.5, 4.5),
                                                 conta, code);
        codigo.font = font(10);
        codigo.alignment = Qt::AlignRight;
        label(band, "ppTraco" + code, QRectF(37.8, linha.top, 2.5, 4.5), "-", font(10));
        const QString name = QString::fromLatin1(linha.name);
        band.add<CampoDeConsulta>("ppDB" + name, QRectF(40.5, linha.top, 130, 4.5), conta, name)
            .font = font(10);
    }

    band.add<ReportBox>("ppFaixaTitulos", QRectF(0, 25.1, kWidth, 5.6), QColor(192, 192, 192));
}

// Builds the layout only and runs once, from the constructor. The lines come from `lista` through
// the pipeline, while the items of the header read `conta` directly at each layout.
void listagem(Report& report, const Query& lista, const Query& conta) {
    report.page = paisagem();
    report.setPipeline(std::make_shared<QueryPipeline>(lista));
    Band& header = report.pageHeader;
    listagemCabecalho(header, conta);

    // Column headings on the strip, and the lines under them: a right-aligned value ends
    // where its heading does.
    const QFont titulo = font(10, true);
    const QFont fonte = font(9);
    Band& detail = report.detail;
    detail.heightMm = 4.5;
    // The width of a column is not stored: the loop below derives it from the neighbouring
    // headings, so moving one heading also resizes the column before it.
    struct Coluna {
        const char* heading;
        double headingLeft;
        const char* field;
        double left;        // right-aligned when it differs from the heading's position
        const char* format; // display format; the dataset's own text when empty
    };
    const Coluna colunas[] = {
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Origem"), 3.4, "ORIGEM", 3.4, ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Data"), 22.2, "DATA_MOVIMENTO", 22.2,
         ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Lançamento"), 42.6, "LANCAMENTO", 46.0,
         ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Total Débito"), 69.3, "VALOR_DEBITO",
         72.8, kMoney},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Total Crédito"), 95.0, "VALOR_CREDITO",
         99.7, kMoney},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Situação"), 124.4, "DESCRICAO_SITUACAO",
         124.4, ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Data Criação"), 147.9, "DATA_CRIACAO",
         147.9, ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Usuário Criação"), 178.6,
         "USUARIO_CRIACAO", 178.6, ""},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Dt."), 209.6, "DATA_CONCILIACAO", 209.6,
         kDia},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Usuário"), 230.5, "USUARIO_CONCILIACAO",
         230.5, ""}};
    // Every column keeps to its own stretch of the line, so that the report can cut what
    // does not fit there: a left-aligned column reaches up to the next column's heading,
    // the last one up to the right margin; a right-aligned one ends where its heading
    // ends and starts after the heading of a right-aligned column before it.
    const auto fimDoCabecalho = [&](const Coluna& coluna) {
        return coluna.headingLeft + TextMeasure::widthMm(titulo, texto(coluna.heading));
    };
    // For a right-aligned column `left` is only this flag: 46.0 against 42.6 makes LANCAMENTO
    // right-aligned, but the 46.0 places nothing. The exact comparison of doubles works because a
    // left-aligned column repeats the same literal in both places.
    const auto direita = [](const Coluna& coluna) { return coluna.left != coluna.headingLeft; };
    // "Origem" is left-aligned and followed by a heading at 22.2, so it runs from 3.4 to 22.2 -
    // 0.8 = 21.4. "Lançamento" is right-aligned after a left-aligned column, so it starts at its
    // own heading, 42.6, and ends where that heading's text ends. "Total Débito" follows a
    // right-aligned column and starts 0.8 after the end of "Lançamento". The last column runs from
    // 230.5 to kWidth, 284.3.
    for (std::size_t i = 0; i < std::size(colunas); ++i) {
        const Coluna& coluna = colunas[i];
        const QString field = QString::fromLatin1(coluna.field);
        const double fim = direita(coluna)              ? fimDoCabecalho(coluna)
                           : i + 1 < std::size(colunas) ? colunas[i + 1].headingLeft - kEntreColunas
                                                        : kWidth;
        const double inicio = !direita(coluna) ? coluna.left
                              : i > 0 && direita(colunas[i - 1])
                                  ? fimDoCabecalho(colunas[i - 1]) + kEntreColunas
                                  : coluna.headingLeft;
        // The heading gets at least the width of its own text, even where the stretch left for the
        // values is narrower, so a long translation is not cut by the column's limit.
        label(header, "ppTitulo" + field,
              QRectF(coluna.headingLeft, 25.4,
                     std::max(fim, fimDoCabecalho(coluna)) - coluna.headingLeft, 5),
              texto(coluna.heading), titulo);
        dataField(detail, "ppDB" + field, QRectF(inicio, 0.3, fim - inicio, 4.2), field, fonte,
                  direita(coluna) ? Qt::AlignRight : Qt::AlignLeft,
                  QString::fromLatin1(coluna.format));
    }

    Band& footer = report.pageFooter;
    footer.heightMm = 4.8;
    footer.add<ReportRule>("ppLinhaRodape", QRectF(0, 0, kWidth, 0));
    label(footer, "ppEmpresa", QRectF(0.8, 0.5, 60, 4.2), "VELDORIN SOFTWARE", fonte);
    // Left empty here; ppReport1BeforePrint writes the user into it at each print.
    label(footer, "ppNomeUsuario", QRectF(133.6, 0.5, 75, 4.2), QString(), fonte);
    label(footer, "ppEmissaoLabel", QRectF(213.0, 0.5, 13, 4.2),
          texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Emissão:")), fonte);
    auto& emissao = footer.add<ReportSystemVariable>("ppEmissao", QRectF(226.7, 0.5, 30, 4.2),
                                                     SystemVariable::PrintDateTime);
    emissao.displayFormat = kEmissao;
    emissao.font = fonte;
    // Flush with the right margin, so a long page count stays on the paper; it may take
    // the room left of 267.5 up to the issue time.
    auto& pagina = footer.add<DescricaoPagina>("ppPagina", QRectF(257.5, 0.5, kWidth - 257.5, 4.2));
    // The box starts at 257.5, just after the issue time, which ends at 226.7 + 30 = 256.7.
    pagina.font = fonte;
    pagina.alignment = Qt::AlignRight;
}

// ---------------------------------------------------------------------- Conferência

void conferenciaCabecalho(Band& band) {
    // Only the fixed captions are known here. The logo and the ppText labels stay empty until
    // ppReportConferenciaBeforePrint fills them from the selected statement.
    band.heightMm = 55.6;
    band.add<ReportImage>("ppImage1", QRectF(4.8, 1.0, 46.8, 17.7));
    label(band, "ppTitulo", QRectF(150, 6, 284.2 - 150, 7),
          texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Conferência Extrato Bancário")),
          font(14, true), Qt::AlignRight);
    band.add<ReportRule>("ppLinhaTitulo", QRectF(0, 20.6, kWidth, 0));

    const QFont bloco = font(9, false, true);
    // `value` is the name of the label that receives the text, not the text itself; the
    // BeforePrint handler looks up the same name.
    struct Linha {
        const char* caption;
        const char* value;
        double top;
    };
    const Linha linhas[] = {
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Empresa:"), "ppTextEmpresa", 22.8},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Data:"), "ppTextData", 27.2},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Conta Corrente:"), "ppTextContaCorrente",
         31.6},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Banco:"), "ppTextBanco", 36.0},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Agência:"), "ppTextAgencia", 40.5},
        {QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Situação:"), "ppTextSituacao", 45.0}};
    for (const Linha& linha : linhas) {
        const QString value = QString::fromLatin1(linha.value);
        // The caption's own name is derived from the value's: ppTextBanco gives ppLabelBanco. A
        // value name without "ppText" would leave two items with the same name.
        label(band, QString(value).replace("ppText", "ppLabel"), QRectF(0, linha.top, 44.5, 4.2),
              texto(linha.caption), bloco, Qt::AlignRight);
        label(band, value, QRectF(48.7, linha.top, 200, 4.2), QString(), bloco);
    }
    band.add<ReportRule>("ppLinhaBloco", QRectF(0, 50.3, kWidth, 0));

    const QFont titulo = font(8, true);
    // A `right` of 0 marks a left-aligned heading, which then gets a fixed width of 30 mm.
    struct Titulo {
        const char* name;
        const char* caption;
        double left, right; // right-aligned when `right` is given
    };
    const Titulo titulos[] = {
        {"ppTituloHistorico", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Histórico"), 0,
         17.2},
        {"ppTituloDescricao", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Descrição"), 18.5,
         0},
        {"ppTituloDocumento", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Documento"), 82.3,
         0},
        {"ppTituloEspecie", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Espécie"), 104.5, 0},
        {"ppTituloValor", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Valor"), 123.6, 152.9},
        {"ppTituloContaContabil",
         QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Conta Contábil"), 154.8, 182.8},
        {"ppTituloDescricaoEmpenho", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Descrição"),
         184.2, 0},
        {"ppTituloObjeto", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Objeto"), 234.2, 0},
        {"ppTituloDescricaoObjeto", QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Descrição"),
         245.8, 0}};
    for (const Titulo& t : titulos) {
        // "Valor" spans 123.6 to 152.9, the same 29.3 mm as the VALOR column in conferencia, so
        // heading and amounts share their right edge. The fixed 30 mm of a left-aligned heading
        // can reach past the next one: "Espécie" runs to 134.5 while "Valor" starts at 123.6, so
        // such captions have to stay short.
        const bool direita = t.right > 0;
        label(band, QString::fromLatin1(t.name),
              QRectF(t.left, 50.9, direita ? t.right - t.left : 30, 4), texto(t.caption), titulo,
              direita ? Qt::AlignRight : Qt::AlignLeft);
    }
    band.add<ReportRule>("ppLinhaTitulos", QRectF(0, 55.3, kWidth, 0));
}

void conferencia(Report& report, const Query& itens) {
    report.page = paisagem();
    report.setPipeline(std::make_shared<QueryPipeline>(itens));
    conferenciaCabecalho(report.pageHeader);

    const QFont fonte = font(8);
    Band& detail = report.detail;
    detail.heightMm = 3.7;
    // Unlike in the listing, the widths are fixed by hand. The right edges of right-aligned
    // columns have to follow the headings: CODIGO_EMPENHO ends at 154.8 + 28.0 = 182.8, the
    // `right` of "Conta Contábil".
    struct Coluna {
        const char* field;
        double left, width;
        bool direita;
        bool dinheiro;
    };
    const Coluna colunas[] = {{"CODIGO_HISTORICO_BANCARIO", 0, 17.2, true, false},
                              {"DESCRICAO_HIST_BANCARIO", 18.5, 62.7, false, false},
                              {"DOCUMENTO", 82.3, 21.5, false, false},
                              {"CODIGO_ESPECIE_MOVIMENTO", 104.5, 18.5, false, false},
                              {"VALOR", 123.6, 29.3, true, true},
                              {"CODIGO_EMPENHO", 154.8, 28.0, true, false},
                              {"DESCRICAO_EMPENHO", 184.2, 44.7, false, false},
                              {"CODIGO_OBJETO_CUSTO", 229.7, 14.5, true, false},
                              {"DESCRICAO_OBJETOCUSTO", 245.8, 38.4, false, false}};
    for (const Coluna& coluna : colunas) {
        const QString field = QString::fromLatin1(coluna.field);
        // The last column ends at 245.8 + 38.4 = 284.2, just inside the printable width of 284.3,
        // so widening any column means taking the room from another.
        dataField(detail, "ppDB" + field, QRectF(coluna.left, 0.1, coluna.width, 3.5), field, fonte,
                  coluna.direita ? Qt::AlignRight : Qt::AlignLeft,
                  coluna.dinheiro ? QString::fromLatin1(kMoney) : QString());
    }

    Band& footer = report.pageFooter;
    footer.heightMm = 4.0;
    footer.add<ReportRule>("ppLinhaRodape", QRectF(0, 0, kWidth, 0));
    label(footer, "ppEmpresa", QRectF(0.8, 0.3, 60, 3.6), "VELDORIN SOFTWARE", fonte);
    label(footer, "ppUsuario", QRectF(80, 0.3, 16, 3.6),
          texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Usuário:")), fonte,
          Qt::AlignRight);
    // Filled at print time. This label is called ppUsuarioNome, while the one in the listing is
    // ppNomeUsuario; each handler uses the name of its own report.
    label(footer, "ppUsuarioNome", QRectF(97.4, 0.3, 75, 3.6), QString(), fonte);
    label(footer, "ppEmissaoLabel", QRectF(180, 0.3, 16.9, 3.6),
          texto(QT_TRANSLATE_NOOP("TF_ExtratoBancarioRelatorio", "Emissão:")), fonte,
          Qt::AlignRight);
    auto& emissao = footer.add<ReportSystemVariable>("ppEmissao", QRectF(197.6, 0.3, 30, 3.6),
                                                     SystemVariable::PrintDateTime);
    emissao.displayFormat = kEmissao;
    emissao.font = fonte;
    auto& pagina = footer.add<DescricaoPagina>("ppPagina", QRectF(250, 0.3, 284.2 - 250, 3.6));
    pagina.font = fonte;
    pagina.alignment = Qt::AlignRight;
}

} // namespace

// The layouts are linked to the query objects of `extrato`, not to their present rows.
// PreparaRelatorio can therefore close and reopen a query without building the reports again.
TF_ExtratoBancarioRelatorio::TF_ExtratoBancarioRelatorio(TF_ExtratoBancario& extrato,
                                                         QWidget* owner)
    : TF_Print_Form5(owner), ppReport1(std::make_unique<Report>()),
      ppReportConferencia(std::make_unique<Report>()), extrato_(extrato) {
    setObjectName(QStringLiteral("F_ExtratoBancarioRelatorio"));

    auto* relatorio = new QGroupBox(this);
    relatorio->setObjectName(QStringLiteral("GroupBox1"));
    RB_Listagem = new QRadioButton(relatorio);
    RB_Listagem->setObjectName(QStringLiteral("RB_Listagem"));
    // Radio buttons with the same parent exclude each other, so with this one checked at the start
    // exactly one report is chosen at any time.
    RB_Listagem->setChecked(true);
    RB_Conferencia = new QRadioButton(relatorio);
    RB_Conferencia->setObjectName(QStringLiteral("RB_Conferencia"));
    auto* opcoes = new QVBoxLayout(relatorio);
    opcoes->addWidget(RB_Listagem);
    opcoes->addWidget(RB_Conferencia);
    clientLayout()->addWidget(relatorio);
    clientLayout()->addStretch(1);
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Imprime Extrato Bancário"))
        .caption(relatorio, QT_TR_NOOP("Relatório"))
        .caption(RB_Listagem, QT_TR_NOOP("Listagem"))
        .caption(RB_Conferencia, QT_TR_NOOP("Conferência"));
    texts->apply();

    // Each layout is built before its BeforePrint is set, because the handler expects to find the
    // named items. The handlers capture `this`, which works because the dialog owns both reports.
    listagem(*ppReport1, extrato_.MainTable, extrato_.Q_Conta);
    ppReport1->BeforePrint = [this](Report&) { ppReport1BeforePrint(); };
    conferencia(*ppReportConferencia, extrato_.Q_ExtratoBancario);
    ppReportConferencia->BeforePrint = [this](Report&) { ppReportConferenciaBeforePrint(); };
}

// Defaulted here and not in the header, where Report is only declared: destroying the unique_ptr
// members needs the complete type.
TF_ExtratoBancarioRelatorio::~TF_ExtratoBancarioRelatorio() = default;

void TF_ExtratoBancarioRelatorio::B_VisualizaClick(QObject* sender) {
    TF_Print_Form5::B_VisualizaClick(sender);
    Report& report = PreparaRelatorio();
    // Any sender other than B_Visualiza selects the printer. The device is set at each click
    // because the same Report object serves both buttons.
    report.deviceType = sender == B_Visualiza ? Report::Device::Screen : Report::Device::Printer;
    PrintReport(report, this);
}

// Reopens the data on every click, so a dialog left open prints what the statement screen has
// selected by then. For the listing only the account is read again; MainTable is used with the
// rows the screen already holds.
Report& TF_ExtratoBancarioRelatorio::PreparaRelatorio() {
    if (RB_Conferencia->isChecked()) {
        // The lines of the statement selected on the screen now.
        extrato_.Q_ExtratoBancario.Close();
        // No parameter is set here: the query runs again with the parameters it already carries.
        extrato_.Q_ExtratoBancario.Open();
        return *ppReportConferencia;
    }
    Query& conta = extrato_.Q_Conta;
    conta.Close();
    // No account chosen: no account, and the header stays empty.
    conta.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetAsFloat(SequencialContaCorrente.isNull() ? 0.0 : SequencialContaCorrente.toDouble());
    // The parameter is set between Close and Open, so the header fields read the account chosen
    // now and not the one of an earlier print.
    conta.Open();
    return *ppReport1;
}

void TF_ExtratoBancarioRelatorio::B_ImprimeClick(QObject* sender) {
    // The sender has to be passed on unchanged, since it alone decides between preview and
    // printer.
    B_VisualizaClick(sender);
}

// The total is known only after the whole report has been laid out, so this runs a full layout,
// counts its pages, discards them and stores the number for the real pass that follows.
void TF_ExtratoBancarioRelatorio::numeraPaginas(Report& report) {
    // Running the layout fires BeforePrint again, and BeforePrint calls this method. The flag
    // makes the nested call return at once; without it the two would call each other without end.
    numerandoPaginas_ = true;
    // The guard also resets the flag when the layout throws. Otherwise later prints would skip
    // their BeforePrint work and keep old captions and totals.
    const auto done = qScopeGuard([this] { numerandoPaginas_ = false; });
    const int total = static_cast<int>(ReportLayout::run(report).size());
    // Page-number items are recognised by type, not by name, so a new one in any band gets the
    // total without a change here.
    for (const Band* band : report.bands())
        for (const auto& item : band->items())
            if (auto* pagina = dynamic_cast<DescricaoPagina*>(item.get()))
                pagina->total = total;
}

void TF_ExtratoBancarioRelatorio::ppReport1BeforePrint() {
    if (numerandoPaginas_)
        return;
    // The caption is written before the pages are counted, so the counting pass lays out the same
    // content as the real one.
    ppReport1->item<ReportLabel>(QStringLiteral("ppNomeUsuario"))->caption =
        tr("Usuário: ") + UsuarioAtual();
    numeraPaginas(*ppReport1);
}

void TF_ExtratoBancarioRelatorio::ppReportConferenciaBeforePrint() {
    if (numerandoPaginas_)
        return;
    Report& report = *ppReportConferencia;
    auto* logo = report.item<ReportImage>(QStringLiteral("ppImage1"));
    // The flag is set before the logo is fetched, so a company without a logo is not asked for it
    // again at every print. While the image is hidden nothing is loaded and the flag stays false,
    // so the logo can still be read later.
    if (logo->visible && !logotipoCarregado_) {
        logotipoCarregado_ = true;
        // A company without a logo prints an empty logo box.
        logo->image = LogotipoEmpresa().value_or(QImage());
    }
    const auto escreve = [&report](const char* name, const QString& text) {
        report.item<ReportLabel>(QString::fromLatin1(name))->caption = text;
    };
    // The heading describes the current row of MainTable, so that row has to be the statement
    // whose lines Q_ExtratoBancario holds.
    const Query& extratos = extrato_.MainTable;
    const auto campo = [&extratos](const char* name) {
        return extratos.FieldByName(QString::fromLatin1(name)).AsString();
    };
    escreve("ppTextEmpresa", extrato_.Q_Empresa.FieldByName("RAZAO_SOCIAL").AsString());
    escreve("ppTextData", campo("DATA_MOVIMENTO"));
    // Number and digit are joined for print: 12345 and 6 give "12345 - 6".
    escreve("ppTextContaCorrente", campo("NUMERO_CONTA") + " - " + campo("DIGITO"));
    // Bank and branch are taken from the labels of the statement screen, not from a query, so they
    // print as the screen shows them.
    escreve("ppTextBanco", extrato_.L_Banco->text() + " - " + extrato_.L_BancoDescricao->text());
    escreve("ppTextAgencia",
            extrato_.L_Agencia->text() + " - " + extrato_.L_AgenciaDescricao->text());
    escreve("ppTextSituacao", extratos.FieldByName("DESCRICAO_SITUACAO").DisplayText());
    escreve("ppUsuarioNome", UsuarioAtual());
    // Comes last, once all texts and the logo are in place, so that the counted layout matches the
    // printed one.
    numeraPaginas(report);
}

// The dialog lives on the stack although `screen` is its parent: it is destroyed on return and
// removes itself from the parent, so it is not deleted twice. The account is set before exec,
// because PreparaRelatorio reads it when a button is clicked.
void AbreRelatorioExtrato(TF_ExtratoBancario& screen) {
    TF_ExtratoBancarioRelatorio relatorio(screen, &screen);
    relatorio.SequencialContaCorrente = screen.Sequencial_Conta_Corrente;
    relatorio.exec();
}
