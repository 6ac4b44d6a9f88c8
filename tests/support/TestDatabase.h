#pragma once
// A fresh host database for one test executable, on the backend that
// EXTRATO_TEST_BACKEND names ("sqlite", the default, or "postgres").
//
// SQLite: an in-memory database (or files in a temporary folder). PostgreSQL: a new
// database with a unique name on the server of EXTRATO_TEST_PG (a libpq key=value
// string), dropped again at the end. The database is built by an owner login and the test
// works as a clerk login (the role extrato_clerk only, as a company sets its users up), so a
// right the module needs and a clerk lacks fails the suite; the logins are made on the server
// once and must be let in without a password (trust or peer, as scripts/pg-temp.sh does). When
// PostgreSQL is asked for but EXTRATO_TEST_PG is unset, the process exits with 77 (a skip for
// ctest), unless EXTRATO_REQUIRE_PG=1, which makes it fail instead.
#include "platform/data/SessionHandle.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ConnectionSettings;
class Database;

class TestDatabase {
public:
    // Empty: no schema at all (a test builds one of its own on the owner's connection).
    enum class Content { Demo, SchemaOnly, Empty };
    enum class Storage { Memory, TemporaryFolder }; // SQLite only
    // Who a PostgreSQL connection logs in as (on SQLite every connection is the same user).
    enum class Login { Clerk = 0, SecondClerk = 1, Owner };

    explicit TestDatabase(Content content = Content::Demo, Storage storage = Storage::Memory);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString backend() const { return backend_; } // "sqlite" or "postgres"
    bool isPostgres() const { return backend_ == QLatin1String("postgres"); }

    // The Qt SQL connection of the test; the company of the session is 1.
    QString connectionName() const { return connectionName_; }
    QSqlDatabase database() const;
    // Runs `statement` on that connection, outside the module's data layer; a failure fails
    // the running test with the server's message.
    void execute(const QString& statement);
    // The handle a host hands to the module, naming that connection.
    ExtratoSessionHandle* sessionHandle() { return &handle_; }
    // The module's data layer on the test's session through a Database of the test's own
    // (for code that needs no data module), made on first use; going away, the test
    // database rolls back what it left open and releases it before the database goes.
    Database& ownConnection();

    // A second, separately opened connection to the same database (SQLite: only with
    // Storage::TemporaryFolder); closed with the test database.
    QSqlDatabase openAnotherConnection(const QString& suffix, Login login = Login::Clerk);

    // The database as the extrato tool names it: {"--sqlite", file} (only with
    // Storage::TemporaryFolder) or {"--pg", "key=value ..."}.
    QStringList extratoDatabaseArguments(Login login = Login::Clerk) const;

    // The connection of the database's owner, for what a clerk may not do (users' rights,
    // the installation's settings); on SQLite the test connection itself.
    QSqlDatabase ownerDatabase() const;
    // Runs `statement` with `values` bound on the owner's connection; a failure fails the
    // running test.
    void executeAsOwner(const QString& statement, const QVariantList& values = {});
    // The user the test connection works as (KORVA.SESSION_USER).
    QString sessionUser() const;

    // The company of the test connection's session (KORVA.PKG_KORVA.SET_EMPRESA).
    void setSessionCompany(int company);
    // Restricts the session's user as the host's rights routines report it
    // (KORVA.PKG_KORVA.GET_NO_INSERT / _UPDATE / _DELETE).
    void restrictSessionUser(bool noInsert, bool noUpdate, bool noDelete);
    // The session's user gets the rights of the demo user `demoUser` (KORVA.USUARIO: no
    // insert, no update, no delete) and works for that user's companies only
    // (KORVA.USUARIO_EMPRESA), so the rights routines answer as for that user.
    void takeRightsOf(const QString& demoUser);

    // Puts the server's clock (KORVA.SYSDATE) `seconds` ahead (negative: behind) of the
    // real clock.
    void setServerClockOffset(int seconds);

private:
    void createPostgres(Content content);
    void createPostgresLogins();
    QString postgresKeyValues(Login login) const;
    ConnectionSettings postgresSettings(Login login) const;
    static void registerLikeSessionUser(QSqlDatabase& owner, const QString& user);
    void createSqlite(Content content, Storage storage);

    QString backend_;
    QString connectionName_;
    QByteArray connectionNameUtf8_;
    ExtratoSessionHandle handle_{nullptr};
    QString postgresAdmin_;       // key=value string of the server
    QString postgresDatabase_;    // name of the database created for the test
    QString ownerConnectionName_; // PostgreSQL: the owner's connection
    QString sqliteFolder_;        // temporary folder of the SQLite files, if any
    QStringList extraConnections_;
    std::unique_ptr<Database> ownConnection_;
};
