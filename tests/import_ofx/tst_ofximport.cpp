#include "TestDatabase.h"
#include "import/readers/ReaderErrors.h"
#include "import/session/ImportSession.h"
#include "import/session/OfxImport.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(OFX_FIXTURES "/") + name;
}

// The demo's OFX accounts and the agencies the statement screen gives with them.
struct ScreenAccount {
    qint64 conta;
    qint64 agencia;
    const char* banco;
};
constexpr ScreenAccount kBradesco{1, 1, "237"};
constexpr ScreenAccount kBB{3, 3, "001"};
constexpr ScreenAccount kItau{4, 4, "341"};
constexpr ScreenAccount kSicredi{5, 5, "748"};
constexpr ScreenAccount kBradescoSemDigito{9, 6, "237"};

OfxImportRequest request(const QString& file, const ScreenAccount& account,
                         const PeriodWindow& window = {}) {
    return {fixture(file), QString::fromLatin1(account.banco), window, account.conta,
            account.agencia};
}

PeriodWindow period(const QDate& from, const QDate& to) {
    return {from, to};
}

} // namespace

Q_DECLARE_METATYPE(OfxImportResult::Outcome)
Q_DECLARE_METATYPE(OfxImportResult::Box)

class TestOfxImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void accountOfTheIdentifier_data();
    void accountOfTheIdentifier();
    void movementKindsAndTotals();
    void documentNumbersKeepEightyCharacters();
    void frameChecksWithTheBankCodeReceived();
    void importEndsWithAMessage_data();
    void importEndsWithAMessage();
    void accountIdentifierThatIsNotANumber();
    void movementWithoutADateOrAmountRefusesTheImport_data();
    void movementWithoutADateOrAmountRefusesTheImport();
    void ledgerBalanceClosesEveryMovement_data();
    void ledgerBalanceClosesEveryMovement();

private:
    void exec(const QString& sql);
    QStringList column(const QString& sql);
    int stagedRows();

    std::unique_ptr<TestDatabase> server_;
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
    std::unique_ptr<OfxImport> import_;
};

void TestOfxImport::init() {
    server_ = std::make_unique<TestDatabase>();
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
    import_ = std::make_unique<OfxImport>(*session_);
}

void TestOfxImport::cleanup() {
    import_.reset();
    session_.reset();
    server_.reset();
}

void TestOfxImport::exec(const QString& sql) {
    Query q(*db_);
    q.SQL().SetText(sql);
    q.ExecSQL();
}

// The rows of a query, each row's columns joined with " | ".
QStringList TestOfxImport::column(const QString& sql) {
    Query q(*db_);
    q.SQL().SetText(sql);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.FieldCount(); ++i)
            cells << q.Fields(i).AsString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

int TestOfxImport::stagedRows() {
    return column(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"))
        .front()
        .toInt();
}

void TestOfxImport::accountOfTheIdentifier_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<ScreenAccount>("account");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("historico"); // of the first row of the view
    const QString withoutFormat =
        QStringLiteral("UPDATE KORVA_FIN.CONTA_CORRENTE SET FORMATO_CONTA_ARQUIVO_OFX = NULL"
                       " WHERE SEQUENCIAL_CONTA_CORRENTE = 4");
    QTest::newRow("account format cuts number and digit out of the identifier")
        << "itau_3037198326.ofx" << kItau << QString() << "3037"
        << "19832-6"
        << "SISPAG FORNECEDORES";
    QTest::newRow("agency and account written together")
        << "itau_3037198326.ofx" << kItau << withoutFormat << "3037"
        << "19832-6"
        << "SISPAG FORNECEDORES";
    QTest::newRow("agency and account written together with two-character digits")
        << "itau_303700198326.ofx" << kItau << withoutFormat << "3037"
        << "19832-6"
        << "SISPAG FORNECEDORES";
    QTest::newRow("Sicredi, 16 characters brought to 17")
        << "sicredi_1090000000025136.ofx" << kSicredi << QString() << "109"
        << "2513-6"
        << "PIX ENVIADO FORNECEDOR";
    QTest::newRow("no digit, no BANKID: the screen's bank code")
        << "bradesco_34545.ofx" << kBradescoSemDigito << QString() << "420-7"
        << "34545"
        << "TARIFA PACOTE SERVICOS";
    QTest::newRow("digit written without a dash")
        << "bradesco_123456.ofx" << kBradesco << QString() << "3381-2"
        << "12345-6"
        << "PAGTO FORNECEDOR";
    QTest::newRow("memo cut at the account's end column")
        << "bb_12345-6.ofx" << kBB << QString() << "1607-1"
        << "12345-6"
        << "PAGAMENTO BOLETO";
}

