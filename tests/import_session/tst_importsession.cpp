#include "HostDatabase.h"
#include "StagingLines.h"
#include "TestDatabase.h"
#include "import/readers/ReaderErrors.h"
#include "import/readers/StagingLine.h"
#include "import/session/ImportSession.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

// Account 1 of the demo: Bradesco 237, agency 3381-2, account 12345-6.
constexpr qint64 kAccount = 1;

StagingLine line(const QDate& day, const QString& historico, const QString& tipo, double valor,
                 const QString& documento = QStringLiteral("1001"), qint64 agencia = 3381,
                 qint64 conta = 12345, qint64 banco = 237) {
    StagingLine staged = stagingLine(day, historico, tipo, valor, documento, agencia, conta, banco);
    staged.saldo_inicial = -2.5;
    staged.total_debito = 10;
    staged.total_credito = 20;
    return staged;
}

StatementFile fileOf(std::vector<StagingLine> lines) {
    StatementFile file;
    file.lines = std::move(lines);
    return file;
}

struct Inconsistency {
    QString tipo, erro, solucao, historico, documento;
    QDate data;
};

} // namespace

class TestImportSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resolvedLinesAreSummedAndClean();
    void viewOrderAccountsAndTotals();
    void linesCheckedAgainstTheRegisters_data();
    void linesCheckedAgainstTheRegisters();
    void everyStagedLineReachesTheView();
    void bankCodeOfTheLayout();
    void existingAndReconciledStatements();
    void nothingInThePeriodLeavesTheTransactionOpen();
    void badFileKeepsThePreviousImport();
    void oneCorrespondencePerLine_data();
    void oneCorrespondencePerLine();
    void everyRunStartsWithoutReconciledDays();
    void longMemoIsStagedWhole();
    void twoWorkstationsImportAtOnce();

private:
    std::vector<Inconsistency> inconsistencies();
    int stagedRows();

    std::unique_ptr<TestDatabase> server_;
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
};

void TestImportSession::init() {
    server_ = std::make_unique<TestDatabase>();
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
}

void TestImportSession::cleanup() {
    session_.reset();
    server_.reset();
}

std::vector<Inconsistency> TestImportSession::inconsistencies() {
    Query q(*db_);
    q.SQL().SetText(QStringLiteral(
        "SELECT TIPO, ERRO, SOLUCAO, HISTORICO, NUMERO_DOCUMENTO, DATA_MOVIMENTO"
        " FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO ORDER BY DATA_MOVIMENTO, TIPO, ERRO"));
    for (const char* name : {"TIPO", "ERRO", "SOLUCAO", "HISTORICO", "NUMERO_DOCUMENTO"})
        q.AddField(name, FieldType::String);
    q.AddField("DATA_MOVIMENTO", FieldType::Date);
    q.Open();
    std::vector<Inconsistency> all;
    for (q.First(); !q.Eof(); q.Next())
        all.push_back({q.FieldByName("TIPO").AsString(), q.FieldByName("ERRO").AsString(),
                       q.FieldByName("SOLUCAO").AsString(), q.FieldByName("HISTORICO").AsString(),
                       q.FieldByName("NUMERO_DOCUMENTO").AsString(),
                       q.FieldByName("DATA_MOVIMENTO").AsDate()});
    return all;
}

int TestImportSession::stagedRows() {
    Query q(*db_);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) AS N FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"));
    q.AddField("N", FieldType::Integer);
    q.Open();
    return int(q.FieldByName("N").AsInteger());
}

