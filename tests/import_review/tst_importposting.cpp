// The review's work without its screen: the validation run again over corrected histories,
// and the posting of a staged import as automatic statements, on the demo database.
#include "StagingLines.h"
#include "TestDatabase.h"
#include "import/readers/StagingLine.h"
#include "import/session/ImportPosting.h"
#include "import/session/ImportSession.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Account 1 of the demo: Bradesco 237, agency 3381-2, account 12345-6. It has statements
// on 23/11/2026 (reconciled) and from 24/11 to 27/11 and on 01/12/2026.
constexpr qint64 kAccount = 1;
const QDate kDay1(2026, 12, 10);

StagingLine line(const QDate& day, const QString& historico, const QString& tipo, double valor,
                 const QString& documento) {
    return stagingLine(day, historico, tipo, valor, documento);
}

using Lines = std::vector<StagingLine>;

const QString kFileContent = QStringLiteral("0001 linha do arquivo\r\n0002 \xE9 bin\xE1rio\r\n");

} // namespace

class TestImportPosting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void postsOneStatementPerDay();
    void storedCopiesEqualTheFile_data();
    void storedCopiesEqualTheFile();
    void postsWithoutHoldingTheView_data();
    void postsWithoutHoldingTheView();
    void postingRefused_data();
    void postingRefused();
    void failedPostingLeavesNothing_data();
    void failedPostingLeavesNothing();
    void reconciledStatementCreatedMeanwhile();
    void revalidationReadsTheCorrectedHistory();
    void correctedLinesRevalidatedAsTheWholeFile_data();
    void correctedLinesRevalidatedAsTheWholeFile();
    void revalidationStopsAtReconciledDays();
    void keepsClosingBalancesAndChecksContinuity();

private:
    void stage(const Lines& lines, std::vector<StatementBalance> balances = {});
    ImportPosting& posting();
    QVariant scalar(const QString& sql);
    int count(const QString& from) { return scalar("SELECT COUNT(*) FROM " + from).toInt(); }
    void serverExec(const QString& sql);
    // Every inconsistency record, one text per record, in order.
    QStringList inconsistencyRecords();

    std::unique_ptr<TestDatabase> server_;
    Database* db_ = nullptr;
    std::unique_ptr<ImportSession> session_;
    std::unique_ptr<ImportPosting> posting_;
    QTemporaryDir folder_;
    QString file_;
};

void TestImportPosting::init() {
    server_ = std::make_unique<TestDatabase>();
    db_ = &server_->ownConnection();
    session_ = std::make_unique<ImportSession>(*db_);
    file_ = folder_.filePath(QStringLiteral("extrato.ret"));
    QFile file(file_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kFileContent.toLatin1());
}

void TestImportPosting::cleanup() {
    posting_.reset();
    session_.reset();
    server_.reset();
}

void TestImportPosting::stage(const Lines& lines, std::vector<StatementBalance> balances) {
    StatementFile file;
    file.lines = lines;
    file.balances = std::move(balances);
    QCOMPARE(session_->Stage([&] { return file; }, StagingLayout::bradesco(), kAccount),
             ImportSession::Outcome::Staged);
}

ImportPosting& TestImportPosting::posting() {
    if (!posting_)
        posting_ =
            std::make_unique<ImportPosting>(*session_, kAccount, QStringLiteral("237"), file_);
    return *posting_;
}

