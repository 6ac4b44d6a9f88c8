#include "import/report/RB_Inconsistencias.h"

#include "framework/C_Preview.h"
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

namespace {

// A4 portrait with margins of 6.35 mm: 197.3 mm between them.
constexpr double kWidth = 197.3;
constexpr double kSolucaoLeft = 98.4;
const QColor kGroupGrey(212, 212, 212);

QFont font(int pointSize, bool bold = false) {
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    return f;
}

// The user name of the import's database session (UsuarioAtual on its connection).
QString sessionUser(Database& database) {
    Query query(database);
    query.SQL().SetText(QStringLiteral("SELECT ") + database.dialect().sessionUser() +
                        QStringLiteral(" AS USUARIO FROM DUAL"));
    query.AddField(QStringLiteral("USUARIO"), FieldType::String);
    query.Open();
    return query.FieldByName(QStringLiteral("USUARIO")).AsString();
}

// A label followed by an item that starts where the label's text ends.
double after(const ReportLabel& label) {
    return label.rectMm.left() + TextMeasure::widthMm(label.font, label.caption) + 1.0;
}

void pageHeader(Band& band) {
    band.heightMm = 16;
    auto& title = band.add<ReportLabel>("ppTitulo", QRectF(kWidth - 110, 0, 110, 7),
                                        "Relatório de Inconsistências");
    title.font = font(12, true);
    title.alignment = Qt::AlignRight;
    band.add<ReportRule>("ppLinhaTitulo", QRectF(0, 8.5, kWidth, 0), 0.3);
    band.add<ReportLabel>("ppErro", QRectF(0, 10.5, 40, 5), "Erro").font = font(9, true);
    band.add<ReportLabel>("ppSolucao", QRectF(kSolucaoLeft, 10.5, 40, 5), "Solução").font =
        font(9, true);
}

void groupHeader(Band& band) {
    band.heightMm = 6.5;
    band.add<ReportBox>("ppFundoTipo", QRectF(0, 0.5, kWidth, 5.5), kGroupGrey);
    auto& caption = band.add<ReportLabel>("ppTipo", QRectF(1, 1, 12, 4.5), "Tipo:");
    caption.font = font(9, true);
    auto& tipo = band.add<ReportDataField>("ppDBTipo", QRectF(after(caption), 1, 90, 4.5), "TIPO");
    tipo.font = font(9, true);
    band.add<ReportRule>("ppLinhaTipo", QRectF(0, 6, kWidth, 0));
}

void detail(Band& band) {
    band.heightMm = 5;
    auto& erro = band.add<ReportMemo>("ppMemoErro", QRectF(0, 0.8, 92.3, 4), "ERRO");
    erro.justify = true;
    auto& solucao =
        band.add<ReportMemo>("ppMemoSolucao", QRectF(kSolucaoLeft, 0.8, 96.8, 4), "SOLUCAO");
    solucao.justify = true;
}

void summary(Band& band) {
    band.heightMm = 8;
    band.add<ReportRule>("ppLinhaResumo", QRectF(0, 1, kWidth, 0), 0.3);
    auto& caption = band.add<ReportLabel>("ppTotalLabel", QRectF(0, 2.5, 80, 5),
                                          "Número de inconsistências encontradas: ");
    caption.font = font(9, true);
    auto& count = band.add<ReportCalc>("ppTotal", QRectF(after(caption), 2.5, 30, 5), "ERRO");
    count.font = font(9, true);
}

void pageFooter(Band& band) {
    band.heightMm = 6;
    band.add<ReportRule>("ppLinhaRodape", QRectF(0, 0, kWidth, 0), 0.3);
    band.add<ReportLabel>("ppEmpresa", QRectF(0, 1, 60, 4.5), "VELDORIN SOFTWARE").font =
        font(8, true);
    auto& usuario = band.add<ReportLabel>("ppUsuario", QRectF(70, 1, 14, 4.5), "Usuário:");
    band.add<ReportLabel>("ppUsuarioNome", QRectF(after(usuario), 1, 50, 4.5), QString());
    // "Emissão:" and the date and time flush with the right margin, side by side.
    const QFont text = font(8);
    const double stamp = TextMeasure::widthMm(text, QStringLiteral("00/00/0000 00:00")) + 0.5;
    auto& emissao = band.add<ReportSystemVariable>(
        "ppEmissao", QRectF(kWidth - stamp, 1, stamp, 4.5), SystemVariable::PrintDateTime);
    emissao.displayFormat = QStringLiteral("DD/MM/YYYY HH:MM");
    emissao.alignment = Qt::AlignRight;
    auto& caption = band.add<ReportLabel>("ppEmissaoLabel", QRectF(kWidth - stamp - 18, 1, 17, 4.5),
                                          "Emissão:");
    caption.alignment = Qt::AlignRight;
}

} // namespace

std::unique_ptr<Report> RB_Inconsistencias(ImportSession& session) {
    Query& inconsistencias = session.Q_Inconsistencias();
    if (!inconsistencias.Active())
        session.OpenInconsistencias();

    auto report = std::make_unique<Report>();
    report->page = PageSetup::a4(QPageLayout::Portrait, 6.35);
    report->setPipeline(std::make_shared<QueryPipeline>(inconsistencias));
    pageHeader(report->pageHeader);
    ReportGroup& porTipo = report->addGroup(QStringLiteral("TIPO"));
    groupHeader(porTipo.header);
    detail(report->detail);
    summary(report->summary);
    pageFooter(report->pageFooter);

    // RB_InconsistenciasBeforePrint
    Database& database = session.DataBase();
    report->BeforePrint = [&database](Report& printed) {
        printed.item<ReportLabel>(QStringLiteral("ppUsuarioNome"))->caption = sessionUser(database);
    };
    return report;
}

void previewInconsistencias(ImportSession& session, QWidget* parent) {
    const auto report = RB_Inconsistencias(session);
    PreviewReport(*report, parent);
}

void writeInconsistenciasPdf(ImportSession& session, const QString& path) {
    const auto report = RB_Inconsistencias(session);
    ReportDevices::writePdf(ReportLayout::run(*report), path,
                            QStringLiteral("Relatório de Inconsistências"));
}