// Two equal movements of one day become one row of the view with the summed amount;
// lines whose history, agency and account are registered give no inconsistency.
void TestImportSession::resolvedLinesAreSummedAndClean() {
    const QDate day(2026, 12, 10);
    const auto outcome = session_->Stage(
        [&] {
            return fileOf({line(day, "pagto fornecedor", "D", 100.10),
                           line(day, "PAGTO FORNECEDOR", "D", 20.20),
                           line(day, "TARIFA BANCARIA MENSAL", "D", 7.5, "2002"),
                           line(day.addDays(1), "DEPOSITO EM DINHEIRO", "C", 300, "3003")});
        },
        StagingLayout::bradesco(), kAccount);
    QCOMPARE(outcome, ImportSession::Outcome::Staged);
    QCOMPARE(stagedRows(), 4);
    QCOMPARE(session_->ImportedAccount(), kAccount);
    QVERIFY(db_->InTransaction());

    Query& view = session_->Q_TempExtratoBancario();
    QCOMPARE(view.RecordCount(), 3);
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("1001")));
    QCOMPARE(view.FieldByName("VALOR").AsFloat(), 120.30);
    QCOMPARE(view.FieldByName("HISTORICO").AsString(), QStringLiteral("PAGTO FORNECEDOR"));
    QCOMPARE(view.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), 101.0); // debit side
    QCOMPARE(view.FieldByName("AGENCIA").AsString(), QStringLiteral("3381-2"));
    QCOMPARE(view.FieldByName("CONTA").AsString(), QStringLiteral("12345-6"));
    QCOMPARE(view.FieldByName("DESC_TIPO").AsString(), QStringLiteral("Débito"));
    QCOMPARE(view.FieldByName("SALDO_INICIAL").AsFloat(), -2.5);
    // A prefix correspondence: "TARIFA" (the exact "TARIFA DOC" is another text).
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("2002")));
    QCOMPARE(view.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), 102.0);
    QVERIFY(view.FieldByName("CONTADEBITOCREDITO").IsNull());
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("3003")));
    QCOMPARE(view.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), 103.0); // credit side
    QCOMPARE(view.FieldByName("TOTAL_CREDITO_IMPORTADO").AsFloat(), 300.0);
    QCOMPARE(view.FieldByName("TOTAL_DEBITO_IMPORTADO").AsFloat(), 127.80);

    QVERIFY(inconsistencies().empty());
    QVERIFY(session_->Q_Inconsistencias().Active());
    QVERIFY(session_->Q_Inconsistencias().IsEmpty());
}

// The view resolves each account and history once and joins the lines to them: lines
// of one agency number with and without its digit resolve apart, the lines come by
// account (an unknown one last), day and document, and each row set has its own totals.
void TestImportSession::viewOrderAccountsAndTotals() {
    const QDate day1(2026, 12, 10), day2(2026, 12, 11);
    StagingLine withoutDigit = line(day1, "PAGTO FORNECEDOR", "D", 100, "5");
    withoutDigit.digito_agencia.reset(); // counts as 0: not agency 3381-2
    session_->Stage(
        [&] {
            return fileOf({line(day2, "PAGTO FORNECEDOR", "D", 5, "9", 3381, 99999),
                           line(day2, "DEPOSITO EM DINHEIRO", "C", 300, "3"),
                           line(day1, "SEM CORRESPONDENCIA", "C", 40, "4"), withoutDigit,
                           line(day1, "PAGTO FORNECEDOR", "D", 100, "2")});
        },
        StagingLayout::bradesco(), kAccount);
    struct Row {
        QString documento;
        qint64 conta;
        double credito, debito;
    };
    const std::vector<Row> expected = {
        {"2", kAccount, 300, 205}, {"4", kAccount, 40, 0}, {"3", kAccount, 300, 205},
        {"5", 0, 300, 205},        {"9", 0, 300, 205},
    };
    Query& view = session_->Q_TempExtratoBancario();
    QCOMPARE(view.RecordCount(), int(expected.size()));
    view.First();
    for (const Row& row : expected) {
        QCOMPARE(view.FieldByName("NUMERO_DOCUMENTO").AsString(), row.documento);
        const Field& account = view.FieldByName("SEQUENCIAL_CONTA_CORRENTE");
        QCOMPARE(account.IsNull() ? 0 : qint64(account.AsFloat()), row.conta);
        QCOMPARE(view.FieldByName("TOTAL_CREDITO_IMPORTADO").AsFloat(), row.credito);
        QCOMPARE(view.FieldByName("TOTAL_DEBITO_IMPORTADO").AsFloat(), row.debito);
        view.Next();
    }
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("5")));
    QVERIFY(view.FieldByName("SEQUENCIAL_AGENCIA").IsNull());
    QCOMPARE(view.FieldByName("AGENCIA").AsString(), QStringLiteral("3381"));
    QVERIFY(view.Locate("NUMERO_DOCUMENTO", QStringLiteral("9")));
    QVERIFY(!view.FieldByName("SEQUENCIAL_AGENCIA").IsNull());
}