QVariant TestImportPosting::scalar(const QString& sql) {
    Query q(*db_);
    q.SQL().SetText(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

// Runs on the test's own connection, outside the module's data layer.
void TestImportPosting::serverExec(const QString& sql) {
    server_->execute(sql);
}

// Three days make three open automatic statements, each with its own copy of the file;
// equal lines of a day arrive as one item with their summed value; a commitment or cost
// object of 0 or none is stored as null; everything is committed.
void TestImportPosting::postsOneStatementPerDay() {
    serverExec("UPDATE KORVA_FIN.HISTORICO_BANCARIO SET CODIGO_EMPENHO = 0"
               " WHERE CODIGO_HISTORICO_BANCARIO = 101");
    stage({line(kDay1, "PAGTO FORNECEDOR", "D", 100.10, "1001"),
           line(kDay1, "PAGTO FORNECEDOR", "D", 20.21, "1001"),
           line(kDay1, "TARIFA DOC", "D", 7.5, "1002"),
           line(kDay1.addDays(1), "DEPOSITO EM DINHEIRO", "C", 300, "2001"),
           line(kDay1.addDays(2), "JUROS", "C", 0.33, "3001")});
    const int before = count("KORVA_FIN.EXTRATO_BANCARIO");

    const ImportPosting::Outcome outcome = posting().Grava();
    QCOMPARE(outcome.kind, ImportPosting::Outcome::Posted);
    QCOMPARE(outcome.text, QStringLiteral("Arquivo Importado com Sucesso! "));
    QVERIFY(!db_->InTransaction());

    Query statements(*db_);
    statements.SQL().SetLines(
        {"SELECT E.ID_EXTRATO_BANCARIO, E.DATA_MOVIMENTO, E.SITUACAO, E.ORIGEM,",
         "       E.ARQUIVO_IMPORTADO,",
         "       (SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I",
         "         WHERE I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO) AS ITENS",
         "  FROM KORVA_FIN.EXTRATO_BANCARIO E",
         " WHERE E.SEQUENCIAL_CONTA_CORRENTE = 1 AND E.DATA_MOVIMENTO >= :DIA",
         " ORDER BY E.DATA_MOVIMENTO"});
    statements.AddField("ID_EXTRATO_BANCARIO", FieldType::Float);
    statements.AddField("DATA_MOVIMENTO", FieldType::Date);
    statements.AddField("SITUACAO", FieldType::String);
    statements.AddField("ORIGEM", FieldType::String);
    statements.AddField("ARQUIVO_IMPORTADO", FieldType::Blob);
    statements.AddField("ITENS", FieldType::Integer);
    statements.ParamByName("DIA").SetAsDate(kDay1);
    statements.Open();
    QCOMPARE(statements.RecordCount(), 3);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO"), before + 3);
    // A file that states no balance keeps none.
    QCOMPARE(count("KORVA_FIN.SALDO_EXTRATO_IMPORTADO"), 0);
    const int items[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i, statements.Next()) {
        QCOMPARE(statements.FieldByName("DATA_MOVIMENTO").AsDate(), kDay1.addDays(i));
        QCOMPARE(statements.FieldByName("SITUACAO").AsString(), QStringLiteral("A"));
        QCOMPARE(statements.FieldByName("ORIGEM").AsString(), QStringLiteral("A"));
        QCOMPARE(statements.FieldByName("ARQUIVO_IMPORTADO").AsBlob(), kFileContent.toLatin1());
        QCOMPARE(statements.FieldByName("ITENS").AsInteger(), items[i]);
    }

    Query item(*db_);
    item.SQL().SetLines({"SELECT I.CODIGO_HISTORICO_BANCARIO, I.VALOR, I.CODIGO_ESPECIE_MOVIMENTO,",
                         "       I.CODIGO_EMPENHO, I.CODIGO_OBJETO_CUSTO, I.ORIGEM",
                         "  FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM I",
                         "  JOIN KORVA_FIN.EXTRATO_BANCARIO E",
                         "    ON E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO",
                         " WHERE E.SEQUENCIAL_CONTA_CORRENTE = 1 AND I.DOCUMENTO = :DOCUMENTO"});
    for (const char* name :
         {"CODIGO_HISTORICO_BANCARIO", "VALOR", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO"})
        item.AddField(name, FieldType::Float);
    item.AddField("CODIGO_ESPECIE_MOVIMENTO", FieldType::String);
    item.AddField("ORIGEM", FieldType::String);
    const auto open = [&](const char* documento) {
        item.Close();
        item.ParamByName("DOCUMENTO").SetAsString(QString::fromLatin1(documento));
        item.Open();
        QCOMPARE(item.RecordCount(), 1);
    };
    open("1001"); // history 101 on the debit side: commitment 0, cost object 10
    QCOMPARE(item.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), 101.0);
    QCOMPARE(item.FieldByName("VALOR").AsFloat(), 120.31);
    QCOMPARE(item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString(), QStringLiteral("PAY"));
    QVERIFY(item.FieldByName("CODIGO_EMPENHO").IsNull());
    QCOMPARE(item.FieldByName("CODIGO_OBJETO_CUSTO").AsFloat(), 10.0);
    QCOMPARE(item.FieldByName("ORIGEM").AsString(), QStringLiteral("A"));
    open("1002"); // history 102: commitment 3201, no cost object
    QCOMPARE(item.FieldByName("CODIGO_EMPENHO").AsFloat(), 3201.0);
    QVERIFY(item.FieldByName("CODIGO_OBJETO_CUSTO").IsNull());
    open("3001"); // credit history 106
    QCOMPARE(item.FieldByName("CODIGO_HISTORICO_BANCARIO").AsFloat(), 106.0);
    QCOMPARE(item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").AsString(), QStringLiteral("INT"));
}

void TestImportPosting::storedCopiesEqualTheFile_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty file") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("several pieces and a part") << qint64(9 * 1024 * 1024 + 123);
}

// The file holding every byte value (a quote, a backslash, NUL) is stored whole and exact
// in each day's statement, however the server receives it (in pieces, appended or written
// in place, and the later days copied from the first's), down to an empty file, stored
// as no file as every empty value is.
void TestImportPosting::storedCopiesEqualTheFile() {
    QFETCH(qint64, size);
    QByteArray content;
    content.reserve(size);
    for (int i = 0; content.size() < size; ++i)
        content.append(char((i * 7 + i / 256) & 0xFF));
    {
        QFile file(file_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    stage({line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1001"),
           line(kDay1.addDays(1), "DEPOSITO EM DINHEIRO", "C", 300, "2001"),
           line(kDay1.addDays(2), "JUROS", "C", 0.33, "3001"),
           line(kDay1.addDays(3), "TARIFA DOC", "D", 7.5, "4001")});
    QCOMPARE(posting().Grava().kind, ImportPosting::Outcome::Posted);

    Query statements(*db_);
    statements.SQL().SetLines(
        {"SELECT E.ARQUIVO_IMPORTADO FROM KORVA_FIN.EXTRATO_BANCARIO E",
         " WHERE E.SEQUENCIAL_CONTA_CORRENTE = 1 AND E.DATA_MOVIMENTO >= :DIA"});
    statements.AddField("ARQUIVO_IMPORTADO", FieldType::Blob);
    statements.ParamByName("DIA").SetAsDate(kDay1);
    statements.Open();
    QCOMPARE(statements.RecordCount(), 4);
    for (statements.First(); !statements.Eof(); statements.Next()) {
        const Field& stored = statements.FieldByName("ARQUIVO_IMPORTADO");
        QCOMPARE(stored.IsNull(), size == 0);
        QCOMPARE(stored.AsBlob().size(), size);
        QCOMPARE(QCryptographicHash::hash(stored.AsBlob(), QCryptographicHash::Sha256), digest);
    }
}

void TestImportPosting::postsWithoutHoldingTheView_data() {
    QTest::addColumn<bool>("validated");
    QTest::newRow("validated, the view closed since") << true;
    QTest::newRow("staged, never validated") << false;
}

// "Grava" learns the import's account from the validation, or from the first row of the
// staged-line view read forward: it never opens the session's whole view again.
void TestImportPosting::postsWithoutHoldingTheView() {
    QFETCH(bool, validated);
    const Lines lines{line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1001"),
                      line(kDay1.addDays(1), "DEPOSITO EM DINHEIRO", "C", 300, "2001")};
    if (validated) {
        stage(lines);
        session_->Q_TempExtratoBancario().Close();
    } else {
        db_->StartTransaction();
        session_->ClearStagingTables();
        session_->StageLines(lines, false);
    }
    QCOMPARE(posting().Grava().kind, ImportPosting::Outcome::Posted);
    QVERIFY(!session_->Q_TempExtratoBancario().Active());
    QCOMPARE(posting().Sequencial_Conta_Corrente, double(kAccount));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO"
                                   " WHERE SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO >= '") +
                    kDay1.toString(Qt::ISODate) + QStringLiteral("'"))
                 .toInt(),
             2);
}

void TestImportPosting::postingRefused_data() {
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("a staged day is reconciled")
        << QList<QDate>{kDay1, QDate(2026, 11, 23)} << "PAGTO FORNECEDOR"
        << int(ImportPosting::Outcome::ConciliatedDays)
        << "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) "
           "23/11/2026 conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor "
           "verifique!";
    QTest::newRow("statements exist: the first day is named")
        << QList<QDate>{kDay1, QDate(2026, 11, 27), QDate(2026, 11, 25)} << "PAGTO FORNECEDOR"
        << int(ImportPosting::Outcome::ExistingStatement)
        << "Já existe um Extrato Importado para a data 25/11/2026 nesta mesma Conta Corrente! É "
           "necessário excluí-lo\npara conseguir importa-lo novamete! Por favor, verifique!";
    QTest::newRow("inconsistencies left") << QList<QDate>{kDay1} << "ESTORNO SEM CADASTRO"
                                          << int(ImportPosting::Outcome::Inconsistent) << "";
}

// A refused posting writes nothing and tells why.
void TestImportPosting::postingRefused() {
    QFETCH(QList<QDate>, days);
    QFETCH(QString, historico);
    QFETCH(int, kind);
    QFETCH(QString, text);
    Lines lines;
    for (const QDate& day : days)
        lines.push_back(line(day, historico, "D", 10, "1"));
    stage(lines);
    const int statements = count("KORVA_FIN.EXTRATO_BANCARIO");
    const int items = count("KORVA_FIN.EXTRATO_BANCARIO_ITEM");

    const ImportPosting::Outcome outcome = posting().Grava();
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.text, text);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO"), statements);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO_ITEM"), items);
}

