#include "BankFileCommand.h"

#include "BankFileReport.h"
#include "CommandLine.h"
#include "import/readers/BankFile.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/PeriodWindow.h"
#include "import/readers/ReaderErrors.h"
#include "import/readers/TextLayoutReader.h"
#include "import/readers/ZXOFXReader.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

constexpr int kRead = 0;
constexpr int kNoOfx = 1;
constexpr int kFailed = 2;

const char* const kUsage = "extrato inspect [options] file";

const char* const kDescription =
    "Shows what a bank statement file holds, read exactly as the import reads it,\n"
    "before anything is imported. Nothing is written anywhere.\n"
    "\n"
    "Layouts:\n"
    "  febraban  240-column return file. --bank picks the member as the import\n"
    "            dialog does: 237 Bradesco, 637 Sofisa, any other code the generic\n"
    "            return file.\n"
    "  txt       200-column text layout (balance record \"1\", movements \"2\").\n"
    "  ofx       OFX statement, SGML or XML. --account-format and --memo-end are\n"
    "            the account's OFX settings (account format such as CCCCCCD; end\n"
    "            position of the memo text on its line, 0 = not set).\n"
    "\n"
    "--from/--to (dd/mm/yyyy, both included) keep only the movements of a period,\n"
    "as \"Somente período\" does; the balance and totals always cover the whole\n"
    "file. Without them every movement is shown.\n"
    "\n"
    "Output (UTF-8 JSON on standard output):\n"
    "  febraban, txt: {\"saldo_inicial\", \"total_debito\", \"total_credito\",\n"
    "    \"lines\": [{\"banco\", \"agencia\", \"digito_agencia\", \"conta\", \"digito_conta\",\n"
    "    \"data_lancamento\" (YYYY-MM-DD), \"valor\", \"tipo\" (D/C), \"historico\",\n"
    "    \"numero_documento\"}]} - each line as the staging table will hold it,\n"
    "    null where the column would be null.\n"
    "  ofx: {\"ofx\", \"BankID\", \"AccountID\", \"AccountType\", \"FormatLing\",\n"
    "    \"InitialBalance\", \"FinalBalance\", \"items\": [{\"MovType\", \"MovDate\",\n"
    "    \"Value\", \"ID\", \"Document\", \"Desc\"}]}.\n"
    "  --format table prints the same for people.\n"
    "\n"
    "Exit status: 0 the file was read; 1 an OFX file without \"<OFX>\" (the JSON is\n"
    "still printed); 2 a bad file (the reason on standard error, such as\n"
    "\"Estrutura do arquivo inválida!\") or bad arguments.";

struct InspectOptions {
    QString layout;
    QString bank;
    QString file;
    PeriodWindow window;
    QString accountFormat;
    int memoEnd = 0;
    bool table = false;
};

InspectOptions parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("File layout: febraban, txt or ofx."),
                                    QStringLiteral("layout"));
    const QCommandLineOption bank(QStringLiteral("bank"),
                                  QStringLiteral("Bank code of the account (febraban)."),
                                  QStringLiteral("code"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("First day of the period (febraban, txt)."),
                                  QStringLiteral("dd/mm/yyyy"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Last day of the period (febraban, txt)."),
                                QStringLiteral("dd/mm/yyyy"));
    const QCommandLineOption accountFormat(QStringLiteral("account-format"),
                                           QStringLiteral("OFX account format, e.g. CCCCCCD."),
                                           QStringLiteral("format"));
    const QCommandLineOption memoEnd(QStringLiteral("memo-end"),
                                     QStringLiteral("OFX memo end position (0 = not set)."),
                                     QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Output: json (default) or table."),
                                    QStringLiteral("format"), QStringLiteral("json"));
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addOptions({layout, bank, from, to, accountFormat, memoEnd, format});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The bank file."));
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        throw HelpRequested();

    InspectOptions options;
    options.layout = parser.value(layout);
    if (options.layout != u"febraban" && options.layout != u"txt" && options.layout != u"ofx")
        throw UsageError(QStringLiteral("--layout must be febraban, txt or ofx"));
    if (parser.positionalArguments().size() != 1)
        throw UsageError(QStringLiteral("give exactly one bank file"));
    options.file = parser.positionalArguments().front();
    const bool isOfx = options.layout == u"ofx";

    options.bank = parser.value(bank);
    if (options.layout == u"febraban" && options.bank.trimmed().isEmpty())
        throw UsageError(QStringLiteral("--layout febraban needs --bank"));
    if (isOfx && (parser.isSet(from) || parser.isSet(to)))
        throw UsageError(QStringLiteral("--from/--to do not apply to OFX files"));
    if (!isOfx && (parser.isSet(accountFormat) || parser.isSet(memoEnd)))
        throw UsageError(QStringLiteral("--account-format/--memo-end apply to OFX files only"));
    if (parser.isSet(from))
        options.window.from = parseDateOption(parser.value(from), "from");
    if (parser.isSet(to))
        options.window.to = parseDateOption(parser.value(to), "to");
    if (options.window.from > options.window.to)
        throw UsageError(QStringLiteral("--from is after --to"));

    options.accountFormat = parser.value(accountFormat);
    bool ok = false;
    options.memoEnd = parser.value(memoEnd).toInt(&ok);
    if (!ok || options.memoEnd < 0)
        throw UsageError(QStringLiteral("--memo-end must be a whole number, 0 or more"));

    const QString output = parser.value(format);
    if (output != u"json" && output != u"table")
        throw UsageError(QStringLiteral("--format must be json or table"));
    options.table = output == u"table";
    return options;
}

int inspectStatement(const InspectOptions& options) {
    const BankFile file = BankFile::load(options.file);
    const StatementFile statement =
        options.layout == u"txt"
            ? TextLayoutReader().read(file, options.window)
            : FebrabanReader(febrabanMemberForBank(options.bank)).read(file, options.window);
    if (options.table)
        writeStatementTable(statement, stdout);
    else
        writeStatementJson(statement, stdout);
    return kRead;
}

int inspectOfx(const InspectOptions& options) {
    requireBankFile(options.file);
    TZXOFXReader reader;
    reader.OFXFile = options.file;
    const bool ofx = reader.Process(options.accountFormat, options.memoEnd);
    if (options.table)
        writeOfxTable(reader, ofx, stdout);
    else
        writeOfxJson(reader, ofx, stdout);
    return ofx ? kRead : kNoOfx;
}

} // namespace

int runBankFileCommand(const QStringList& arguments) {
    return runSubcommand(
        "inspect", kUsage, arguments, parseArguments, [](const InspectOptions& options) {
            return options.layout == u"ofx" ? inspectOfx(options) : inspectStatement(options);
        });
}
