// Building and reopening a SQLite host database in files, as the host program does.
#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_HostDatabase : public QObject {
    Q_OBJECT

private slots:
    void buildsOnceThenReopens();
    void sessionUserOfTheConnection();
    void databaseMissingASchemaIsRefused();

private:
    static QVariant scalar(QSqlDatabase db, const QString& sql) {
        QSqlQuery query(db);
        if (!query.exec(sql) || !query.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query.value(0);
    }
};

void tst_HostDatabase::buildsOnceThenReopens() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("extrato.db"));
    {
        QSqlDatabase db =
            HostDatabase::openOrCreate(ConnectionSettings::sqlite(path), QStringLiteral("first"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA")).toInt(), 2);
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA KORVA_FIN.journal_mode")).toString(),
                 QStringLiteral("wal"));
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));
    // One file per host schema, beside the main file.
    for (const char* schema : {"korva", "korva_fin", "korva_fis", "korva_ger"})
        QVERIFY2(QFile::exists(folder.filePath(QStringLiteral("extrato.%1.db").arg(schema))),
                 schema);
    {
        // Reopened, the database is neither rebuilt nor refilled.
        QSqlDatabase db =
            HostDatabase::openOrCreate(ConnectionSettings::sqlite(path), QStringLiteral("second"));
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO")).toInt(),
            0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.BANCO")).toInt(), 5);
        // The routines are there again on the new connection.
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_NEXTVAL('KORVA_FIN.SQ_EXTRATO_BANCARIO')"))
                     .toInt(),
                 9);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
}

void tst_HostDatabase::sessionUserOfTheConnection() {
    {
        QSqlDatabase db = HostDatabase::openOrCreate(
            ConnectionSettings::sqlite(QStringLiteral(":memory:"), QStringLiteral("estagiario")),
            QStringLiteral("intern"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_SESSION_USER()")).toString(),
                 QStringLiteral("ESTAGIARIO"));
        // The demo intern may neither insert nor delete, and works for company 1 only.
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_PKG_KORVA_GET_NO_INSERT()")).toInt(), 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_PKG_KORVA_GET_NO_UPDATE()")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_PERMISSAO_EMPRESA(2)")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT KORVA_PERMISSAO_EMPRESA(1)")).toInt(), 1);
        // The session's company is unset until the host sets it.
        QVERIFY(scalar(db, QStringLiteral("SELECT KORVA_PKG_KORVA_GET_EMPRESA()")).isNull());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("intern"));
}

void tst_HostDatabase::databaseMissingASchemaIsRefused() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("extrato.db"));
    {
        QSqlDatabase db =
            HostDatabase::openOrCreate(ConnectionSettings::sqlite(path), QStringLiteral("built"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("built"));
    // Without its statements file the database must not pass for a new one (which would
    // refill the others) nor for a complete one.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("extrato.korva_fin.db"))));
    QFile::remove(folder.filePath(QStringLiteral("extrato.korva_fin.db-wal")));
    QFile::remove(folder.filePath(QStringLiteral("extrato.korva_fin.db-shm")));
    const QString missing = folder.filePath(QStringLiteral("extrato.korva_fin.db"));
    for (const bool create : {true, false}) {
        try {
            if (create)
                HostDatabase::openOrCreate(ConnectionSettings::sqlite(path),
                                           QStringLiteral("broken"));
            else
                HostDatabase::open(ConnectionSettings::sqlite(path), QStringLiteral("broken"));
            QFAIL("opened");
        } catch (const DatabaseError& error) {
            // The message names the file; opening never makes an empty one in its place.
            QVERIFY2(error.message().contains(missing), qPrintable(error.message()));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("broken")));
        QVERIFY(!QFileInfo::exists(missing));
    }
}

QTEST_GUILESS_MAIN(tst_HostDatabase)
#include "tst_HostDatabase.moc"