void TestImportPosting::failedPostingLeavesNothing_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text"); // how the message begins
    QTest::newRow("the third statement refused by the server") << "trigger"
                                                               << "Processo Cancelado!\n";
    QTest::newRow("statement sequence missing")
        << "sequence"
        << "Processo Cancelado!\nSequence KORVA_FIN.SQ_EXTRATO_BANCARIO não existe!";
    QTest::newRow("file gone") << "file"
                               << "Processo Cancelado!\nNão foi possível abrir o arquivo";
    QTest::newRow("file grown since staged") << "grown"
                                             << "Processo Cancelado!\nO arquivo \"";
    QTest::newRow("file shrunk since staged") << "shrunk"
                                              << "Processo Cancelado!\nO arquivo \"";
    QTest::newRow("database full") << "full"
                                   << "Processo Cancelado!\n";
}

// A posting that fails half-way leaves no statement or item behind, keeps the staged
// lines, and can be tried again once the cause is gone.
void TestImportPosting::failedPostingLeavesNothing() {
    QFETCH(QString, failure);
    QFETCH(QString, text);
    const bool postgres = server_->isPostgres();
    const QDate third = kDay1.addDays(2);
    if (failure == u"trigger" && postgres) {
        server_->executeAsOwner(
            "CREATE FUNCTION KORVA_FIN.RECUSA_EXTRATO() RETURNS TRIGGER LANGUAGE plpgsql"
            " AS $$ BEGIN IF NEW.DATA_MOVIMENTO = DATE '2026-12-12' THEN"
            " RAISE EXCEPTION 'extrato recusado'; END IF; RETURN NEW; END $$");
        server_->executeAsOwner(
            "CREATE TRIGGER RECUSA_EXTRATO BEFORE INSERT ON KORVA_FIN.EXTRATO_BANCARIO"
            " FOR EACH ROW EXECUTE FUNCTION KORVA_FIN.RECUSA_EXTRATO()");
    } else if (failure == u"trigger") {
        server_->executeAsOwner(
            "CREATE TRIGGER KORVA_FIN.RECUSA_EXTRATO BEFORE INSERT ON EXTRATO_BANCARIO"
            " WHEN NEW.DATA_MOVIMENTO = '2026-12-12'"
            " BEGIN SELECT RAISE(ABORT, 'extrato recusado'); END");
    } else if (failure == u"sequence") {
        server_->executeAsOwner(
            postgres ? "DROP SEQUENCE KORVA_FIN.SQ_EXTRATO_BANCARIO"
                     : "DELETE FROM KORVA_FIN.SEQUENCIA WHERE NOME = 'SQ_EXTRATO_BANCARIO'");
    } else if (failure == u"file") {
        QVERIFY(QFile::remove(file_));
    } else if (failure == u"full") {
        if (postgres)
            QSKIP("the embedded database's file limit");
        // Room for the first copy of a 2 MiB file, not for the second.
        QFile file(file_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(QByteArray(2 * 1024 * 1024, 'x')) > 0);
    }
    stage({line(kDay1, "PAGTO FORNECEDOR", "D", 1, "1"),
           line(kDay1.addDays(1), "PAGTO FORNECEDOR", "D", 2, "2"),
           line(third, "PAGTO FORNECEDOR", "D", 3, "3")});
    const int statements = count("KORVA_FIN.EXTRATO_BANCARIO");
    const int items = count("KORVA_FIN.EXTRATO_BANCARIO_ITEM");
    if (failure == u"grown" || failure == u"shrunk") {
        posting(); // the review opens over the staged file, which then changes
        QFile file(file_);
        QVERIFY(file.open(failure == u"grown" ? QIODevice::Append
                                              : QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write("0003 linha\r\n") > 0);
    } else if (failure == u"full") {
        const qint64 pages = scalar("PRAGMA KORVA_FIN.page_count").toLongLong();
        const qint64 pageSize = scalar("PRAGMA KORVA_FIN.page_size").toLongLong();
        scalar(QStringLiteral("PRAGMA KORVA_FIN.max_page_count = %1")
                   .arg(pages + 3 * 1024 * 1024 / pageSize));
    }

    const ImportPosting::Outcome outcome = posting().Grava();
    QCOMPARE(outcome.kind, ImportPosting::Outcome::Failed);
    QVERIFY2(outcome.text.startsWith(text), qPrintable(outcome.text));
    if (failure == u"trigger")
        QVERIFY2(outcome.text.contains(QStringLiteral("extrato recusado")),
                 qPrintable(outcome.text));
    if (failure == u"grown" || failure == u"shrunk")
        QVERIFY2(
            outcome.text.contains(
                QStringLiteral("tinha 39 bytes e agora tem %1").arg(failure == u"grown" ? 51 : 12)),
            qPrintable(outcome.text));
    if (failure == u"full")
        QVERIFY2(outcome.text.contains(QStringLiteral("full")), qPrintable(outcome.text));
    QVERIFY(!db_->InTransaction());
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO"), statements);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO_ITEM"), items);
    QCOMPARE(count("KORVA_FIN.TEMP_EXTRATO_BANCARIO"), 3);

    if (failure != u"trigger")
        return;
    server_->executeAsOwner(postgres ? "DROP TRIGGER RECUSA_EXTRATO ON KORVA_FIN.EXTRATO_BANCARIO"
                                     : "DROP TRIGGER KORVA_FIN.RECUSA_EXTRATO");
    QCOMPARE(posting().Grava().kind, ImportPosting::Outcome::Posted);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO"), statements + 3);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO_ITEM"), items + 3);
}