void TestImportSession::linesCheckedAgainstTheRegisters_data() {
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<qint64>("agencia");
    QTest::addColumn<qint64>("conta");
    QTest::addColumn<QStringList>("expected"); // "kind: erro | solucao" in kind, text order
    const QString other = QStringLiteral(
        "C: A Conta Corrente informada na tela é diferente da que está no arquivo (%1)! | "
        "Voltar na tela principal e informar a Conta Corrente correta. ");
    QTest::newRow("agency not registered: checks 2, 3 and 4")
        << "PAGTO FORNECEDOR"
        << "D" << qint64(9999) << qint64(12345)
        << QStringList{"A: Agência não configurada no Sistema! | Cadastrar a Agência 9999-2 no "
                       "Cadastro de Agência. ",
                       other.arg("12345-6"),
                       "C: Conta Corrente não configurada no Sistema! | Cadastrar a Conta "
                       "Corrente 12345-6 no Cadastro de Conta Corrente. "};
    QTest::newRow("account not registered: checks 2 and 4")
        << "PAGTO FORNECEDOR"
        << "D" << qint64(3381) << qint64(55555)
        << QStringList{other.arg("55555-6"),
                       "C: Conta Corrente não configurada no Sistema! | Cadastrar a Conta "
                       "Corrente 55555-6 no Cadastro de Conta Corrente. "};
    QTest::newRow("history without correspondence: checks 5 and 6")
        << "ESTORNO QUALQUER"
        << "C" << qint64(3381) << qint64(12345)
        << QStringList{"E: Espécie de Movimento Inválida! | A Espécie de Movimento encontrada "
                       "para o histórico ESTORNO QUALQUER é Crédito. Esta não confere com a "
                       "espécie  configurada no Sistema para o Histórico Correspondente . É "
                       "necessário reconfigurar! ",
                       "H: Histórico Bancário não configurado no Sistema! | Cadastrar o "
                       "Histórico Bancário Correspondente de Crédito no Cadastro de Bancos na "
                       "Guia Extrato Bancário, para o histórico ESTORNO QUALQUER e Banco 237. "};
    // "JUROS" names a credit history only: a debit finds no history for its side.
    QTest::newRow("exact correspondence without the side's history: checks 5, 6 and 7")
        << "JUROS"
        << "D" << qint64(3381) << qint64(12345)
        << QStringList{"E: Espécie de Movimento Inválida! | A Espécie de Movimento encontrada "
                       "para o histórico JUROS é Débito. Esta não confere com a espécie  "
                       "configurada no Sistema para o Histórico Correspondente . É necessário "
                       "reconfigurar! ",
                       "E: Histórico Bancário de Débito não configurado no Sistema! | Cadastrar "
                       "o Histórico de Débito no Cadastro de Bancos na Guia Extrato Bancário "
                       "para o campo Histórico Bancário Débito, para o histórico JUROS  e Banco "
                       "237.  ",
                       "H: Histórico Bancário não configurado no Sistema! | Cadastrar o "
                       "Histórico Bancário Correspondente de Débito no Cadastro de Bancos na "
                       "Guia Extrato Bancário, para o histórico JUROS e Banco 237. "};
    // SAQUE's correspondence is not in use (ATUALIZA_EXTRATO 0): as if it had none.
    QTest::newRow("correspondence not in use")
        << "SAQUE 24H"
        << "D" << qint64(3381) << qint64(12345)
        << QStringList{"E: Espécie de Movimento Inválida! | A Espécie de Movimento encontrada "
                       "para o histórico SAQUE 24H é Débito. Esta não confere com a espécie  "
                       "configurada no Sistema para o Histórico Correspondente . É necessário "
                       "reconfigurar! ",
                       "H: Histórico Bancário não configurado no Sistema! | Cadastrar o "
                       "Histórico Bancário Correspondente de Débito no Cadastro de Bancos na "
                       "Guia Extrato Bancário, para o histórico SAQUE 24H e Banco 237. "};
}

