// The shared connection: adopting the host's session, autocommit, explicit transactions,
// server blocks with their own commit, and the routines every backend answers alike.
#include <QDate>
#include <QMap>
#include <QSqlQuery>
#include <QTest>

#include "TestDatabase.h"
#include "platform/Errors.h"
#include "platform/data/BatchInsert.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/ServerBlock.h"

namespace {
const int kChave = 9201;
}

class TestDatabaseConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;
    Database* db = nullptr;

    int count() { return countOn(*db); }
    int countOn(Database& on) {
        Query q(on);
        q.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C");
        q.ParamByName("C").SetAsInteger(kChave);
        q.Open();
        return int(q.FieldByName("N").AsInteger());
    }
    void insert(Database& on, int numero) {
        Query q(on);
        q.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)");
        q.ParamByName("C").SetAsInteger(kChave);
        q.ParamByName("N").SetAsInteger(numero);
        q.ExecSQL();
    }

private slots:
    void initTestCase() {
        server = std::make_unique<TestDatabase>();
        db = &server->ownConnection();
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        if (db->InTransaction())
            db->Rollback();
        db->exec(QString("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1").arg(kChave));
    }

    void adoptsTheHostSession() {
        // the host and the module see the same session: what one writes in a transaction
        // the other reads before any commit
        QVERIFY(db->Connected());
        QCOMPARE(db->connection().connectionName(),
                 QString(server->sessionHandle()->connectionName));
        db->StartTransaction();
        insert(*db, 1);
        QSqlQuery host(QSqlDatabase::database(server->sessionHandle()->connectionName));
        QVERIFY(host.exec(
            QString("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1").arg(kChave)));
        QVERIFY(host.next());
        QCOMPARE(host.value(0).toInt(), 1);
        host.finish();
        db->Rollback();
        QCOMPARE(count(), 0);
    }

    void invalidHandleIsRefused() {
        Database other;
        ExtratoSessionHandle bogus{"no-such-connection"};
        QVERIFY_THROWS_EXCEPTION(Error, other.SetHandle(&bogus));
        QVERIFY(!other.Connected());
        ExtratoSessionHandle none{nullptr};
        QVERIFY_THROWS_EXCEPTION(Error, other.SetHandle(&none));
    }

    void parametersCannotChangeWhileAHandleIsHeld() {
        Database other;
        other.SetParams({"LANGUAGE=3"});
        other.SetHandle(server->sessionHandle());
        QVERIFY_THROWS_EXCEPTION(Error, other.SetParams({}));
        other.SetHandle(nullptr);
        other.SetParams({"LANGUAGE=2", "DEFAULT COMPANY=1"});
        QCOMPARE(other.Param("language"), QString("2"));
        QCOMPARE(other.Param("DEFAULT COMPANY"), QString("1"));
        QCOMPARE(other.Param("MISSING"), QString());
    }

    void autocommitOutsideTransactions() {
        insert(*db, 1);
        QVERIFY(!db->InTransaction());
        db->Rollback(); // nothing to undo: the insert committed at once
        QCOMPARE(count(), 1);
    }

    void explicitTransactions() {
        db->StartTransaction();
        QVERIFY(db->InTransaction());
        QVERIFY_THROWS_EXCEPTION(Error, db->StartTransaction());
        insert(*db, 1);
        db->Rollback();
        QVERIFY(!db->InTransaction());
        QCOMPARE(count(), 0);

        db->StartTransaction();
        insert(*db, 2);
        db->Commit();
        QCOMPARE(count(), 1);
    }

    void failedStatementInATransactionUndoesOnlyItself() {
        // as on the host's server: the transaction goes on after a refused statement
        db->StartTransaction();
        insert(*db, 1);
        Query bad(*db);
        bad.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (NULL, :N)");
        bad.ParamByName("N").SetAsInteger(2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, bad.ExecSQL());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db->exec("SELECT * FROM KORVA.NAO_EXISTE"));
        // refused as it is prepared, before any value is bound
        Query missing(*db);
        missing.SQL().SetText("INSERT INTO KORVA.NAO_EXISTE (CHAVE) VALUES (:C)");
        missing.ParamByName("C").SetAsInteger(kChave);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.ExecSQL());
        insert(*db, 3);
        db->Commit();
        QCOMPARE(count(), 2);
    }

    // Rows sent in batches arrive as they were given, whatever the text holds (on
    // PostgreSQL a batch goes as one array a column, written out by the data layer):
    // more rows than one batch, and a short last one.
    void batchInsertKeepsEveryValue() {
        const QStringList texts = {
            "simples", "aspas \" duplas", "barra \\ invertida", "{chaves}, vírgula",
            "NULL",    "'apóstrofo'",     " espaços ",          QString()};
        const int rows = 2 * 2000 + 7;
        db->StartTransaction();
        {
            BatchInsert insert(*db, "KORVA.CLAUSULA_IN",
                               {{"CHAVE", FieldType::Integer, QString::number(kChave)},
                                {"NUMERO", FieldType::Float},
                                {"DATA", FieldType::Date},
                                {"CARACTER"}});
            for (int i = 0; i < rows; ++i)
                insert.add({i % 3 == 0 ? QVariant() : QVariant(i + 0.25),
                            QVariant(QDate(2025, 1, 1).addDays(i % 400)), texts[i % texts.size()]});
            insert.flush();
            QCOMPARE(insert.rowsSent(), qint64(rows));
        }
        db->Commit();
        Query q(*db);
        q.SQL().SetText("SELECT NUMERO, DATA, CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C"
                        " ORDER BY DATA, CARACTER, NUMERO");
        q.ParamByName("C").SetAsInteger(kChave);
        q.AddField("NUMERO", FieldType::Float);
        q.AddField("DATA", FieldType::Date);
        q.AddField("CARACTER", FieldType::String);
        q.Open();
        QCOMPARE(q.RecordCount(), rows);
        int nulls = 0;
        QMap<QString, int> seen;
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.FieldByName("NUMERO").IsNull())
                ++nulls;
            else
                QCOMPARE(q.FieldByName("NUMERO").AsFloat() - int(q.FieldByName("NUMERO").AsFloat()),
                         0.25);
            ++seen[q.FieldByName("CARACTER").IsNull() ? QStringLiteral("<null>")
                                                      : q.FieldByName("CARACTER").AsString()];
        }
        QCOMPARE(nulls, (rows + 2) / 3);
        for (int t = 0; t < texts.size(); ++t) {
            const QString key = texts[t].isEmpty() ? QStringLiteral("<null>") : texts[t];
            QCOMPARE(seen.value(key), rows / int(texts.size()) + (t < rows % texts.size() ? 1 : 0));
        }
    }

    void serverBlockCommitKeepsTheClientTransactionOpen() {
        db->StartTransaction();
        insert(*db, 1);
        ServerBlock block(*db);
        block.Add("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, 2)");
        block.ParamByName("C").SetAsInteger(kChave);
        block.CommitAtEnd().Exec();
        QVERIFY(db->InTransaction());
        insert(*db, 3);
        db->Rollback(); // undoes only what came after the block's commit
        QCOMPARE(count(), 2);
    }

    void failedServerBlockUndoesOnlyItsOwnWork() {
        db->StartTransaction();
        insert(*db, 1);
        ServerBlock block(*db);
        block.Add("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, 2)");
        block.Add("INSERT INTO KORVA.TABELA_QUE_NAO_EXISTE VALUES (1)");
        block.ParamByName("C").SetAsInteger(kChave);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, block.Exec());
        QVERIFY(db->InTransaction());
        insert(*db, 3); // the transaction is still usable
        db->Commit();
        QCOMPARE(count(), 2);

        // outside a transaction the block is all or nothing too
        ServerBlock alone(*db);
        alone.Add("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, 4)");
        alone.Add("INSERT INTO KORVA.TABELA_QUE_NAO_EXISTE VALUES (1)");
        alone.ParamByName("C").SetAsInteger(kChave);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, alone.Exec());
        QVERIFY(!db->InTransaction());
        QCOMPARE(count(), 2);
    }

    void routinesThroughTheDialect() {
        const Dialect& d = db->dialect();
        Query q(*db);
        q.SQL().SetText(
            QString("SELECT %1 AS AGORA, %2 AS USUARIO, %3 AS SEQ1, %3 AS SEQ2 FROM DUAL")
                .arg(d.serverNow(), d.sessionUser(), d.nextValue("KORVA_FIN.SQ_EXTRATO_BANCARIO")));
        q.AddField("AGORA", FieldType::DateTime);
        q.AddField("USUARIO", FieldType::String);
        q.AddField("SEQ1", FieldType::Float);
        q.AddField("SEQ2", FieldType::Float);
        q.Open();
        QVERIFY(qAbs(q.FieldByName("AGORA").AsDateTime().secsTo(QDateTime::currentDateTime())) <
                60);
        QVERIFY(!q.FieldByName("USUARIO").AsString().isEmpty());
        QVERIFY(q.FieldByName("SEQ1").AsFloat() > 0);

        server->setServerClockOffset(3 * 3600);
        q.Close();
        q.Open();
        const qint64 ahead =
            QDateTime::currentDateTime().secsTo(q.FieldByName("AGORA").AsDateTime());
        server->setServerClockOffset(0);
        QVERIFY2(qAbs(ahead - 3 * 3600) < 60, qPrintable(QString::number(ahead)));
    }

    // Rows sent in batches with a key drawn from a sequence inside the insert (as the
    // posting writes its items): every row draws one key of its own, consecutive, in full
    // batches and in the shorter last one.
    void batchInsertDrawsOneKeyPerRow() {
        const QString sequence = QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO_ITEM");
        const auto drawn = [&] {
            Query next(*db);
            next.SQL().SetText("SELECT " + db->dialect().nextValue(sequence) + " AS V FROM DUAL");
            next.Open();
            return next.FieldByName("V").AsInteger();
        };
        const qint64 before = drawn();
        db->StartTransaction();
        {
            BatchInsert rows(*db, QStringLiteral("KORVA.CLAUSULA_IN"),
                             {{"CHAVE", FieldType::Integer},
                              {"NUMERO", FieldType::Integer, db->dialect().nextValue(sequence)}},
                             4);
            for (int i = 0; i < 10; ++i)
                rows.add({kChave});
            rows.flush();
            QCOMPARE(rows.rowsSent(), 10);
        }
        db->Commit();
        Query keys(*db);
        keys.SQL().SetText(
            "SELECT COUNT(DISTINCT NUMERO) AS N, MIN(NUMERO) AS LO, MAX(NUMERO) AS HI"
            " FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C");
        keys.ParamByName("C").SetAsInteger(kChave);
        keys.Open();
        QCOMPARE(keys.FieldByName("N").AsInteger(), 10);
        QCOMPARE(keys.FieldByName("LO").AsInteger(), before + 1);
        QCOMPARE(keys.FieldByName("HI").AsInteger(), before + 10);
        QCOMPARE(drawn(), before + 11);
    }

    // Another connection commits between a transaction's first read and its first write
    // (on the embedded database: a busy snapshot). Nobody holds the database: the write
    // goes through, reading the database anew, instead of a refusal as if another
    // session held it.
    // The write is a statement, or a batch (on the embedded database bound through the
    // library's own interface).
    void writeAfterAnotherConnectionCommitted_data() {
        QTest::addColumn<bool>("batch");
        QTest::newRow("statement") << false;
        QTest::newRow("batch") << true;
    }
    void writeAfterAnotherConnectionCommitted() {
        QFETCH(bool, batch);
        TestDatabase file(TestDatabase::Content::SchemaOnly,
                          TestDatabase::Storage::TemporaryFolder);
        Database& mine = file.ownConnection();
        QSqlDatabase other = file.openAnotherConnection(QStringLiteral("other"));
        // A table every session shares (the clause list is kept per session on PostgreSQL).
        const QString insertRow =
            QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, N_VALUE) VALUES ('%1', 1)");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM KORVA.KORVA_SESSION");
        mine.StartTransaction();
        QSqlQuery read = mine.exec(count);
        QVERIFY(read.next());
        QCOMPARE(read.value(0).toInt(), 0);
        read.finish();
        QVERIFY(QSqlQuery(other).exec(insertRow.arg("other")));
        if (batch) {
            BatchInsert rows(mine, "KORVA.KORVA_SESSION",
                             {{"NAME"}, {"N_VALUE", FieldType::Integer}});
            rows.add({QStringLiteral("mine"), 1});
            rows.flush();
        } else {
            mine.exec(insertRow.arg("mine"));
        }
        mine.Commit();
        read = mine.exec(count);
        QVERIFY(read.next());
        QCOMPARE(read.value(0).toInt(), 2);
    }

    // The same after the transaction wrote to another of its files: reading anew would
    // drop that write, so the statement fails as a plain error (no other session holds
    // anything) and the transaction keeps what it wrote.
    void staleSnapshotAfterAWriteKeepsTheWrite_data() {
        writeAfterAnotherConnectionCommitted_data();
    }
    void staleSnapshotAfterAWriteKeepsTheWrite() {
        QFETCH(bool, batch);
        TestDatabase file(TestDatabase::Content::SchemaOnly,
                          TestDatabase::Storage::TemporaryFolder);
        if (file.isPostgres())
            QSKIP("each statement of a PostgreSQL transaction reads what is committed");
        Database& mine = file.ownConnection();
        QSqlDatabase other = file.openAnotherConnection(QStringLiteral("other"));
        const QString insertError =
            QStringLiteral("INSERT INTO KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO (ERRO) VALUES ('%1')");
        mine.StartTransaction();
        insert(mine, 1);                                                        // writes KORVA
        mine.exec("SELECT COUNT(*) FROM KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO"); // reads KORVA_FIN
        QVERIFY(QSqlQuery(other).exec(insertError.arg("other")));
        try {
            if (batch) {
                BatchInsert rows(mine, "KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO", {{"ERRO"}});
                rows.add({QStringLiteral("mine")});
                rows.flush();
            } else {
                mine.exec(insertError.arg("mine"));
            }
            QFAIL("a write over a stale snapshot went through");
        } catch (const DatabaseBusyError&) {
            QFAIL("a stale snapshot was taken for another session holding the database");
        } catch (const DatabaseError&) {
        }
        QVERIFY(mine.InTransaction());
        mine.Commit();
        QCOMPARE(countOn(mine), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseConnection)
#include "tst_database.moc"
