// The dataset as the screens use it, on the embedded database and on PostgreSQL.
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "TestDatabase.h"
#include "platform/Errors.h"
#include "platform/data/BatchInsert.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

namespace {
// Drives Query the way a screen does: changing its text and parameters, binding values, moving,
// editing, caching updates and streaming. The usual path is that fill replaces the scratch rows,
// prepareBrowse gives a query its text and fields, the test acts on it, and countRows asks the
// server what is really stored. The tests share one connection, so stored rows and an open
// transaction would carry over from one to the next; the ones that start a transaction end it with
// a rollback. The last tests hold streamed reads and batch inserts to what Qt's own driver gives.
const int kChave = 9101; // scratch rows of this suite in KORVA.CLAUSULA_IN
}

class TestQuery : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;
    // Borrowed from server, and not to be used once cleanupTestCase has reset it.
    Database* db = nullptr;

    // Replaces the rows under kChave with the given NUMERO and CARACTER pairs, leaving DATA null;
    // an empty list just clears them. Outside a transaction each statement commits at once, so a
    // rollback in the test that follows does not take these rows away.
    void fill(const QList<QPair<int, QString>>& rows) {
        Query q(*db);
        q.SQL().Add("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE");
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        q.ExecSQL();
        q.SQL().Clear();
        q.SQL().Add("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER)");
        q.SQL().Add("VALUES (:CHAVE, :NUMERO, :CARACTER)");
        q.ParamByName("CHAVE").SetAsInteger(kChave); // Clear dropped the old parameter
        // Only NUMERO and CARACTER are set again for each row; CHAVE keeps its value from one
        // ExecSQL to the next.
        for (const auto& [n, s] : rows) {
            q.ParamByName("NUMERO").SetAsInteger(n);
            q.ParamByName("CARACTER").SetAsString(s);
            q.ExecSQL();
        }
    }

    // A browse query over the scratch rows with declared fields.
    void prepareBrowse(Query& q) {
        // The split into lines matters: changingTextClosesAndKeepsParameterValues replaces the
        // WHERE by its index 1 and the ORDER BY by its index 2.
        q.SQL().Add("SELECT CHAVE, NUMERO, CARACTER, DATA FROM KORVA.CLAUSULA_IN");
        q.SQL().Add("WHERE CHAVE = :CHAVE");
        q.SQL().Add("ORDER BY NUMERO");
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        q.AddField("CHAVE", FieldType::Integer);
        q.AddField("NUMERO", FieldType::Float, "Número", "###,###,##0.00");
        q.AddField("CARACTER", FieldType::String, "Texto");
        q.AddField("DATA", FieldType::Date, "Data");
    }

    // Counts through a query of its own, so it sees what the server holds and not what the tested
    // query has cached. The condition is pasted in after an AND, so one with an OR in it needs its
    // own parentheses, and a name such as :D in it becomes a parameter that stays null.
    int countRows(const QString& where = "1 = 1") {
        Query q(*db);
        q.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE AND " +
                        where);
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        q.Open();
        return int(q.FieldByName("N").AsInteger());
    }

