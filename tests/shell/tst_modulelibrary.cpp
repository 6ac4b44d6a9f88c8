// The built module library, loaded with QLibrary and driven through its three exports in
// the host's order, on the host's session.
#include <QLibrary>
#include <QSqlQuery>
#include <QTest>

#include "ModalDriver.h"
#include "TestDatabase.h"
#include "module/ExtratoBancario.h"

class TestModuleLibrary : public QObject {
    Q_OBJECT
private slots:
    void hostCallsTheExportsInOrder() {
        TestDatabase server;
        {
            QSqlQuery rows(server.database());
            QVERIFY(rows.exec("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) "
                              "VALUES ('*BDE*LANGUAGE', '1', 1)"));
        }
        QLibrary library(QStringLiteral(EXTRATO_MODULE_PATH));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        auto dbSync = reinterpret_cast<DBSyncFunction>(library.resolve("DBSync"));
        auto showScreen =
            reinterpret_cast<ExFExtratoBancarioFunction>(library.resolve("Ex_F_ExtratoBancario"));
        auto libExit = reinterpret_cast<LibExitFunction>(library.resolve("LibExit"));
        QVERIFY(dbSync && showScreen && libExit);
        // the load-time dialogs exist, hidden
        QVERIFY(QApplication::topLevelWidgets().size() >= 5);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());

        dbSync(nullptr, server.sessionHandle(), nullptr);
        QSqlQuery left(server.database());
        QVERIFY(left.exec("SELECT COUNT(*) FROM KORVA.KORVA_SESSION"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0); // read and deleted on the host's session
        left.finish();

        QString title;
        auto shown = ModalDriver::whenModal([&](QWidget* screen) {
            QCOMPARE(screen->objectName(), QString("F_ExtratoBancario"));
            title = screen->windowTitle();
            screen->close();
        });
        showScreen(nullptr, 1); // returns once the screen is closed
        QVERIFY(shown.ran());
        QCOMPARE(title, QString("Lançamento de Extrato Bancário"));

        libExit();
        libExit(); // frees nothing twice
        QVERIFY(library.unload());
    }
};

QTEST_MAIN(TestModuleLibrary)
#include "tst_modulelibrary.moc"
