// import_bench: the whole road of an import, as whole `extrato` processes, against the
// floor of what the database itself needs for the same rows.
//
//   import_bench [--sizes 10000,100000,1000000] [--layouts febraban,txt,ofx]
//                [--backends sqlite,pg] [--pg "key=value ..."] [--days 22] [--runs 1]
//                [--dir DIR]
//
// For each backend a bench database is built with `extrato demo` (SQLite: a file in DIR;
// PostgreSQL: a new database on the server of --pg or EXTRATO_TEST_PG, dropped at the
// end). For each layout and size, a clean file (every history registered for the bank of
// a demo account, the agency and account of that account) and a dirty one (a quarter of
// the lines with a history nobody registered) are generated with the movements spread
// over --days days. Timed in the same run:
//   - `extrato check` of the clean and of the dirty file (exit 0 and 1);
//   - `extrato import` of the clean file (exit 0), whose statements are deleted again
//     afterwards, with the process's peak memory (and the clean check's), against the
//     cap of 1.5 times the file's size and 128 MiB;
//   - the floor: one transaction that inserts the same number of staging rows and item
//     rows, and one statement per day with its copy of the file. On SQLite it is the
//     plain bulk insert, Python's sqlite3 `executemany` (floor.py beside this file,
//     committed, then deleted again). On PostgreSQL, which has no Python driver here, it
//     runs in this process through Qt's driver, rolled back: the staging rows and the
//     items by multi-row INSERTs of 250 rows prepared once, the days' statements by one
//     INSERT, the file sent once into the first day's statement (in 4 MiB pieces appended
//     on the server: the driver sends a bound value as escaped text, ten times its size)
//     and copied on the server into the other days' by one UPDATE, as the import does.
// Prints Markdown: seconds, µs per line, the growth for ten times the lines and the
// ratio of the import to the floor.
#include "BankFileGenerator.h"
#include "BenchProcess.h"
#include "ConnectionSettings.h"
#include "HostDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char* const kLayouts[] = {"febraban", "txt", "ofx"};
const QDate kFirstDay(2025, 1, 2);

struct Backend {
    QString name;               // sqlite, pg
    QStringList databaseOption; // --sqlite FILE or --pg "…"
    ConnectionSettings settings;
};

QString extratoProgram() {
    return QStringLiteral(EXTRATO_EXECUTABLE);
}

void fail(const QString& message) {
    std::fprintf(stderr, "import_bench: %s\n", qPrintable(message));
    std::exit(1);
}

void exec(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        fail(sql + QStringLiteral(": ") + query.lastError().text());
}

// Drops what an import of the bench account posted, so the next import starts clean.
void deletePosted(const Backend& backend, int account) {
    QSqlDatabase db = HostDatabase::open(backend.settings, QStringLiteral("bench-clean"));
    {
        QSqlQuery q(db);
        exec(q, QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE "
                               "SEQUENCIAL_CONTA_CORRENTE = %1 AND DATA_MOVIMENTO >= '2025-01-01' "
                               "AND DATA_MOVIMENTO < '2026-01-01'")
                    .arg(account));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-clean"));
}

// Rows of `columns` values each, inserted with multi-row INSERTs of `batch` rows
// prepared once; `value(row, column)` gives each value.
template <typename Value>
void bulkInsert(QSqlDatabase& db, const QString& table, const QStringList& columns, int rows,
                Value value) {
    constexpr int batch = 250;
    QString tuple = QStringLiteral("(") + QStringList(columns.size(), "?").join(',') + ')';
    const auto statement = [&](int count) {
        QString sql =
            QStringLiteral("INSERT INTO ") + table + " (" + columns.join(", ") + ") VALUES ";
        for (int i = 0; i < count; ++i)
            sql += (i ? QStringLiteral(",") : QString()) + tuple;
        QSqlQuery q(db);
        if (!q.prepare(sql))
            fail(q.lastError().text());
        return q;
    };
    QSqlQuery full = statement(batch);
    for (int first = 0; first < rows; first += batch) {
        const int count = std::min(batch, rows - first);
        QSqlQuery last;
        QSqlQuery& q = count == batch ? full : (last = statement(count));
        int position = 0;
        for (int r = first; r < first + count; ++r)
            for (int c = 0; c < columns.size(); ++c)
                q.bindValue(position++, value(r, c));
        if (!q.exec())
            fail(table + QStringLiteral(": ") + q.lastError().text());
    }
}