// Every check writes its record with the line's document and date; only the
// movement-kind records carry the history.
void TestImportSession::linesCheckedAgainstTheRegisters() {
    QFETCH(QString, historico);
    QFETCH(QString, tipo);
    QFETCH(qint64, agencia);
    QFETCH(qint64, conta);
    QFETCH(QStringList, expected);
    const QDate day(2026, 12, 10);
    session_->Stage([&] { return fileOf({line(day, historico, tipo, 50, "77", agencia, conta)}); },
                    StagingLayout::bradesco(), kAccount);
    QStringList actual;
    for (const Inconsistency& found : inconsistencies()) {
        actual << found.tipo + ": " + found.erro + " | " + found.solucao;
        QCOMPARE(found.documento, QStringLiteral("77"));
        QCOMPARE(found.data, day);
        QCOMPARE(found.historico, found.tipo == u"E" ? historico.toUpper() : QString());
    }
    QCOMPARE(actual, expected);
    // Repeated problems show once in the dialog's list, by the kind's label.
    QCOMPARE(session_->Q_Inconsistencias().RecordCount(), expected.size());
}

// A correspondence that names for the line's side a movement kind of the other type
// does not take the line: it shows without a history, with the checks that say so,
// instead of missing from the view (and so from the posting).
void TestImportSession::everyStagedLineReachesTheView() {
    Query add(*db_);
    add.SQL().SetText(QStringLiteral(
        "INSERT INTO KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO VALUES (90, 237, 'ESTORNO', 0, 112, "
        "112, 1)")); // both sides: CRÉDITO DIVERSO, a credit kind
    add.ExecSQL();
    const QDate day(2026, 12, 10);
    session_->Stage([&] { return fileOf({line(day, "ESTORNO", "D", 8, "55")}); },
                    StagingLayout::bradesco(), kAccount);
    Query& view = session_->Q_TempExtratoBancario();
    QCOMPARE(view.RecordCount(), 1);
    QVERIFY(view.FieldByName("CODIGO_HISTORICO_BANCARIO").IsNull());
    QStringList kinds;
    for (const Inconsistency& found : inconsistencies())
        kinds << found.tipo;
    QCOMPARE(kinds, (QStringList{"E", "H"}));
}

void TestImportSession::bankCodeOfTheLayout() {
    const QDate day(2026, 12, 10);
    const auto stageWith = [&](const StagingLayout& layout) {
        session_->Stage(
            [&] { return fileOf({line(day, "PAGTO FORNECEDOR", "D", 5, "1", 3381, 12345, 341)}); },
            layout, kAccount);
        QStringList kinds;
        for (const Inconsistency& found : inconsistencies())
            if (found.tipo == u"B")
                kinds << found.erro + " | " + found.solucao;
        return kinds;
    };
    QCOMPARE(stageWith(StagingLayout::bradesco()),
             QStringList{"Arquivo Inválido! Código do Banco não Confere! | Verificar se o banco "
                         "informado no arquivo é o 237 - Bradesco. "});
    QCOMPARE(stageWith(StagingLayout::sofisa()),
             QStringList{"Arquivo Inválido! Código do Banco não Confere! | Verificar se o banco "
                         "informado no arquivo é o 637 - Sofisa. "});
    QCOMPARE(stageWith(StagingLayout::genericReturn("341")), QStringList{});
}

// The demo's account 1 has a reconciled statement on 23/11/2026 and an open one on
// 01/12/2026; the test opens one on 28/11/2026. Every day with an open statement is
// reported, not only the last (the document of the day's last line); the reconciled day
// goes to the conciliated-dates list only.
void TestImportSession::existingAndReconciledStatements() {
    server_->execute(QStringLiteral(
        "INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
        "DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES (990003, 1, '2026-11-28', 'A', 'M')"));
    session_->Stage(
        [&] {
            return fileOf({line({2026, 11, 23}, "PAGTO FORNECEDOR", "D", 5, "11"),
                           line({2026, 11, 28}, "PAGTO FORNECEDOR", "D", 6, "14"),
                           line({2026, 11, 28}, "PAGTO FORNECEDOR", "D", 6, "15"),
                           line({2026, 11, 30}, "PAGTO FORNECEDOR", "D", 6, "12"),
                           line({2026, 12, 1}, "PAGTO FORNECEDOR", "D", 7, "13")});
        },
        StagingLayout::bradesco(), kAccount);
    QStringList found;
    for (const Inconsistency& one : inconsistencies())
        found << one.tipo + " | " + one.erro + " | " + one.solucao + " | " + one.documento;
    found.sort();
    const QString erro = QStringLiteral("C | Já Existe Extrato Bancário para essa Data e Conta! | "
                                        "Excluir o Extrato existente para a data ");
    QCOMPARE(found, (QStringList{erro + "01/12/2026 e Conta 12345-6. | 13",
                                 erro + "28/11/2026 e Conta 12345-6. | 15"}));
    QCOMPARE(session_->ListaDatasConciliadas(), QStringLiteral("23/11/2026"));
}

