// The host program's session rows: the connection parameters that are no secret, the
// language and the company, read back by the module; a password never reaches the table.
#include <QSqlQuery>
#include <QTest>
#include <stdexcept>

#include "ConnectionSettings.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "TestDatabase.h"
#include "platform/Errors.h"
#include "shell/U_Datamodule_Library.h"

class TestHostSession : public QObject {
    Q_OBJECT
private slots:
    void parametersCarryNoPassword() {
        const ConnectionSettings pg = ConnectionSettings::postgres(
            "host=/tmp/pg port=5433 dbname=empresa user=financeiro password=segredo "
            "role_password=outro");
        const QStringList lines = HostSession::sessionParameters(pg, 3, 2);
        QCOMPARE(lines, QStringList({"DRIVER=POSTGRES", "SERVER NAME=/tmp/pg", "PORT=5433",
                                     "DATABASE NAME=empresa", "USER NAME=financeiro", "LANGUAGE=3",
                                     "DEFAULT COMPANY=2"}));
        QVERIFY(!lines.join(' ').contains("segredo"));
        QVERIFY(!lines.join(' ').contains("outro"));
    }

    // Neither a stray word of an unquoted --pg string nor the server's answer to a
    // malformed one reaches the host's message with a password.
    void messagesCarryNoPassword() {
        try {
            HostOptions::parse({"extrato-host", "--pg", "host=/tmp", "password=Secret"});
            QFAIL("a stray word was taken");
        } catch (const std::runtime_error& error) {
            QVERIFY2(!QString::fromUtf8(error.what()).contains(u"Secret"), error.what());
        }
        try {
            HostSession host(ConnectionSettings::postgres("host=/nonexistent password:Secret=1"),
                             1);
            QFAIL("connected");
        } catch (const Error& error) {
            QVERIFY2(!error.message().contains(u"secret", Qt::CaseInsensitive),
                     qPrintable(error.message()));
        }
    }

    void moduleReadsWhatTheHostDeposits() {
        TestDatabase server(TestDatabase::Content::Demo, TestDatabase::Storage::TemporaryFolder);
        const QSqlDatabase db = server.database();
        const ConnectionSettings settings =
            server.isPostgres()
                ? ConnectionSettings::postgres(
                      QString("host='%1' dbname='%2' user='%3'%4")
                          .arg(db.hostName(), db.databaseName(), db.userName(),
                               db.port() > 0 ? " port=" + QString::number(db.port()) : QString()))
                : ConnectionSettings::sqlite(db.databaseName());
        {
            HostSession host(settings, 2);
            host.depositSessionParameters(3);
            // stale rows of an earlier run are replaced, not added to
            host.depositSessionParameters(3);

            TDataModule_Library module;
            DataModule_Library = &module;
            module.Database1.SetHandle(host.handle());
            QCOMPARE(EmpresaAtual(), 2); // the host's session
            const QStringList params =
                module.CarregaParametrosSessao().split('\n', Qt::SkipEmptyParts);
            QCOMPARE(params, HostSession::sessionParameters(settings, 3, 2));

            // the rows are enough for the module to log in by itself
            TDataModule_Library own;
            own.Database1.SetParams(params);
            DataModule_Library = &own;
            QCOMPARE(EmpresaAtual(), 2);
            QVERIFY(own.Database1.connection().connectionName() !=
                    QString(host.handle()->connectionName));
            DataModule_Library = nullptr;
        }
    }
};

QTEST_GUILESS_MAIN(TestHostSession)
#include "tst_hostsession.moc"
