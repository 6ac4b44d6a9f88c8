#include "CheckCommand.h"

#include "CommandLine.h"
#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "JsonWriter.h"
#include "TextTable.h"
#include "import/session/ImportSession.h"
#include "import/session/OfxImport.h"
#include "import/session/TextLayoutImport.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kClean = 0;
constexpr int kInconsistent = 1;
constexpr int kFailed = 2;
constexpr int kNothingInPeriod = 3;
constexpr int kReconciledDays = 4;

const char* const kUsage = "extrato check [options] file";

const char* const kDescription =
    "Stages a bank statement file for an account exactly as the import dialog does and\n"
    "shows what the review screen would get: the staged lines resolved against the\n"
    "registers (agency, account, bank history, movement kind) and every inconsistency\n"
    "found. Nothing is posted. What the run leaves in the staging tables is what the\n"
    "import leaves there before its review: the generic and Sofisa 240-column members\n"
    "and OFX commit every staged line, and every inconsistency is committed as it is\n"
    "recorded, with all staged before it (also the days with a reconciled statement\n"
    "added to the conciliated-dates list); the rest is rolled back at the end. So a\n"
    "Bradesco 240-column or a 200-column file staged without inconsistencies leaves\n"
    "the staging tables as they were, and any other run leaves its lines and\n"
    "inconsistencies there until the next import clears them.\n"
    "\n"
    "The database: --sqlite FILE (an existing database file) or --pg \"key=value ...\"\n"
    "(libpq connection string). --account is the account's key\n"
    "(SEQUENCIAL_CONTA_CORRENTE), as chosen on the statement screen; --bank is the bank\n"
    "code the statement screen shows (default: the account's bank), which picks the\n"
    "240-column member: 237 Bradesco, 637 Sofisa, any other code the generic file.\n"
    "--layout: febraban (240 columns), txt (200 columns) or ofx. An OFX file is staged\n"
    "with the account's OFX settings (account format, memo end column) and its lines\n"
    "take the agency and account of the register; its movement kinds come from the\n"
    "OFX transaction types, and a file that touches a reconciled day is refused.\n"
    "--from/--to (dd/mm/yyyy) stage only a period, as \"Somente período\".\n"
    "\n"
    "Output (UTF-8 JSON): {\"conta_importada\", \"datas_conciliadas\", \"linhas\":\n"
    "[{\"sequencial_conta_corrente\", \"data_lancamento\", \"agencia\", \"conta\", \"tipo\",\n"
    "\"valor\", \"historico\", \"numero_documento\", \"codigo_historico_bancario\",\n"
    "\"codigo_especie_movimento\"}], \"inconsistencias\": [{\"tipo\", \"erro\",\n"
    "\"solucao\"}]}; --format table prints the same for people.\n"
    "\n"
    "Exit status: 0 staged without inconsistencies; 1 staged with inconsistencies, or\n"
    "an OFX file without \"<OFX>\" (nothing staged; as `extrato inspect`); 2 a bad or\n"
    "missing file, bad arguments or a database error (the reason on standard error;\n"
    "for OFX also an unregistered movement kind); 3 no movement in the period (\"Não\n"
    "existe dados para o período selecionado.!\"); 4 an OFX file that touches a\n"
    "reconciled day (\"Processo Cancelado!\", nothing staged for review).";

enum class FileLayout { Febraban, Txt, Ofx };

struct CheckOptions {
    ConnectionSettings database;
    qint64 account = 0;
    FileLayout layout = FileLayout::Febraban;
    QString bank;
    QString file;
    PeriodWindow window;
    bool table = false;
};

