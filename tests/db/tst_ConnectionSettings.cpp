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
    void withoutSecrets_data();
    void withoutSecrets();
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

// Refused without quoting the string: a malformed part may be a piece of a password.
void tst_ConnectionSettings::malformedStringsAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("key without value sign") << "host /tmp";
    QTest::newRow("unterminated quote") << "password='Secret";
    QTest::newRow("port not a number") << "port=Secret";
    // A ';' would let one option smuggle in another in the driver's option list.
    QTest::newRow("separator inside an option") << "sslmode='require;requiressl=0'";
    QTest::newRow("a colon for the equals sign") << "host=/tmp password:Secret";
    QTest::newRow("a password with a blank, unquoted") << "password=my Secret dbname=x";
    QTest::newRow("a URI") << "postgresql://u:Secret@/db?host=/tmp";
    QTest::newRow("a URI after blanks") << "  postgres://u:Secret@localhost/db";
}

void tst_ConnectionSettings::malformedStringsAreRefused() {
    QFETCH(QString, text);
    try {
        ConnectionSettings::postgres(text);
        QFAIL("accepted");
    } catch (const Error& error) {
        QVERIFY2(!error.message().contains(u"secret", Qt::CaseInsensitive),
                 qPrintable(error.message()));
    }
}

// What the server or a message may quote of a connection string loses its passwords,
// and nothing else.
void tst_ConnectionSettings::withoutSecrets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("redacted");
    QTest::newRow("libpq quoting a URI as an option")
        << "invalid connection option \"postgresql://u:secret@/db?host\""
        << "invalid connection option \"postgresql://u:***@/db?host\"";
    QTest::newRow("a colon for the equals sign")
        << "missing \"=\" after \"password:Secret\" in connection info string"
        << "missing \"=\" after \"password:***\" in connection info string";
    QTest::newRow("quoted, with an escaped quote and blanks")
        << "host=x PASSWORD = 'it\\'s a Secret' dbname=y"
        << "host=x PASSWORD = *** dbname=y";
    QTest::newRow("unterminated quote") << "role_password='a Secret"
                                        << "role_password=***";
    QTest::newRow("in a URI's query") << "postgresql:///db?password=Secret&host=/tmp"
                                      << "postgresql:///db?password=***&host=/tmp";
    QTest::newRow("a URI password with '@' and a blank")
        << "postgres://u:Se@cret Secret@localhost/db"
        << "postgres://u:***@localhost/db";
    QTest::newRow("no secret") << "password authentication failed for user \"u\" (host=/tmp)"
                               << "password authentication failed for user \"u\" (host=/tmp)";
}

void tst_ConnectionSettings::withoutSecrets() {
    QFETCH(QString, text);
    QTEST(ConnectionSettings::withoutSecrets(text), "redacted");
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
