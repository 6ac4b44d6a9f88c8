// A database built by an earlier release (the frozen scripts of schemas/) is brought to
// today's schema: the same catalogue as a new database, its data kept, all steps or none.
#include "ConnectionSettings.h"
#include "ExtratoRun.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "SqlScript.h"
#include "TestDatabase.h"
#include "platform/Errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Builds databases from the frozen scripts of an earlier release, upgrades them through
// HostDatabase or the command-line tool, and compares them with a database created from today's
// schema. `earlier` does the building; `catalogue` and `data` then turn structure and contents
// into string lists, both by way of `rows`, so a comparison is one list against another. The
// snapshots that serve as a baseline have to be taken before the upgrade runs, because the upgrade
// changes the same database in place. Schema work goes through the owner's connection, while a
// second login stands for the clerk who works with the result.
QString frozen(const QString& version, const QString& backend, const QString& script) {
    // The macro is a string literal that the compiler joins to the pattern. Version "1-6de3803",
    // backend "sqlite" and script "schema" give the path ending in /1-6de3803/sqlite/schema.sql.
    return QStringLiteral(EXTRATO_FROZEN_SCHEMAS "/%1/%2/%3.sql").arg(version, backend, script);
}

// Gives one string per record, its fields joined by '|', in the order the server returns them. A
// NULL becomes an empty field. Separators inside a value are not escaped, so a caller that splits
// a line again may rely just on the fields before the first free text.
QStringList rows(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    // A query that fails ends the whole run. An empty list returned instead could equal another
    // empty list and let a comparison pass.
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    QStringList out;
    while (query.next()) {
        QStringList fields;
        // simplified() folds line breaks and runs of blanks into one space, so the text of a view
        // or trigger that differs in layout alone compares equal.
        for (int i = 0; i < query.record().count(); ++i)
            fields << query.value(i).toString().simplified();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// What the schemas hold, a line per object, in a fixed order: tables and their columns
// with types, defaults and nullability, views, routines, indexes, keys, triggers,
// sequences and, on a shared server, who owns and may use each of them.
QStringList catalogue(QSqlDatabase db) {
    QStringList lines;
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // On SQLite each schema has its own sqlite_master, so the schemas are read one after the
        // other and their name is put in front of the lines.
        for (const QString& schema : HostSchema::schemas()) {
            const QStringList objects =
                rows(db, QStringLiteral("SELECT type, name, tbl_name, CASE WHEN type IN "
                                        "('view', 'trigger') THEN sql END FROM %1.sqlite_master "
                                        "WHERE name NOT LIKE 'sqlite_%'")
                             .arg(schema));
            for (const QString& object : objects) {
                lines << schema + u'|' + object;
                // Type and name come first, ahead of the SQL text, so parts[0] and parts[1] stay
                // right even when a view's text contains '|' itself.
                const QStringList parts = object.split(u'|');
                if (parts[0] == QLatin1String("table")) {
                    for (const char* pragma : {"table_info", "index_list", "foreign_key_list"})
                        for (const QString& row :
                             rows(db, QStringLiteral("SELECT * FROM pragma_%1('%2', '%3')")
                                          .arg(QLatin1String(pragma), parts[1], schema)))
                            lines << schema + u'.' + parts[1] + u'|' + QLatin1String(pragma) +
                                         u'|' + row.section(u'|', pragma[0] == 'i' ? 1 : 0);
                } else if (parts[0] == QLatin1String("index")) {
                    // The rows carry the position of each column within the index, so an index
                    // over the same columns in another order counts as different.
                    for (const QString& row :
                         rows(db, QStringLiteral("SELECT * FROM pragma_index_info('%1', '%2')")
                                      .arg(parts[1], schema)))
                        lines << schema + u'.' + parts[1] + u'|' + row;
                }
            }
        }
    } else {
        // This fragment completes the WHERE clause of the queries below, which keeps them all on
        // the same set of schemas.
        const QString ours =
            QStringLiteral("IN ('korva', 'korva_fin', 'korva_fis', 'korva_ger', 'public')");
        // ordinal_position is among the fields, so a column added by the upgrade must stand where
        // a new database has it. View, function, constraint and trigger definitions come from the
        // server's pg_get_ functions, which print what it has stored. Access lists are cast to
        // text to be compared as strings. The schema 'public' is left out of the query on schema
        // owners and rights, and internal triggers, which the server makes for constraints, are
        // left out as well.
        lines << rows(db, QStringLiteral("SELECT table_schema, table_name, column_name, "
                                         "ordinal_position, data_type, character_maximum_length, "
                                         "numeric_precision, numeric_scale, datetime_precision, "
                                         "column_default, is_nullable FROM "
                                         "information_schema.columns WHERE table_schema %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT n.nspname, c.relname, c.relkind, "
                                         "pg_get_userbyid(c.relowner), c.relacl::TEXT, "
                                         "CASE WHEN c.relkind = 'v' THEN pg_get_viewdef(c.oid) END "
                                         "FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                         "c.relnamespace WHERE n.nspname %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT nspname, pg_get_userbyid(nspowner), nspacl::TEXT "
                                         "FROM pg_namespace WHERE nspname %1 AND nspname <> "
                                         "'public'")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT pg_get_functiondef(p.oid), "
                                         "pg_get_userbyid(p.proowner), p.proacl::TEXT FROM pg_proc "
                                         "p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                                         "n.nspname %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT schemaname, tablename, indexdef FROM pg_indexes "
                                         "WHERE schemaname %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT conrelid::REGCLASS::TEXT, conname, "
                                         "pg_get_constraintdef(oid) FROM pg_constraint WHERE "
                                         "connamespace::REGNAMESPACE::TEXT %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN "
                                         "pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON "
                                         "n.oid = c.relnamespace WHERE NOT t.tgisinternal AND "
                                         "n.nspname %1")
                              .arg(ours))
              << rows(db, QStringLiteral("SELECT schemaname, sequencename, data_type, start_value, "
                                         "increment_by FROM pg_sequences WHERE schemaname %1")
                              .arg(ours));
    }
    // The queries have no ORDER BY, and an upgraded database may return its objects in another
    // order than a new one. Sorting makes the lists comparable; duplicates remain, so an object
    // too many still shows.
    lines.sort();
    return lines;
}

