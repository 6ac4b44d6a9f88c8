#include <QTest>
class TestZXOFXReader : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestZXOFXReader)
#include "tst_zxofxreader.moc"
