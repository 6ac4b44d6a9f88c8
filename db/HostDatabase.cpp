#include "HostDatabase.h"

#include "HostSchema.h"
#include "SqlScript.h"
#include "SqliteRoutines.h"
#include "platform/Errors.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

// Resources of a static library are registered by hand.
static void initHostDatabaseResources() {
    Q_INIT_RESOURCE(hostdb);
}

namespace {

bool isSqlite(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

QString backendFolder(const QSqlDatabase& db) {
    return isSqlite(db) ? QStringLiteral(":/db/sqlite/") : QStringLiteral(":/db/postgres/");
}

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
    return query;
}

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    run(db, sql, values);
}

// The first column of the first row.
QVariant scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query = run(db, sql, values);
    if (!query.next())
        throw DatabaseError(QStringLiteral("No row from: %1").arg(sql));
    return query.value(0);
}

sqlite3* sqliteHandle(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.data());
    return nullptr;
}

// The file of one schema beside the main file: "x/demo.db" -> "x/demo.korva_fin.db".
QString schemaFile(const ConnectionSettings& settings, const QString& schema) {
    if (settings.inMemory())
        return QStringLiteral(":memory:");
    const QFileInfo main(settings.databaseName());
    const QString suffix = main.suffix().isEmpty() ? QStringLiteral("db") : main.suffix();
    return main.dir().filePath(main.completeBaseName() + QLatin1Char('.') + schema.toLower() +
                               QLatin1Char('.') + suffix);
}

void executeResource(QSqlDatabase& db, const QString& path) {
    initHostDatabaseResources();
    SqlScript::execute(db, SqlScript::load(path));
}

// Runs `work` as one transaction: a database is built whole or not at all.
template <typename Work> void inTransaction(QSqlDatabase& db, Work work) {
    if (!db.transaction())
        throw DatabaseError(db.lastError().text());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DatabaseError(db.lastError().text());
}

HostSchema::Backend backendOf(const QSqlDatabase& db) {
    return isSqlite(db) ? HostSchema::Backend::Sqlite : HostSchema::Backend::Postgres;
}

// The version the schema is at, in a one-row table of its own; then, on a shared server,
// the clerks' rights over what the schema now holds.
void recordVersion(QSqlDatabase& db, int version) {
    SqlScript::execute(db, QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS "
                                                      "KORVA.VERSAO_ESQUEMA (VERSAO NUMERIC(6) "
                                                      "NOT NULL)"),
                                       QStringLiteral("DELETE FROM KORVA.VERSAO_ESQUEMA")});
    exec(db, QStringLiteral("INSERT INTO KORVA.VERSAO_ESQUEMA (VERSAO) VALUES (?)"), {version});
    if (!isSqlite(db))
        executeResource(db, QStringLiteral(":/db/postgres/grants.sql"));
}

void executeSchema(QSqlDatabase& db) {
    SqlScript::execute(db, HostSchema::statements(backendOf(db)));
    executeResource(db, backendFolder(db) + QStringLiteral("routines.sql"));
    executeResource(db, QStringLiteral(":/db/common/mensagens_erro.sql"));
    recordVersion(db, HostSchema::currentVersion());
}

void executeDemo(QSqlDatabase& db) {
    executeResource(db, QStringLiteral(":/db/demo/demo.sql"));
    executeResource(db, backendFolder(db) + QStringLiteral("after_demo.sql"));
    QFile logo(QStringLiteral(":/db/demo/logotipo.png"));
    if (!logo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The demo logo is missing"));
    exec(db, QStringLiteral("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = 1"),
         {logo.readAll()});
}

} // namespace

namespace {

// Opens and prepares the connection; on failure the half-made connection is dropped
// again so that its name can be used for another try.
template <typename Steps>
QSqlDatabase openWith(const ConnectionSettings& settings, const QString& connectionName,
                      Steps steps) {
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driverName(), connectionName);
        if (!db.isValid())
            throw DatabaseError(
                QStringLiteral("The Qt SQL driver %1 is not available").arg(settings.driverName()));
        steps(db);
        return db;
    } catch (...) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
}

// The staging of an import lives in the server session (its rows are the session's, kept
// between transactions). A pooler that hands each transaction to whichever server
// session is free breaks that: what one statement staged, the next cannot see. Such a
// pooler shows itself when a mark set on the session is gone one statement later.
void refuseTransactionPooling(QSqlDatabase& db) {
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    scalar(db, QStringLiteral("SELECT set_config('korva.conexao', ?, false)"), {mark});
    for (int i = 0; i < 3; ++i) {
        if (scalar(db, QStringLiteral("SELECT current_setting('korva.conexao', true)"))
                .toString() != mark)
            throw DatabaseError(QStringLiteral(
                "The connection does not keep one server session: it goes through a pooler in "
                "transaction mode, which loses an import's staging between statements. Connect "
                "to the server directly or through a pool in session mode."));
    }
}