// What a company keeps: every row of the tables an upgrade must not touch, counted, and
// the money of the statements.
QStringList data(QSqlDatabase db) {
    // A table with three rows gives a line such as "KORVA_FIN.CONTA_CORRENTE=3". The staging table
    // is not in the list, because its lines may legitimately be dropped by an upgrade; the test
    // that upgrades looks at it separately.
    QStringList figures;
    for (const char* table :
         {"KORVA.USUARIO", "KORVA.USUARIO_EMPRESA", "KORVA.CONFIG_KORVA", "KORVA.MENSAGEM_ERRO",
          "KORVA_FIS.EMPRESA", "KORVA_FIN.CONTA_CORRENTE", "KORVA_FIN.HISTORICO_BANCARIO",
          "KORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO", "KORVA_FIN.EXTRATO_BANCARIO",
          "KORVA_FIN.EXTRATO_BANCARIO_ITEM", "KORVA_FIN.MOVIMENTO_BANCARIO"})
        figures << QLatin1String(table) + u'=' +
                       rows(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                           .join(QString());
    // Counts alone would miss a changed value, so the total, the highest statement number and the
    // main columns of the statements are added. The imported file is represented by its length.
    // ORDER BY 1 keeps the lines in a fixed order, as this list is not sorted afterwards.
    figures << rows(db, QStringLiteral("SELECT SUM(VALOR), MAX(ID_EXTRATO_BANCARIO) FROM "
                                       "KORVA_FIN.EXTRATO_BANCARIO_ITEM"))
            << rows(db, QStringLiteral("SELECT ID_EXTRATO_BANCARIO, DATA_MOVIMENTO, SITUACAO, "
                                       "ORIGEM, LENGTH(ARQUIVO_IMPORTADO) FROM "
                                       "KORVA_FIN.EXTRATO_BANCARIO ORDER BY 1"));
    return figures;
}

} // namespace

// The tests share no database: each builds its own, through `earlier` or directly as a
// TestDatabase, and may leave it upgraded, half used or marked as newer.
class tst_upgrade : public QObject {
    Q_OBJECT

private slots:
    void earlierReleaseReachesTodaysSchema_data();
    void earlierReleaseReachesTodaysSchema();
    void failedLastStepLeavesTheEarlierVersion();
    void newerDatabaseRefused();
    void clerkOnAnOlderDatabaseIsToldWhatToRun();
    void upgradeCommandThenImport();

private:
    // A database of the release `version` (a folder of schemas/), with its demo data and
    // an import under review; the owner's connection.
    std::unique_ptr<TestDatabase> earlier(const QString& version);
    QString backend() const;
};

