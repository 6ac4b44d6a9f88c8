#pragma once
// The host's database as the module needs it: opening a prepared connection, building
// the schema and the demo data, on SQLite or PostgreSQL.
#include "ConnectionSettings.h"

#include <QString>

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
    // A database built by an earlier version lacks the routines added since (the import
    // staging calls KORVA.ATUALIZA_ESTATISTICAS_IMPORTACAO): brings them up to date, once,
    // when the user may change them (a DatabaseError otherwise). Nothing on SQLite, whose
    // routines the program installs at every connection.
    static void upgradeRoutines(QSqlDatabase& db);

    // Opens the database and, when it holds no schema yet (a new file, an empty
    // database), builds the schema and, if asked, the demo data in it. Throws like open().
    static QSqlDatabase openOrCreate(const ConnectionSettings& settings,
                                     const QString& connectionName, bool withDemo = true);

    // Moves the server's clock (KORVA.SYSDATE) `seconds` away from the real one.
    static void setServerClockOffset(QSqlDatabase& db, int seconds);
};
