// A second click, or Esc, while the module works on a file of several progress steps:
// the import dialog's OK and the review's "Grava" double-clicked, with the second click
// also landing while the first one's work runs, and Esc while the posting runs. The
// statement screen, the import dialog and the review are the real ones; afterwards the
// database holds one statement per day with the file's items and amounts, or nothing.
#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QMap>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "BankFileGenerator.h"
#include "ModalDriver.h"
#include "ScreenFixture.h"
#include "ScriptedDialogs.h"
#include "import/dialog/U_ExtratoBancarioImportar.h"
#include "import/review/ImportProgressDialog.h"
#include "import/review/ImportReviewContext.h"
#include "import/review/U_ExtratoBancarioImportacaoExtrato.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/U_ExtratoBancario.h"

namespace {

// What a day holds: its statements, their items and the items' amounts.
struct Day {
    int statements = 0;
    int items = 0;
    qint64 cents = 0;
    bool operator==(const Day&) const = default;
};
QDebug operator<<(QDebug debug, const Day& day) {
    return debug.nospace() << "(" << day.statements << " statements, " << day.items << " items, "
                           << day.cents << " cents)";
}
using Days = QMap<QDate, Day>;

const QDate kFirstDay(2025, 1, 2);

Days read(const QString& sql, bool staged) {
    Query q(Data_Base());
    q.SQL().SetText(sql);
    q.AddField("DIA", FieldType::Date);
    q.AddField("N", FieldType::Integer);
    q.AddField("S", FieldType::Float);
    q.AddField("T", FieldType::Float);
    q.ParamByName("DIA").SetAsDate(kFirstDay.addDays(-1));
    q.ParamByName("ATE").SetAsDate(kFirstDay.addDays(60));
    q.Open();
    Days days;
    for (q.First(); !q.Eof(); q.Next())
        days[q.FieldByName("DIA").AsDate()] = {staged ? 1 : int(q.FieldByName("N").AsInteger()),
                                               int(q.FieldByName("T").AsFloat()),
                                               qRound64(q.FieldByName("S").AsFloat() * 100)};
    return days;
}

// The file's days as staged.
Days stagedDays() {
    return read(
        QStringLiteral(
            "SELECT DATA_LANCAMENTO AS DIA, 1 AS N, SUM(VALOR) AS S, "
            "COUNT(*) AS T FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO "
            "WHERE DATA_LANCAMENTO > :DIA AND DATA_LANCAMENTO < :ATE GROUP BY DATA_LANCAMENTO"),
        true);
}

// What the posting wrote for account 1 on those days.
Days postedDays() {
    return read(
        QStringLiteral(
            "SELECT E.DATA_MOVIMENTO AS DIA, COUNT(DISTINCT E.ID_EXTRATO_BANCARIO) AS N, "
            "SUM(I.VALOR) AS S, COUNT(I.ID_EXTRATO_BANCARIO_ITEM) AS T "
            "FROM KORVA_FIN.EXTRATO_BANCARIO E LEFT JOIN "
            "KORVA_FIN.EXTRATO_BANCARIO_ITEM I ON I.ID_EXTRATO_BANCARIO = "
            "E.ID_EXTRATO_BANCARIO WHERE E.SEQUENCIAL_CONTA_CORRENTE = 1 AND "
            "E.DATA_MOVIMENTO > :DIA AND E.DATA_MOVIMENTO < :ATE GROUP BY E.DATA_MOVIMENTO"),
        false);
}

// A double-click as the window system delivers it: press, release, then a double-click
// press and its release (QTest::mouseDClick sends only the third). The second half lands
// while the first click's work runs (the work lets the event loop run at its first
// progress step), or once the first click's work is over.
void doubleClick(QWidget* button, bool secondHalfDuringTheWork) {
    const auto secondHalf = [button] {
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    };
    if (secondHalfDuringTheWork)
        QTimer::singleShot(0, button, secondHalf);
    QTest::mouseClick(button, Qt::LeftButton);
    if (!secondHalfDuringTheWork)
        secondHalf();
}

// Presses Esc on `window` once the progress window over it has counted its first lines.
void escapeOnceUnderWay(QWidget* window) {
    auto* escape = new QTimer(window);
    QObject::connect(escape, &QTimer::timeout, window, [window, escape] {
        auto* progress = window->findChild<QProgressDialog*>("ProgressoImportacao");
        if (!progress || progress->value() <= 0)
            return;
        escape->stop();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    escape->start(0);
}

} // namespace

class TestBusyImport : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<ScreenFixture> server;
    std::unique_ptr<TF_ExtratoBancario> screen;
    std::unique_ptr<TF_ExtratoBancarioImportar> dialog;
    TF_ExtratoBancarioImportar::TelaRevisao realReview;
    int reviews = 0;
    Days staged;

    // The review opened by the dialog: counted, the file's days taken as staged, then the
    // real screen with `action` scheduled on it. A second review is counted, not shown.
    void onReview(const ModalDriver::Action& action) {
        TF_ExtratoBancarioImportar::AbreRevisao = [this, action](ImportReviewContext& context,
                                                                 QWidget* parent) {
            if (++reviews > 1)
                return;
            staged = stagedDays();
            ModalDriver::whenModal(action);
            realReview(context, parent);
        };
    }

private slots:
    void initTestCase() {
        int account = 0;
        // 4,500 lines over three days: several progress steps in every phase.
        const auto shape = BankFileGenerator::demoAccountShape("febraban", 4500, 3, &account);
        QCOMPARE(account, 1);
        file = folder.filePath("bradesco-tres-dias.ret");
        QVERIFY(BankFileGenerator::write(file, BankFileGenerator::generate("febraban", shape)));
        realReview = TF_ExtratoBancarioImportar::AbreRevisao;
    }

    void init() {
        server = std::make_unique<ScreenFixture>(ScreenFixture::AccountSearch);
        QVERIFY(server->show(screen));
        const auto search = ScreenFixture::chooseInAccountSearch(1);
        QVERIFY(ModalDriver::typeText(screen.get(), "Edit_Conta", "12345"));
        QTest::keyClick(screen->Edit_Conta, Qt::Key_Tab);
        QVERIFY(search.ran());
        reviews = 0;
        staged.clear();
        dialog = std::make_unique<TF_ExtratoBancarioImportar>(*screen, screen.get());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        dialog->edArquivo->setText(file);
    }

    void cleanup() {
        TF_ExtratoBancarioImportar::AbreRevisao = realReview;
        dialog.reset();
        screen.reset();
        server.reset();
    }

    void doubleClickOnOkImportsOnce_data() {
        QTest::addColumn<bool>("during");
        QTest::newRow("second click while staging") << true;
        QTest::newRow("second click after the posting") << false;
    }
    void doubleClickOnOkImportsOnce() {
        QFETCH(bool, during);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Information);
        onReview([](QWidget* review) { QVERIFY(ModalDriver::click(review, "B_Grava")); });
        doubleClick(dialog->SpeedButton2, during);
        QCOMPARE(reviews, 1);
        QCOMPARE(dialogs.messageTexts(), QStringList{"Arquivo Importado com Sucesso! "});
        QCOMPARE(staged.size(), 3);
        QCOMPARE(postedDays(), staged);
    }

