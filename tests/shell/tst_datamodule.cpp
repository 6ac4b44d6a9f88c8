// The data module on the host's session: the session parameters, the shared helper
// queries, the own login's after-connect work, and the two helpers screens use on their
// records and controls.
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "TestDatabase.h"
#include "platform/Errors.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"

namespace {
// Keys for the rows these tests put into KORVA.CLAUSULA_IN. init() deletes the rows of these two
// keys, so a test that uses another key has to clean up after itself.
const int kChave = 9301;
const int kOutraChave = 9302;
} // namespace

// One database and one global data module serve all the slots, so a company, a language or a table
// row changed in one slot is still changed in the next. init() puts back only an open transaction,
// the session rows and the two keys; a test that changes anything else has to restore it.
class TestDataModule : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;

    // Runs a statement through QSqlQuery on the host's connection and not through the module, so
    // that results can be checked without the code under test. The values are bound by position to
    // the ? marks. A statement that fails ends the whole program, since later checks would mean
    // nothing.
    QSqlQuery host(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(server->database());
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            qFatal("%s", qPrintable(sql));
        return q;
    }
    // Meant for SELECT COUNT(*), which gives one row in any case; that is why the result of next()
    // is not looked at.
    int count(const QString& sql) {
        QSqlQuery q = host(sql);
        q.next();
        return q.value(0).toInt();
    }
    // The statement has no ORDER BY, so the names are sorted here. Expected lists must follow the
    // same order, by character code: *BDE_TAIL comes before *bde*LOWER, because capitals come
    // before small letters.
    QStringList remainingNames() {
        QSqlQuery q = host("SELECT NAME FROM KORVA.KORVA_SESSION");
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        names.sort();
        return names;
    }
    // order goes into N_VALUE, which sets the place of the parameter in the text that
    // CarregaParametrosSessao returns.
    void session(const QString& name, const QVariant& value, const QVariant& order) {
        host("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (?, ?, ?)",
             {name, value, order});
    }

