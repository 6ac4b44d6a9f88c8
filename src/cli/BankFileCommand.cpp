/*
 * Implements `extrato inspect`: turns the arguments into checked options, reads the bank file
 * without a database and prints the result as JSON or as a table. Option combinations that do not
 * fit the layout are refused before the file is opened. The layout then decides between the OFX
 * path and the statement path, and each finishes reading before it prints, so a reader that throws
 * leaves no partial output behind.
 */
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

// The statuses the handlers return themselves. Bad files and bad arguments do not come back as a
// number from here but as exceptions.
constexpr int kRead = 0;
constexpr int kNoOfx = 1;

const char* const kUsage = "extrato inspect [options] file";

// Shown as the parser's description. The option rules, JSON keys and exit statuses it lists repeat
// what parseArguments, the report writers and the handlers do, so a change in one of them needs a
// change here.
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

// Holds plain values, so nothing here depends on the parser once parsing is over. For layouts
// other than OFX, accountFormat and memoEnd end up empty and 0, because parseArguments refuses
// them there.
struct InspectOptions {
    FileLayout layout = FileLayout::Febraban;
    QString bank;
    QString file;
    PeriodWindow window;
    QString accountFormat;
    int memoEnd = 0;
    bool table = false;
};

// Parsing has to come first, since every later step asks the parser for values. After that the
// order only decides which mistake is reported when there are several.
InspectOptions parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    const BankFileOptions file({"Bank code of the account (febraban).",
                                "First day of the period (febraban, txt).",
                                "Last day of the period (febraban, txt)."});
    const QCommandLineOption accountFormat(QStringLiteral("account-format"),
                                           QStringLiteral("OFX account format, e.g. CCCCCCD."),
                                           QStringLiteral("format"));
    const QCommandLineOption memoEnd(QStringLiteral("memo-end"),
                                     QStringLiteral("OFX memo end position (0 = not set)."),
                                     QStringLiteral("n"), QStringLiteral("0"));
    BankFileOptions::parse(
        parser, arguments, kDescription,
        {file.layout, file.bank, file.from, file.to, accountFormat, memoEnd, file.format});

    InspectOptions options;
    options.layout = file.readLayout(parser);
    options.file = BankFileOptions::readFile(parser);
    const bool isOfx = options.layout == FileLayout::Ofx;

    // The bank matters to febraban alone: a --bank given with txt or ofx is accepted and not used.
    // A code made of spaces counts as missing, but a real one is kept as typed.
    options.bank = parser.value(file.bank);
    if (options.layout == FileLayout::Febraban && options.bank.trimmed().isEmpty())
        throw UsageError(QStringLiteral("--layout febraban needs --bank"));
    if (isOfx && file.periodGiven(parser))
        throw UsageError(QStringLiteral("--from/--to do not apply to OFX files"));
    // Asks whether the options were given, not what they hold: --memo-end has the default "0", so
    // its value cannot tell. A txt file with an explicit "--memo-end 0" is therefore refused too.
    if (!isOfx && (parser.isSet(accountFormat) || parser.isSet(memoEnd)))
        throw UsageError(QStringLiteral("--account-format/--memo-end apply to OFX files only"));
    options.window = file.readWindow(parser);

    options.accountFormat = parser.value(accountFormat);
    bool ok = false;
    // toInt gives 0 for text it cannot convert, which would look like "not set", hence the
    // separate flag. "40" passes; "abc", an empty value and a number too large for an int clear
    // the flag, and "-1" converts but fails the sign test.
    options.memoEnd = parser.value(memoEnd).toInt(&ok);
    if (!ok || options.memoEnd < 0)
        throw UsageError(QStringLiteral("--memo-end must be a whole number, 0 or more"));

    options.table = file.readTable(parser);
    return options;
}

// Every layout but Txt is read as febraban, so the caller must keep OFX away from here.
int inspectStatement(const InspectOptions& options) {
    const BankFile file = BankFile::load(options.file);
    const StatementFile statement =
        options.layout == FileLayout::Txt
            ? TextLayoutReader().read(file, options.window)
            : FebrabanReader(febrabanMemberForBank(options.bank)).read(file, options.window);
    if (options.table)
        writeStatementTable(statement, stdout);
    else
        writeStatementJson(statement, stdout);
    return kRead;
}

int inspectOfx(const InspectOptions& options) {
    // Turns a missing path, or one that names a folder, into a FileReadError before the reader is
    // given the name.
    requireBankFile(options.file);
    TZXOFXReader reader;
    // The path must be set before Process, because this overload takes only the account settings
    // and gets the file name from no argument.
    reader.OFXFile = options.file;
    const bool ofx = reader.Process(options.accountFormat, options.memoEnd);
    if (options.table)
        writeOfxTable(reader, ofx, stdout);
    else
        writeOfxJson(reader, ofx, stdout);
    // A file without OFX content has been printed all the same by now; only the status tells it
    // apart.
    return ofx ? kRead : kNoOfx;
}

} // namespace

// The parsing step and the running step are handed over separately. The lambda sends OFX one way
// and leaves the choice between febraban and txt to inspectStatement.
int runBankFileCommand(const QStringList& arguments) {
    return runSubcommand("inspect", kUsage, arguments, parseArguments,
                         [](const InspectOptions& options) {
                             return options.layout == FileLayout::Ofx ? inspectOfx(options)
                                                                      : inspectStatement(options);
                         });
}