CheckOptions parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption sqlite(
        QStringLiteral("sqlite"), QStringLiteral("SQLite database file."), QStringLiteral("file"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("PostgreSQL connection (libpq key=value)."),
                                QStringLiteral("conninfo"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("Account key (SEQUENCIAL_CONTA_CORRENTE)."),
                                     QStringLiteral("key"));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("File layout: febraban, txt or ofx."),
                                    QStringLiteral("layout"));
    const QCommandLineOption bank(QStringLiteral("bank"),
                                  QStringLiteral("Bank code as the statement screen shows it."),
                                  QStringLiteral("code"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("First day of the period."),
                                  QStringLiteral("dd/mm/yyyy"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last day of the period."),
                                QStringLiteral("dd/mm/yyyy"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Output: json (default) or table."),
                                    QStringLiteral("format"), QStringLiteral("json"));
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addOptions({sqlite, pg, account, layout, bank, from, to, format});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The bank file."));
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        throw HelpRequested();

    CheckOptions options;
    if (parser.isSet(sqlite) == parser.isSet(pg))
        throw UsageError(QStringLiteral("give either --sqlite or --pg"));
    if (parser.isSet(sqlite)) {
        const QString path = parser.value(sqlite);
        if (!QFileInfo(path).isFile())
            throw UsageError(QStringLiteral("--sqlite: no database file \"%1\"").arg(path));
        options.database = ConnectionSettings::sqlite(path);
    } else {
        options.database = ConnectionSettings::postgres(parser.value(pg));
    }
    bool ok = false;
    options.account = parser.value(account).toLongLong(&ok);
    if (!ok || options.account <= 0)
        throw UsageError(QStringLiteral("--account must be an account key, a whole number"));
    const QString layoutName = parser.value(layout);
    if (layoutName == u"febraban")
        options.layout = FileLayout::Febraban;
    else if (layoutName == u"txt")
        options.layout = FileLayout::Txt;
    else if (layoutName == u"ofx")
        options.layout = FileLayout::Ofx;
    else
        throw UsageError(QStringLiteral("--layout must be febraban, txt or ofx"));
    options.bank = parser.value(bank);
    if (parser.positionalArguments().size() != 1)
        throw UsageError(QStringLiteral("give exactly one bank file"));
    options.file = parser.positionalArguments().front();
    if (parser.isSet(from))
        options.window.from = parseDateOption(parser.value(from), "from");
    if (parser.isSet(to))
        options.window.to = parseDateOption(parser.value(to), "to");
    if (options.window.from > options.window.to)
        throw UsageError(QStringLiteral("--from is after --to"));
    const QString output = parser.value(format);
    if (output != u"json" && output != u"table")
        throw UsageError(QStringLiteral("--format must be json or table"));
    options.table = output == u"table";
    return options;
}

// The bank code of the account's agency, as the statement screen shows it, and that
// agency.
struct AccountAgency {
    QString bankCode;
    qint64 agency = 0;
};

AccountAgency agencyOfAccount(Database& database, qint64 account) {
    Query q(database);
    q.SQL().SetLines({"SELECT A.CODIGO_BANCO, A.SEQUENCIAL_AGENCIA",
                      "  FROM KORVA_FIN.CONTA_CORRENTE C",
                      "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                      " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :CONTA"});
    q.AddField("CODIGO_BANCO", FieldType::Integer);
    q.AddField("SEQUENCIAL_AGENCIA", FieldType::Integer);
    q.ParamByName("CONTA").SetAsFloat(double(account));
    q.Open();
    if (q.IsEmpty())
        throw Error(QStringLiteral("A conta corrente %1 não existe.").arg(account));
    return {QString::number(q.FieldByName("CODIGO_BANCO").AsInteger()),
            q.FieldByName("SEQUENCIAL_AGENCIA").AsInteger()};
}

// What a run ended with: staged for review, or a message and an exit status.
struct Staging {
    bool staged = false;
    QString message;
    int status = kClean;
};

Staging stageFile(ImportSession& session, const CheckOptions& options,
                  const AccountAgency& account) {
    const QString bank = options.bank.isEmpty() ? account.bankCode : options.bank;
    if (options.layout != FileLayout::Ofx) {
        const TextLayout layout =
            options.layout == FileLayout::Txt ? TextLayout::Txt : TextLayout::Febraban;
        const ImportSession::Outcome outcome = importTextLayoutFile(
            session, {layout, bank}, options.file, options.window, options.account);
        if (outcome == ImportSession::Outcome::NoLinesInPeriod)
            return {false, QStringLiteral("Não existe dados para o período selecionado.! "),
                    kNothingInPeriod};
        return {true, QString(), kClean};
    }
    OfxImport ofx(session);
    const OfxImportResult result = ofx.ImportaArquivoOFX(
        {options.file, bank, options.window, options.account, account.agency});
    switch (result.outcome) {
    case OfxImportResult::Outcome::Staged:
        return {true, QString(), kClean};
    case OfxImportResult::Outcome::NoLinesInPeriod:
        if (!result.ofxContent)
            return {false, QString::fromUtf8(kNoOfxContent), kInconsistent};
        return {false, result.message, kNothingInPeriod};
    case OfxImportResult::Outcome::ReconciledDays:
        return {false, result.message, kReconciledDays};
    case OfxImportResult::Outcome::InvalidStructure:
    case OfxImportResult::Outcome::UnregisteredMovementKind:
        break;
    }
    return {false, result.message, kFailed};
}

QString money(double value) {
    return QString::number(value, 'f', 2);
}

void writeJson(ImportSession& session, FILE* out) {
    JsonWriter json(out);
    json.beginObject();
    json.field("conta_importada", session.ImportedAccount());
    json.field("datas_conciliadas", session.ListaDatasConciliadas());
    json.key("linhas");
    json.beginArray();
    Query& view = session.Q_TempExtratoBancario();
    const auto number = [&](const char* name) -> std::optional<qint64> {
        const Field& field = view.FieldByName(name);
        return field.IsNull() ? std::nullopt : std::optional<qint64>(qint64(field.AsFloat()));
    };
    const auto text = [&](const char* name) -> std::optional<QString> {
        const Field& field = view.FieldByName(name);
        return field.IsNull() ? std::nullopt : std::optional<QString>(field.AsString());
    };
    for (view.First(); !view.Eof(); view.Next()) {
        json.beginObject();
        json.field("sequencial_conta_corrente", number("SEQUENCIAL_CONTA_CORRENTE"));
        json.field("data_lancamento", view.FieldByName("DATA_LANCAMENTO").AsDate());
        json.field("agencia", text("AGENCIA"));
        json.field("conta", text("CONTA"));
        json.field("tipo", text("TIPO"));
        json.field("valor", std::round(view.FieldByName("VALOR").AsFloat() * 100) / 100);
        json.field("historico", text("HISTORICO"));
        json.field("numero_documento", text("NUMERO_DOCUMENTO"));
        json.field("codigo_historico_bancario", number("CODIGO_HISTORICO_BANCARIO"));
        json.field("codigo_especie_movimento", text("CODIGO_ESPECIE_MOVIMENTO"));
        json.endObject();
    }
    json.endArray();
    json.key("inconsistencias");
    json.beginArray();
    Query& found = session.Q_Inconsistencias();
    for (found.First(); !found.Eof(); found.Next()) {
        json.beginObject();
        for (const char* name : {"TIPO", "ERRO", "SOLUCAO"}) {
            json.field(QByteArray(name).toLower().constData(), found.FieldByName(name).AsString());
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.flush();
    std::fputc('\n', out);
}

void writeTable(ImportSession& session, FILE* out) {
    Query& view = session.Q_TempExtratoBancario();
    std::fprintf(out, "Conta importada: %lld   Linhas: %d   Datas conciliadas: %s\n\n",
                 static_cast<long long>(session.ImportedAccount()), view.RecordCount(),
                 session.ListaDatasConciliadas().toUtf8().constData());
    TextTable table(
        {"Data", "Conta", "Agência", "Número", "Tipo", "Valor", "Documento", "Hist.", "Histórico"},
        {false, false, false, false, false, true, false, false, false});
    for (view.First(); !view.Eof(); view.Next()) {
        const auto field = [&](const char* name) { return view.FieldByName(name).AsString(); };
        table.add(
            {view.FieldByName("DATA_LANCAMENTO").AsDate().toString(QStringLiteral("dd/MM/yyyy")),
             field("SEQUENCIAL_CONTA_CORRENTE"), field("AGENCIA"), field("CONTA"), field("TIPO"),
             money(view.FieldByName("VALOR").AsFloat()), field("NUMERO_DOCUMENTO"),
             field("CODIGO_HISTORICO_BANCARIO"), field("HISTORICO")});
    }
    table.print(out);
    Query& found = session.Q_Inconsistencias();
    std::fprintf(out, "\nInconsistências: %d\n", found.RecordCount());
    for (found.First(); !found.Eof(); found.Next())
        std::fprintf(out, "- [%s] %s\n  %s\n",
                     found.FieldByName("TIPO").AsString().toUtf8().constData(),
                     found.FieldByName("ERRO").AsString().toUtf8().constData(),
                     found.FieldByName("SOLUCAO").AsString().toUtf8().constData());
}

int check(const CheckOptions& options) {
    // An OFX path that is no file is refused before the database is opened, as `extrato
    // inspect` refuses it (the reader would take it for a file without movements).
    if (options.layout == FileLayout::Ofx)
        requireBankFile(options.file);
    const QString connectionName = QStringLiteral("extrato-check");
    int status = kFailed;
    {
        QSqlDatabase connection = HostDatabase::open(options.database, connectionName);
        const QByteArray name = connectionName.toUtf8();
        const ExtratoSessionHandle handle{name.constData()};
        Database database;
        database.SetHandle(&handle);
        {
            ImportSession session(database);
            const Staging staging =
                stageFile(session, options, agencyOfAccount(database, options.account));
            if (!staging.staged) {
                std::fprintf(stderr, "%s\n", staging.message.toUtf8().constData());
                status = staging.status;
            } else {
                if (options.table)
                    writeTable(session, stdout);
                else
                    writeJson(session, stdout);
                status = session.Q_Inconsistencias().IsEmpty() ? kClean : kInconsistent;
            }
            // What a review would decide is not decided here: the open transaction goes.
            session.DesfazTransacao();
        }
        database.SetHandle(nullptr);
        connection.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}

} // namespace

int runCheckCommand(const QStringList& arguments) {
    return runSubcommand("check", kUsage, arguments, parseArguments, check);
}
