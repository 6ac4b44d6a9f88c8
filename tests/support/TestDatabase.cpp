/*
 * Builds a throwaway database while a TestDatabase is constructed and removes it again in the
 * destructor. Qt's connection registry holds the open connections; the object keeps their unique
 * names and looks a connection up by name when it needs one. On PostgreSQL the administrative
 * key=value string serves to make the roles and to create and drop the database, the owner login
 * fills it, and a clerk login is the connection the test works on. On SQLite one connection plays
 * all these parts. Failures during setup end the process through fatal, while execute and
 * executeAsOwner fail the running test function.
 */
#include "TestDatabase.h"

#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "platform/Errors.h"
#include "platform/data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Ends the process with status 1, which ctest counts as a failure, unlike the 77 that
// createPostgres uses for a skip. Being noreturn, it lets a branch end here without a value or a
// return.
[[noreturn]] void fatal(const QString& message) {
    std::fprintf(stderr, "TestDatabase: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::exit(1);
}

// Takes the first 12 of the 32 hex digits of a random UUID. Id128 writes no braces or hyphens, so
// the result can also stand unquoted inside a PostgreSQL database name.
QString uniqueSuffix() {
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs one statement on a short-lived administrative connection to the server.
void onServer(const QString& keyValues, const QString& sql) {
    const QString name = QStringLiteral("extrato-test-admin-") + uniqueSuffix();
    {
        // The inner block makes the query and the connection handle go away before removeDatabase,
        // which warns and leaves queries unusable when a handle to the connection is still alive.
        QSqlDatabase admin = HostDatabase::open(ConnectionSettings::postgres(keyValues), name);
        QSqlQuery query(admin);
        // CREATE DATABASE and DROP DATABASE are refused inside a transaction block, so the
        // statement is sent alone and no transaction is started here.
        if (!query.exec(sql))
            throw DatabaseError(query.lastError().text());
        query.finish();
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Chooses the function's spelling by the driver of the connection it is given, so it serves any
// connection. The company is an int, so it can be put into the text without quoting. The function
// comes with the schema, which is why the callers that may meet an empty database check for that
// first.
void callSetEmpresa(QSqlDatabase& db, int company) {
    QSqlQuery query(db);
    const QString sql = db.driverName() == QLatin1String("QSQLITE")
                            ? QStringLiteral("SELECT KORVA_PKG_KORVA_SET_EMPRESA(%1)")
                            : QStringLiteral("SELECT korva.pkg_korva_set_empresa(%1)");
    if (!query.exec(sql.arg(company)))
        throw DatabaseError(query.lastError().text());
}

} // namespace

TestDatabase::TestDatabase(Content content, Storage storage) {
    // The value is lowered because isPostgres compares with the lower-case name: "Postgres" works
    // as "postgres" does.
    backend_ = qEnvironmentVariable("EXTRATO_TEST_BACKEND", QStringLiteral("sqlite")).toLower();
    connectionName_ = QStringLiteral("extrato-test-") + uniqueSuffix();
    connectionNameUtf8_ = connectionName_.toUtf8();
    // The handle holds a bare pointer into connectionNameUtf8_, so that member must stay unchanged
    // for as long as the handle is in use.
    handle_.connectionName = connectionNameUtf8_.constData();
    try {
        if (backend_ == QLatin1String("postgres"))
            createPostgres(content);
        else if (backend_ == QLatin1String("sqlite"))
            createSqlite(content, storage);
        else
            fatal(QStringLiteral("unknown EXTRATO_TEST_BACKEND \"%1\"").arg(backend_));
        // On PostgreSQL this is the clerk's connection, not the owner's: the company is set for
        // the session the test will use.
        QSqlDatabase db = database();
        if (content != Content::Empty)
            callSetEmpresa(db, 1);
    } catch (const Error& e) {
        fatal(e.message());
    }
}

void TestDatabase::execute(const QString& statement) {
    QSqlQuery q(database());
    // QVERIFY2 records the failure and returns from this method only, so the calling test function
    // goes on with its next line. The same holds for executeAsOwner.
    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
}

// The logins of the PostgreSQL suites, made once per server: the owner, who builds each
// test's database, and two clerks with the module's role only, as a company sets them up,
// so that a right the module needs and a clerk lacks fails the suites.
const char* const kOwnerLogin = "extrato_test_owner";
// postgresKeyValues indexes this array with int(login), so the order must follow Login: Clerk = 0,
// SecondClerk = 1. Owner has the value 2, outside the array, and is therefore handled before the
// index is taken.
const char* const kClerkLogins[] = {"extrato_test_clerk", "extrato_test_clerk2"};

// Needs postgresAdmin_ to be set. The role extrato_clerk comes first because the clerk logins are
// created IN ROLE extrato_clerk, which must exist by then.
void TestDatabase::createPostgresLogins() {
    auto once = [this](const QString& statement) {
        // Roles are the server's, not a database's: another suite may be making the same
        // one at this moment.
        onServer(postgresAdmin_,
                 QStringLiteral("DO $$ BEGIN %1; EXCEPTION WHEN duplicate_object OR "
                                "unique_violation THEN NULL; END $$")
                     .arg(statement));
    };
    // With "extrato_clerk" and "NOLOGIN" the body becomes CREATE ROLE extrato_clerk NOLOGIN, run
    // only if no role has that name. A role that already exists is not altered, so a change of
    // attributes here does not reach a server that has the role.
    const QString create =
        QStringLiteral("IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                       "CREATE ROLE %1 %2; END IF");
    once(create.arg(QStringLiteral("extrato_clerk"), QStringLiteral("NOLOGIN")));
    once(create.arg(QLatin1String(kOwnerLogin), QStringLiteral("LOGIN")));
    // The cleaning of ended sessions runs as the owner and must see when every session
    // started.
    once(QStringLiteral("IF NOT pg_has_role('%1', 'pg_read_all_stats', 'MEMBER') THEN "
                        "GRANT pg_read_all_stats TO %1; END IF")
             .arg(QLatin1String(kOwnerLogin)));
    for (const char* clerk : kClerkLogins)
        once(create.arg(QLatin1String(clerk), QStringLiteral("LOGIN IN ROLE extrato_clerk")));
}

// Later keys win: the server of EXTRATO_TEST_PG, this test's database, the login.
QString TestDatabase::postgresKeyValues(Login login) const {
    const QString user = login == Login::Owner ? QLatin1String(kOwnerLogin)
                                               : QLatin1String(kClerkLogins[int(login)]);
    // The leading space separates these keys from the server's. "host=/tmp" for SecondClerk
    // becomes "host=/tmp dbname=<the test's database> user=extrato_test_clerk2".
    return postgresAdmin_ + QStringLiteral(" dbname=%1 user=%2").arg(postgresDatabase_, user);
}

ConnectionSettings TestDatabase::postgresSettings(Login login) const {
    return ConnectionSettings::postgres(postgresKeyValues(login));
}

void TestDatabase::createPostgres(Content content) {
    postgresAdmin_ = qEnvironmentVariable("EXTRATO_TEST_PG");
    if (postgresAdmin_.trimmed().isEmpty()) {
        if (qEnvironmentVariable("EXTRATO_REQUIRE_PG") == QLatin1String("1"))
            fatal(QStringLiteral("EXTRATO_TEST_PG is not set but EXTRATO_REQUIRE_PG=1"));
        std::fprintf(stderr, "TestDatabase: EXTRATO_TEST_PG is not set; skipping PostgreSQL\n");
        // Leaves before any role or database is made, so a skipped run changes nothing on the
        // server.
        std::exit(77);
    }
    // CREATE DATABASE names the owner login below, so the logins must exist first.
    createPostgresLogins();
    // A name of our own making: letters, digits and '_' only.
    postgresDatabase_ = QStringLiteral("extrato_test_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(uniqueSuffix().toLower());
    // A small template copies faster file by file than through the write-ahead log.
    onServer(postgresAdmin_, QStringLiteral("CREATE DATABASE %1 OWNER %2 STRATEGY = FILE_COPY")
                                 .arg(postgresDatabase_, QLatin1String(kOwnerLogin)));
    // A name set here tells ownerDatabase and the destructor that the owner has a connection of
    // its own; on SQLite it stays empty.
    ownerConnectionName_ = connectionName_ + QStringLiteral("-owner");
    {
        // Only the local handle ends with this block. The connection stays registered under its
        // name for ownerDatabase.
        QSqlDatabase owner =
            HostDatabase::open(postgresSettings(Login::Owner), ownerConnectionName_);
        if (content != Content::Empty)
            HostDatabase::createSchema(owner);
        if (content == Content::Demo) {
            HostDatabase::loadDemo(owner);
            // The clerks work as the user who built the demo does.
            for (const char* clerk : kClerkLogins)
                registerLikeSessionUser(owner, QString::fromLatin1(clerk).toUpper());
        }
    }
    // Opened last, once the owner has finished building. The returned handle is dropped because
    // database() finds the connection by name.
    HostDatabase::open(postgresSettings(Login::Clerk), connectionName_);
}

void TestDatabase::createSqlite(Content content, Storage storage) {
    QString path = QStringLiteral(":memory:");
    if (storage == Storage::TemporaryFolder) {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/extrato-test-XXXXXX"));
        // The QTemporaryDir goes out of scope before the database is even opened, so it must not
        // delete the folder; the destructor of TestDatabase does that through sqliteFolder_.
        folder.setAutoRemove(false);
        if (!folder.isValid())
            fatal(QStringLiteral("cannot create a temporary folder"));
        sqliteFolder_ = folder.path();
        // openAnotherConnection and extratoDatabaseArguments rebuild this path from sqliteFolder_,
        // so the file name must be the same in all three places.
        path = folder.filePath(QStringLiteral("extrato.db"));
    }
    QSqlDatabase db = HostDatabase::open(ConnectionSettings::sqlite(path), connectionName_);
    if (content != Content::Empty)
        HostDatabase::createSchema(db);
    if (content == Content::Demo)
        HostDatabase::loadDemo(db);
}

TestDatabase::~TestDatabase() {
    // The module's Database works over the test's Qt connection, so it is rolled back and released
    // before that connection is closed and removed below.
    if (ownConnection_) {
        if (ownConnection_->InTransaction())
            ownConnection_->Rollback();
        ownConnection_.reset();
    }
    for (const QString& name : std::as_const(extraConnections_)) {
        // The argument false looks the connection up without reopening it. The temporary handle is
        // gone at the end of the statement, before removeDatabase runs.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
    if (!ownerConnectionName_.isEmpty()) {
        QSqlDatabase::database(ownerConnectionName_, false).close();
        QSqlDatabase::removeDatabase(ownerConnectionName_);
    }
    // An exception leaving a destructor would terminate the process, so a failed drop is only
    // reported. FORCE ends sessions still connected to the database, which would otherwise make
    // the server refuse the drop.
    try {
        if (!postgresDatabase_.isEmpty())
            onServer(
                postgresAdmin_,
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(postgresDatabase_));
    } catch (const Error& e) {
        std::fprintf(stderr, "TestDatabase: %s\n", qPrintable(e.message()));
    }
    if (!sqliteFolder_.isEmpty())
        QDir(sqliteFolder_).removeRecursively();
}

// The Database receives a pointer to this object's handle_, and the returned reference is valid
// only as long as the TestDatabase lives.
Database& TestDatabase::ownConnection() {
    if (!ownConnection_) {
        ownConnection_ = std::make_unique<Database>();
        ownConnection_->SetHandle(sessionHandle());
    }
    return *ownConnection_;
}

QSqlDatabase TestDatabase::database() const {
    return QSqlDatabase::database(connectionName_, false);
}

// The suffix becomes part of the connection's name, so it must differ between calls and, on
// PostgreSQL, must not be "owner", which the owner's connection already uses.
QSqlDatabase TestDatabase::openAnotherConnection(const QString& suffix, Login login) {
    const QString name = connectionName_ + QLatin1Char('-') + suffix;
    // A starting value only: the branches below replace it or end the process.
    ConnectionSettings settings = ConnectionSettings::sqlite(QStringLiteral(":memory:"));
    if (isPostgres()) {
        settings = postgresSettings(login);
    } else if (!sqliteFolder_.isEmpty()) {
        settings =
            ConnectionSettings::sqlite(QDir(sqliteFolder_).filePath(QStringLiteral("extrato.db")));
    } else {
        fatal(QStringLiteral("a second connection to an in-memory database is not possible"));
    }
    // Recorded before opening, so the destructor also cleans up a connection whose opening failed
    // halfway.
    extraConnections_ << name;
    QSqlDatabase db = HostDatabase::open(settings, name);
    // The Content given to the constructor is not kept, so the database itself is asked whether
    // there is a schema to call.
    if (!HostDatabase::isEmpty(db))
        callSetEmpresa(db, 1);
    return db;
}

QStringList TestDatabase::extratoDatabaseArguments(Login login) const {
    if (isPostgres())
        return {QStringLiteral("--pg"), postgresKeyValues(login)};
    if (sqliteFolder_.isEmpty())
        fatal(QStringLiteral("an in-memory database cannot be named to another process"));
    return {QStringLiteral("--sqlite"), QDir(sqliteFolder_).filePath(QStringLiteral("extrato.db"))};
}

// On SQLite the owner's statements run on the test connection and so fall into any transaction the
// test has open there.
QSqlDatabase TestDatabase::ownerDatabase() const {
    return ownerConnectionName_.isEmpty() ? database()
                                          : QSqlDatabase::database(ownerConnectionName_, false);
}

void TestDatabase::executeAsOwner(const QString& statement, const QVariantList& values) {
    QSqlQuery q(ownerDatabase());
    if (values.isEmpty()) { // DDL too, which the server does not prepare
        QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
        return;
    }
    QVERIFY2(q.prepare(statement), qPrintable(q.lastError().text()));
    for (const QVariant& value : values)
        q.addBindValue(value);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// restrictSessionUser and takeRightsOf use this name as the key into KORVA.USUARIO. They must read
// it here, on the test connection, because the owner's session would name the owner.
QString TestDatabase::sessionUser() const {
    QSqlQuery query(database());
    const QString sql = isPostgres() ? QStringLiteral("SELECT korva.session_user()")
                                     : QStringLiteral("SELECT KORVA_SESSION_USER()");
    if (!query.exec(sql) || !query.next())
        fatal(QStringLiteral("cannot read the session user: %1").arg(query.lastError().text()));
    return query.value(0).toString();
}

// korva.session_user() is evaluated on the owner's connection, so the new user gets copies of the
// owner's rights and companies. If the owner has no row, the INSERT ... SELECT adds nothing and
// reports no error.
void TestDatabase::registerLikeSessionUser(QSqlDatabase& owner, const QString& user) {
    const QStringList statements{
        QStringLiteral("INSERT INTO KORVA.USUARIO (USUARIO, NOME, NO_INSERT, NO_UPDATE, NO_DELETE)"
                       " SELECT ?, ?, NO_INSERT, NO_UPDATE, NO_DELETE FROM KORVA.USUARIO"
                       " WHERE USUARIO = korva.session_user()"),
        QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA)"
                       " SELECT ?, CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA"
                       " WHERE USUARIO = korva.session_user()")};
    for (const QString& statement : statements) {
        QSqlQuery query(owner);
        query.prepare(statement);
        query.addBindValue(user);
        // The first statement has two placeholders, the user and the NOME; the second has only the
        // user.
        if (statement.count(u'?') == 2)
            query.addBindValue(QStringLiteral("Escriturário de teste"));
        if (!query.exec())
            throw DatabaseError(query.lastError().text());
    }
}

void TestDatabase::setSessionCompany(int company) {
    QSqlDatabase db = database();
    try {
        callSetEmpresa(db, company);
    } catch (const Error& e) {
        fatal(e.message());
    }
}

void TestDatabase::restrictSessionUser(bool noInsert, bool noUpdate, bool noDelete) {
    const QString user = sessionUser();
    QSqlQuery query(ownerDatabase());
    query.prepare(QStringLiteral("UPDATE KORVA.USUARIO SET NO_INSERT = ?, NO_UPDATE = ?, "
                                 "NO_DELETE = ? WHERE USUARIO = ?"));
    query.addBindValue(int(noInsert));
    query.addBindValue(int(noUpdate));
    query.addBindValue(int(noDelete));
    query.addBindValue(user);
    // An UPDATE that matches no row succeeds in SQL, so the row count is checked too: a session
    // user without a row in KORVA.USUARIO ends here, with an empty error text. All three flags are
    // written each time, so passing false lifts an earlier restriction.
    if (!query.exec() || query.numRowsAffected() != 1)
        fatal(QStringLiteral("cannot restrict the session user: %1").arg(query.lastError().text()));
}

void TestDatabase::takeRightsOf(const QString& demoUser) {
    QSqlDatabase db = ownerDatabase();
    // The session user's name as a quoted text: the owner's session is another user.
    const QString user =
        QLatin1Char('\'') + sessionUser().replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    // %1 is the session's user and each ? is demoUser. The DELETE comes before the INSERT so that
    // only the demo user's companies remain. demoUser must be someone other than the session's
    // user, or the DELETE would remove the very rows to be copied.
    const QStringList statements{
        QStringLiteral("UPDATE KORVA.USUARIO SET"
                       " NO_INSERT = (SELECT d.NO_INSERT FROM KORVA.USUARIO d WHERE d.USUARIO = ?),"
                       " NO_UPDATE = (SELECT d.NO_UPDATE FROM KORVA.USUARIO d WHERE d.USUARIO = ?),"
                       " NO_DELETE = (SELECT d.NO_DELETE FROM KORVA.USUARIO d WHERE d.USUARIO = ?)"
                       " WHERE USUARIO = %1")
            .arg(user),
        QStringLiteral("DELETE FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = %1").arg(user),
        QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA)"
                       " SELECT %1, CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = ?")
            .arg(user)};
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        query.prepare(statement);
        // Binds demoUser once for each placeholder: three times for the UPDATE, not at all for the
        // DELETE, once for the INSERT.
        for (int i = 0; i < statement.count(u'?'); ++i)
            query.addBindValue(demoUser);
        if (!query.exec())
            fatal(QStringLiteral("cannot take the rights of %1: %2")
                      .arg(demoUser, query.lastError().text()));
    }
}

void TestDatabase::setServerClockOffset(int seconds) {
    QSqlDatabase db = ownerDatabase();
    HostDatabase::setServerClockOffset(db, seconds);
}
