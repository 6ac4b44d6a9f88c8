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

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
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

void executeSchema(QSqlDatabase& db) {
    SqlScript::execute(db, HostSchema::statements(isSqlite(db) ? HostSchema::Backend::Sqlite
                                                               : HostSchema::Backend::Postgres));
    executeResource(db, backendFolder(db) + QStringLiteral("routines.sql"));
    executeResource(db, QStringLiteral(":/db/common/mensagens_erro.sql"));
    if (!isSqlite(db))
        executeResource(db, QStringLiteral(":/db/postgres/grants.sql"));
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

QVariant scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        throw DatabaseError(query.lastError().text());
    return query.value(0);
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
    if (!db.open())
        throw DatabaseError(db.lastError().text());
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
                                : QStringLiteral("(SELECT COUNT(*) FROM information_schema.tables "
                                                 "WHERE table_schema = '%1')")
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

void HostDatabase::upgradeRoutines(QSqlDatabase& db) {
    if (isSqlite(db))
        return;
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral(
            "SELECT to_regproc('korva.atualiza_estatisticas_importacao') IS NOT NULL")) ||
        !probe.next())
        throw DatabaseError(probe.lastError().text());
    if (probe.value(0).toBool())
        return;
    inTransaction(db, [&] {
        SqlScript::execute(db, HostSchema::upgradeStatements(HostSchema::Backend::Postgres));
    });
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
            upgradeRoutines(db);
        }
    });
}

void HostDatabase::setServerClockOffset(QSqlDatabase& db, int seconds) {
    exec(db, QStringLiteral("UPDATE KORVA.RELOGIO_SERVIDOR SET DESLOCAMENTO_SEGUNDOS = ?"),
         {seconds});
}