// A reconciled statement created by another session after the check takes the day's
// items as it is, and the success message says that its reconciliation was opened. The
// other session is a trigger: when the posting creates the first day's statement, the
// second day's appears, reconciled, before the posting reaches that day.
void TestImportPosting::reconciledStatementCreatedMeanwhile() {
    const QString meanwhile = "INSERT INTO %1EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO,"
                              " SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)"
                              " VALUES (900, 1, '2026-12-11', 'C', 'M')";
    if (server_->isPostgres()) {
        server_->executeAsOwner(
            "CREATE FUNCTION KORVA_FIN.OUTRA_SESSAO() RETURNS TRIGGER LANGUAGE plpgsql"
            " AS $$ BEGIN IF NEW.DATA_MOVIMENTO = DATE '2026-12-10' THEN " +
            meanwhile.arg("KORVA_FIN.") + "; END IF; RETURN NEW; END $$");
        server_->executeAsOwner(
            "CREATE TRIGGER OUTRA_SESSAO AFTER INSERT ON KORVA_FIN.EXTRATO_BANCARIO"
            " FOR EACH ROW EXECUTE FUNCTION KORVA_FIN.OUTRA_SESSAO()");
    } else {
        server_->executeAsOwner(
            "CREATE TRIGGER KORVA_FIN.OUTRA_SESSAO AFTER INSERT ON EXTRATO_BANCARIO"
            " WHEN NEW.DATA_MOVIMENTO = '2026-12-10' BEGIN " +
            meanwhile.arg(QString()) + "; END");
    }
    stage({line(kDay1, "PAGTO FORNECEDOR", "D", 10, "1"),
           line(kDay1.addDays(1), "PAGTO FORNECEDOR", "D", 20, "2")});
    const auto outcome = posting().Grava();

    QCOMPARE(outcome.kind, ImportPosting::Outcome::Posted);
    QCOMPARE(outcome.text,
             QStringLiteral("Arquivo Importado com Sucesso!\n ATENÇÃO: este arquivo continha "
                            "lançamentos do dia 11/12/2026 e por isso a conciliação deste dia "
                            "foi aberta, por favor, verifique o mesmo e o concilie novamente!"));
    const auto& posted = posting().Posted();
    QCOMPARE(posted.size(), std::size_t(2));
    QVERIFY(posted[0].created);
    QCOMPARE(posted[1].id, 900.0);
    QVERIFY(!posted[1].created);
    QCOMPARE(count("KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = 900"), 1);
    QCOMPARE(scalar("SELECT VALOR FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM"
                    " WHERE ID_EXTRATO_BANCARIO = 900")
                 .toDouble(),
             20.0);
    QCOMPARE(scalar("SELECT SITUACAO FROM KORVA_FIN.EXTRATO_BANCARIO"
                    " WHERE ID_EXTRATO_BANCARIO = 900")
                 .toString(),
             QStringLiteral("C"));
}