void connect(QSqlDatabase& db, const ConnectionSettings& settings) {
    if (settings.backend() == ConnectionSettings::Backend::Sqlite) {
        db.setDatabaseName(settings.inMemory() ? QStringLiteral(":memory:")
                                               : settings.databaseName());
    } else {
        db.setDatabaseName(settings.databaseName());
        db.setHostName(settings.host());
        if (settings.port() > 0)
            db.setPort(settings.port());
        db.setUserName(settings.user());
        db.setPassword(settings.password());
        db.setConnectOptions(settings.connectOptions());
    }
    // The server's answer may quote the connection string it was given.
    if (!db.open())
        throw DatabaseError(ConnectionSettings::withoutSecrets(db.lastError().text()));
    HostDatabase::prepare(db, settings);
    if (!isSqlite(db))
        refuseTransactionPooling(db);
}

} // namespace

QSqlDatabase HostDatabase::open(const ConnectionSettings& settings, const QString& connectionName) {
    return openWith(settings, connectionName, [&](QSqlDatabase& db) { connect(db, settings); });
}

void HostDatabase::prepare(QSqlDatabase& db, const ConnectionSettings& settings) {
    if (!isSqlite(db))
        return;
    sqlite3* handle = sqliteHandle(db);
    if (!handle)
        throw DatabaseError(QStringLiteral("The SQLite connection has no handle"));
    const bool file = !settings.inMemory();
    // A database that holds anything already is an existing one: its schema files must be
    // there. Attaching a missing one would create it empty, and the database would then
    // fail far from here with "no such table".
    const bool existing = file && QFileInfo(settings.databaseName()).size() > 0;
    // A double-quoted name is a name, never a text: an unknown column is an error, as
    // on the host's other servers (screens sort and filter by quoted column names).
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(db, QStringLiteral("PRAGMA trusted_schema = ON"));
    // LIKE tells upper from lower case, as on the host's other servers.
    exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // SQLite sorts a long result (the import's staged-line view groups every staged line)
    // in memory up to the page cache of the main file, then spills it to temporary files
    // and merges them. The main file holds no tables, so its cache bounds that sort only.
    exec(db, QStringLiteral("PRAGMA main.cache_size = -65536"));
    if (file) {
        exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    QSqlQuery attached(db);
    attached.exec(QStringLiteral("PRAGMA database_list"));
    QStringList present;
    while (attached.next())
        present << attached.value(1).toString().toUpper();
    attached.finish();
    for (const QString& schema : HostSchema::schemas()) {
        if (present.contains(schema))
            continue;
        const QString schemaPath = schemaFile(settings, schema);
        if (existing && !QFileInfo(schemaPath).isFile())
            throw DatabaseError(QStringLiteral("The host database is incomplete: the file of "
                                               "schema %1, \"%2\", is missing")
                                    .arg(schema, schemaPath));
        // The schema names are fixed words of ours; only the file name is bound.
        exec(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), {schemaPath});
        if (file) {
            exec(db, QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema));
            exec(db, QStringLiteral("PRAGMA %1.synchronous = NORMAL").arg(schema));
        }
    }
    QString error;
    if (!SqliteRoutines::install(handle, settings.sessionUser(), &error))
        throw DatabaseError(error);
}

bool HostDatabase::isEmpty(QSqlDatabase& db) {
    // How many of the four host schemas hold tables: none is a new database, all four a
    // built one; anything between is a database that lost part of itself (on SQLite, a
    // schema file deleted or moved) and must not be taken for either.
    QStringList counts;
    for (const QString& schema : HostSchema::schemas()) {
        counts << (isSqlite(db) ? QStringLiteral("(SELECT COUNT(*) FROM %1.sqlite_master "
                                                 "WHERE type = 'table')")
                                      .arg(schema)
                                // the catalogue itself, which shows every table whatever
                                // the user may do with it
                                : QStringLiteral("(SELECT COUNT(*) FROM pg_class c JOIN "
                                                 "pg_namespace n ON n.oid = c.relnamespace "
                                                 "WHERE n.nspname = '%1' AND c.relkind = 'r')")
                                      .arg(schema.toLower()));
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT ") + counts.join(QStringLiteral(", "))) || !query.next())
        throw DatabaseError(query.lastError().text());
    QStringList missing;
    for (int i = 0; i < HostSchema::schemas().size(); ++i)
        if (query.value(i).toInt() == 0)
            missing << HostSchema::schemas().at(i);
    if (missing.size() == HostSchema::schemas().size())
        return true;
    if (!missing.isEmpty())
        throw DatabaseError(QStringLiteral("The host database is incomplete: schema %1 is missing")
                                .arg(missing.join(QStringLiteral(", "))));
    return false;
}

namespace {

// Whether KORVA holds the table, asked of the catalogue: a user without rights on the
// schema may ask it too.
QString postgresTableCount(const QString& table) {
    return QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                          "c.relnamespace WHERE n.nspname = 'korva' AND c.relname = '%1'")
        .arg(table);
}

} // namespace