private slots:
    void initTestCase() {
        server = std::make_unique<TestDatabase>();
        db = &server->ownConnection();
    }
    void cleanupTestCase() { server.reset(); }

    void changingTextClosesAndKeepsParameterValues() {
        fill({{1, "um"}, {2, "dois"}});
        Query q(*db);
        prepareBrowse(q);
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        // The order is turned round so that the second Open proves it ran the new text: its first
        // record is "dois" instead of "um".
        q.SQL().Set(2, "ORDER BY NUMERO DESC");
        QVERIFY(!q.Active());
        QCOMPARE(q.ParamByName("chave").Value().toLongLong(), qint64(kChave));
        q.Open();
        QCOMPARE(q.FieldByName("CARACTER").AsString(), QString("dois"));
        // a parameter that leaves the text is gone; a new one starts empty
        q.SQL().Set(1, "WHERE CHAVE = :CHAVE AND NUMERO > :MINIMO");
        QVERIFY(q.ParamByName("MINIMO").IsNull());
        // The two are CHAVE, kept from the old text, and MINIMO.
        QCOMPARE(q.ParamCount(), 2);
        QVERIFY_THROWS_EXCEPTION(Error, q.ParamByName("NAO_EXISTE"));
    }

    // Inside a transaction every statement runs under its own savepoint on PostgreSQL;
    // a query's rows must all arrive although the savepoint is released right after it.
    void queryInsideATransactionReadsEveryRow() {
        // Filled before the transaction starts, so the rollback at the end leaves these rows
        // alone.
        fill({{1, "um"}, {2, "dois"}, {3, "três"}});
        db->StartTransaction();
        Query q(*db);
        prepareBrowse(q);
        q.Open();
        QCOMPARE(q.RecordCount(), 3);
        q.Close();
        q.Open(); // the prepared statement again
        QCOMPARE(q.RecordCount(), 3);
        // Nothing was written; this only ends the transaction, since StartTransaction refuses to
        // start a second one.
        db->Rollback();
    }

    void sameParameterTwiceAndColonsInText() {
        fill({{1, "10:30"}, {2, "x"}});
        Query q(*db);
        q.SQL().Add("SELECT NUMERO FROM KORVA.CLAUSULA_IN /* :NAO */");
        // The only parameter here is CHAVE, written in two spellings: the :NAO in the comment and
        // the :30 inside the quoted text must not be taken for others. Its value 9101 is nobody's
        // NUMERO, so the one row found comes from the comparison with '10:30'.
        q.SQL().Add("WHERE CHAVE = :chave AND (CARACTER = '10:30' OR NUMERO = :Chave)");
        QCOMPARE(q.ParamCount(), 1);
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName("numero").AsInteger(), qint64(1));
    }

    // Fields nobody declared are named as the server spells the columns, so a condition or
    // a sort can quote the name as it is; looking a field up still ignores case.
    void undeclaredFieldsKeepTheServersSpelling() {
        fill({{1, "um"}});
        Query q(*db);
        q.SQL().SetText("SELECT NUMERO AS \"Número Conta\", CARACTER AS \"texto\" "
                        "FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE");
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        q.Open();
        QCOMPARE(q.Fields(0).FieldName(), QStringLiteral("Número Conta"));
        QCOMPARE(q.Fields(1).FieldName(), QStringLiteral("texto"));
        QCOMPARE(q.Fields(1).DisplayLabel(), QStringLiteral("texto"));
        // The accented letter is folded too, so ignoring case is not limited to ASCII.
        QCOMPARE(q.FieldByName("NÚMERO CONTA").AsInteger(), qint64(1));
        QCOMPARE(q.FieldByName("TEXTO").AsString(), QStringLiteral("um"));
        q.Close();
        // The name is read after Close, so the fields found by the last Open must still be there.
        q.SQL().Add(QStringLiteral("ORDER BY \"%1\"").arg(q.Fields(0).FieldName()));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
    }

    void typedBindingRoundTrips() {
        Query ins(*db);
        ins.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, DATA, CARACTER) "
                          "VALUES (:CHAVE, :NUMERO, :DATA, :CARACTER)");
        fill({});
        ins.ParamByName("CHAVE").SetAsInteger(kChave);
        ins.ParamByName("NUMERO").SetAsFloat(1234.56);
        ins.ParamByName("DATA").SetAsDate(QDate(2026, 12, 1));
        ins.ParamByName("CARACTER").SetAsString("ação");
        ins.ExecSQL();
        // CHAVE is not bound again, so the second row takes the value the first one was given.
        ins.ParamByName("NUMERO").SetAsInteger(7);
        ins.ParamByName("DATA").Clear();
        ins.ParamByName("CARACTER").SetAsString(""); // an empty text is null
        ins.ExecSQL();

        QCOMPARE(countRows("CARACTER IS NULL"), 1);
        QCOMPARE(countRows("DATA = :D"), 0); // unbound :D is null: matches nothing
        Query q(*db);
        prepareBrowse(q);
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        // ORDER BY NUMERO puts 7 ahead of 1234.56, so the row inserted second is read first.
        QCOMPARE(q.FieldByName("NUMERO").AsInteger(), qint64(7));
        QVERIFY(q.FieldByName("DATA").IsNull());
        q.Next();
        QCOMPARE(q.FieldByName("NUMERO").AsFloat(), 1234.56);
        // DisplayText follows the field's mask, with thousands separated; AsString gives the plain
        // number. Both write the decimal comma: 1.234,56 against 1234,56.
        QCOMPARE(q.FieldByName("NUMERO").DisplayText(), QString("1.234,56"));
        QCOMPARE(q.FieldByName("NUMERO").AsString(), QString("1234,56"));
        QCOMPARE(q.FieldByName("DATA").AsDate(), QDate(2026, 12, 1));
        QCOMPARE(q.FieldByName("DATA").AsString(), QString("01/12/2026"));
        QCOMPARE(q.FieldByName("CARACTER").AsString(), QString("ação"));

        // a date parameter compares with a stored day on both servers
        Query byDay(*db);
        // Both ends are the same day, so the row is found only if the bound date and the stored
        // one agree exactly, with no time of day on either side. The row with a null DATA is never
        // between them.
        byDay.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN "
                            "WHERE CHAVE = :CHAVE AND DATA BETWEEN :D1 AND :D2");
        byDay.ParamByName("CHAVE").SetAsInteger(kChave);
        byDay.ParamByName("D1").SetAsDate(QDate(2026, 12, 1));
        byDay.ParamByName("D2").SetAsDate(QDate(2026, 12, 1));
        byDay.Open();
        QCOMPARE(byDay.FieldByName("N").AsInteger(), qint64(1));
    }

    void dateTimeAndBlobRoundTrip() {
        // a statement row: a date-time (reconciliation) and a blob (the imported file)
        Query conta(*db);
        // Takes the lowest account number the database already holds, for the row inserted below.
        conta.SQL().SetText(
            "SELECT MIN(SEQUENCIAL_CONTA_CORRENTE) AS C FROM KORVA_FIN.CONTA_CORRENTE");
        conta.Open();
        const qint64 account = conta.FieldByName("C").AsInteger();

        // The length is passed because the content has a zero byte, where a constructor without it
        // would stop. The byte \xe7 followed by zero is not valid UTF-8 either, so a blob that
        // went through text on its way would come back changed.
        const QByteArray file("linha 1\r\nlinha \xe7\x00 2", 18);
        const QDateTime when(QDate(2026, 12, 3), QTime(14, 5, 9));
        Query ins(*db);
        ins.SQL().SetText("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                          "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM, "
                          "DATA_CONCILIACAO, ARQUIVO_IMPORTADO) VALUES (:ID, :CONTA, :DIA, 'C', "
                          "'A', :QUANDO, :ARQUIVO)");
        ins.ParamByName("ID").SetAsInteger(990001);
        ins.ParamByName("CONTA").SetAsInteger(account);
        ins.ParamByName("DIA").SetAsDate(QDate(2031, 1, 2));
        ins.ParamByName("QUANDO").SetAsDateTime(when);
        ins.ParamByName("ARQUIVO").SetAsBlob(file);
        ins.ExecSQL();

        Query q(*db);
        q.SQL().SetText("SELECT DATA_MOVIMENTO, DATA_CONCILIACAO, ARQUIVO_IMPORTADO "
                        "FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = :ID");
        q.AddField("DATA_MOVIMENTO", FieldType::Date);
        // The mask has no seconds: 14:05:09 shows as 14:05, while AsDateTime still gives the whole
        // value.
        q.AddField("DATA_CONCILIACAO", FieldType::DateTime, {}, "DD/MM/YYYY HH:MM");
        q.AddField("ARQUIVO_IMPORTADO", FieldType::Blob);
        q.ParamByName("ID").SetAsInteger(990001);
        q.Open();
        QCOMPARE(q.FieldByName("DATA_MOVIMENTO").AsDate(), QDate(2031, 1, 2));
        QCOMPARE(q.FieldByName("DATA_CONCILIACAO").AsDateTime(), when);
        QCOMPARE(q.FieldByName("DATA_CONCILIACAO").DisplayText(), QString("03/12/2026 14:05"));
        QCOMPARE(q.FieldByName("ARQUIVO_IMPORTADO").AsBlob(), file);

        // This row is not in the scratch table, so fill would never remove it.
        db->exec("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 990001");
    }

    void navigationAndLocate() {
        fill({{1, "Um"}, {2, "dois"}, {3, "três"}});
        Query q(*db);
        prepareBrowse(q);
        // A closed dataset counts as being at its end, so the usual loop until Eof does nothing on
        // it.
        QVERIFY(q.Eof());
        q.Open();
        QVERIFY(!q.IsEmpty());
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(q.Bof());
        QVERIFY(!q.Eof());
        int seen = 0;
        // Eof turns true on the Next that finds no further row, and the cursor stays on the last
        // one. That is why RecNo is 3 after the loop and Prior goes to 2.
        for (q.First(); !q.Eof(); q.Next())
            ++seen;
        QCOMPARE(seen, 3);
        QCOMPARE(q.RecNo(), 3);
        q.Prior();
        QCOMPARE(q.RecNo(), 2);

        // Locate minds case unless told otherwise, so "um" finds "Um" only with this option. With
        // partialKey the value need only match the beginning, as "tr" does for "três".
        QVERIFY(q.Locate("CARACTER", "um", {.caseInsensitive = true}));
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(!q.Locate("CARACTER", "um"));
        QCOMPARE(q.RecNo(), 1); // a failed locate stays where it was
        QVERIFY(q.Locate("CARACTER", "tr", {.partialKey = true}));
        QCOMPARE(q.FieldByName("NUMERO").AsInteger(), qint64(3));
        // Names separated by semicolons pair with the list's values in order: CHAVE with kChave,
        // NUMERO with 2.
        QVERIFY(q.Locate("CHAVE;NUMERO", QVariantList{kChave, 2}));
        QCOMPARE(q.RecNo(), 2);

        q.Close();
        // No row has this key. An open but empty dataset is at both ends at once, and its fields
        // read as null, though an unknown field name still throws.
        q.ParamByName("CHAVE").SetAsInteger(-1);
        q.Open();
        QVERIFY(q.IsEmpty());
        QVERIFY(q.Eof() && q.Bof());
        QCOMPARE(q.RecordCount(), 0);
        QVERIFY(q.FieldByName("CARACTER").IsNull());
        QVERIFY_THROWS_EXCEPTION(Error, q.FieldByName("NAO_HA"));
    }

    void declaredFieldMissingFromResultFails() {
        Query q(*db);
        q.SQL().SetText("SELECT CHAVE FROM KORVA.CLAUSULA_IN");
        q.AddField("CHAVE", FieldType::Integer);
        q.AddField("INEXISTENTE", FieldType::String);
        // The mismatch surfaces at Open and not at the first read of the field, and the dataset
        // ends up closed.
        QVERIFY_THROWS_EXCEPTION(Error, q.Open());
        QVERIFY(!q.Active());
    }

    void eventsFollowThePlatformOrder() {
        fill({{1, "a"}});
        Query q(*db);
        prepareBrowse(q);
        QStringList log;
        // Makes a handler that logs its own name. The inner lambda copies the pointer, because the
        // parameter is gone by the time the event fires; the log is taken by reference, so that
        // one list shows the order across all events.
        auto note = [&log](const char* name) { return [&log, name](Query&) { log << name; }; };
        q.BeforeOpen = note("BeforeOpen");
        q.AfterOpen = note("AfterOpen");
        q.BeforeInsert = note("BeforeInsert");
        q.OnNewRecord = [&log](Query& ds) {
            log << "OnNewRecord";
            ds.FieldByName("CARACTER").SetAsString("padrão");
        };
        q.AfterInsert = note("AfterInsert");
        q.BeforeEdit = note("BeforeEdit");
        q.AfterEdit = note("AfterEdit");
        q.BeforePost = note("BeforePost");
        q.AfterPost = note("AfterPost");
        q.BeforeCancel = note("BeforeCancel");
        q.AfterCancel = note("AfterCancel");
        q.BeforeDelete = note("BeforeDelete");
        q.AfterDelete = note("AfterDelete");
        q.BeforeScroll = note("BeforeScroll");
        q.AfterScroll = note("AfterScroll");
        // There is no update object: posts and deletes stay in memory, and only the events are at
        // stake.
        q.SetCachedUpdates(true);

        q.Open();
        QCOMPARE(log, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll"}));
        log.clear();
        q.Append();
        QCOMPARE(q.State(), DataSetState::Insert);
        QCOMPARE(q.FieldByName("CARACTER").AsString(), QString("padrão"));
        QVERIFY(!q.Modified()); // defaults are not the user's changes
        q.FieldByName("NUMERO").SetAsInteger(5);
        q.Post();
        // Append leaves the old record before it makes the new one, hence BeforeScroll ahead of
        // OnNewRecord, and AfterScroll closes the sequence. Post adds no scroll of its own.
        QCOMPARE(log, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                   "AfterScroll", "BeforePost", "AfterPost"}));
        log.clear();
        q.Edit();
        q.Cancel();
        q.Delete();
        // Edit and Cancel stay on the same record and do not scroll. Delete does, because another
        // record becomes the current one.
        QCOMPARE(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel",
                                   "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));

        // moving away from a changed record posts it; from an untouched insert, cancels it
        log.clear();
        q.First();
        q.Edit();
        q.FieldByName("CARACTER").SetAsString("b");
        // The appended record was deleted, so the loaded row is the only one left. Next has
        // nowhere to go, and must post the change all the same.
        q.Next();
        QVERIFY(log.contains("BeforePost"));
        QCOMPARE(q.State(), DataSetState::Browse);
        const int before = q.RecordCount();
        // OnNewRecord fills CARACTER here as well, but a default does not count as a change, so
        // First drops the line instead of posting it and the count returns to what it was.
        q.Append();
        q.First();
        QCOMPARE(q.RecordCount(), before);
    }

    void abortInBeforeInsertOrBeforePostLeavesDatasetAsItWas() {
        fill({{1, "a"}, {2, "b"}});
        Query q(*db);
        prepareBrowse(q);
        q.SetCachedUpdates(true);
        q.Open();
        q.Next();
        // The exception comes before any line is added, so the state, the count of 2 and the
        // position on record 2 must be those from before the call.
        q.BeforeInsert = [](Query&) { throw Abort(); };
        QVERIFY_THROWS_EXCEPTION(Abort, q.Insert());
        QCOMPARE(q.State(), DataSetState::Browse);
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.RecNo(), 2);

        q.BeforeInsert = nullptr;
        // CARACTER is left null below, so this handler stops the Post. The insert stays open with
        // the 9 already typed, and is not yet among the pending updates.
        q.BeforePost = [](Query& ds) {
            if (ds.FieldByName("CARACTER").IsNull())
                throw Abort();
        };
        q.Insert();
        q.FieldByName("NUMERO").SetAsInteger(9);
        QVERIFY_THROWS_EXCEPTION(Abort, q.Post());
        QCOMPARE(q.State(), DataSetState::Insert);
        QCOMPARE(q.FieldByName("NUMERO").AsInteger(), qint64(9));
        QVERIFY(!q.UpdatesPending());
        q.Cancel();
        QCOMPARE(q.RecordCount(), 2);
    }

    void cachedUpdatesApplyInsertModifyDelete() {
        fill({{1, "um"}, {2, "dois"}, {3, "três"}});
        Query q(*db);
        prepareBrowse(q);
        UpdateSql upd;
        upd.InsertSQL = {"INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER)",
                         "VALUES (:CHAVE, :NUMERO, :CARACTER)"};
        // Plain names take the record's present values and OLD_ names the loaded ones. The row has
        // to be looked for by OLD_NUMERO, because NUMERO is itself being changed: the server still
        // has 1 when the new value is 10.
        upd.ModifySQL = {"UPDATE KORVA.CLAUSULA_IN SET NUMERO = :NUMERO, CARACTER = :CARACTER",
                         "WHERE CHAVE = :OLD_CHAVE AND NUMERO = :OLD_NUMERO"};
        upd.DeleteSQL = {
            "DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :OLD_CHAVE AND NUMERO = :OLD_NUMERO"};
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        q.Open();

        q.Edit(); // 1 -> 10, twice: OLD_ stays the loaded value
        q.FieldByName("NUMERO").SetAsInteger(5);
        q.Post();
        q.Edit();
        q.FieldByName("NUMERO").SetAsInteger(10);
        QCOMPARE(q.FieldByName("NUMERO").OldValue().toDouble(), 1.0);
        q.Post();
        q.Next();
        q.Delete(); // 2
        q.Append();
        // A new line does not take its key from the parameter in the WHERE, so it is set by hand;
        // without it the insert would not land among the scratch rows.
        q.FieldByName("CHAVE").SetAsInteger(kChave);
        q.FieldByName("NUMERO").SetAsInteger(4);
        q.FieldByName("CARACTER").SetAsString("quatro");
        q.Post();

        QVERIFY(q.UpdatesPending());
        QCOMPARE(countRows(), 3);
        QCOMPARE(countRows("NUMERO = 1"), 1); // nothing reached the server yet

        // ApplyUpdates sends the cached changes, and CommitUpdates then settles them in the
        // dataset. The order matters: an apply that fails throws before the second call, and the
        // changes remain to be sent again.
        q.ApplyUpdates();
        q.CommitUpdates();
        QVERIFY(!q.UpdatesPending());
        // Three rows less one deleted plus one inserted is three again, so this count cannot show
        // that anything was applied; the conditions below do.
        QCOMPARE(countRows(), 3);
        QCOMPARE(countRows("NUMERO = 10"), 1);
        QCOMPARE(countRows("NUMERO = 2"), 0);
        QCOMPARE(countRows("NUMERO = 4 AND CARACTER = 'quatro'"), 1);
        QCOMPARE(countRows("NUMERO = 1"), 0);
    }

    void cancelUpdatesRestoresTheLoadedRecords() {
        fill({{1, "um"}, {2, "dois"}, {3, "três"}});
        Query q(*db);
        prepareBrowse(q);
        q.SetCachedUpdates(true);
        q.Open();
        q.Edit();
        q.FieldByName("CARACTER").SetAsString("mudado");
        q.Post();
        q.Next();
        q.Delete();
        q.Append();
        q.FieldByName("NUMERO").SetAsInteger(9);
        q.Post();
        // One change of each kind is pending here: the edited text must go back to "um", the
        // deleted row must return to its place between the others, and the appended line must go.
        q.CancelUpdates();
        QVERIFY(!q.UpdatesPending());
        QStringList texts;
        for (q.First(); !q.Eof(); q.Next())
            texts << q.FieldByName("CARACTER").AsString();
        QCOMPARE(texts, (QStringList{"um", "dois", "três"}));
    }

    void failedApplyKeepsUpdatesPending() {
        fill({{1, "um"}});
        Query q(*db);
        prepareBrowse(q);
        UpdateSql upd;
        // The table does not exist, so the server refuses the update: the change from 1 to 2 stays
        // pending in the dataset and the stored row keeps its 1.
        upd.ModifySQL = {"UPDATE KORVA.TABELA_QUE_NAO_EXISTE SET X = :NUMERO"};
        q.SetCachedUpdates(true);
        q.SetUpdateObject(&upd);
        q.Open();
        q.Edit();
        q.FieldByName("NUMERO").SetAsInteger(2);
        q.Post();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.ApplyUpdates());
        QVERIFY(q.UpdatesPending());
        QCOMPARE(countRows("NUMERO = 1"), 1);
    }

    void registryClosesEveryQueryOfTheConnection() {
        fill({{1, "um"}});
        Query a(*db), b(*db);
        prepareBrowse(a);
        prepareBrowse(b);
        a.Open();
        b.Open();
        // No query is passed here, so each one must have made itself known to its connection.
        db->CloseDataSets();
        QVERIFY(!a.Active());
        QVERIFY(!b.Active());
    }

    void calculatedFields() {
        fill({{1, "um"}, {2, "dois"}});
        Query q(*db);
        prepareBrowse(q);
        q.AddCalculatedField("DOBRO", FieldType::Float);
        // The handler may write to the calculated field although the dataset is only being
        // browsed; the same write from outside, at the end of the test, is refused.
        q.OnCalcFields = [](Query& ds) {
            ds.FieldByName("DOBRO").SetAsFloat(ds.FieldByName("NUMERO").AsFloat() * 2);
        };
        q.Open();
        q.Last();
        // The last record has NUMERO 2, hence 4.
        QCOMPARE(q.FieldByName("DOBRO").AsFloat(), 4.0);
        QVERIFY_THROWS_EXCEPTION(Error, q.FieldByName("DOBRO").SetAsFloat(1)); // not in edit
    }

    // A unidirectional query reads its rows in batches as the cursor moves, while other
    // statements of the same transaction write between its rows (the validation of an
    // import records inconsistencies as it reads the staged lines), and some of them fail
    // (a failed statement undoes itself only: the cursor and the writes before it stay).
    // Sizes around the batch show a batch's last row, an empty last fetch and a short
    // last batch.
    void uniDirectionalReadsEveryRowInOrder_data() {
        QTest::addColumn<int>("rows");
        // The row names put a batch at 500 rows: 500 fills one exactly and leaves nothing for the
        // next fetch, 501 leaves a single row, and 1201 comes as 500, 500 and 201.
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("one batch") << 500;
        QTest::newRow("one batch and one") << 501;
        QTest::newRow("several") << 1201;
    }
    void uniDirectionalReadsEveryRowInOrder() {
        QFETCH(int, rows);
        // The rows written during the read go under a key of their own, so neither the streamed
        // query nor countRows() takes them in.
        const int kWritten = kChave + 1;
        fill({});
        // A failed QCOMPARE returns from the function before its last line, so the transaction may
        // still be open, and StartTransaction would throw.
        if (db->InTransaction())
            db->Rollback(); // what a failed row left
        // An ordinary PostgreSQL cursor lives only as long as its transaction, so the streaming
        // and the writes between its rows share this one. Rolling it back at the end also removes
        // all the rows made here.
        db->StartTransaction();
        Query series(*db);
        // The recursion always yields its first number, 1, so its bound is never below one; with 0
        // rows the outer condition I <= 0 then drops that number and nothing is inserted.
        series.SQL().SetText(
            QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER)"
                           " WITH RECURSIVE S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S"
                           " WHERE I < %1) SELECT %2, I, 'linha' FROM S WHERE I <= %3")
                .arg(std::max(rows, 1))
                .arg(kChave)
                .arg(rows));
        series.ExecSQL();

        Query q(*db);
        q.SetUniDirectional(true);
        q.SQL().SetText(QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1"
                                       " ORDER BY NUMERO")
                            .arg(kChave));
        q.AddField("NUMERO", FieldType::Integer);
        Query write(*db);
        write.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)");
        write.ParamByName("C").SetAsInteger(kWritten);
        Query failing(*db);
        failing.SQL().SetText("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:C, :N)");
        failing.ParamByName("C").Clear(); // the key may not be null
        q.Open();
        QCOMPARE(q.IsEmpty(), rows == 0);
        int expected = 1;
        // First is accepted here because the cursor has not moved since Open; once it has gone
        // past a row, there is no way back.
        for (q.First(); !q.Eof(); q.Next()) {
            QCOMPARE(q.FieldByName("NUMERO").AsInteger(), expected);
            if (expected % 100 == 0) {
                write.ParamByName("N").SetAsInteger(expected);
                write.ExecSQL();
            }
            // These failures fall halfway between the writes. The one at 150 must lose neither the
            // row written at 100 nor the cursor's place.
            if (expected % 100 == 50) {
                failing.ParamByName("N").SetAsInteger(expected);
                QVERIFY_THROWS_EXCEPTION(DatabaseError, failing.ExecSQL());
            }
            ++expected;
        }
        QCOMPARE(expected - 1, rows);
        QCOMPARE(q.RecordCount(), rows);
        if (rows > 0) {
            // at the end the cursor stays on the last row, and Last finds it there
            q.Last();
            QCOMPARE(q.FieldByName("NUMERO").AsInteger(), rows);
            // With a single row the cursor has never left it, so First is expected to throw only
            // when there are more.
            if (rows > 1)
                QVERIFY_THROWS_EXCEPTION(Error, q.First());
            QVERIFY_THROWS_EXCEPTION(Error, q.Prior());
            QVERIFY_THROWS_EXCEPTION(Error, q.Edit());
        }
        // opened again, it reads from the start
        q.Close();
        q.Open();
        // Last reads through to the end, which is what makes the count complete without a loop.
        q.Last();
        QCOMPARE(q.RecordCount(), rows);
        q.Close();
        QCOMPARE(countRows(), rows);
        Query written(*db);
        written.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C");
        written.ParamByName("C").SetAsInteger(kWritten);
        written.Open();
        // Whole division gives the writes: 12 for 1201 rows, 5 for 500 and for 501, none for 1. A
        // refused insert that left a row behind would show here.
        QCOMPARE(int(written.FieldByName("N").AsInteger()), rows / 100);
        db->Rollback();
    }

    // Left half read, a unidirectional query closes and opens again in its transaction
    // (on PostgreSQL its cursor is closed, and a new one declared).
    void uniDirectionalClosedHalfReadOpensAgain() {
        fill({});
        db->StartTransaction();
        Query series(*db);
        series.SQL().SetText(
            QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) WITH RECURSIVE"
                           " S(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM S WHERE I < 800)"
                           " SELECT %1, I FROM S")
                .arg(kChave));
        series.ExecSQL();
        Query q(*db);
        q.SetUniDirectional(true);
        q.SQL().SetText(QStringLiteral("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1"
                                       " ORDER BY NUMERO")
                            .arg(kChave));
        // Starting on row 1, 600 steps reach row 601, past the first batch of 500 and with 199
        // rows still unread when Close comes. The second round gets the same 601 only if it starts
        // again from the first row.
        for (int round = 0; round < 2; ++round) {
            q.Open();
            for (int i = 0; i < 600; ++i)
                q.Next();
            QCOMPARE(q.FieldByName("NUMERO").AsInteger(), 601);
            q.Close();
        }
        db->Rollback();
    }

    // On SQLite the staging batches and the streamed reads go through the library's own
    // interface: a value stored by a batch is stored as Qt's driver stores it (the same
    // type and value), and a streamed row reads as the same row read through Qt's result.
    // Each value is written by Qt's driver, by a full batch and by the last, shorter one.
    void nativeValuesAsQtsDriverGivesThem_data() {
        // Skipping in the data function skips the test as a whole, so its SQLite-only statements
        // never reach PostgreSQL.
        if (server->isPostgres())
            QSKIP("the library's own interface is the embedded database's");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("typeNumber");
        QTest::newRow("null") << QVariant() << int(FieldType::String);
        QTest::newRow("null text") << QVariant(QString()) << int(FieldType::String);
        QTest::newRow("empty text") << QVariant(QString("")) << int(FieldType::String);
        QTest::newRow("non-ASCII text")
            << QVariant(QString::fromUtf8("Ação – ñ € \xF0\x9F\x98\x80 'x'"))
            << int(FieldType::String);
        QTest::newRow("money") << QVariant(1234.565) << int(FieldType::Currency);
        QTest::newRow("money as text") << QVariant(QString("10,005")) << int(FieldType::Currency);
        QTest::newRow("real") << QVariant(0.1) << int(FieldType::Float);
        QTest::newRow("int") << QVariant(-7) << int(FieldType::Integer);
        // This is 2^53 + 1, which a double cannot hold, so a value passed through one on the way
        // would come back different.
        QTest::newRow("large integer")
            << QVariant(qint64(9007199254740993)) << int(FieldType::Integer);
        QTest::newRow("unsigned") << QVariant(4000000000u) << int(FieldType::Integer);
        // This is the largest unsigned 64-bit number, beyond SQLite's signed 64-bit integers, so
        // both ways of writing must treat the excess alike.
        QTest::newRow("unsigned 64")
            << QVariant(quint64(18446744073709551615u)) << int(FieldType::Integer);
        QTest::newRow("bool") << QVariant(true) << int(FieldType::Boolean);
        QTest::newRow("date") << QVariant(QDate(2026, 12, 18)) << int(FieldType::Date);
        QTest::newRow("date as date-time")
            << QVariant(QDate(2026, 12, 18)) << int(FieldType::DateTime);
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789)))
                                   << int(FieldType::DateTime);
        // A zero byte in the middle shows whether the length is carried along, or the value is cut
        // at the zero.
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b\xff", 4)) << int(FieldType::Blob);
        QTest::newRow("empty bytes") << QVariant(QByteArray("")) << int(FieldType::Blob);
        QTest::newRow("null bytes") << QVariant(QByteArray()) << int(FieldType::Blob);
    }
    void nativeValuesAsQtsDriverGivesThem() {
        QFETCH(QVariant, value);
        QFETCH(int, typeNumber);
        const auto type = FieldType(typeNumber);
        // no declared type: the column keeps whatever type it is given
        db->exec("CREATE TEMP TABLE IF NOT EXISTS VALOR_TESTE (ID INTEGER, V)");
        // The temporary table lasts as long as the connection and the test runs once for each
        // value, so the previous value's rows are cleared first.
        db->exec("DELETE FROM VALOR_TESTE");
        QSqlQuery qt(db->connection());
        QVERIFY(qt.prepare("INSERT INTO VALOR_TESTE (ID, V) VALUES (0, ?)"));
        // Row 0 is the reference: the dialect puts the value in the server's form, and Qt's driver
        // binds it.
        qt.bindValue(0, db->dialect().toServer(value, type));
        QVERIFY(qt.exec());
        {
            // With batches of 2, rows 1 and 2 go as a full batch and row 3 as the short one that
            // flush sends.
            BatchInsert batch(*db, "VALOR_TESTE", {{"ID", FieldType::Integer}, {"V", type}}, 2);
            for (qint64 id = 1; id <= 3; ++id)
                batch.add({id, value});
            batch.flush();
            QCOMPARE(batch.rowsSent(), qint64(3));
        }
        QSqlQuery stored(db->connection());
        // typeof tells how SQLite stored each value, so a number kept as text or as another kind
        // of number shows up even where the values look alike.
        QVERIFY(stored.exec("SELECT ID, typeof(V), V FROM VALOR_TESTE ORDER BY ID"));
        QVERIFY(stored.next());
        const QString kind = stored.value(1).toString();
        const QVariant first = stored.value(2);
        int rows = 1;
        for (; stored.next(); ++rows) {
            QCOMPARE(stored.value(1).toString(), kind);
            QCOMPARE(stored.value(2).typeId(), first.typeId());
            QCOMPARE(stored.value(2), first);
        }
        // One row written through Qt and three through the batch.
        QCOMPARE(rows, 4);

        // Each value is read as its own type and again as Unknown, so the streamed read must agree
        // with the buffered one in both cases.
        for (const FieldType readAs : {type, FieldType::Unknown}) {
            Query buffered(*db);
            Query streamed(*db);
            streamed.SetUniDirectional(true);
            for (Query* q : {&buffered, &streamed}) {
                q->SQL().SetText("SELECT ID, V FROM VALOR_TESTE WHERE ID >= :DESDE ORDER BY ID");
                q->ParamByName("DESDE").SetAsInteger(0);
                q->AddField("V", readAs);
                q->Open();
            }
            for (int row = 0; row < 4; ++row, buffered.Next(), streamed.Next()) {
                QVERIFY(!streamed.Eof());
                const QVariant want = buffered.FieldByName("V").Value();
                const QVariant have = streamed.FieldByName("V").Value();
                // The types are compared apart from the values because QVariant's equality
                // converts between numbers: an integer 1 equals a real 1.0.
                QCOMPARE(have.typeId(), want.typeId());
                QCOMPARE(have.isNull(), want.isNull());
                QCOMPARE(have, want);
            }
            QVERIFY(streamed.Eof());
        }
    }

    // A streamed statement the server refuses fails as any other statement, and the query
    // stays closed and usable.
    void nativeStreamFailureThrowsAndCloses() {
        Query q(*db);
        q.SetUniDirectional(true);
        q.SQL().SetText("SELECT NAO_EXISTE FROM KORVA.CLAUSULA_IN");
        // Only PostgreSQL needs a transaction around the streamed read, for its cursor. The
        // rollback below ends the one the refused statement ran in, before a new one starts.
        if (server->isPostgres())
            db->StartTransaction();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.Open());
        QVERIFY(!q.Active());
        if (server->isPostgres())
            db->Rollback();
        // The same object is used again on purpose: whatever the failed Open left behind must not
        // get in the way of a new text.
        q.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN");
        if (server->isPostgres())
            db->StartTransaction();
        q.Open();
        // COUNT gives a row even for an empty table, and how many rows other tests have left does
        // not matter here.
        QVERIFY(q.FieldByName("N").AsInteger() >= 0);
        q.Close();
        if (server->isPostgres())
            db->Rollback();
    }
};

// These tests show no widget, so the application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