// After a history was corrected in the staging table, the inconsistencies are written
// again from it: the line that now has a correspondence is clean; the others keep theirs,
// with the bank the screen shows; the existing statement of the last day is reported.
void TestImportPosting::revalidationReadsTheCorrectedHistory() {
    const QDate lastDay(2026, 12, 1); // account 1 has an open statement that day
    stage({line(kDay1.addDays(-20), "ESTORNO SEM CADASTRO", "D", 10, "1"),
           line(kDay1.addDays(-20), "OUTRO SEM CADASTRO", "D", 10, "2"),
           line(lastDay, "PAGTO FORNECEDOR", "D", 10, "3")});
    QVERIFY(count("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO WHERE NUMERO_DOCUMENTO = '1'") > 0);
    // On the import's own session: the staging is the session's own on a company database.
    server_->execute("UPDATE KORVA_FIN.TEMP_EXTRATO_BANCARIO SET HISTORICO = 'Pagto Fornecedor'"
                     " WHERE NUMERO_DOCUMENTO = '1'");

    posting_ = std::make_unique<ImportPosting>(*session_, kAccount, QStringLiteral("0237"), file_);
    QVERIFY(!posting_->RevalidaLinhasImportadas());
    QCOMPARE(posting_->Sequencial_Conta_Corrente, double(kAccount));
    QCOMPARE(posting_->Data_Movimento_Extrato, lastDay);
    QCOMPARE(count("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO WHERE NUMERO_DOCUMENTO = '1'"), 0);
    QCOMPARE(scalar("SELECT SOLUCAO FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"
                    " WHERE NUMERO_DOCUMENTO = '2' AND TIPO = 'H'")
                 .toString(),
             QStringLiteral("Cadastrar o Histórico Bancário Correspondente de Débito no Cadastro "
                            "de Bancos na Guia Extrato Bancário, para o histórico OUTRO SEM "
                            "CADASTRO e Banco 0237. "));
    QCOMPARE(count("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO WHERE NUMERO_DOCUMENTO = '3'"
                   " AND ERRO = 'Já Existe Extrato Bancário para essa Data e Conta!'"),
             1);
    session_->OpenInconsistencias();
    QVERIFY(!session_->Q_Inconsistencias().IsEmpty());
}

