/*
 * Checks two helpers for SQL with named parameters. toPositionalSql turns each :name into a ? and
 * returns the names in the order of their marks, so that values can be bound by position;
 * distinctParameterNames reduces such a list to one entry per name. The rows of positional_data
 * pair an input with the exact text and names expected, and positional() compares both for each
 * row.
 */
#include <QTest>

#include "platform/data/SqlText.h"

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void positional_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("plain") << "SELECT * FROM T WHERE ID = :ID"
                               << "SELECT * FROM T WHERE ID = ?" << QStringList{"ID"};
        // A repeated name yields one ? and one entry per use, each in its own spelling; nothing is
        // merged at this step.
        QTest::newRow("repeated, any case")
            << "WHERE A = :Conta OR B = :CONTA"
            << "WHERE A = ? OR B = ?" << QStringList{"Conta", "CONTA"};
        QTest::newRow("numeric name") << "select f(:1) from dual"
                                      << "select f(?) from dual" << QStringList{"1"};
        QTest::newRow("colon in text") << "WHERE H = 'HORA 10:30' AND X = :X"
                                       << "WHERE H = 'HORA 10:30' AND X = ?" << QStringList{"X"};
        QTest::newRow("doubled quote in text")
            << "WHERE H = 'D''AGUA :NAO' AND X = :X"
            << "WHERE H = 'D''AGUA :NAO' AND X = ?" << QStringList{"X"};
        QTest::newRow("quoted identifier")
            << "SELECT \"A:B\" FROM T WHERE C = :C"
            << "SELECT \"A:B\" FROM T WHERE C = ?" << QStringList{"C"};
        // The comment goes but its line break stays, so the FROM behind it is not swallowed.
        QTest::newRow("line comment") << "SELECT 1 -- :NAO\nFROM T WHERE A=:A"
                                      << "SELECT 1 \nFROM T WHERE A=?" << QStringList{"A"};
        // One space takes the place of the whole comment, hence the line holding a single space.
        QTest::newRow("block comment marker")
            << "SELECT 1 FROM T\n/* Clausula WHERE :X */\nWHERE A = :A"
            << "SELECT 1 FROM T\n \nWHERE A = ?" << QStringList{"A"};
        // Neither :: nor := starts a parameter.
        QTest::newRow("cast and assignment")
            << "SELECT x::text, :P FROM T; v := 1"
            << "SELECT x::text, ? FROM T; v := 1" << QStringList{"P"};
        QTest::newRow("old value") << "WHERE ID = :OLD_ID"
                                   << "WHERE ID = ?" << QStringList{"OLD_ID"};
        // Text without a closing quote runs to the end, so :A counts as text.
        QTest::newRow("unterminated text is kept") << "SELECT ':A"
                                                   << "SELECT ':A" << QStringList{};
    }
    void positional() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const PositionalSql out = toPositionalSql(sql);
        QCOMPARE(out.text, expected);
        QCOMPARE(out.names, names);
    }

    void distinctNamesIgnoreCase() {
        // The first spelling wins and the order of first appearance is kept.
        QCOMPARE(distinctParameterNames({"Conta", "DATA", "CONTA", "data", "X"}),
                 (QStringList{"Conta", "DATA", "X"}));
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
