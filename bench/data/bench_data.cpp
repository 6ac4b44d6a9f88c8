// The data layer against plain Qt SQL on the embedded database, in one run:
// 100,000 parameterised inserts (one prepared statement, one transaction) and the open
// of a 100,000-row query. Prints both figures and their ratio; best of three runs each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "platform/data/Database.h"
#include "platform/data/Query.h"

namespace {
// Both the plain and the layer loops insert this many rows, and the check before printing expects
// both selects to return the same number.
constexpr int kRows = 100000;

// Returns the smallest time in milliseconds. The timer starts after prepare() has returned, so
// emptying the table is not part of the figure. The start value of 1e300 is above what a real run
// can take, so the first run replaces it.
double bestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Ends the whole process on the first failed step, so no ratio is ever printed from a partial run.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QSqlDatabase sql = QSqlDatabase::addDatabase("QSQLITE", "bench");
    sql.setDatabaseName(dir.filePath("bench.db"));
    check(sql.open(), "open");
    QSqlQuery setup(sql);
    setup.exec("PRAGMA journal_mode=WAL");
    setup.exec("PRAGMA synchronous=NORMAL");
    check(setup.exec("CREATE TABLE T (ID NUMERIC, NOME TEXT, VALOR NUMERIC, DIA TEXT)"), "create");

    // Runs before every insert run, plain or layer. Nothing empties the table after the last layer
    // run, so the selects below find exactly the kRows rows which that run committed.
    auto empty = [&] { check(QSqlQuery(sql).exec("DELETE FROM T"), "delete"); };
    const QString insertText = "INSERT INTO T (ID, NOME, VALOR, DIA) VALUES (?, ?, ?, ?)";
    const QDate day(2026, 12, 1);

    const double plainInsert = bestOf(3, empty, [&] {
        sql.transaction();
        QSqlQuery q(sql);
        q.prepare(insertText);
        // The values follow from i alone and match the layer's loop below, so both sides store the
        // same rows. For i = 31 that is VALOR 38.75 and the day 2026-12-02, as 31 % 30 = 1.
        for (int i = 0; i < kRows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("LANCAMENTO %1").arg(i));
            q.bindValue(2, i * 1.25);
            q.bindValue(3, day.addDays(i % 30).toString(Qt::ISODate));
            check(q.exec(), "plain insert");
        }
        sql.commit();
    });

    // Carries the connection name given to addDatabase above.
    ExtratoSessionHandle handle{"bench"};
    Database db;
    db.SetHandle(&handle);
    const double layerInsert = bestOf(3, empty, [&] {
        db.StartTransaction();
        Query q(db);
        q.SQL().SetText("INSERT INTO T (ID, NOME, VALOR, DIA) VALUES (:ID, :NOME, :VALOR, :DIA)");
        // The four parameters are looked up by name once, before the loop, so the cost per row is
        // setting values and executing, not searching names.
        Param& id = q.ParamByName("ID");
        Param& nome = q.ParamByName("NOME");
        Param& valor = q.ParamByName("VALOR");
        Param& dia = q.ParamByName("DIA");
        for (int i = 0; i < kRows; ++i) {
            id.SetAsInteger(i);
            nome.SetAsString(QStringLiteral("LANCAMENTO %1").arg(i));
            valor.SetAsCurrency(i * 1.25);
            dia.SetAsDate(day.addDays(i % 30));
            q.ExecSQL();
        }
        db.Commit();
    });

    const QString selectText = "SELECT ID, NOME, VALOR, DIA FROM T ORDER BY ID";
    auto nothing = [] {};
    std::vector<std::vector<QVariant>> plainRows;
    const double plainOpen = bestOf(3, nothing, [&] {
        plainRows.clear();
        QSqlQuery q(sql);
        // Forward-only lets the driver drop each row after it is read; the rows are kept in
        // plainRows instead.
        q.setForwardOnly(true);
        check(q.exec(selectText), "plain select");
        while (q.next()) {
            // Converting the values is part of the measured time, including parsing the ISO text
            // back into a QDate.
            std::vector<QVariant> row(4);
            row[0] = q.value(0).toDouble();
            row[1] = q.value(1).toString();
            row[2] = q.value(2).toDouble();
            row[3] = QDate::fromString(q.value(3).toString(), Qt::ISODate);
            plainRows.push_back(std::move(row));
        }
    });

    int layerCount = 0;
    const double layerOpen = bestOf(3, nothing, [&] {
        Query q(db);
        q.SQL().SetText(selectText);
        q.AddField("ID", FieldType::Integer);
        q.AddField("NOME", FieldType::String);
        q.AddField("VALOR", FieldType::Currency);
        q.AddField("DIA", FieldType::Date);
        q.Open();
        layerCount = q.RecordCount();
    });
    // Looks at the last run of each side, since plainRows is cleared and layerCount overwritten
    // per run.
    check(layerCount == kRows && plainRows.size() == size_t(kRows), "row counts");

    std::printf("Data layer against plain Qt SQL, SQLite (WAL), %d rows, best of 3\n", kRows);
    std::printf("%-26s %10s %10s %7s\n", "work", "plain ms", "layer ms", "ratio");
    std::printf("%-26s %10.1f %10.1f %7.2f\n", "parameterised inserts", plainInsert, layerInsert,
                layerInsert / plainInsert);
    std::printf("%-26s %10.1f %10.1f %7.2f\n", "open 100,000-row query", plainOpen, layerOpen,
                layerOpen / plainOpen);
    return 0;
}