// A day whose statement is reconciled cancels the re-validation: the import transaction
// is rolled back and the warning names the days.
QStringList TestImportPosting::inconsistencyRecords() {
    Query records(*db_);
    records.SQL().SetLines(
        {"SELECT ERRO, SOLUCAO, TIPO, HISTORICO, NUMERO_DOCUMENTO, DATA_MOVIMENTO",
         "  FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"});
    for (const char* name : {"ERRO", "SOLUCAO", "TIPO", "HISTORICO", "NUMERO_DOCUMENTO"})
        records.AddField(name, FieldType::String);
    records.AddField("DATA_MOVIMENTO", FieldType::Date);
    records.Open();
    QStringList texts;
    for (records.First(); !records.Eof(); records.Next()) {
        QStringList columns;
        for (int i = 0; i < records.FieldCount(); ++i)
            columns << records.Fields(i).AsString();
        texts << columns.join(QStringLiteral(" | "));
    }
    texts.sort();
    return texts;
}

void TestImportPosting::correctedLinesRevalidatedAsTheWholeFile_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("historico");
    // Account 1 has an open statement on 24/11/2026: its record names the day's last line.
    QTest::newRow("registered history") << "1"
                                        << "PAGTO FORNECEDOR";
    QTest::newRow("another unregistered history") << "1"
                                                  << "OUTRO SEM CADASTRO";
    QTest::newRow("line without a document") << ""
                                             << "PAGTO FORNECEDOR";
    QTest::newRow("last line of a day with a statement") << "9"
                                                         << "TARIFA DOC";
}

