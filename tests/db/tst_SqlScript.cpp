// Cutting schema scripts into statements.
#include "SqlScript.h"

#include <QtTest>

// Qt Test runs split() once for each row of split_data(), so a new case needs only a new row.
class tst_SqlScript : public QObject {
    Q_OBJECT

private slots:
    void split_data();
    void split();
};

void tst_SqlScript::split_data() {
    // Names and types here must match the QFETCH lines in split().
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("plain") << "CREATE TABLE A (X INT);\nINSERT INTO A VALUES (1);"
                           << QStringList{"CREATE TABLE A (X INT)", "INSERT INTO A VALUES (1)"};
    // The blank piece between two semicolons gives no entry, and the script's end closes the last
    // statement.
    QTest::newRow("last without semicolon, blanks between")
        << "SELECT 1;\n\n  ;\nSELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
    QTest::newRow("semicolons in quotes and identifiers")
        << "INSERT INTO A VALUES ('a;b', 'it''s; fine');SELECT \"x;y\" FROM A;"
        << QStringList{"INSERT INTO A VALUES ('a;b', 'it''s; fine')", "SELECT \"x;y\" FROM A"};
    QTest::newRow("comments hide semicolons and quotes; comment-only pieces dropped")
        << "-- it's a comment; really\nSELECT 1 /* a ; 'b */;\n-- only a comment;\n"
        << QStringList{"-- it's a comment; really\nSELECT 1 /* a ; 'b */"};
    QTest::newRow("dash dash inside text is text")
        << "SELECT '--;' ;SELECT 2;" << QStringList{"SELECT '--;'", "SELECT 2"};
    // Inside $body$ only the same tag closes the body, so the "$$;" there neither ends it nor
    // cuts.
    QTest::newRow("dollar bodies")
        << "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql;\n"
           "CREATE FUNCTION g() RETURNS text AS $body$ SELECT '$$;'; $body$ LANGUAGE sql;"
        << QStringList{
               "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql",
               "CREATE FUNCTION g() RETURNS text AS $body$ SELECT '$$;'; $body$ LANGUAGE sql"};
    QTest::newRow("positional parameters are not dollar quotes")
        << "SELECT $1;SELECT 2;" << QStringList{"SELECT $1", "SELECT 2"};
    // The first END closes CASE, not BEGIN; taking it for the trigger's end would cut before
    // DELETE.
    QTest::newRow("trigger body with CASE")
        << "CREATE TRIGGER T AFTER INSERT ON A BEGIN UPDATE A SET X = CASE WHEN X > 0 THEN 1 "
           "ELSE 0 END; DELETE FROM B; END;\nSELECT 3;"
        << QStringList{"CREATE TRIGGER T AFTER INSERT ON A BEGIN UPDATE A SET X = CASE WHEN X > 0 "
                       "THEN 1 ELSE 0 END; DELETE FROM B; END",
                       "SELECT 3"};
    QTest::newRow("BEGIN outside a trigger is a plain word")
        << "BEGIN;\nSELECT 1;\nEND;" << QStringList{"BEGIN", "SELECT 1", "END"};
}

void tst_SqlScript::split() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    // The lists must match in order and to the character, so a leftover semicolon or outer blank
    // fails the row.
    QCOMPARE(SqlScript::split(script), statements);
}

QTEST_GUILESS_MAIN(tst_SqlScript)
#include "tst_SqlScript.moc"
