#pragma once
// A fresh host database for one test executable, on the backend that
// EXTRATO_TEST_BACKEND names ("sqlite", the default, or "postgres").
//
// SQLite: an in-memory database (or files in a temporary folder). PostgreSQL: a new
// database with a unique name on the server of EXTRATO_TEST_PG (a libpq key=value
// string), dropped again at the end. When PostgreSQL is asked for but EXTRATO_TEST_PG
// is unset, the process exits with 77 (a skip for ctest), unless EXTRATO_REQUIRE_PG=1,
// which makes it fail instead.
#include "platform/data/SessionHandle.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

class Database;

class TestDatabase {
public:
    enum class Content { Demo, SchemaOnly };
    enum class Storage { Memory, TemporaryFolder }; // SQLite only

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
    QSqlDatabase openAnotherConnection(const QString& suffix);

    // The database as the extrato tool names it: {"--sqlite", file} (only with
    // Storage::TemporaryFolder) or {"--pg", "key=value ..."}.
    QStringList extratoDatabaseArguments() const;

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
    void createSqlite(Content content, Storage storage);

    QString backend_;
    QString connectionName_;
    QByteArray connectionNameUtf8_;
    ExtratoSessionHandle handle_{nullptr};
    QString postgresAdmin_;    // key=value string of the server
    QString postgresDatabase_; // name of the database created for the test
    QString sqliteFolder_;     // temporary folder of the SQLite files, if any
    QStringList extraConnections_;
    std::unique_ptr<Database> ownConnection_;
};