// Revalidating only the lines whose history was corrected leaves the inconsistencies the
// whole file's validation gives: those of the corrected lines rewritten (the unknown
// agency's too, though the history did not change it), every other kept (an equal line of
// another document, the existing-statement record of the day).
void TestImportPosting::correctedLinesRevalidatedAsTheWholeFile() {
    QFETCH(QString, documento);
    QFETCH(QString, historico);
    const QDate statementDay(2026, 11, 24);
    stage({line(kDay1, "ESTORNO SEM CADASTRO", "D", 10, "1"),
           stagingLine(kDay1, "ESTORNO SEM CADASTRO", "D", 12, "1", 9999), // unknown agency
           line(kDay1, "ESTORNO SEM CADASTRO", "D", 10, "2"),
           line(kDay1, "ESTORNO SEM CADASTRO", "D", 10, ""),
           line(kDay1.addDays(1), "ESTORNO SEM CADASTRO", "D", 10, "1"),
           line(statementDay, "PAGTO FORNECEDOR", "D", 10, "8"),
           line(statementDay, "ESTORNO SEM CADASTRO", "D", 10, "9")});
    const QDate day = documento == u"9" ? statementDay : kDay1;
    const QStringList before = inconsistencyRecords();
    // As the review saves a history: every equal line of the document and day takes it.
    server_->execute(QStringLiteral("UPDATE KORVA_FIN.TEMP_EXTRATO_BANCARIO SET HISTORICO = '%1'"
                                    " WHERE COALESCE(NUMERO_DOCUMENTO, '') = '%2'"
                                    " AND DATA_LANCAMENTO = '%3'")
                         .arg(historico, documento, day.toString(Qt::ISODate)));

    QVERIFY(!posting().RevalidaLinhasImportadas({{documento, day}}));
    const QStringList corrected = inconsistencyRecords();
    QVERIFY(corrected != before);
    QVERIFY(!posting().RevalidaLinhasImportadas());
    QCOMPARE(corrected, inconsistencyRecords());
}

void TestImportPosting::revalidationStopsAtReconciledDays() {
    stage({line(QDate(2026, 11, 23), "ESTORNO SEM CADASTRO", "D", 10, "1"),
           line(kDay1, "PAGTO FORNECEDOR", "D", 10, "2")});
    const auto refusal = posting().RevalidaLinhasImportadas();
    QVERIFY(refusal);
    QCOMPARE(*refusal, QStringLiteral("Processo Cancelado!\n ATENÇÃO: este arquivo contem "
                                      "lançamentos do(s) dia(s) 23/11/2026 conciliado(s). É "
                                      "Necessário Desfazer a Conciliação Manualmente. Por "
                                      "favor verifique!"));
    QCOMPARE(posting().vDataConciliada, QStringLiteral("23/11/2026"));
    QVERIFY(!db_->InTransaction());
}