// The result serves as a folder name in the path of the frozen scripts, hence the lower case:
// "SQLite" in the environment finds the folder "sqlite". Without the variable it is "sqlite".
QString tst_upgrade::backend() const {
    return qEnvironmentVariable("EXTRATO_TEST_BACKEND", QStringLiteral("sqlite")).toLower();
}

std::unique_ptr<TestDatabase> tst_upgrade::earlier(const QString& version) {
    auto database = std::make_unique<TestDatabase>(TestDatabase::Content::Empty,
                                                   TestDatabase::Storage::TemporaryFolder);
    QSqlDatabase owner = database->ownerDatabase();
    // The demo data needs the tables, so the schema goes first in the joined script. The line
    // break between the two keeps a last line without an end, a comment for instance, from
    // swallowing the first line of the demo data.
    SqlScript::run(owner, SqlScript::load(frozen(version, backend(), QStringLiteral("schema"))) +
                              u'\n' +
                              SqlScript::load(frozen(version, backend(), QStringLiteral("demo"))));
    // On a shared server the test works as a clerk, who works for the companies of the
    // user who built the database.
    if (database->isPostgres()) {
        // The clerk has no rights on the earlier release's schemas: its login, as the
        // server names it.
        const QString clerk = rows(database->database(), QStringLiteral("SELECT "
                                                                        "upper(session_user)"))
                                  .first();
        // The statement runs on the owner's connection, so KORVA.SESSION_USER() finds the row of
        // the user who built the database. Its name and restrictions are copied under the clerk's
        // login, which is bound to the placeholder.
        database->executeAsOwner(
            QStringLiteral("INSERT INTO KORVA.USUARIO (USUARIO, NOME, NO_INSERT, NO_UPDATE, "
                           "NO_DELETE) SELECT ?, NOME, NO_INSERT, NO_UPDATE, NO_DELETE FROM "
                           "KORVA.USUARIO WHERE USUARIO = KORVA.SESSION_USER()"),
            {clerk});
        // Copies one row per company: a builder with two companies gives the clerk the same two.
        database->executeAsOwner(
            QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) SELECT ?, "
                           "CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = "
                           "KORVA.SESSION_USER()"),
            {clerk});
    }
    // An import under review: two staged lines.
    for (const char* document : {"1", "2"})
        database->executeAsOwner(
            QStringLiteral("INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO (BANCO, "
                           "DATA_LANCAMENTO, VALOR, TIPO, NUMERO_DOCUMENTO) VALUES (237, "
                           "'2025-01-02', 10.5, 'C', ?)"),
            {QString::fromLatin1(document)});
    return database;
}

void tst_upgrade::earlierReleaseReachesTodaysSchema_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("recognised");
    // `recognised` is the version number the program must find in a database built from that
    // folder. The steps expected later are counted from it.
    QTest::newRow("6de3803") << QStringLiteral("1-6de3803") << 1;
    QTest::newRow("9c4fd39") << QStringLiteral("2-9c4fd39") << 2;
}