// The floor on SQLite: the plain bulk insert of the same rows by Python's sqlite3 (see
// floor.py), of the file `file` written by `lines` lines over `days` days.
double pythonFloorSeconds(const Backend& backend, const BankFileGenerator::FileShape& shape,
                          int account, int lines, int days, const QString& file) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(FLOOR_SCRIPT), backend.settings.databaseName(), file,
                  QString::number(lines), QString::number(days), QString::number(account),
                  QString::number(shape.account.bank), QString::number(shape.account.agency),
                  QString::number(qint64(shape.account.number))});
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        fail(QStringLiteral("floor.py: ") + QString::fromLocal8Bit(python.readAllStandardError()));
    bool number = false;
    const double seconds =
        QString::fromLatin1(python.readAllStandardOutput()).trimmed().toDouble(&number);
    if (!number)
        fail(QStringLiteral("floor.py gave no time"));
    return seconds;
}

// The floor on PostgreSQL: what the database needs to take the rows of an import of
// `lines` lines over `days` days with the file `fileBytes`, in one transaction, rolled
// back.
double floorSeconds(const Backend& backend, const BankFileGenerator::FileShape& shape, int account,
                    int lines, int days, const QByteArray& fileBytes) {
    QSqlDatabase db = HostDatabase::open(backend.settings, QStringLiteral("bench-floor"));
    double seconds = 0;
    {
        QElapsedTimer timer;
        timer.start();
        if (!db.transaction())
            fail(db.lastError().text());
        const QString history = QStringLiteral("PAGTO FORNECEDOR");
        bulkInsert(
            db, QStringLiteral("KORVA_FIN.TEMP_EXTRATO_BANCARIO"),
            {"BANCO", "AGENCIA", "DIGITO_AGENCIA", "CONTA", "DIGITO_CONTA", "DATA_LANCAMENTO",
             "VALOR", "TIPO", "HISTORICO", "NUMERO_DOCUMENTO", "SALDO_INICIAL", "TOTAL_DEBITO",
             "TOTAL_CREDITO"},
            lines, [&](int row, int column) -> QVariant {
                switch (column) {
                case 0:
                    return shape.account.bank;
                case 1:
                    return shape.account.agency;
                case 2:
                    return QStringLiteral("2");
                case 3:
                    return qint64(shape.account.number);
                case 4:
                    return QStringLiteral("6");
                case 5:
                    return kFirstDay.addDays(qint64(row) * days / lines).toString(Qt::ISODate);
                case 6:
                    return 100.0 + row % 5000;
                case 7:
                    return QStringLiteral("D");
                case 8:
                    return history;
                case 9:
                    return QString::number(100000 + row);
                default:
                    return 0.0;
                }
            });
        bulkInsert(db, QStringLiteral("KORVA_FIN.EXTRATO_BANCARIO"),
                   {"ID_EXTRATO_BANCARIO", "SEQUENCIAL_CONTA_CORRENTE", "DATA_MOVIMENTO",
                    "SITUACAO", "ORIGEM"},
                   days, [&](int day, int column) -> QVariant {
                       switch (column) {
                       case 0:
                           return 900000000 + day;
                       case 1:
                           return account;
                       case 2:
                           return kFirstDay.addDays(day).toString(Qt::ISODate);
                       default:
                           return QStringLiteral("A");
                       }
                   });
        constexpr qsizetype kPiece = 4 * 1024 * 1024;
        for (qsizetype from = 0; from == 0 || from < fileBytes.size(); from += kPiece) {
            QSqlQuery piece(db);
            if (!piece.prepare(from == 0 ? QStringLiteral("UPDATE KORVA_FIN.EXTRATO_BANCARIO SET "
                                                          "ARQUIVO_IMPORTADO = ? WHERE "
                                                          "ID_EXTRATO_BANCARIO = 900000000")
                                         : QStringLiteral("UPDATE KORVA_FIN.EXTRATO_BANCARIO SET "
                                                          "ARQUIVO_IMPORTADO = ARQUIVO_IMPORTADO "
                                                          "|| ? WHERE ID_EXTRATO_BANCARIO = "
                                                          "900000000")))
                fail(piece.lastError().text());
            piece.bindValue(0, fileBytes.mid(from, kPiece));
            if (!piece.exec())
                fail(piece.lastError().text());
        }
        QSqlQuery copies(db);
        exec(copies, QStringLiteral("UPDATE KORVA_FIN.EXTRATO_BANCARIO SET ARQUIVO_IMPORTADO = "
                                    "(SELECT F.ARQUIVO_IMPORTADO FROM KORVA_FIN.EXTRATO_BANCARIO F "
                                    "WHERE F.ID_EXTRATO_BANCARIO = 900000000) WHERE "
                                    "ID_EXTRATO_BANCARIO > 900000000 AND ID_EXTRATO_BANCARIO < %1")
                         .arg(900000000 + days));
        bulkInsert(db, QStringLiteral("KORVA_FIN.EXTRATO_BANCARIO_ITEM"),
                   {"ID_EXTRATO_BANCARIO_ITEM", "ID_EXTRATO_BANCARIO", "CODIGO_HISTORICO_BANCARIO",
                    "DOCUMENTO", "VALOR", "CODIGO_ESPECIE_MOVIMENTO", "CODIGO_EMPENHO",
                    "CODIGO_OBJETO_CUSTO", "ORIGEM"},
                   lines, [&](int row, int column) -> QVariant {
                       switch (column) {
                       case 0:
                           return 900000000 + row;
                       case 1:
                           return 900000000 + int(qint64(row) * days / lines);
                       case 2:
                           return 101;
                       case 3:
                           return QString::number(100000 + row);
                       case 4:
                           return 100.0 + row % 5000;
                       case 5:
                           return QStringLiteral("PAY");
                       case 8:
                           return QStringLiteral("A");
                       default:
                           return QVariant();
                       }
                   });
        seconds = timer.nsecsElapsed() / 1e9;
        db.rollback();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-floor"));
    return seconds;
}

struct Result {
    double checkClean = 0, checkDirty = 0, import = 0, floor = 0;
    long importPeakKiB = 0;
    long checkPeakKiB = 0; // of the clean file's check
    qint64 fileBytes = 0;
};

QStringList listOption(const QStringList& arguments, const QString& name, const QString& fallback) {
    const qsizetype at = arguments.indexOf(name);
    return (at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback)
        .split(',', Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QStringList sizes = listOption(arguments, "--sizes", "10000,100000,1000000");
    const QStringList layouts = listOption(arguments, "--layouts", "febraban,txt,ofx");
    const QStringList backends = listOption(arguments, "--backends", "sqlite,pg");
    const int days = listOption(arguments, "--days", "22").value(0).toInt();
    const int runs = std::max(1, listOption(arguments, "--runs", "1").value(0).toInt());
    QString pgAdmin = listOption(arguments, "--pg", QString()).join(',');
    if (pgAdmin.isEmpty())
        pgAdmin = qEnvironmentVariable("EXTRATO_TEST_PG");
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/import-bench-XXXXXX"));
    const QString dir = listOption(arguments, "--dir", temporary.path()).value(0);
    QDir().mkpath(dir);

    std::map<QString, std::map<QString, std::map<int, Result>>> results;
    QString pgDatabase;
    for (const QString& backendName : backends) {
        Backend backend{backendName, {}, {}};
        if (backendName == u"sqlite") {
            const QString file = dir + QStringLiteral("/bench.db");
            for (const QString& suffix : {"", "-wal", "-shm"})
                QFile::remove(file + suffix);
            QDir(dir).removeRecursively(), QDir().mkpath(dir);
            timeProcess(extratoProgram(), {"demo", "--sqlite", file}, 1);
            backend.databaseOption = {"--sqlite", file};
            backend.settings = ConnectionSettings::sqlite(file);
        } else if (backendName == u"pg") {
            if (pgAdmin.isEmpty()) {
                std::fprintf(
                    stderr,
                    "import_bench: no PostgreSQL server (--pg or EXTRATO_TEST_PG); skipped\n");
                continue;
            }
            pgDatabase = QStringLiteral("extrato_bench_%1").arg(QCoreApplication::applicationPid());
            {
                QSqlDatabase admin =
                    HostDatabase::open(ConnectionSettings::postgres(pgAdmin), "bench-admin");
                QSqlQuery q(admin);
                exec(q, "CREATE DATABASE " + pgDatabase);
                admin.close();
            }
            QSqlDatabase::removeDatabase("bench-admin");
            const QString conninfo = pgAdmin + QStringLiteral(" dbname=") + pgDatabase;
            timeProcess(extratoProgram(), {"demo", "--pg", conninfo}, 1);
            backend.databaseOption = {"--pg", conninfo};
            backend.settings = ConnectionSettings::postgres(conninfo);
        } else {
            fail("unknown backend " + backendName);
        }

        for (const char* layout : kLayouts) {
            if (!layouts.contains(QLatin1StringView(layout)))
                continue;
            for (const QString& sizeText : sizes) {
                const int lines = sizeText.toInt();
                int account = 0;
                BankFileGenerator::FileShape shape =
                    BankFileGenerator::demoAccountShape(layout, lines, days, &account);
                const QByteArray clean = BankFileGenerator::generate(layout, shape);
                shape.unregisteredEvery = 4;
                const QByteArray dirty = BankFileGenerator::generate(layout, shape);
                shape.unregisteredEvery = 0;
                const QString extension =
                    QString::fromLatin1(std::strcmp(layout, "febraban") == 0 ? "ret" : layout);
                const QString cleanFile =
                    QStringLiteral("%1/clean-%2.%3").arg(dir).arg(lines).arg(extension);
                const QString dirtyFile =
                    QStringLiteral("%1/dirty-%2.%3").arg(dir).arg(lines).arg(extension);
                BankFileGenerator::write(cleanFile, clean);
                BankFileGenerator::write(dirtyFile, dirty);

                const QStringList common =
                    backend.databaseOption +
                    QStringList{"--account", QString::number(account), "--layout", layout};
                Result& result = results[backendName][layout][lines];
                const Timing check =
                    timeProcess(extratoProgram(),
                                QStringList{"check"} + common + QStringList{cleanFile}, runs, 0);
                result.checkClean = check.wallMs / 1e3;
                result.checkPeakKiB = check.peakKiB;
                result.fileBytes = clean.size();
                result.checkDirty =
                    timeProcess(extratoProgram(),
                                QStringList{"check"} + common + QStringList{dirtyFile}, runs, 1)
                        .wallMs /
                    1e3;
                std::vector<Timing> imports;
                for (int run = 0; run < runs; ++run) {
                    ProcessTimer importer(extratoProgram(),
                                          QStringList{"import"} + common + QStringList{cleanFile});
                    imports.push_back(importer.runOnce(0));
                    deletePosted(backend, account);
                }
                const Timing import = median(imports);
                result.import = import.wallMs / 1e3;
                result.importPeakKiB = import.peakKiB;
                result.floor =
                    backendName == u"sqlite"
                        ? pythonFloorSeconds(backend, shape, account, lines, days, cleanFile)
                        : floorSeconds(backend, shape, account, lines, days, clean);
                std::fprintf(stderr,
                             "%s %s %d: check %.2f s, dirty %.2f s, import %.2f s "
                             "(%ld MiB), floor %.2f s\n",
                             qPrintable(backendName), layout, lines, result.checkClean,
                             result.checkDirty, result.import, import.peakKiB / 1024, result.floor);
                QFile::remove(cleanFile);
                QFile::remove(dirtyFile);
            }
        }
    }
    if (!pgDatabase.isEmpty()) {
        QSqlDatabase admin =
            HostDatabase::open(ConnectionSettings::postgres(pgAdmin), "bench-admin");
        QSqlQuery q(admin);
        q.exec("DROP DATABASE IF EXISTS " + pgDatabase + " WITH (FORCE)");
        admin.close();
    }

    std::printf("| backend | layout | lines | check clean s | µs/line | ×10 lines | check dirty s "
                "| dirty/clean | import s | µs/line | ×10 lines | floor s | import/floor | "
                "import peak MiB | check peak MiB | file MiB | peak cap MiB "
                "|\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
                "---:|\n");
    for (const auto& [backendName, byLayout] : results)
        for (const auto& [layoutName, bySize] : byLayout) {
            const Result* previous = nullptr;
            int previousLines = 0;
            for (const auto& [lines, r] : bySize) {
                const bool tenTimes = previous && lines == previousLines * 10;
                const QString checkGrowth =
                    tenTimes ? QString::number(r.checkClean / previous->checkClean, 'f', 1) : "";
                const QString importGrowth =
                    tenTimes ? QString::number(r.import / previous->import, 'f', 1) : "";
                std::printf("| %s | %s | %d | %.2f | %.1f | %s | %.2f | %.2f | %.2f | %.1f | %s | "
                            "%.2f | %.2f | %ld | %ld | %.1f | %.0f |\n",
                            qPrintable(backendName), qPrintable(layoutName), lines, r.checkClean,
                            r.checkClean * 1e6 / lines, qPrintable(checkGrowth), r.checkDirty,
                            r.checkDirty / r.checkClean, r.import, r.import * 1e6 / lines,
                            qPrintable(importGrowth), r.floor, r.import / r.floor,
                            r.importPeakKiB / 1024, r.checkPeakKiB / 1024, r.fileBytes / 1048576.0,
                            1.5 * r.fileBytes / 1048576.0 + 128);
                previous = &r;
                previousLines = lines;
            }
        }
    return 0;
}
