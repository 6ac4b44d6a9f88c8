// One SQLite database held open by this program, as the host program holds its own, while
// the program lists the database's folder in a file chooser and other programs open and
// close the same files. The connection keeps SQLite's locks on every file of the database
// for its whole life, so no other program takes itself for the last one and removes the
// write-ahead log the host writes to: each commit of the host reaches the other programs.
#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kChave = 9301;

// Every file of the database: the main file and one per schema.
QStringList databaseFiles(const QString& main) {
    QStringList files{main};
    const QFileInfo info(main);
    for (const QString& schema : HostSchema::schemas())
        files << info.dir().filePath(info.completeBaseName() + u'.' + schema.toLower() + u'.' +
                                     info.suffix());
    return files;
}

// Whether this process holds a lock on `path`, as the kernel's table of file locks says.
bool holdsLock(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray inode = ':' + QByteArray::number(quint64(status.st_ino));
    for (const QByteArray& line : table.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"; a waiter's line has "->".
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) != "->" && fields.at(4) == pid &&
            fields.at(5).endsWith(inode))
            return true;
    }
    return false;
}

QStringList filesWithoutLock(const QString& main) {
    QStringList without;
    for (const QString& file : databaseFiles(main))
        if (!holdsLock(file))
            without << QFileInfo(file).fileName();
    return without;
}

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        QFAIL(qPrintable(query.lastError().text()));
}

void addRow(QSqlDatabase& db, int numero) {
    exec(db, QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (%1, %2)")
                 .arg(kChave)
                 .arg(numero));
}

// The import dialog's file chooser, shown on the database's folder until its files are
// listed, then closed.
void chooseAFileIn(const QString& folder) {
    QTimer::singleShot(1500, [] {
        if (QWidget* chooser = QApplication::activeModalWidget())
            chooser->close();
    });
    Dialog::FileRequest request;
    request.title = QStringLiteral("Abrir");
    request.fileName = folder;
    Dialogs::instance().getOpenFileName(request);
}

// Runs this program again as another program on the database: it opens the database,
// reads the rows of kChave, prints their count, and closes it.
int readInAnotherProgram(const QString& main) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("EXTRATO_TEST_READ_DATABASE"), main);
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {});
    if (!program.waitForFinished(60000) || program.exitCode() != 0)
        return -1;
    return program.readAllStandardOutput().trimmed().toInt();
}

int readDatabase(const QString& main) {
    try {
        QSqlDatabase db = HostDatabase::open(ConnectionSettings::sqlite(main), "reader");
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = %1")
                            .arg(kChave)) ||
            !query.next())
            return 1;
        std::printf("%d\n", query.value(0).toInt());
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}

} // namespace

class TestSharedSqliteFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theConnectionKeepsItsLocks();
    void anotherProgramKeepsTheHostsCommits();

private:
    QTemporaryDir folder_;
    QString main_;
    QSqlDatabase host_;
};

void TestSharedSqliteFile::init() {
    main_ = folder_.filePath(QStringLiteral("extrato.db"));
    host_ = HostDatabase::openOrCreate(ConnectionSettings::sqlite(main_), QStringLiteral("host"),
                                       false);
    addRow(host_, 1);
}

void TestSharedSqliteFile::cleanup() {
    host_.close();
    host_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("host"));
    for (const QString& file : QDir(folder_.path()).entryList(QDir::Files))
        QFile::remove(folder_.filePath(file));
}

// From its opening on, through the work of the module and a file chooser that lists the
// database's own files, the connection holds a lock on each file of the database.
void TestSharedSqliteFile::theConnectionKeepsItsLocks() {
    QCOMPARE(filesWithoutLock(main_), QStringList());
    chooseAFileIn(folder_.path());
    QCOMPARE(filesWithoutLock(main_), QStringList());
    addRow(host_, 2);
    QCOMPARE(filesWithoutLock(main_), QStringList());
}

// Another program opens and closes the database while the host holds it, after the host
// listed the database's folder: the host's commits, those before and those after, reach
// every other program, and the host's write-ahead logs stay where they are.
void TestSharedSqliteFile::anotherProgramKeepsTheHostsCommits() {
    chooseAFileIn(folder_.path());
    QCOMPARE(readInAnotherProgram(main_), 1);
    addRow(host_, 2);
    QVERIFY(QFileInfo::exists(databaseFiles(main_).at(1) + QStringLiteral("-wal")));
    QCOMPARE(readInAnotherProgram(main_), 2);
}

int main(int argc, char** argv) {
    const QString read = qEnvironmentVariable("EXTRATO_TEST_READ_DATABASE");
    if (!read.isEmpty()) {
        QCoreApplication application(argc, argv);
        return readDatabase(read);
    }
    QApplication application(argc, argv);
    TestSharedSqliteFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedsqlitefile.moc"