void tst_upgrade::earlierReleaseReachesTodaysSchema() {
    QFETCH(QString, version);
    QFETCH(int, recognised);
    auto old = earlier(version);
    QSqlDatabase owner = old->ownerDatabase();
    // Recognition is checked before anything is changed, since the upgrade has to start from the
    // right version.
    QCOMPARE(HostDatabase::schemaVersion(owner), recognised);
    const QStringList before = data(owner);
    // Only the structure of this database is compared, so it is built without demo data.
    TestDatabase fresh(TestDatabase::Content::SchemaOnly, TestDatabase::Storage::TemporaryFolder);
    const QStringList today = catalogue(fresh.ownerDatabase());
    // If the old catalogue already equalled today's, the comparison after the upgrade would prove
    // nothing.
    QVERIFY(catalogue(owner) != today);

    const QStringList steps = HostDatabase::upgrade(owner);
    // One text comes back per version climbed. From version 1 to a current version N that makes N
    // - 1 texts, the first beginning with "version 2: ".
    QCOMPARE(steps.size(), HostSchema::currentVersion() - recognised);
    QVERIFY(steps.first().startsWith(QStringLiteral("version %1: ").arg(recognised + 1)));
    QCOMPARE(HostDatabase::schemaVersion(owner), HostSchema::currentVersion());
    QVERIFY(HostDatabase::upgrade(owner).isEmpty()); // up to date: nothing more

    // The catalogue is held against the new database, the data against the snapshot taken before
    // the upgrade.
    QCOMPARE(catalogue(owner), today);
    QCOMPARE(data(owner), before);
    // The staged lines of an import under review: kept on the embedded database; on a
    // shared server the first release's belonged to no session that can be told.
    const int staged = rows(owner, QStringLiteral("SELECT COUNT(*) FROM "
                                                  "KORVA_FIN.TEMP_EXTRATO_BANCARIO"))
                           .first()
                           .toInt();
    // `earlier` staged two lines. They are expected back in every case but one: on a shared server
    // coming from version 1 the count is 0.
    QCOMPARE(staged, old->isPostgres() && recognised == 1 ? 0 : 2);

    // What an import does, as a clerk of the upgraded database.
    QSqlDatabase clerk = old->openAnotherConnection(QStringLiteral("clerk"));
    // One query object runs the statements in turn, and success of exec() is all that is asked.
    // They clear the staging table, fill it again and write to the helper tables. The texts of 600
    // and 2500 characters are there for the column widths: PostgreSQL refuses a text longer than
    // its column, so a width left as it was in an old release would show here.
    QSqlQuery work(clerk);
    // SQLite has no schema-qualified functions, so the same routines are called by a single name
    // there and with the schema in front on PostgreSQL.
    const bool sqlite = !old->isPostgres();
    for (const QString& sql :
         {QStringLiteral("SELECT %1")
              .arg(sqlite ? "KORVA_LIMPA_SESSOES_ENCERRADAS()"
                          : "korva.limpa_sessoes_encerradas()"),
          QStringLiteral("DELETE FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO"),
          QStringLiteral("INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO (BANCO, DATA_LANCAMENTO, "
                         "VALOR, TIPO, HISTORICO, NUMERO_DOCUMENTO) VALUES (237, '2025-01-03', 7, "
                         "'D', '%1', '9')")
              .arg(QString(600, u'x')),
          QStringLiteral("SELECT %1")
              .arg(sqlite ? "KORVA_ATUALIZA_ESTATISTICAS_IMPORTACAO()"
                          : "korva.atualiza_estatisticas_importacao()"),
          QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1)"),
          QStringLiteral("INSERT INTO KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO (ERRO, SOLUCAO) "
                         "VALUES ('%1', '%1')")
              .arg(QString(2500, u'y'))})
        QVERIFY2(work.exec(sql), qPrintable(work.lastError().text() + u'\n' + sql));
}

void tst_upgrade::failedLastStepLeavesTheEarlierVersion() {
    auto old = earlier(QStringLiteral("1-6de3803"));
    QSqlDatabase owner = old->ownerDatabase();
    const QStringList before = catalogue(owner);
    const QStringList figures = data(owner);
    // A copy of the real steps for this backend, which the test may alter without touching those
    // the program uses.
    QList<HostSchema::UpgradeStep> steps = HostSchema::upgradeSteps(
        old->isPostgres() ? HostSchema::Backend::Postgres : HostSchema::Backend::Sqlite);
    // The bad statement goes to the very end, so the failure comes after the earlier steps and the
    // real statements of the last one have run. That is the case with the most to undo.
    steps.last().statements << QStringLiteral("SELECT * FROM KORVA.TABELA_QUE_NAO_EXISTE");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, HostDatabase::upgrade(owner, steps));
    // Version, structure and data must all be as before. A version of 2 would mean that the first
    // step had been kept on its own.
    QCOMPARE(HostDatabase::schemaVersion(owner), 1);
    QCOMPARE(catalogue(owner), before);
    QCOMPARE(data(owner), figures);
}

void tst_upgrade::newerDatabaseRefused() {
    TestDatabase fresh(TestDatabase::Content::SchemaOnly);
    QSqlDatabase owner = fresh.ownerDatabase();
    // Makes sure the database starts out current, so that the increment below puts it exactly one
    // version ahead.
    QCOMPARE(HostDatabase::schemaVersion(owner), HostSchema::currentVersion());
    fresh.executeAsOwner(QStringLiteral("UPDATE KORVA.VERSAO_ESQUEMA SET VERSAO = VERSAO + 1"));
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type to loop over.
    for (auto attempt : {+[](QSqlDatabase& db) { HostDatabase::requireCurrentSchema(db); },
                         +[](QSqlDatabase& db) { HostDatabase::upgrade(db); }}) {
        try {
            // Opening and upgrading must both refuse. QFAIL returns from the test and throws
            // nothing, so the handler below does not catch it.
            attempt(owner);
            QFAIL("a database newer than the program was taken");
        } catch (const DatabaseError& e) {
            // The text is checked too, because a DatabaseError raised for some other reason would
            // otherwise pass as the refusal.
            QVERIFY2(e.message().contains(QStringLiteral("newer")), qPrintable(e.message()));
        }
    }
}

