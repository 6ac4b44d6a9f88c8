// Reading where the host database lives from libpq-style key=value strings.
#include "ConnectionSettings.h"
#include "platform/Errors.h"

#include <QtTest>

class tst_ConnectionSettings : public QObject {
    Q_OBJECT

private slots:
    void postgres_data();
    void postgres();
    void malformedStringsAreRefused_data();
    void malformedStringsAreRefused();
    void sqliteSessionUser();
};

void tst_ConnectionSettings::postgres_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("rolePassword");

    QTest::newRow("socket folder") << "host=/tmp/extrato-pg.X user=postgres dbname=postgres"
                                   << "/tmp/extrato-pg.X" << -1 << "postgres"
                                   << "postgres"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("blanks around '=' and quoted values with escapes")
        << "host = db.example port= 6543 dbname='finance db' password='it\\'s s3cret'"
        << "db.example" << 6543 << "finance db"
        << ""
        << "it's s3cret"
        << ""
        << "";
    QTest::newRow("other keys become driver options")
        << "dbname=x sslmode=require connect_timeout=5"
        << "" << -1 << "x"
        << ""
        << ""
        << "sslmode=require;connect_timeout=5"
        << "";
    QTest::newRow("role password is kept apart") << "dbname=x role_password='r0le'"
                                                 << "" << -1 << "x"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "r0le";
    QTest::newRow("empty: everything from the PG* variables") << ""
                                                              << "" << -1 << ""
                                                              << ""
                                                              << ""
                                                              << ""
                                                              << "";
}

void tst_ConnectionSettings::postgres() {
    QFETCH(QString, text);
    qunsetenv("EXTRATO_ROLE_PASSWORD");
    const ConnectionSettings s = ConnectionSettings::postgres(text);
    QCOMPARE(s.backend(), ConnectionSettings::Backend::Postgres);
    QCOMPARE(s.driverName(), QStringLiteral("QPSQL"));
    QTEST(s.host(), "host");
    QTEST(s.port(), "port");
    QTEST(s.databaseName(), "database");
    QTEST(s.user(), "user");
    QTEST(s.password(), "password");
    QTEST(s.connectOptions(), "options");
    QTEST(s.rolePassword(), "rolePassword");
}

void tst_ConnectionSettings::malformedStringsAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("key without value sign") << "host /tmp";
    QTest::newRow("unterminated quote") << "password='abc";
    QTest::newRow("port not a number") << "port=abc";
    // A ';' would let one option smuggle in another in the driver's option list.
    QTest::newRow("separator inside an option") << "sslmode='require;requiressl=0'";
}

void tst_ConnectionSettings::malformedStringsAreRefused() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(Error, ConnectionSettings::postgres(text));
}

void tst_ConnectionSettings::sqliteSessionUser() {
    QCOMPARE(ConnectionSettings::sqlite(":memory:").sessionUser(), QStringLiteral("KORVA"));
    QCOMPARE(ConnectionSettings::sqlite("x.db", " estagiario ").sessionUser(),
             QStringLiteral("ESTAGIARIO"));
    QVERIFY(ConnectionSettings::sqlite(":memory:").inMemory());
    QVERIFY(!ConnectionSettings::sqlite("x.db").inMemory());
}

QTEST_GUILESS_MAIN(tst_ConnectionSettings)
#include "tst_ConnectionSettings.moc"
