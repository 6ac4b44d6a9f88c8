#pragma once
// The host's database as the module needs it: opening a prepared connection, building
// the schema and the demo data, on SQLite or PostgreSQL.
#include "ConnectionSettings.h"
#include "HostSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

class HostDatabase {
public:
    // Opens a Qt SQL connection named `connectionName` and prepares it: on SQLite the
    // schema files are attached (KORVA, KORVA_FIN, KORVA_FIS, KORVA_GER beside the main
    // file, or in memory), WAL and synchronous=NORMAL are set and the host routines are
    // registered. Throws DatabaseError when the server refuses; the connection name is
    // then free again.
    static QSqlDatabase open(const ConnectionSettings& settings, const QString& connectionName);

    // The same preparation for a SQLite connection opened elsewhere (a no-op on
    // PostgreSQL, where the routines live in the database).
    static void prepare(QSqlDatabase& db, const ConnectionSettings& settings);

    // True when the database holds no host schema yet, false when it holds all of them;
    // throws DatabaseError when only some are there.
    static bool isEmpty(QSqlDatabase& db);
    // Creates every schema, table, sequence and routine; the database must be empty.
    static void createSchema(QSqlDatabase& db);
    // Loads the demo companies, registers and statements into a fresh schema.
    static void loadDemo(QSqlDatabase& db);
    // The schema version the database is at: the one it records, or for a database of a
    // release that recorded none, the release its tables show.
    static int schemaVersion(QSqlDatabase& db);
    // Takes the database from its version to the program's in one transaction (all steps
    // or none), as a user allowed to change the schema; returns a line per step applied
    // ("version 2: ..."), none when it was up to date. A database newer than the program
    // is refused with a DatabaseError. `steps` are the schema's history
    // (HostSchema::upgradeSteps) unless a test gives its own.
    static QStringList upgrade(QSqlDatabase& db);
    static QStringList upgrade(QSqlDatabase& db, const QList<HostSchema::UpgradeStep>& steps);
    // What the host program and the tool do on opening a database: nothing when it is at the
    // program's version; upgraded when it is older and the user may change the schema;
    // otherwise a DatabaseError naming the version found, the version needed and the
    // command that upgrades it, or saying the database is newer than the program.
    static void requireCurrentSchema(QSqlDatabase& db);

    // Opens the database and, when it holds no schema yet (a new file, an empty
    // database), builds the schema and, if asked, the demo data in it. Throws like open().
    static QSqlDatabase openOrCreate(const ConnectionSettings& settings,
                                     const QString& connectionName, bool withDemo = true);

    // Moves the server's clock (KORVA.SYSDATE) `seconds` away from the real one.
    static void setServerClockOffset(QSqlDatabase& db, int seconds);
};