void TestImportSession::nothingInThePeriodLeavesTheTransactionOpen() {
    const auto outcome =
        session_->Stage([] { return StatementFile(); }, StagingLayout::bradesco(), kAccount);
    QCOMPARE(outcome, ImportSession::Outcome::NoLinesInPeriod);
    QVERIFY(db_->InTransaction());
    QVERIFY(inconsistencies().empty());
}

// A file refused by its reader leaves the rows of the import before it in place and no
// transaction open.
void TestImportSession::badFileKeepsThePreviousImport() {
    session_->Stage(
        [&] {
            return fileOf({line({2026, 12, 10}, "JUROS", "D", 5)});
        },
        StagingLayout::bradesco(), kAccount);
    db_->Commit();
    QVERIFY_THROWS_EXCEPTION(FileStructureError,
                             session_->Stage([]() -> StatementFile { throw FileStructureError(); },
                                             StagingLayout::bradesco(), kAccount));
    QVERIFY(!db_->InTransaction());
    QCOMPARE(stagedRows(), 1);
    QVERIFY(!inconsistencies().empty());
}

void TestImportSession::oneCorrespondencePerLine_data() {
    QTest::addColumn<QString>("historico");
    QTest::addColumn<int>("longPrefixInUse"); // ATUALIZA_EXTRATO of "PAGTO ENE"
    QTest::addColumn<double>("codigoHistorico");
    // The demo has "PAGTO FORNECEDOR" (exact, 101) and "PAGTO" (prefix, 101) for bank
    // 237; the test adds the prefix "PAGTO ENE" naming 113 for debits.
    QTest::newRow("the longer of two prefixes") << "PAGTO ENERGIA" << 1 << 113.0;
    QTest::newRow("the only prefix that matches") << "PAGTO AVULSO" << 1 << 101.0;
    QTest::newRow("exact over two prefixes") << "PAGTO FORNECEDOR" << 1 << 101.0;
    QTest::newRow("a longer prefix not in use") << "PAGTO ENERGIA" << 0 << 101.0;
}

// A line reaches the view once with its own amount, whatever number of correspondences
// match its history: with overlapping prefixes a 450,00 line used to show (and post) as
// 900,00.
void TestImportSession::oneCorrespondencePerLine() {
    QFETCH(QString, historico);
    QFETCH(int, longPrefixInUse);
    QFETCH(double, codigoHistorico);
    Query add(*db_);
    add.SQL().SetText(QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO VALUES "
                                     "(90, 237, 'PAGTO ENE', 1, 112, 113, %1)")
                          .arg(longPrefixInUse));
    add.ExecSQL();
    const QDate day(2026, 12, 10);
    session_->Stage([&] { return fileOf({line(day, historico, "D", 450, "31")}); },
                    StagingLayout::bradesco(), kAccount);
    Query& view = session_->Q_TempExtratoBancario();
    QCOMPARE(view.RecordCount(), 1);
    QCOMPARE(view.FieldByName("VALOR").AsFloat(), 450.0);
    QCOMPARE(view.FieldByName("TOTAL_DEBITO_IMPORTADO").AsFloat(), 450.0);
    QCOMPARE(view.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), codigoHistorico);
    QVERIFY(inconsistencies().empty());
}

// The reconciled days of one file never refuse the next: every run starts with an empty
// list (the demo's account 1 is reconciled on 23/11/2026).
void TestImportSession::everyRunStartsWithoutReconciledDays() {
    session_->Stage(
        [&] {
            return fileOf({line({2026, 11, 23}, "PAGTO FORNECEDOR", "D", 5)});
        },
        StagingLayout::bradesco(), kAccount);
    QCOMPARE(session_->ListaDatasConciliadas(), QStringLiteral("23/11/2026"));
    db_->Commit(); // what the review screen commits stays committed
    session_->Stage(
        [&] {
            return fileOf({line({2026, 12, 10}, "PAGTO FORNECEDOR", "D", 5)});
        },
        StagingLayout::bradesco(), kAccount);
    QCOMPARE(session_->ListaDatasConciliadas(), QString());
}

