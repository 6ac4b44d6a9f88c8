// The grid model: what a grid shows of a dataset, and the grid's current row and the
// dataset's record following each other.
#include <QTableView>
#include <QTest>

#include "TestDatabase.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"

// Checks the model that puts a Query on a grid, against two rows kept under key 9301 in
// KORVA.CLAUSULA_IN. The rows are written once, before the first test, and both tests read them,
// so neither may store a change. One test follows the current row from view to dataset and back;
// the other goes from the model's setData into the dataset's edit state and out again through Post
// and Cancel.
class TestDataSetModel : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> server;
    Database* db = nullptr;

private slots:
    void initTestCase() {
        server = std::make_unique<TestDatabase>();
        db = &server->ownConnection();
        // Rows already under this key would upset the counts of 2 below.
        db->exec("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 9301");
        db->exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER, DATA) "
                 "VALUES (9301, 1234.5, 'um', '2026-12-01')");
        // DATA is left out here, so this row's date cell must show as empty text.
        db->exec(
            "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (9301, -2, 'dois')");
    }
    void cleanupTestCase() { server.reset(); }

    void showsFieldsWithTheirFormatsAndFollowsTheCursor() {
        Query q(*db);
        q.SQL().SetText("SELECT CHAVE, NUMERO, CARACTER, DATA FROM KORVA.CLAUSULA_IN "
                        "WHERE CHAVE = 9301 ORDER BY NUMERO DESC");
        q.AddField("CHAVE", FieldType::Integer).SetVisible(false);
        // The mask has a part for negatives after the semicolon: 1234.5 shows as 1.234,50 and -2
        // as -2,00.
        q.AddField("NUMERO", FieldType::Float, "Valor", ",0.00;-,0.00");
        q.AddField("CARACTER", FieldType::String, "Texto");
        q.AddField("DATA", FieldType::Date, "Data");
        DataSetModel model(q);
        QTableView view;
        model.attachView(&view);
        // The model is attached while the dataset is closed; Open alone must bring the rows.
        QCOMPARE(model.rowCount(), 0);
        q.Open();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3); // CHAVE is hidden
        // With CHAVE hidden, model column 0 is NUMERO, 1 is CARACTER and 2 is DATA.
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Valor"));
        QCOMPARE(model.index(0, 0).data().toString(), QString("1.234,50"));
        QCOMPARE(model.index(1, 0).data().toString(), QString("-2,00"));
        QCOMPARE(model.index(0, 2).data().toString(), QString("01/12/2026"));
        QCOMPARE(model.index(1, 2).data().toString(), QString());
        QVERIFY(model.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

        // Model rows count from 0 and RecNo from 1, so row 1 is record 2.
        view.setCurrentIndex(model.index(1, 1));
        QCOMPARE(q.RecNo(), 2);
        q.First();
        QCOMPARE(view.currentIndex().row(), 0);

        model.cellStyle = [](int row, const Field& f, int role) -> QVariant {
            if (role == Qt::ForegroundRole && row == 1 && f.FieldName() == "NUMERO")
                return QColor(Qt::red);
            return {};
        };
        QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!model.index(0, 0).data(Qt::ForegroundRole).isValid());
    }

    void editsGoThroughTheDataset() {
        Query q(*db);
        q.SQL().SetText(
            "SELECT NUMERO, CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 9301 ORDER BY NUMERO");
        q.AddField("NUMERO", FieldType::Float);
        q.AddField("CARACTER", FieldType::String);
        // Post then keeps the change in memory, and the shared rows stay as they were set up.
        q.SetCachedUpdates(true);
        DataSetModel model(q);
        model.setEditable(true);
        model.setColumns({"CARACTER"});
        q.Open();
        QCOMPARE(model.columnCount(), 1);
        QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
        QVERIFY(model.setData(model.index(1, 0), "novo", Qt::EditRole));
        QCOMPARE(q.State(), DataSetState::Edit);
        QCOMPARE(q.RecNo(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QString("novo"));
        q.Post();
        q.Append();
        QCOMPARE(model.rowCount(), 3);
        // A QModelIndex is not updated when rows go, so after Cancel this one points past the last
        // line.
        const QModelIndex dropped = model.index(2, 0);
        q.Cancel();
        QCOMPARE(model.rowCount(), 2);
        // an editor left open on the cancelled line writes nothing
        QVERIFY(!model.setData(dropped, "perdido", Qt::EditRole));
        QCOMPARE(q.State(), DataSetState::Browse);
    }
};

// QTableView is a widget and needs the QApplication this main creates.
QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