// The staging lines take the agency and account of the register whatever shape the
// identifier has, so the sample of each OFX account stages without an inconsistency.
void TestOfxImport::accountOfTheIdentifier() {
    QFETCH(QString, file);
    QFETCH(ScreenAccount, account);
    QFETCH(QString, setup);
    QFETCH(QString, agencia);
    QFETCH(QString, conta);
    QFETCH(QString, historico);
    if (!setup.isEmpty())
        exec(setup);
    const OfxImportResult result = import_->ImportaArquivoOFX(request(file, account));
    QCOMPARE(result.outcome, OfxImportResult::Outcome::Staged);
    QCOMPARE(result.message, QString());
    QCOMPARE(session_->ImportedAccount(), account.conta);
    QVERIFY(db_->InTransaction());

    Query& view = session_->Q_TempExtratoBancario();
    QVERIFY(!view.IsEmpty());
    view.First();
    QCOMPARE(view.FieldByName("HISTORICO").AsString(), historico);
    for (; !view.Eof(); view.Next()) {
        QCOMPARE(view.FieldByName("AGENCIA").AsString(), agencia);
        QCOMPARE(view.FieldByName("CONTA").AsString(), conta);
        QCOMPARE(qint64(view.FieldByName("SEQUENCIAL_CONTA_CORRENTE").AsFloat()), account.conta);
    }
    QCOMPARE(column("SELECT ERRO FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"), QStringList());
    QVERIFY(session_->Q_Inconsistencias().Active());
}

// Transfers and unspecified movements go by their sign (one of amount 0 is a debit), a
// positive check is a deposited check; amounts are staged positive with no opening balance, and
// every line carries the totals of the staged movements of the period (the one after it counts
// nowhere).
void TestOfxImport::movementKindsAndTotals() {
    const OfxImportResult result = import_->ImportaArquivoOFX(
        request("kinds_and_totals.ofx", kBradescoSemDigito, period({2026, 12, 4}, {2026, 12, 5})));
    QCOMPARE(result.outcome, OfxImportResult::Outcome::Staged);
    const QStringList staged = column(QStringLiteral(
        "SELECT NUMERO_DOCUMENTO, TIPO, VALOR, SALDO_INICIAL, TOTAL_DEBITO, TOTAL_CREDITO"
        " FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO ORDER BY NUMERO_DOCUMENTO"));
    QCOMPARE(staged, (QStringList{"11 | D | 100 | 0 | 190 | 350", "850 | D | 40 | 0 | 190 | 350",
                                  "K3 | C | 20 | 0 | 190 | 350", "K4 | C | 30 | 0 | 190 | 350",
                                  "K6 | C | 300 | 0 | 190 | 350", "K8 | D | 0 | 0 | 190 | 350",
                                  "R12 | D | 50 | 0 | 190 | 350"}));
    // Each line found the history of its side: none is left without one.
    QCOMPARE(column("SELECT ERRO FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"), QStringList());
    Query& view = session_->Q_TempExtratoBancario();
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("K4")));
    QCOMPARE(view.FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString(), QStringLiteral("CH"));
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("850")));
    QCOMPARE(view.FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString(), QStringLiteral("CHE"));
}

// The review screen finds a line's inconsistencies by its document: both keep the same
// first 80 characters, whether the document is a check number or the FITID.
void TestOfxImport::documentNumbersKeepEightyCharacters() {
    import_->ImportaArquivoOFX(request("long_documents.ofx", kBradescoSemDigito));
    const QString checkNumber = QString("1234567890").repeated(8);
    const QString fitid = QString(80, u'F');
    QCOMPARE(column("SELECT NUMERO_DOCUMENTO FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"
                    " ORDER BY NUMERO_DOCUMENTO"),
             (QStringList{checkNumber, fitid}));
    QCOMPARE(column("SELECT DISTINCT NUMERO_DOCUMENTO FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"
                    " ORDER BY NUMERO_DOCUMENTO"),
             (QStringList{checkNumber, fitid}));
}