    void doubleClickOnGravaPostsOnce_data() {
        QTest::addColumn<bool>("during");
        QTest::newRow("second click while posting") << true;
        QTest::newRow("second click after the posting") << false;
    }
    void doubleClickOnGravaPostsOnce() {
        QFETCH(bool, during);
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Information);
        onReview([during](QWidget* review) {
            auto* grava = ModalDriver::find<QToolButton>(review, "B_Grava");
            QVERIFY(grava && grava->isEnabled());
            doubleClick(grava, during);
        });
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        QCOMPARE(reviews, 1);
        QCOMPARE(dialogs.messageTexts(), QStringList{"Arquivo Importado com Sucesso! "});
        QCOMPARE(staged.size(), 3);
        QCOMPARE(postedDays(), staged);
        QVERIFY(!dialog->isVisible()); // the posting closed the dialog
    }

    // Esc once the posting has written its first lines: the posting is undone whole, the
    // screen says so, and the review stays for another try.
    void escWhilePostingPostsNothing() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Information).expect(Dialog::Kind::Confirmation, Dialog::Yes);
        bool stillOpen = false;
        onReview([&](QWidget* review) {
            escapeOnceUnderWay(review);
            QTest::mouseClick(ModalDriver::find<QToolButton>(review, "B_Grava"), Qt::LeftButton);
            stillOpen = review->isVisible();
            QVERIFY(ModalDriver::click(review, "B_Sair"));
        });
        QVERIFY(ModalDriver::click(dialog.get(), "SpeedButton2"));
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{ImportProgressDialog::cancelledText(ImportProgress::Step::Posting),
                              "Deseja realmente sair sem gravar o extrato importado?"}));
        QVERIFY(stillOpen);
        QCOMPARE(staged.size(), 3);
        QCOMPARE(postedDays(), Days());
        QVERIFY(!Data_Base().InTransaction());
    }

    // Esc while the file's lines are being staged: nothing stays staged, no review opens,
    // and the dialog stays with its entries.
    void escWhileStagingStagesNothing() {
        ScriptedDialogs dialogs;
        dialogs.expect(Dialog::Kind::Information);
        onReview([](QWidget*) {});
        escapeOnceUnderWay(dialog.get());
        QTest::mouseClick(dialog->SpeedButton2, Qt::LeftButton);
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{ImportProgressDialog::cancelledText(ImportProgress::Step::Staging)});
        QCOMPARE(reviews, 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->edArquivo->text(), file);
        QVERIFY(!Data_Base().InTransaction());
        QCOMPARE(stagedDays(), Days());
        QCOMPARE(postedDays(), Days());
    }
};

QTEST_MAIN(TestBusyImport)
#include "tst_busyimport.moc"
