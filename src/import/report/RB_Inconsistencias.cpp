/*
 * Builds the inconsistency report from rows held in memory and hands it to the preview window or
 * to a PDF file. RB_Inconsistencias opens the session's distinct list if it is closed,
 * linhasInconsistentes pairs that list with the lines behind it, and the band functions then place
 * items that take their values from those rows by field name. The rows are collected while the
 * report is built, whereas the user name is queried by BeforePrint. That hook refers to the
 * session's database, so the database has to outlive the report.
 */
#include "import/report/RB_Inconsistencias.h"

#include "framework/C_Preview.h"
#include "import/report/InconsistencyTexts.h"
#include "import/session/ImportSession.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDevices.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"

#include <QCoreApplication>

namespace {

// A4 portrait with margins of 6.35 mm: 197.3 mm between them.
constexpr double kWidth = 197.3;
// Left edge of the solution column, shared by its caption in the page header and its memo in the
// detail so that the two stay aligned. The memo is 96.8 mm wide and so ends at 195.2, inside
// kWidth.
constexpr double kSolucaoLeft = 98.4;
const QColor kGroupGrey(212, 212, 212);

// A fixed text of the report in the module's language.
QString texto(const char* source) {
    // The context has to equal the one in the QT_TRANSLATE_NOOP calls: those mark the literals for
    // extraction, since `source` is a variable here, and this looks them up at run time.
    return QCoreApplication::translate("RB_Inconsistencias", source);
}

QFont font(int pointSize, bool bold = false) {
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    return f;
}

// The user name of the import's database session (UsuarioAtual on its connection).
QString sessionUser(Database& database) {
    Query query(database);
    // The expression for the user depends on the database, so it comes from the dialect; the alias
    // gives the column a fixed name to be read by.
    query.SQL().SetText(QStringLiteral("SELECT ") + database.dialect().sessionUser() +
                        QStringLiteral(" AS USUARIO FROM DUAL"));
    query.AddField(QStringLiteral("USUARIO"), FieldType::String);
    query.Open();
    return query.FieldByName(QStringLiteral("USUARIO")).AsString();
}

// A label followed by an item that starts where the label's text ends.
double after(const ReportLabel& label) {
    // Measures the caption in the font the label has at this moment, so the label's font must be
    // set before the call; a font set later would not move the item that follows.
    return label.rectMm.left() + TextMeasure::widthMm(label.font, label.caption) + 1.0;
}

// One row per staged line and inconsistency, in the order of the session's distinct
// list (kind label, error, solution), each with the line's day, document and history: the
// list says what is wrong, these rows say where. The kind label is the list's own.
std::shared_ptr<DataPipeline> linhasInconsistentes(Query& inconsistencias, Database& database) {
    // The LEFT JOIN keeps an inconsistency that has no staged line. Where it names no history
    // itself and its document and day have staged lines with two different histories, it gives two
    // rows. DISTINCT folds equal rows into one. ORDER BY goes by position (day, document,
    // history), so a column added in front of these shifts the sort.
    Query linhas(database);
    // The history is the one the inconsistency names, else that of the staged lines of its
    // document and day.
    linhas.SQL().SetLines(
        {"SELECT DISTINCT E.ERRO, E.SOLUCAO, E.DATA_MOVIMENTO,",
         "       E.NUMERO_DOCUMENTO, COALESCE(E.HISTORICO, T.HISTORICO) AS HISTORICO",
         "  FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO E",
         "  LEFT JOIN KORVA_FIN.TEMP_EXTRATO_BANCARIO T",
         "    ON T.NUMERO_DOCUMENTO = E.NUMERO_DOCUMENTO",
         "   AND T.DATA_LANCAMENTO = E.DATA_MOVIMENTO", " ORDER BY 3, 4, 5"});
    linhas.AddField(QStringLiteral("ERRO"), FieldType::String);
    linhas.AddField(QStringLiteral("SOLUCAO"), FieldType::String);
    linhas.AddField(QStringLiteral("DATA_MOVIMENTO"), FieldType::Date);
    linhas.AddField(QStringLiteral("NUMERO_DOCUMENTO"), FieldType::String);
    linhas.AddField(QStringLiteral("HISTORICO"), FieldType::String);
    linhas.Open();
    const auto coluna = [](const Query& q, const char* nome) {
        return q.FieldByName(QString::fromLatin1(nome)).Index();
    };
    auto rows = std::make_shared<RowPipeline>();
    // The outer loop keeps the order of the session's list, which holds the rows of one kind
    // together for the report's group; the inner loop keeps day, document and history order within
    // an entry. An entry found on three lines followed by one found on a single line gives four
    // rows.
    for (int i = 0; i < inconsistencias.RecordCount(); ++i) {
        const QVariant erro = inconsistencias.valueAt(i, coluna(inconsistencias, "ERRO"));
        const QVariant solucao = inconsistencias.valueAt(i, coluna(inconsistencias, "SOLUCAO"));
        const QVariant tipo = inconsistencias.valueAt(i, coluna(inconsistencias, "TIPO"));
        for (int l = 0; l < linhas.RecordCount(); ++l) {
            // Compares the texts as stored, before translation, and needs both error and solution
            // to agree. The kind is not part of the match because this query does not select it. A
            // list entry without a matching line adds no row.
            if (linhas.valueAt(l, coluna(linhas, "ERRO")) != erro ||
                linhas.valueAt(l, coluna(linhas, "SOLUCAO")) != solucao)
                continue;
            // Translation happens here, after the match, and covers the three fixed texts; the
            // day, document and history go in as they were read. The keys are the field names the
            // bands ask for.
            rows->append(
                {{QStringLiteral("TIPO"), InconsistencyTexts::shown(tipo.toString())},
                 {QStringLiteral("ERRO"), InconsistencyTexts::shown(erro.toString())},
                 {QStringLiteral("SOLUCAO"), InconsistencyTexts::shown(solucao.toString())},
                 {QStringLiteral("DATA_MOVIMENTO"),
                  linhas.valueAt(l, coluna(linhas, "DATA_MOVIMENTO"))},
                 {QStringLiteral("NUMERO_DOCUMENTO"),
                  linhas.valueAt(l, coluna(linhas, "NUMERO_DOCUMENTO"))},
                 {QStringLiteral("HISTORICO"), linhas.valueAt(l, coluna(linhas, "HISTORICO"))}});
        }
    }
    return rows;
}

void pageHeader(Band& band) {
    band.heightMm = 16;
    // Starts at 87.3 and is 110 wide, so the right-aligned title ends flush with the right margin.
    auto& title = band.add<ReportLabel>(
        "ppTitulo", QRectF(kWidth - 110, 0, 110, 7),
        texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Relatório de Inconsistências")));
    title.font = font(12, true);
    title.alignment = Qt::AlignRight;
    band.add<ReportRule>("ppLinhaTitulo", QRectF(0, 8.5, kWidth, 0), 0.3);
    band.add<ReportLabel>("ppErro", QRectF(0, 10.5, 40, 5),
                          texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Erro")))
        .font = font(9, true);
    band.add<ReportLabel>("ppSolucao", QRectF(kSolucaoLeft, 10.5, 40, 5),
                          texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Solução")))
        .font = font(9, true);
}

void groupHeader(Band& band) {
    band.heightMm = 6.5;
    band.add<ReportBox>("ppFundoTipo", QRectF(0, 0.5, kWidth, 5.5), kGroupGrey);
    auto& caption = band.add<ReportLabel>("ppTipo", QRectF(1, 1, 12, 4.5),
                                          texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Tipo:")));
    // Has to come before after(caption) on the next line, which measures the caption in this font.
    caption.font = font(9, true);
    auto& tipo = band.add<ReportDataField>("ppDBTipo", QRectF(after(caption), 1, 90, 4.5), "TIPO");
    tipo.font = font(9, true);
    band.add<ReportRule>("ppLinhaTipo", QRectF(0, 6, kWidth, 0));
}

void detail(Band& band) {
    // the line first (day, document, history), then what is wrong with it and what to do
    band.heightMm = 9.5;
    // The bold font marks the values of the line; the labels "Documento:" and "Histórico:" get the
    // same size in regular weight.
    const QFont linha = font(8, true);
    band.add<ReportDataField>("ppDBData", QRectF(0, 0.8, 18, 4), "DATA_MOVIMENTO").font = linha;
    auto& documento =
        band.add<ReportLabel>("ppDocumento", QRectF(19, 0.8, 18, 4),
                              texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Documento:")));
    documento.font = font(8);
    band.add<ReportDataField>("ppDBDocumento", QRectF(after(documento), 0.8, 40, 4),
                              "NUMERO_DOCUMENTO")
        .font = linha;
    auto& historico =
        band.add<ReportLabel>("ppHistorico", QRectF(80, 0.8, 16, 4),
                              texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Histórico:")));
    historico.font = font(8);
    // Takes the width left up to the right margin: if the label's text ends so that the field
    // starts at 95, the field is 102.3 wide.
    band.add<ReportDataField>("ppDBHistorico",
                              QRectF(after(historico), 0.8, kWidth - after(historico), 4),
                              "HISTORICO")
        .font = linha;
    // Ends at 92.3, which leaves a gap of 6.1 mm before the solution's memo.
    auto& erro = band.add<ReportMemo>("ppMemoErro", QRectF(0, 5.3, 92.3, 4), "ERRO");
    erro.justify = true;
    auto& solucao =
        band.add<ReportMemo>("ppMemoSolucao", QRectF(kSolucaoLeft, 5.3, 96.8, 4), "SOLUCAO");
    solucao.justify = true;
}

void summary(Band& band) {
    band.heightMm = 8;
    band.add<ReportRule>("ppLinhaResumo", QRectF(0, 1, kWidth, 0), 0.3);
    auto& caption = band.add<ReportLabel>(
        "ppTotalLabel", QRectF(0, 2.5, 80, 5),
        texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Número de inconsistências encontradas: ")));
    caption.font = font(9, true);
    // Placed by the measured caption, so a longer translation moves the number to the right
    // instead of running into it.
    auto& count = band.add<ReportCalc>("ppTotal", QRectF(after(caption), 2.5, 30, 5), "ERRO");
    count.font = font(9, true);
}

void pageFooter(Band& band) {
    band.heightMm = 6;
    band.add<ReportRule>("ppLinhaRodape", QRectF(0, 0, kWidth, 0), 0.3);
    band.add<ReportLabel>("ppEmpresa", QRectF(0, 1, 60, 4.5), "VELDORIN SOFTWARE").font =
        font(8, true);
    auto& usuario =
        band.add<ReportLabel>("ppUsuario", QRectF(70, 1, 14, 4.5),
                              texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Usuário:")));
    // Left empty here and filled by the report's BeforePrint, which finds the label by this name;
    // the two names must change together.
    band.add<ReportLabel>("ppUsuarioNome", QRectF(after(usuario), 1, 50, 4.5), QString());
    // "Emissão:" and the date and time flush with the right margin, side by side.
    const QFont text = font(8);
    // Reserves the width of a sample stamp with as many characters as the display format, plus 0.5
    // mm of slack. With a stamp of 24 mm the date starts at 173.3, and the caption below runs from
    // 155.3 to 172.3, 1 mm short of it.
    const double stamp = TextMeasure::widthMm(text, QStringLiteral("00/00/0000 00:00")) + 0.5;
    auto& emissao = band.add<ReportSystemVariable>(
        "ppEmissao", QRectF(kWidth - stamp, 1, stamp, 4.5), SystemVariable::PrintDateTime);
    emissao.displayFormat = QStringLiteral("DD/MM/YYYY HH:MM");
    emissao.alignment = Qt::AlignRight;
    auto& caption =
        band.add<ReportLabel>("ppEmissaoLabel", QRectF(kWidth - stamp - 18, 1, 17, 4.5),
                              texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Emissão:")));
    caption.alignment = Qt::AlignRight;
}

} // namespace

std::unique_ptr<Report> RB_Inconsistencias(ImportSession& session) {
    // The session's own query, used by reference. If it is already open its rows are taken as they
    // stand, without being read again.
    Query& inconsistencias = session.Q_Inconsistencias();
    if (!inconsistencias.Active())
        session.OpenInconsistencias();

    auto report = std::make_unique<Report>();
    report->page = PageSetup::a4(QPageLayout::Portrait, 6.35);
    report->setPipeline(linhasInconsistentes(inconsistencias, session.DataBase()));
    pageHeader(report->pageHeader);
    // Groups by the kind as shown, in the translated text, and relies on the rows arriving with
    // equal kinds next to each other.
    ReportGroup& porTipo = report->addGroup(QStringLiteral("TIPO"));
    porTipo.reprintHeaderOnNextPage = true;
    groupHeader(porTipo.header);
    detail(report->detail);
    summary(report->summary);
    pageFooter(report->pageFooter);

    // RB_InconsistenciasBeforePrint
    Database& database = session.DataBase();
    // Captures the database and not the local names of this function, which are gone when the hook
    // runs.
    report->BeforePrint = [&database](Report& printed) {
        printed.item<ReportLabel>(QStringLiteral("ppUsuarioNome"))->caption = sessionUser(database);
    };
    return report;
}

void previewInconsistencias(ImportSession& session, QWidget* parent) {
    // The report belongs to this function and is destroyed on return, which works because the
    // preview holds the call until its window closes.
    const auto report = RB_Inconsistencias(session);
    PreviewReport(*report, parent);
}

void writeInconsistenciasPdf(ImportSession& session, const QString& path) {
    const auto report = RB_Inconsistencias(session);
    // The pages are laid out in full before writePdf is entered, so an error in the layout comes
    // up before the file is touched. The title is the same source text as the page header's, so
    // one translation serves both.
    ReportDevices::writePdf(
        ReportLayout::run(*report), path,
        texto(QT_TRANSLATE_NOOP("RB_Inconsistencias", "Relatório de Inconsistências")));
}