// The frame's checks run with the bank code the screen shows in the texts, a stale
// conciliated-dates list is emptied first, and the last day's statement is reported.
void TestOfxImport::frameChecksWithTheBankCodeReceived() {
    exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, CARACTER) VALUES (7, '01/01/2020')");
    OfxImportRequest asked = request("bradesco_existing_day.ofx", kBradesco);
    asked.bankCode = QStringLiteral("0237");
    const OfxImportResult result = import_->ImportaArquivoOFX(asked);
    QCOMPARE(result.outcome, OfxImportResult::Outcome::Staged);
    QCOMPARE(session_->ListaDatasConciliadas(), QString());
    QCOMPARE(column("SELECT TIPO, SOLUCAO, NUMERO_DOCUMENTO FROM "
                    "KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO ORDER BY TIPO"),
             (QStringList{
                 "C | Excluir o Extrato existente para a data 01/12/2026 e Conta 12345-6. | 502",
                 "E | A Espécie de Movimento encontrada para o histórico ESTORNO DIVERSO é Débito. "
                 "Esta não confere com a espécie  configurada no Sistema para o Histórico "
                 "Correspondente . É necessário reconfigurar!  | 501",
                 "H | Cadastrar o Histórico Bancário Correspondente de Débito no Cadastro de "
                 "Bancos na Guia Extrato Bancário, para o histórico ESTORNO DIVERSO e Banco "
                 "0237.  | 501"}));
    QCOMPARE(session_->Q_Inconsistencias().RecordCount(), 3);
}

void TestOfxImport::importEndsWithAMessage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<ScreenAccount>("account");
    QTest::addColumn<PeriodWindow>("window");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<OfxImportResult::Outcome>("outcome");
    QTest::addColumn<OfxImportResult::Box>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("rolledBack");
    QTest::addColumn<int>("stagedAfter"); // -1: not looked at
    using O = OfxImportResult::Outcome;
    using B = OfxImportResult::Box;
    // The previous import, committed, has 2 lines.
    QTest::newRow("unregistered movement kind: nothing cleared")
        << "unregistered_kind.ofx" << kBradescoSemDigito << PeriodWindow() << QString()
        << O::UnregisteredMovementKind << B::Error
        << "A Espécie de Movimento HOL não foi Cadastrada. Por favor, verifique!" << true << 2;
    QTest::newRow("every movement outside the period")
        << "kinds_and_totals.ofx" << kBradescoSemDigito << period({2026, 1, 1}, {2026, 1, 31})
        << QString() << O::NoLinesInPeriod << B::Information
        << "Não existe dados para o período selecionado.! " << false << 0;
    QTest::newRow("no OFX content")
        << "no_ofx_content.ofx" << kBradescoSemDigito << PeriodWindow() << QString()
        << O::NoLinesInPeriod << B::Information << "Não existe dados para o período selecionado.! "
        << false << 0;
    // (Every staged line reaches the staged-line view, so "Estrutura do Arquivo inválida! ",
    // for staged lines the view cannot show, no longer ends an import: such a line shows
    // without a history and gets its checks; tst_importsession covers it.)
    QTest::newRow("a reconciled day")
        << "bb_reconciled_day.ofx" << kBB << PeriodWindow() << QString() << O::ReconciledDays
        << B::Warning
        << "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) "
           "30/11/2026 conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por "
           "favor verifique!"
        << true << -1;
}

void TestOfxImport::importEndsWithAMessage() {
    QFETCH(QString, file);
    QFETCH(ScreenAccount, account);
    QFETCH(PeriodWindow, window);
    QFETCH(QString, setup);
    QFETCH(OfxImportResult::Outcome, outcome);
    QFETCH(OfxImportResult::Box, box);
    QFETCH(QString, message);
    QFETCH(bool, rolledBack);
    QFETCH(int, stagedAfter);
    QCOMPARE(import_->ImportaArquivoOFX(request("bradesco_34545.ofx", kBradescoSemDigito)).outcome,
             OfxImportResult::Outcome::Staged);
    db_->Commit();
    if (!setup.isEmpty())
        exec(setup);

    const OfxImportResult result = import_->ImportaArquivoOFX(request(file, account, window));
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.box(), box);
    QCOMPARE(result.message, message);
    QCOMPARE(result.closesDialog(), outcome == OfxImportResult::Outcome::ReconciledDays);
    QCOMPARE(db_->InTransaction(), !rolledBack);
    if (stagedAfter >= 0)
        QCOMPARE(stagedRows(), stagedAfter);
}

// The number part of the identifier must be a number: the import ends in the error
// dialog, after the staging tables were cleared.
void TestOfxImport::accountIdentifierThatIsNotANumber() {
    import_->ImportaArquivoOFX(request("bradesco_34545.ofx", kBradescoSemDigito));
    QVERIFY_THROWS_EXCEPTION(ConversionError, import_->ImportaArquivoOFX(request(
                                                  "account_not_a_number.ofx", kBradescoSemDigito)));
    QCOMPARE(stagedRows(), 0);
}