private slots:
    void initTestCase() {
        // The database is kept in a temporary folder and not in memory because
        // ownLoginRunsTheAfterConnectWork opens a second session on it and skips its rows for an
        // in-memory database.
        server = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                                TestDatabase::Storage::TemporaryFolder);
        DataModule_Library = new TDataModule_Library;
        Data_Base().SetHandle(server->sessionHandle());
    }
    void cleanupTestCase() {
        // The module goes before the database whose session it uses. Deleting it must also clear
        // the global pointer, which the next line checks.
        delete DataModule_Library;
        QVERIFY(!DataModule_Library);
        server.reset();
    }
    void init() {
        // A check that fails returns from its slot before the slot's own Rollback. The transaction
        // left open is ended here, before the deletes, so that it does not reach into the next
        // test.
        if (Data_Base().InTransaction())
            Data_Base().Rollback();
        host("DELETE FROM KORVA.KORVA_SESSION");
        host(QString("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE IN (%1, %2)")
                 .arg(kChave)
                 .arg(kOutraChave));
    }

    // Qt's own dialogs follow the module's language from the data module's creation on.
    void qtTextsFollowTheModulesLanguage() {
        // Puts the language back also when a check returns early, since the module is shared with
        // the slots that follow.
        const auto back = qScopeGuard(
            [] { DataModule_Library->siLangDispatcher_Main.setLanguage(LanguageId::Portuguese); });
        const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
        const QString portuguese = lookIn();
        QVERIFY(portuguese != "Look in:");
        DataModule_Library->siLangDispatcher_Main.setLanguage(LanguageId::Spanish);
        QVERIFY(lookIn() != "Look in:" && lookIn() != portuguese);
        // English is the language of Qt's own source texts, so translate() returns the text it was
        // asked for.
        DataModule_Library->siLangDispatcher_Main.setLanguage(LanguageId::English);
        QCOMPARE(lookIn(), "Look in:");
    }

    // The rows are inserted out of order and the numbers 1 to 4 decide the result: USER NAME comes
    // before LANGUAGE although it is added after it. Names lose *BDE* wherever it occurs, so
    // *BDE*A*BDE*B becomes AB. Reading also deletes the rows it used, so the text can be fetched
    // only once.
    void sessionParametersAreReadInOrderAndDeleted() {
        session("*BDE*LANGUAGE", "3", 2);
        session("*BDE*USER NAME", "KORVA", 1);
        session("*BDE*A*BDE*B", "v", 3); // every occurrence of the prefix goes
        // A null value still produces its line, with nothing after the equals sign.
        session("*BDE*EMPTY", QVariant(QMetaType::fromType<QString>()), 4);
        session("*bde*LOWER", "x", 5); // another prefix: not the host's row
        session("X*BDE*Y", "y", 0);    // not a prefix
        session("*BDE_TAIL", "z", 6);  // the asterisks are no wildcards
        QCOMPARE(DataModule_Library->CarregaParametrosSessao(),
                 QString("USER NAME=KORVA\nLANGUAGE=3\nAB=v\nEMPTY="));
        QCOMPARE(remainingNames(), QStringList({"*BDE_TAIL", "*bde*LOWER", "X*BDE*Y"}));
        // nothing left to read: an empty text, and the other rows stay
        QCOMPARE(DataModule_Library->CarregaParametrosSessao(), QString());
        QCOMPARE(remainingNames().size(), 3);
    }

    void nomeEmpresa_data() {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("nome");
        // Zero and negative codes stand for all companies, while a code without a row gives an
        // empty name and no error.
        QTest::newRow("all companies") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -5.0 << "<Todas>";
        // The accented letters have to be raised as well, so an upper case that knows only ASCII
        // would fail here.
        QTest::newRow("upper case") << 1.0 << "KORVA DEMONSTRAÇÃO INDÚSTRIA E COMÉRCIO LTDA";
        QTest::newRow("unknown") << 999.0 << "";
    }
    void nomeEmpresa() {
        QFETCH(double, codigo);
        QFETCH(QString, nome);
        QCOMPARE(NomeEmpresa(codigo), nome);
    }

    void companyOfTheSession() {
        DataModule_Library->SetEmpresa(2);
        QCOMPARE(EmpresaAtual(), 2);
        QVERIFY(!LogotipoEmpresa()); // the branch has no logo
        // Company 1 has to stay set at the end: the last test expects EmpresaAtual() to be 1 for
        // the shared module.
        DataModule_Library->SetEmpresa(1);
        QCOMPARE(EmpresaAtual(), 1);
        const std::optional<QImage> logo = LogotipoEmpresa();
        QVERIFY(logo && !logo->isNull());
    }

    void logoThatIsNoPictureGivesNone() {
        // The logo is overwritten inside a transaction and rolled back, so the demo company keeps
        // its picture for the other tests.
        Data_Base().StartTransaction();
        Data_Base().exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = 1",
                         {QByteArray("not a picture")});
        QVERIFY(!LogotipoEmpresa());
        Data_Base().Rollback();
    }

    void serverClock() {
        // With the server an hour ahead, an answer taken from the local clock would be 3600
        // seconds off. The offset is set back right after the reading, before a check can leave
        // the slot. The five seconds allow for the time between the two readings.
        server->setServerClockOffset(3600);
        const QDateTime servidor = DataServidor();
        server->setServerClockOffset(0);
        const qint64 ahead = QDateTime::currentDateTime().secsTo(servidor);
        QVERIFY2(qAbs(ahead - 3600) <= 5, qPrintable(QString::number(ahead)));
    }

    void buscaValor() {
        const QString table = "KORVA_FIS.EMPRESA";
        // The arguments are the table, the column wanted, the column compared and its value; here
        // the company name leads to the code 2. The value may be text, a double or an integer: 1.0
        // and 1 find the same company below.
        QCOMPARE(BuscaValor(table, "CODIGO_EMPRESA", "RAZAO_SOCIAL",
                            "Korva Demonstração Filial Campinas")
                     .toInt(),
                 2);
        QCOMPARE(BuscaValor(table, "NOME_FANTASIA", "CODIGO_EMPRESA", 1.0).toString(),
                 QString("Korva Demo"));
        // the condition is a second line that narrows the row
        QCOMPARE(BuscaValor(table, "NOME_FANTASIA", "CODIGO_EMPRESA", 1, "CNPJ LIKE '%0001%'")
                     .toString(),
                 QString("Korva Demo"));
        // The condition is joined to the key and does not replace it. No row is both company 1 and
        // company 2, so the result is null, as it is for the unknown code 777.
        QVERIFY(BuscaValor(table, "NOME_FANTASIA", "CODIGO_EMPRESA", 1, "codigo_empresa = '2'")
                    .isNull());
        QVERIFY(BuscaValor(table, "NOME_FANTASIA", "CODIGO_EMPRESA", 777).isNull());
    }

    void buscaValorRefusesStatementText_data() {
        // Names of tables and columns and a free condition cannot be bound as parameters; they
        // become part of the statement's text. Each row puts something more than a name or a
        // condition into one of these three places and expects an Error.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("condition");
        QTest::newRow("table") << "KORVA_FIS.EMPRESA WHERE 1=1 OR"
                               << "NOME_FANTASIA"
                               << "";
        QTest::newRow("column") << "KORVA_FIS.EMPRESA"
                                << "(SELECT USUARIO FROM KORVA.USUARIO)"
                                << "";
        QTest::newRow("second statement") << "KORVA_FIS.EMPRESA"
                                          << "NOME_FANTASIA"
                                          << "1=1; DELETE FROM KORVA.USUARIO";
        QTest::newRow("comment") << "KORVA_FIS.EMPRESA"
                                 << "NOME_FANTASIA"
                                 << "1=1) --";
    }
    void buscaValorRefusesStatementText() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, condition);
        QVERIFY_THROWS_EXCEPTION(Error, BuscaValor(table, column, "CODIGO_EMPRESA", 1, condition));
    }

    void leConfiguracao() {
        QCOMPARE(LeConfiguracao("PLANO_CONTAS_UNIFICADO").toInt(), 0);
        // The name of the setting is a column of KORVA.CONFIG_KORVA and may be given in lower
        // case.
        QCOMPARE(LeConfiguracao("endereco_layout_txt").toString(),
                 QString("docs/layout-extrato-txt.md"));
        QVERIFY_THROWS_EXCEPTION(Error, LeConfiguracao("1 FROM KORVA.USUARIO --"));
        // The installation's settings are the owner's to change.
        server->executeAsOwner("DELETE FROM KORVA.CONFIG_KORVA");
        QVERIFY(LeConfiguracao("PLANO_CONTAS_UNIFICADO").isNull());
        // Writes the row back with the values checked above, because the database is shared with
        // the tests that follow.
        server->executeAsOwner("INSERT INTO KORVA.CONFIG_KORVA (PLANO_CONTAS_UNIFICADO, "
                               "ENDERECO_LAYOUT_TXT) VALUES (0, 'docs/layout-extrato-txt.md')");
    }

    void proximoSequencial() {
        // Blanks around the name are dropped: the second call, written without them, continues the
        // same sequence. The number must be exactly one higher, so nothing else may draw from the
        // sequence between the two calls.
        const double first = ProximoSequencial("  KORVA_FIN.SQ_EXTRATO_BANCARIO ");
        QCOMPARE(ProximoSequencial("KORVA_FIN.SQ_EXTRATO_BANCARIO"), first + 1);
        try {
            ProximoSequencial(" KORVA_FIN.SQ_NADA ");
            QFAIL("an unknown sequence was accepted");
        } catch (const Error& error) {
            // The message shows the name without the blanks it was passed with.
            QCOMPARE(error.message(), QString("Sequence KORVA_FIN.SQ_NADA não existe!"));
        }
        // a name that is no sequence name at all fails the same way, and sends nothing else
        QVERIFY_THROWS_EXCEPTION(Error, ProximoSequencial("X'); DELETE FROM KORVA.USUARIO; --"));
        QVERIFY(count("SELECT COUNT(*) FROM KORVA.USUARIO") > 0);
    }

    void insereClausulaIn_data() {
        QTest::addColumn<QVariant>("value");
        // Names the one value column that must receive the value. An empty name marks a type that
        // must be refused.
        QTest::addColumn<QString>("column");
        QTest::newRow("integer") << QVariant(42) << "NUMERO";
        QTest::newRow("byte") << QVariant::fromValue<uchar>(7) << "NUMERO";
        QTest::newRow("large integer") << QVariant::fromValue<qint64>(1234567890123) << "NUMERO";
        QTest::newRow("double") << QVariant(2.5) << "NUMERO";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 15)) << "DATA";
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2024, 3, 15), QTime(10, 30))) << "DATA";
        // The text looks like a date but must go into CARACTER: the type of the QVariant decides,
        // not its content.
        QTest::newRow("text") << QVariant("2024-03-15") << "CARACTER";
        QTest::newRow("boolean") << QVariant(true) << "";
        QTest::newRow("bytes") << QVariant(QByteArray("x")) << "";
    }
    void insereClausulaIn() {
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        if (column.isEmpty()) {
            try {
                InsereClausulaIn(kChave, value);
                QFAIL("the value was accepted");
            } catch (const Error& error) {
                QCOMPARE(error.message(), QString("Tipo de dado inválido!"));
            }
            // The refusal must come before anything is written, so no row may be left under the
            // key.
            QCOMPARE(
                count(
                    QString("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1").arg(kChave)),
                0);
            return;
        }
        InsereClausulaIn(kChave, value);
        // the value is found again through the column of its type, compared as that type,
        // and the other two columns stay empty
        QStringList where{"CHAVE = :CHAVE"};
        // For NUMERO this gives CHAVE = :CHAVE AND NUMERO = :VALOR AND DATA IS NULL AND CARACTER
        // IS NULL. A value that was also written to a second column would make the count 0.
        for (const QString c : {"NUMERO", "DATA", "CARACTER"})
            where << (c == column ? c + " = :VALOR" : c + " IS NULL");
        Query q(Data_Base());
        q.SQL().SetText("SELECT COUNT(*) AS N FROM KORVA.CLAUSULA_IN WHERE " + where.join(" AND "));
        q.ParamByName("CHAVE").SetAsInteger(kChave);
        // The integer, byte and large integer rows are compared as doubles too. 1234567890123 is
        // far below 2 to the power of 53, so the conversion loses nothing.
        if (column == "NUMERO")
            q.ParamByName("VALOR").SetAsFloat(value.toDouble());
        else
            q.ParamByName("VALOR").SetValue(value);
        q.Open();
        QCOMPARE(q.FieldByName("N").AsInteger(), 1);
    }

    // The first key gets a number and a text, so its rows use different columns and both have to
    // go.
    void excluiClausulaInRemovesOneKey() {
        InsereClausulaIn(kChave, 1);
        InsereClausulaIn(kChave, QString("a"));
        InsereClausulaIn(kOutraChave, 2);
        ExcluiClausulaIn(kChave);
        QCOMPARE(
            count(QString("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1").arg(kChave)),
            0);
        QCOMPARE(count(QString("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1")
                           .arg(kOutraChave)),
                 1);
    }

    // Takes one query through its states: no query, closed, open without a record, browsing,
    // editing and inserting. A record counts as changed when a field differs from what was loaded,
    // not as soon as Edit or Insert has been called.
    void registroAlterado() {
        QVERIFY(!RegistroAlterado(nullptr));
        Query q(Data_Base());
        q.SQL().SetText("SELECT CODIGO_EMPRESA, NOME_FANTASIA, LOGOTIPO FROM KORVA_FIS.EMPRESA "
                        "WHERE CODIGO_EMPRESA = :C");
        q.AddField("CODIGO_EMPRESA", FieldType::Integer);
        q.AddField("NOME_FANTASIA", FieldType::String);
        q.AddField("LOGOTIPO", FieldType::Blob);
        q.SetCachedUpdates(true);
        QVERIFY(!RegistroAlterado(&q)); // closed
        q.ParamByName("C").SetAsInteger(-1);
        q.Open();
        QVERIFY(!RegistroAlterado(&q)); // no current record
        q.Close();
        q.ParamByName("C").SetAsInteger(2);
        q.Open();
        QVERIFY(!RegistroAlterado(&q)); // browsing

        q.Edit();
        QVERIFY(!RegistroAlterado(&q));
        q.FieldByName("NOME_FANTASIA").SetAsString("Outra");
        QVERIFY(RegistroAlterado(&q));
        // This has to be exactly the name the demo database holds for company 2, otherwise the
        // record still counts as changed.
        q.FieldByName("NOME_FANTASIA").SetAsString("Korva Campinas");
        QVERIFY(!RegistroAlterado(&q)); // back to the loaded value
        q.FieldByName("LOGOTIPO").SetAsBlob(QByteArray("png"));
        QVERIFY(RegistroAlterado(&q));
        // Both the edit and the insert below end in Cancel and are not posted, so the company
        // table stays as it was.
        q.Cancel();

        q.Insert();
        QVERIFY(!RegistroAlterado(&q)); // every field still null
        q.FieldByName("NOME_FANTASIA").SetAsString("Nova");
        QVERIFY(RegistroAlterado(&q));
        q.Cancel();
    }

    void habilitaControles() {
        // The screen is the root parent and deletes the widgets made below, so the plain new calls
        // need no delete. inner lies inside panel to show that controls at a deeper level are
        // reached, and outside lies next to panel to show where the effect ends.
        QWidget screen;
        auto* panel = new QFrame(&screen);
        auto* inner = new QFrame(panel);
        auto* edit = new QLineEdit(inner);
        auto* button = new QPushButton("Grava", inner);
        auto* date = new QDateEdit(inner);
        auto* check = new QCheckBox(inner);
        auto* memo = new QPlainTextEdit(inner);
        auto* grid = new QTableView(panel);
        auto* group = new QGroupBox(panel);
        // isEnabled() is false for a child of a disabled group, so the check below uses
        // isEnabledTo(group), which leaves the group's own state out.
        auto* a = new QRadioButton("A", group);
        new QRadioButton("B", group);
        auto* lone = new QRadioButton("C", panel);
        auto* label = new QLabel("Conta", panel);
        auto* spin = new QSpinBox(panel);
        auto* outside = new QPushButton("Sair", &screen);

        HabilitaControles(panel, false);
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->isEnabled()); // its text can still be copied
        QVERIFY(!button->isEnabled());
        QVERIFY(!date->isEnabled());
        QVERIFY(!date->findChild<QLineEdit*>()->isReadOnly()); // one control, not its parts
        QVERIFY(!check->isEnabled());
        QVERIFY(!memo->isEnabled());
        QVERIFY(!grid->isEnabled());
        QVERIFY(!group->isEnabled());
        // radio buttons are left as they are (a group's go with their group)
        QVERIFY(a->isEnabledTo(group) && lone->isEnabled());
        QVERIFY(label->isEnabled());
        QVERIFY(spin->isEnabled());
        QVERIFY(panel->isEnabled() && inner->isEnabled());
        QVERIFY(outside->isEnabled()); // not inside the container

        HabilitaControles(panel, true);
        QVERIFY(!edit->isReadOnly());
        for (QWidget* w : QList<QWidget*>{button, date, check, memo, grid, group})
            QVERIFY2(w->isEnabled(), w->metaObject()->className());
    }

    void ownLoginRunsTheAfterConnectWork_data() {
        QTest::addColumn<QString>("defaultCompany");
        QTest::addColumn<int>("company");
        // A default company that is missing or not a number falls back to company 1.
        QTest::addColumn<QByteArray>("rolePassword");
        QTest::newRow("given") << "2" << 2 << QByteArray();
        QTest::newRow("missing") << "" << 1 << QByteArray();
        QTest::newRow("not a number") << "dois" << 1 << QByteArray();
        QTest::newRow("with the role's password") << "2" << 2 << QByteArray("segredo");
    }
    void ownLoginRunsTheAfterConnectWork() {
        QFETCH(QString, defaultCompany);
        QFETCH(int, company);
        QFETCH(QByteArray, rolePassword);
        const QByteArray savedPassword = qgetenv("EXTRATO_ROLE_PASSWORD");
        // The variable is set before the second module logs in. It belongs to the whole process,
        // so the guard below puts the old value back however the slot ends, QSKIP included.
        qputenv("EXTRATO_ROLE_PASSWORD", rolePassword);
        const auto restore = qScopeGuard([&] { qputenv("EXTRATO_ROLE_PASSWORD", savedPassword); });
        // A second data module logs in by itself with the host's parameters: the same
        // database, not the same session.
        const QSqlDatabase db = server->database();
        QStringList params;
        if (server->isPostgres()) {
            params << "DRIVER=POSTGRES"
                   << "SERVER NAME=" + db.hostName() << "DATABASE NAME=" + db.databaseName()
                   << "USER NAME=" + db.userName();
            // Qt reports -1 when no port was set; the parameter is then left out.
            if (db.port() > 0)
                params << "PORT=" + QString::number(db.port());
        } else {
            if (db.databaseName() == ":memory:")
                QSKIP("an in-memory database has no second session");
            params << "DRIVER=SQLITE"
                   << "DATABASE NAME=" + db.databaseName();
        }
        // The row called missing leaves the parameter out altogether and does not send it empty.
        if (!defaultCompany.isEmpty())
            params << "DEFAULT COMPANY=" + defaultCompany;

        // The helper functions work on the global module, so the pointer is moved to the second
        // module for a while and the shared one is remembered here.
        TDataModule_Library* shared = DataModule_Library;
        {
            TDataModule_Library own;
            own.Database1.SetParams(params);
            DataModule_Library = &own;
            // Nothing opens the connection explicitly. Asking for the company is the first use,
            // and the next line checks that it led to a login.
            QCOMPARE(EmpresaAtual(), company);
            QVERIFY(own.Database1.Connected());
            QVERIFY(own.Database1.connection().connectionName() !=
                    QString(server->sessionHandle()->connectionName));
            // The pointer goes back while own still exists, so the global does not refer to a
            // destroyed module.
            DataModule_Library = shared;
        }
        QCOMPARE(EmpresaAtual(), 1); // the host's session kept its company
    }
};

// A full QApplication is needed because habilitaControles builds widgets.
QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