// A file that states its balances keeps each posted day's closing balance; the next file's
// opening balance is compared with the one of the last posted day before its first day,
// and undoing an import takes its days' balances with it.
void TestImportPosting::keepsClosingBalancesAndChecksContinuity() {
    // 1000.00 before, 1200.00 at the end of the first day, 1150.00 at the end of the file.
    const Lines first = {line(kDay1, "TARIFA DOC", "D", 100, "1001"),
                         line(kDay1, "DEPOSITO EM DINHEIRO", "C", 300, "1002"),
                         line(kDay1.addDays(2), "TARIFA DOC", "D", 50, "1003")};
    stage(first, balancesOf(first, 100000, 115000));
    QVERIFY(!session_->ContinuidadeDosSaldos()); // nothing kept yet
    QCOMPARE(posting().Grava().kind, ImportPosting::Outcome::Posted);
    const auto kept = [&](const QDate& day) {
        return scalar(
                   QStringLiteral("SELECT SALDO_FINAL FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO "
                                  "WHERE SEQUENCIAL_CONTA_CORRENTE = 1 AND DATA_MOVIMENTO = '%1'")
                       .arg(day.toString(Qt::ISODate)))
            .toDouble();
    };
    QCOMPARE(count("KORVA_FIN.SALDO_EXTRATO_IMPORTADO"), 2);
    QCOMPARE(kept(kDay1), 1200.00);
    QCOMPARE(kept(kDay1.addDays(2)), 1150.00);
    QCOMPARE(scalar("SELECT MIN(CODIGO_EMPRESA) FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO").toInt(),
             scalar("SELECT CODIGO_EMPRESA FROM KORVA_FIN.CONTA_CORRENTE "
                    "WHERE SEQUENCIAL_CONTA_CORRENTE = 1")
                 .toInt());

    // A file that follows on: no gap. One whose opening balance is 50.00 short: a gap from
    // the last posted day, whether the file states its opening or only its closing balance.
    posting_.reset();
    const Lines next = {line(kDay1.addDays(5), "TARIFA DOC", "D", 10, "2001")};
    stage(next, balancesOf(next, 115000, std::nullopt));
    QVERIFY(!session_->ContinuidadeDosSaldos());
    stage(next, balancesOf(next, std::nullopt, 109000));
    const std::optional<BalanceGap> gap = session_->ContinuidadeDosSaldos();
    QVERIFY(gap);
    QCOMPARE(gap->lastPostedDay, kDay1.addDays(2));
    QCOMPARE(gap->keptCents, 115000);
    QCOMPARE(gap->openingCents, 110000);
    QCOMPARE(BalanceTexts::continuidade(*gap),
             QStringLiteral("Saldo inicial do arquivo (1.100,00) difere do saldo final do dia "
                            "12/12/2026 (1.150,00): diferença -50,00. Pode faltar um arquivo "
                            "entre 12/12 e 15/12."));

    // Undoing the import of the last day: the next file is compared with the day before.
    const QVariant lastStatement =
        scalar(QStringLiteral("SELECT ID_EXTRATO_BANCARIO FROM KORVA_FIN.SALDO_EXTRATO_IMPORTADO "
                              "WHERE DATA_MOVIMENTO = '%1'")
                   .arg(kDay1.addDays(2).toString(Qt::ISODate)));
    session_->DesfazTransacao();
    Query undo(*db_);
    undo.SQL().SetText(QStringLiteral("SELECT ") +
                       db_->dialect().routine(
                           QStringLiteral("KORVA_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO"),
                           {QStringLiteral(":ID")}) +
                       QStringLiteral(" FROM DUAL"));
    undo.ParamByName("ID").SetAsFloat(lastStatement.toDouble());
    undo.Open();
    QCOMPARE(count("KORVA_FIN.SALDO_EXTRATO_IMPORTADO"), 1);
    stage(next, balancesOf(next, 115000, std::nullopt));
    const std::optional<BalanceGap> afterUndo = session_->ContinuidadeDosSaldos();
    QVERIFY(afterUndo);
    QCOMPARE(afterUndo->lastPostedDay, kDay1);
    QCOMPARE(afterUndo->differenceCents(), -5000);
}

QTEST_GUILESS_MAIN(TestImportPosting)
#include "tst_importposting.moc"