// A movement whose posting date is missing or no date fell out of every period without a
// word, and one without its amount was staged at 0. The import is refused naming the file
// and the movement; the previous import's lines stay.
void TestOfxImport::movementWithoutADateOrAmountRefusesTheImport_data() {
    QTest::addColumn<QByteArray>("tag");         // the second movement's line that is replaced
    QTest::addColumn<QByteArray>("replacement"); // what stands there instead
    QTest::addColumn<PeriodWindow>("window");
    QTest::addColumn<QString>("message");
    const QByteArray date("<DTPOSTED>");
    QTest::newRow("missing") << date << QByteArray() << PeriodWindow()
                             << "Linha 30: o movimento 2 (FITID \"K2\") não tem data de "
                                "lançamento (DTPOSTED) válida.";
    QTest::newRow("missing, with a period")
        << date << QByteArray() << period({2026, 12, 4}, {2026, 12, 4})
        << "o movimento 2 (FITID \"K2\") não tem data";
    QTest::newRow("empty") << date << QByteArray("<DTPOSTED>\n") << PeriodWindow()
                           << "Linha 32: \"\" não é uma data válida.";
    QTest::newRow("not a date") << date << QByteArray("<DTPOSTED>20261304\n") << PeriodWindow()
                                << "Linha 32: \"20261304\" não é uma data válida.";
    QTest::newRow("amount missing, an unknown element in its place")
        << QByteArray("<TRNAMT>") << QByteArray("<DTAVAIL>20261204\n") << PeriodWindow()
        << "Linha 30: o movimento 2 (FITID \"K2\") não tem valor (TRNAMT).";
}

void TestOfxImport::movementWithoutADateOrAmountRefusesTheImport() {
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, replacement);
    QFETCH(PeriodWindow, window);
    QFETCH(QString, message);
    QFile original(fixture("kinds_and_totals.ofx"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray text = original.readAll();
    const qsizetype second = text.indexOf(tag, text.indexOf("<FITID>K1"));
    text.replace(second, text.indexOf('\n', second) + 1 - second, replacement);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sem_data.ofx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    QCOMPARE(import_->ImportaArquivoOFX(request("bradesco_34545.ofx", kBradescoSemDigito)).outcome,
             OfxImportResult::Outcome::Staged);
    db_->Commit();
    OfxImportRequest refused = request(QString(), kBradescoSemDigito, window);
    refused.path = path;
    try {
        import_->ImportaArquivoOFX(refused);
        QFAIL("imported");
    } catch (const ConversionError& error) {
        QCOMPARE(error.message().left(error.message().indexOf(u": ") + 2),
                 QStringLiteral("Arquivo \"%1\": ").arg(path));
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    QVERIFY(!db_->InTransaction());
    QCOMPARE(stagedRows(), 2);
}

void TestOfxImport::ledgerBalanceClosesEveryMovement_data() {
    QTest::addColumn<QByteArray>("ledger");
    QTest::addColumn<qint64>("closing");
    QTest::newRow("zero") << QByteArray("0.00") << qint64(0);
    QTest::newRow("a debit balance") << QByteArray("-1500.25") << qint64(-150025);
}

// The ledger balance closes every movement of the file, inside the period or not, signed as
// the bank wrote it: 350.00 of credits and 1,189.00 of debits on 04/12, 05/12 and 20/12. An
// OFX file states no opening balance: the balance before the file is the ledger balance
// less the movements.
void TestOfxImport::ledgerBalanceClosesEveryMovement() {
    QFETCH(QByteArray, ledger);
    QFETCH(qint64, closing);
    QFile source(fixture(QStringLiteral("kinds_and_totals.ofx")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray content = source.readAll();
    content.replace("<BALAMT>0.00", "<BALAMT>" + ledger);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ledger.ofx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    OfxImportRequest only =
        request(QString(), kBradescoSemDigito, period({2026, 12, 5}, {2026, 12, 5}));
    only.path = path;
    QCOMPARE(import_->ImportaArquivoOFX(only).outcome, OfxImportResult::Outcome::Staged);
    const std::vector<StatementBalance>& balances = session_->SaldosDoArquivo();
    QCOMPARE(balances.size(), size_t(1));
    const StatementBalance& balance = balances.front();
    QCOMPARE(balance.openingCents, std::nullopt);
    QCOMPARE(balance.closingCents, closing);
    QCOMPARE(balance.creditCents, 35000);
    QCOMPARE(balance.debitCents, 118900);
    QCOMPARE(balance.startCents(), closing + 83900);
    QCOMPARE(balance.balanceBefore(QDate(2026, 12, 5)), closing + 83900 - 13000);
    QCOMPARE(balance.differenceCents(), std::nullopt);
}

QTEST_GUILESS_MAIN(TestOfxImport)
#include "tst_ofximport.moc"
