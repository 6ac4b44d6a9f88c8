// The text helpers the screens and parsers share, and the check that keeps names put into
// statement text to plain identifiers.
#include <QTest>

#include "platform/Errors.h"
#include "shell/U_Datamodule_Library.h"

// Checks the text helpers and the identifier check through two table-driven tests: Qt runs each
// method once per row of the table its _data partner fills. The helper rows already hold the
// computed result, because the calls run while the table is being built, so helpers only compares
// two strings. The identifier rows hold bare names, since checkIdentifier reports a refusal by
// throwing and has to be called inside the test body.
class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void helpers_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        const QString padded = QStringLiteral("    ab  ");
        QTest::newRow("TiraEspacos both ends") << TiraEspacos(padded) << "ab";
        QTest::newRow("TiraEspacosInicio all leading") << TiraEspacosInicio(padded) << "ab  ";
        QTest::newRow("TiraEspacosFim all trailing") << TiraEspacosFim(padded) << "    ab";
        // The leading tab stays and one trailing blank goes; the blank before the newline also
        // stays, because the newline after it stops the trimming.
        QTest::newRow("only spaces are blanks") << TiraEspacos("\tab \n ") << "\tab \n";
        QTest::newRow("TiraEspacos blank text") << TiraEspacos("   ") << "";
        QTest::newRow("ZerosEsquerda fills") << ZerosEsquerda("123", 6) << "000123";
        QTest::newRow("ZerosEsquerda never cuts") << ZerosEsquerda("1234567", 6) << "1234567";
        // zeros counted on the text as given (3 long), then the trimmed text
        QTest::newRow("ZerosEsquerda untrimmed length") << ZerosEsquerda(" 12", 5) << "0012";
        QTest::newRow("ZerosEsquerda empty") << ZerosEsquerda("", 3) << "000";
        QTest::newRow("ReplicaCaractere") << ReplicaCaractere(u'*', 3) << "***";
        QTest::newRow("ReplicaCaractere zero") << ReplicaCaractere(u'*', 0) << "";
        QTest::newRow("ReplicaCaractere negative") << ReplicaCaractere(u'*', -2) << "";
        // The outer dashes become blanks and are not trimmed, so six characters go in and six come
        // out.
        QTest::newRow("TrocaCaractere every one")
            << TrocaCaractere("-12-3-", u'-', u' ') << " 12 3 ";
        QTest::newRow("TrocaCaractere absent") << TrocaCaractere("123", u'-', u' ') << "123";
        QTest::newRow("IIf true") << IIf(1, "a", "b").toString() << "a";
        QTest::newRow("IIf false") << IIf(QVariant(false), "a", "b").toString() << "b";
    }
    void helpers() {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void identifiers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("schema and table") << "KORVA_FIN.CONTA_CORRENTE" << true;
        QTest::newRow("lower case column") << "plano_contas_unificado" << true;
        QTest::newRow("underscore first") << "_X1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digit first") << "1ABC" << false;
        QTest::newRow("blank inside") << "CODIGO EMPRESA" << false;
        QTest::newRow("second statement") << "X; DELETE FROM KORVA.USUARIO" << false;
        QTest::newRow("comment") << "X--" << false;
        QTest::newRow("quoted") << "\"X\"" << false;
        QTest::newRow("expression") << "(SELECT 1)" << false;
        // Ç and Ã are letters in Unicode, yet the name is refused: only unaccented letters are
        // accepted.
        QTest::newRow("accented letter") << "DESCRIÇÃO" << false;
    }
    void identifiers() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        bool passed = true;
        try {
            checkIdentifier(name);
        } catch (const Error& error) {
            // A refusal has to quote the refused name in its message, so that the caller can tell
            // which name was wrong.
            passed = false;
            QVERIFY(error.message().contains(name));
        }
        QCOMPARE(passed, accepted);
    }
};

// No widget is created here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
