// The fuzz inputs that once found a fault (a hang, a crash, a sanitizer report, invalid
// JSON), kept in fuzz-regressions/<target>/ and replayed on every run of the suite, each
// within the fuzzers' own time limit with room for a loaded machine.
#include "FuzzInputs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class TestFuzzRegressions : public QObject {
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
};

Q_DECLARE_METATYPE(FuzzInputs::Target)

void TestFuzzRegressions::replay_data() {
    QTest::addColumn<FuzzInputs::Target>("target");
    QTest::addColumn<QString>("path");
    int inputs = 0;
    for (const FuzzInputs::Target target : FuzzInputs::kTargets) {
        const QDir folder(QStringLiteral(FUZZ_REGRESSIONS "/") +
                          QLatin1StringView(FuzzInputs::name(target)));
        for (const QFileInfo& input : folder.entryInfoList(QDir::Files, QDir::Name)) {
            const QString row = folder.dirName() + u'/' + input.fileName();
            QTest::newRow(qPrintable(row)) << target << input.filePath();
            ++inputs;
        }
    }
    QVERIFY(inputs > 0);
}

void TestFuzzRegressions::replay() {
    QFETCH(FuzzInputs::Target, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QElapsedTimer clock;
    clock.start();
    FuzzInputs::run(target, reinterpret_cast<const uint8_t*>(bytes.constData()),
                    size_t(bytes.size()));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed()) + " ms"));
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