void tst_upgrade::clerkOnAnOlderDatabaseIsToldWhatToRun() {
    auto old = earlier(QStringLiteral("2-9c4fd39"));
    if (!old->isPostgres()) {
        // Whoever may write the file may upgrade it: opening does.
        QSqlDatabase db = old->database();
        // On the embedded database the same call that refuses a clerk on the server brings the
        // file up to date, here from version 2.
        HostDatabase::requireCurrentSchema(db);
        QCOMPARE(HostDatabase::schemaVersion(db), HostSchema::currentVersion());
        return;
    }
    QSqlDatabase clerk = old->database();
    try {
        HostDatabase::requireCurrentSchema(clerk);
        QFAIL("a clerk worked on a database of an earlier version");
    } catch (const DatabaseError& e) {
        // The message has to name the version found, the version needed and the command to run,
        // together with the start of its connection string.
        QVERIFY2(e.message().contains(QStringLiteral("version 2")) &&
                     e.message().contains(
                         QStringLiteral("version %1").arg(HostSchema::currentVersion())) &&
                     e.message().contains(QStringLiteral("extrato upgrade --pg \"dbname=")),
                 qPrintable(e.message()));
    }
    QSqlDatabase owner = old->ownerDatabase();
    // Read through the owner's connection: the refused attempt must have left the version at 2.
    QCOMPARE(HostDatabase::schemaVersion(owner), 2);
}

void tst_upgrade::upgradeCommandThenImport() {
    auto old = earlier(QStringLiteral("1-6de3803"));
    // These arguments serve twice, before and after the upgrade, so the difference in outcome
    // comes from the schema and not from the command.
    const QStringList import{
        QStringLiteral("import"),   QStringLiteral("--account"),
        QStringLiteral("1"),        QStringLiteral("--layout"),
        QStringLiteral("febraban"), QStringLiteral(SAMPLES "/bradesco-237-conta-12345-6.ret")};
    // This has to come before the upgrade, as afterwards the same login is accepted.
    if (old->isPostgres()) {
        // A clerk may not change the schema: the tool stops before staging anything.
        const ExtratoRun refused = extrato(import + old->extratoDatabaseArguments());
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("schema version 1")) &&
                     refused.err.contains(QStringLiteral("extrato upgrade --pg")),
                 qPrintable(refused.err));
    }
    // The upgrade is run with the owner's login; the imports before and after it use the default
    // one.
    const ExtratoRun upgraded = extrato(QStringList{QStringLiteral("upgrade")} +
                                        old->extratoDatabaseArguments(TestDatabase::Login::Owner));
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
    const QString out = QString::fromUtf8(upgraded.out);
    // From version 1 the output must report the version found, the first step (2) and the last
    // one, so a run that stopped halfway does not pass.
    QVERIFY2(
        out.contains(QStringLiteral("Schema version found: 1")) &&
            out.contains(QStringLiteral("Applied version 2: ")) &&
            out.contains(QStringLiteral("Applied version %1: ").arg(HostSchema::currentVersion())),
        qPrintable(out));
    // A second run finds nothing to do and says so instead of applying steps again.
    const ExtratoRun again = extrato(QStringList{QStringLiteral("upgrade")} +
                                     old->extratoDatabaseArguments(TestDatabase::Login::Owner));
    QVERIFY(QString::fromUtf8(again.out).contains(QStringLiteral("Already up to date.")));

    QSqlDatabase owner = old->ownerDatabase();
    const QString statements =
        QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ORIGEM = 'A'");
    // The demo data may already hold statements of this origin, so the count is taken first and
    // the import must raise it.
    const int before = rows(owner, statements).first().toInt();
    const ExtratoRun imported = extrato(import + old->extratoDatabaseArguments());
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err + QString::fromUtf8(imported.out)));
    QVERIFY(rows(owner, statements).first().toInt() > before);
}

// No widget is involved, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