int HostDatabase::schemaVersion(QSqlDatabase& db) {
    const bool sqlite = isSqlite(db);
    const bool recorded =
        scalar(db, sqlite ? QStringLiteral("SELECT COUNT(*) FROM KORVA.sqlite_master "
                                           "WHERE type = 'table' AND name = 'VERSAO_ESQUEMA'")
                          : postgresTableCount(QStringLiteral("versao_esquema")))
            .toInt() > 0;
    if (recorded)
        return scalar(db, QStringLiteral("SELECT MAX(VERSAO) FROM KORVA.VERSAO_ESQUEMA")).toInt();
    // Releases before the version was recorded: the first kept one staging for every
    // session on a shared server, and a memo of at most 500 characters.
    const bool second =
        scalar(db, sqlite ? QStringLiteral("SELECT COUNT(*) FROM pragma_table_info("
                                           "'TEMP_EXTRATO_BANCARIO', 'KORVA_FIN') "
                                           "WHERE name = 'HISTORICO' AND type = 'TEXT'")
                          : postgresTableCount(QStringLiteral("clausula_in_sessoes")))
            .toInt() > 0;
    return second ? 2 : 1;
}

QStringList HostDatabase::upgrade(QSqlDatabase& db) {
    return upgrade(db, HostSchema::upgradeSteps(backendOf(db)));
}

namespace {

DatabaseError newerThanProgram(int found, int known) {
    return DatabaseError(QStringLiteral("The database is at schema version %1, newer than this "
                                        "program knows (%2): use the program of the release "
                                        "that upgraded it.")
                             .arg(found)
                             .arg(known));
}

} // namespace

QStringList HostDatabase::upgrade(QSqlDatabase& db, const QList<HostSchema::UpgradeStep>& steps) {
    const int found = schemaVersion(db);
    const int target = steps.isEmpty() ? found : steps.last().version;
    if (found > target)
        throw newerThanProgram(found, target);
    QStringList done;
    if (found == target)
        return done;
    inTransaction(db, [&] {
        for (const HostSchema::UpgradeStep& step : steps) {
            if (step.version <= found)
                continue;
            SqlScript::execute(db, step.statements);
            done << QStringLiteral("version %1: %2").arg(step.version).arg(step.description);
        }
        recordVersion(db, target);
    });
    return done;
}

void HostDatabase::requireCurrentSchema(QSqlDatabase& db) {
    if (isEmpty(db))
        return; // nothing built yet: nothing to bring up to date
    const int found = schemaVersion(db);
    const int needed = HostSchema::currentVersion();
    if (found == needed)
        return;
    if (found > needed)
        throw newerThanProgram(found, needed);
    // The owner of the schemas (or a superuser) may change them; on SQLite whoever may
    // write the file.
    if (isSqlite(db) ||
        scalar(db, QStringLiteral("SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace "
                                  "WHERE nspname = 'korva_fin'"))
            .toBool()) {
        upgrade(db);
        return;
    }
    // The command names the database without a user or a password.
    const QString command =
        isSqlite(db) ? QStringLiteral("extrato upgrade --sqlite \"%1\"").arg(db.databaseName())
                     : QStringLiteral("extrato upgrade --pg \"dbname=%1%2\"")
                           .arg(db.databaseName(), db.hostName().isEmpty()
                                                       ? QString()
                                                       : QStringLiteral(" host=") + db.hostName());
    throw DatabaseError(QStringLiteral("The database is at schema version %1 and this program "
                                       "needs version %2. A user allowed to change the schema "
                                       "upgrades it with: %3")
                            .arg(found)
                            .arg(needed)
                            .arg(command));
}

void HostDatabase::createSchema(QSqlDatabase& db) {
    inTransaction(db, [&] { executeSchema(db); });
}

void HostDatabase::loadDemo(QSqlDatabase& db) {
    inTransaction(db, [&] { executeDemo(db); });
}

QSqlDatabase HostDatabase::openOrCreate(const ConnectionSettings& settings,
                                        const QString& connectionName, bool withDemo) {
    return openWith(settings, connectionName, [&](QSqlDatabase& db) {
        connect(db, settings);
        if (isEmpty(db)) {
            inTransaction(db, [&] {
                executeSchema(db);
                if (withDemo)
                    executeDemo(db);
            });
        } else {
            requireCurrentSchema(db);
        }
    });
}

void HostDatabase::setServerClockOffset(QSqlDatabase& db, int seconds) {
    exec(db, QStringLiteral("UPDATE KORVA.RELOGIO_SERVIDOR SET DESLOCAMENTO_SEGUNDOS = ?"),
         {seconds});
}