// An OFX memo has no set length: a memo of some kilobytes is staged, shown and named in
// its inconsistency whole.
void TestImportSession::longMemoIsStagedWhole() {
    const QString memo = QStringLiteral("ESTORNO SEM CADASTRO ") + QString(6000, QLatin1Char('X')) +
                         QStringLiteral(" FIM");
    session_->Stage(
        [&] {
            return fileOf({line({2026, 12, 10}, memo, "C", 5, "61")});
        },
        StagingLayout::bradesco(), kAccount);
    Query& view = session_->Q_TempExtratoBancario();
    QCOMPARE(view.RecordCount(), 1);
    QCOMPARE(view.FieldByName("HISTORICO").AsString(), memo);
    bool named = false;
    for (const Inconsistency& found : inconsistencies())
        named = named || (found.tipo == u"H" && found.solucao.contains(memo));
    QVERIFY(named);
}

// Two workstations on one company database. On PostgreSQL each session stages, sees and
// clears only its own lines, inconsistencies and reconciled days, and neither waits for
// the other; on the embedded database, whose single writer the first import holds, the
// second is told so plainly.
void TestImportSession::twoWorkstationsImportAtOnce() {
    cleanup();
    server_ = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                             TestDatabase::Storage::TemporaryFolder);
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);

    QSqlDatabase otherConnection = server_->openAnotherConnection(QStringLiteral("other"));
    const QByteArray otherName = otherConnection.connectionName().toUtf8();
    ExtratoSessionHandle otherHandle{otherName.constData()};
    Database other;
    other.SetHandle(&otherHandle);
    ImportSession otherSession(other);
    QSqlQuery(otherConnection).exec(QStringLiteral("SET lock_timeout = '3s'")); // never hang

    // Account 1 (Bradesco) here; account 2 (Sofisa 637, agency 1, account 987654-3) there.
    const auto first = [&] {
        return fileOf({line({2026, 11, 23}, "PAGTO FORNECEDOR", "D", 5, "11"),
                       line({2026, 12, 10}, "PAGTO FORNECEDOR", "D", 6, "12")});
    };
    const auto second = [&] {
        return fileOf({line({2026, 12, 9}, "NADA CADASTRADO", "C", 70, "21", 1, 987654, 637)});
    };
    session_->Stage(first, StagingLayout::bradesco(), kAccount);
    if (!server_->isPostgres()) {
        try {
            otherSession.Stage(second, StagingLayout::sofisa(), 2);
            QFAIL("the second import went through while the first held the database");
        } catch (const Error& e) {
            QCOMPARE(e.message(), ImportSession::OutraImportacaoEmAndamento());
        }
        QVERIFY(!other.InTransaction());
        QCOMPARE(session_->Q_TempExtratoBancario().RecordCount(), 2);
        return;
    }
    QCOMPARE(otherSession.Stage(second, StagingLayout::sofisa(), 2),
             ImportSession::Outcome::Staged);

    const auto documents = [](Query& view) {
        view.Close();
        view.Open();
        QStringList found;
        for (view.First(); !view.Eof(); view.Next())
            found << view.FieldByName("NUMERO_DOCUMENTO").AsString();
        return found;
    };
    QCOMPARE(documents(session_->Q_TempExtratoBancario()), (QStringList{"11", "12"}));
    QCOMPARE(documents(otherSession.Q_TempExtratoBancario()), QStringList{"21"});
    QVERIFY(inconsistencies().empty());
    QVERIFY(!otherSession.Q_Inconsistencias().IsEmpty());
    QCOMPARE(session_->ListaDatasConciliadas(), QStringLiteral("23/11/2026"));
    QCOMPARE(otherSession.ListaDatasConciliadas(), QString());

    // The first workstation commits (as posting does) and stages again: the other's
    // staging is left as it was.
    db_->Commit();
    session_->Stage(
        [&] {
            return fileOf({line({2026, 12, 11}, "PAGTO FORNECEDOR", "D", 9, "13")});
        },
        StagingLayout::bradesco(), kAccount);
    db_->Commit();
    QCOMPARE(documents(otherSession.Q_TempExtratoBancario()), QStringList{"21"});
    otherSession.OpenInconsistencias();
    QVERIFY(!otherSession.Q_Inconsistencias().IsEmpty());
    QCOMPARE(documents(session_->Q_TempExtratoBancario()), QStringList{"13"});
    other.Rollback();
}

QTEST_GUILESS_MAIN(TestImportSession)
#include "tst_importsession.moc"
