// A correspondence of a bank's history text as a clerk registers it from the import: what
// the rules refuse, what a registration writes, and the staged histories still without one.
#include "StagingLines.h"
#include "TestDatabase.h"
#include "import/readers/StagingLine.h"
#include "import/session/CorrespondenceRegister.h"
#include "import/session/ImportSession.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QTest>
#include <memory>

namespace {

// Returns the first row's values in the order of the SELECT, or an empty list when there is no
// row. Callers may use at(0) directly on COUNT and MAX queries, because an aggregate without GROUP
// BY gives exactly one row.
QVariantList row(Database& db, const QString& sql) {
    Query q(db);
    q.SQL().SetText(sql);
    q.Open();
    QVariantList values;
    if (!q.IsEmpty())
        for (int i = 0; i < q.FieldCount(); ++i)
            values << q.Fields(i).Value();
    return values;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row too, so every case of refusals() starts
// from a fresh demo database and leaves no correspondence behind for the next.
class TestCorrespondenceRegister : public QObject {
    Q_OBJECT
private slots:
    void init() {
        server_ = std::make_unique<TestDatabase>();
        db_ = &server_->ownConnection();
    }
    void cleanup() { server_.reset(); }

    void refusals_data();
    void refusals();
    void registrationWritesTheNextKey();
    void stagedHistoriesWithoutCorrespondence();

private:
    std::unique_ptr<TestDatabase> server_;
    // Belongs to server_ and is valid only until cleanup() resets it.
    Database* db_ = nullptr;
};

// Each refused row breaks one rule and keeps the rest valid, so the expected message can come only
// from that rule. The values follow the order of the columns.
void TestCorrespondenceRegister::refusals_data() {
    QTest::addColumn<qint64>("banco");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<bool>("prefixo");
    QTest::addColumn<qint64>("credito"); // 0: none
    QTest::addColumn<qint64>("debito");
    QTest::addColumn<QString>("recusa"); // empty: registered
    // Demo histories: 101 PAY (debit), 103 DEP (credit), 111 DEB (debit), 112 CRE (credit),
    // 120 made here without a movement kind.
    QTest::newRow("a text of blanks")
        << 237LL << "   " << false << 112LL << 111LL << "Informe o histórico do banco!";
    // One character over the limit of 100 that the message names.
    QTest::newRow("longer than the column")
        << 237LL << QString(101, u'X') << false << 112LL << 111LL
        << "O histórico do banco tem no máximo 100 caracteres!";
    QTest::newRow("unregistered bank")
        << 999LL << "DOC ENVIADO" << false << 112LL << 111LL << "Banco 999 não cadastrado!";
    // Both zeros leave the two optional histories unset in refusals(), which is different from
    // naming a history 0.
    QTest::newRow("neither history")
        << 237LL << "DOC ENVIADO" << false << 0LL << 0LL
        << "Informe o Histórico Bancário de Crédito, o de Débito ou ambos!";
    QTest::newRow("unregistered history") << 237LL << "DOC ENVIADO" << false << 0LL << 999LL
                                          << "Histórico Bancário 999 não cadastrado!";
    // The debit side is valid here; the credit side alone, naming the debit history 101, is enough
    // to refuse.
    QTest::newRow("a debit history for credits")
        << 237LL << "DOC ENVIADO" << false << 101LL << 111LL
        << "O Histórico Bancário 101 tem Espécie de Movimento de Débito e não pode ser o "
           "Histórico de Crédito! Por favor, verifique!";
    QTest::newRow("a credit history for debits")
        << 237LL << "DOC ENVIADO" << true << 0LL << 103LL
        << "O Histórico Bancário 103 tem Espécie de Movimento de Crédito e não pode ser o "
           "Histórico de Débito! Por favor, verifique!";
    // History 120 is registered, so it passes the check for unknown histories and fails only for
    // its missing movement kind.
    QTest::newRow("a history without a movement kind")
        << 237LL << "DOC ENVIADO" << false << 120LL << 0LL
        << "O Histórico Bancário 120 não tem Espécie de Movimento configurada! Escolha outro "
           "histórico de Crédito.";
    // The text is compared as it is stored: upper case, trimmed.
    QTest::newRow("the bank's exact text again, typed in lower case")
        << 237LL << " pagto fornecedor " << false << 112LL << 101LL
        << "Já existe correspondência para esse histórico neste banco!";
    // The stored PAGTO is a prefix and this one is exact, yet it is refused: the way of matching
    // does not make two equal texts of a bank different.
    QTest::newRow("a prefix's text as an exact one")
        << 237LL << "PAGTO" << false << 112LL << 101LL
        << "Já existe correspondência para esse histórico neste banco!";
    // A correspondence out of use still occupies its text, but the message differs, as the clerk
    // has to put it back in use instead of adding another.
    QTest::newRow("the text of one out of use")
        << 237LL << "SAQUE" << true << 112LL << 111LL
        << "Já existe correspondência para esse histórico neste banco, fora de uso! Coloque-a "
           "em uso no Cadastro de Bancos na Guia Extrato Bancário.";
    // RESGATE is taken only at another bank, so the same text is free for 237. A single history,
    // here the debit one, is enough.
    QTest::newRow("another bank's text, one history")
        << 237LL << "RESGATE" << true << 0LL << 111LL << QString();
    // The prefix PAGTO would match this history, but duplicates are judged by the whole text, so a
    // more specific one may be added.
    QTest::newRow("a longer text than a prefix of the bank")
        << 237LL << "PAGTO ENERGIA" << false << 0LL << 111LL << QString();
}

// The rules refuse before anything is written; what passes them is registered.
void TestCorrespondenceRegister::refusals() {
    QFETCH(qint64, banco);
    QFETCH(QString, historico);
    QFETCH(bool, prefixo);
    QFETCH(qint64, credito);
    QFETCH(qint64, debito);
    QFETCH(QString, recusa);
    // Inserted for every row, which works because the database is new each time; a second insert
    // of key 120 into the same one would repeat the key.
    server_->execute(
        QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_BANCARIO "
                       "(CODIGO_HISTORICO_BANCARIO, DESCRICAO) VALUES (120, 'AVULSO')"));
    NovaCorrespondencia nova;
    nova.banco = banco;
    nova.historico = historico;
    nova.prefixo = prefixo;
    // Zero stands for no history in the data table, so the optional stays empty and the rules see
    // an absent side.
    if (credito)
        nova.historicoCredito = credito;
    if (debito)
        nova.historicoDebito = debito;
    const auto antes = row(*db_, "SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO");
    CorrespondenceRegister correspondences(*db_);
    // No value means accepted, which value_or turns into the empty text of the table. Registra
    // must give the same answer as the check alone.
    QCOMPARE(correspondences.Recusa(nova).value_or(QString()), recusa);
    QCOMPARE(correspondences.Registra(nova).value_or(QString()), recusa);
    const auto depois = row(*db_, "SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO");
    // Exactly one row more for an accepted text and none for a refused one. The count spans both
    // calls, so a Recusa that wrote a row would show up here as well.
    QCOMPARE(depois.at(0).toInt(), antes.at(0).toInt() + (recusa.isEmpty() ? 1 : 0));
}

// The row takes the greatest key plus one, the text as it is matched, and null for the
// side without a history; out of use is 0.
void TestCorrespondenceRegister::registrationWritesTheNextKey() {
    // Read from the data, so the test does not depend on how many correspondences the demo has.
    const qint64 maior = row(*db_, "SELECT MAX(SEQUENCIAL_HISTORICO_CONCILIACAO)"
                                   " FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO")
                             .at(0)
                             .toLongLong();
    CorrespondenceRegister correspondences(*db_);
    // Blanks and lower case are given on purpose, to see the text normalised when stored. The
    // credit side is left empty, and the last value is read back below as ATUALIZA_EXTRATO 0.
    NovaCorrespondencia nova{237, " doc enviado ", true, std::nullopt, 111, false};
    // Registra returns the refusal, so an empty optional means success.
    QVERIFY(!correspondences.Registra(nova));
    QCOMPARE(correspondences.UltimaChave(), maior + 1);
    const QVariantList gravada =
        row(*db_, "SELECT CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,"
                  " CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, ATUALIZA_EXTRATO"
                  " FROM KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"
                  " WHERE SEQUENCIAL_HISTORICO_CONCILIACAO = " +
                      QString::number(maior + 1));
    // Proves that a row with the expected key exists before its values are indexed; a missing row
    // would give an empty list.
    QCOMPARE(gravada.size(), 6);
    QCOMPARE(gravada[0].toInt(), 237);
    QCOMPARE(gravada[1].toString(), QStringLiteral("DOC ENVIADO"));
    QCOMPARE(gravada[2].toInt(), 1);
    // The absent side has to be stored as null, since toInt() would show 0 for a null as well.
    QVERIFY(gravada[3].isNull());
    QCOMPARE(gravada[4].toInt(), 111);
    QCOMPARE(gravada[5].toInt(), 0);
    // The text must change, or the second registration would be refused as a duplicate. Reusing
    // the same object shows that the key is worked out anew each time: maior + 1, then maior + 2.
    nova.historico = QStringLiteral("DOC RECEBIDO");
    QVERIFY(!correspondences.Registra(nova));
    QCOMPARE(correspondences.UltimaChave(), maior + 2);
}

// Histories that no correspondence in use of their bank matches, per side, the largest
// amount first: a prefix in use covers its histories, one out of use does not, and a text
// of another bank does not count.
void TestCorrespondenceRegister::stagedHistoriesWithoutCorrespondence() {
    const QDate dia(2026, 12, 10);
    ImportSession session(*db_);
    StatementFile file;
    // Covers each reason to be listed or left out. The lower-case "saque 24h" has to join the two
    // debits of the same history, although it is a credit.
    file.lines = {stagingLine(dia, "PAGTO ENERGIA", "D", 50), // prefix PAGTO
                  stagingLine(dia, "SAQUE 24H", "D", 40),     // prefix SAQUE, out of use
                  stagingLine(dia, "SAQUE 24H", "D", 2.5),    stagingLine(dia, "saque 24h", "C", 1),
                  stagingLine(dia, "RESGATE", "C", 700), // only Sofisa's
                  stagingLine(dia, "DOC ENVIADO", "D", 10)};
    QCOMPARE(session.Stage([&] { return file; }, StagingLayout::bradesco(), 1),
             ImportSession::Outcome::Staged);
    QStringList listed;
    // Reads the staged lines over the session's own connection, where the transaction left by
    // Stage is still open.
    for (const HistoricoSemCorrespondencia& h :
         CorrespondenceRegister(*db_).HistoricosSemCorrespondencia())
        listed << QStringLiteral("%1 %2 C%3 %4 D%5 %6")
                      .arg(h.banco)
                      .arg(h.historico)
                      .arg(h.linhasCredito)
                      .arg(h.valorCredito, 0, 'f', 2)
                      .arg(h.linhasDebito)
                      .arg(h.valorDebito, 0, 'f', 2);
    // SAQUE 24H adds up to 40 + 2.50 = 42.50 over two debits, with its credit of 1.00 kept apart
    // in the same entry. PAGTO ENERGIA, at 50.00, would stand before it but is covered by the
    // prefix PAGTO.
    QCOMPARE(listed, (QStringList{"237 RESGATE C1 700.00 D0 0.00", "237 SAQUE 24H C1 1.00 D2 42.50",
                                  "237 DOC ENVIADO C0 0.00 D1 10.00"}));
    // Stage leaves its transaction open for the caller, so the test ends it before the session
    // goes.
    session.DesfazTransacao();
}

// Nothing here shows a window, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestCorrespondenceRegister)
#include "tst_correspondenceregister.moc"
