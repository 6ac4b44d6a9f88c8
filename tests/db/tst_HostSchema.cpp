// The host database's routines, keys and defaults, on the backend of the run.
#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "HostSchema.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class tst_HostSchema : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sessionCompanyIsPerConnection();
    void companyPermission();
    void userRestrictions();
    void errorMessage_data();
    void errorMessage();
    void errorMessageOfRealServerErrors();
    void accountingInconsistencyRecordAndClear();
    void undoImportRemovesStatementAndItems();
    void undoImportRefusesReconciledStatement();
    void undoReconciliation();
    void caseOfAccentedLetters();
    void digitsOnly_data();
    void digitsOnly();
    void digitsOfNumbersAndJoinedCodes();
    void accountHasChildren_data();
    void accountHasChildren();
    void sequences();
    void creationDateAndUserFilledByDatabase();
    void serverClockOffset();
    void oneStatementPerAccountAndDay();
    void deletingStatementRemovesItsItems();
    void dualAndSchemaNames();
    void sameTablesAndColumnsOnEveryBackend();
    void demoHasStatementsInEveryState();
    void clerkReachesOnlyItsOwnStaging();
    void clerkCannotChangeRightsOrSettings();
    void cleaningKnowsASessionByProcessAndStart();

private:
    // A host routine as the module's dialects write it.
    QString routine(const QString& dotted, const QStringList& arguments = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    QString runError(const QString& sql, const QVariantList& values = {});
    static QDateTime asDateTime(const QVariant& value);
    // Every table and view of the host schemas, upper case, with its columns in order.
    static QMap<QString, QStringList> tablesAndColumns(QSqlDatabase db);

    std::unique_ptr<TestDatabase> database_;
};

void tst_HostSchema::init() {
    database_ = std::make_unique<TestDatabase>();
}

void tst_HostSchema::cleanup() {
    database_.reset();
}

QString tst_HostSchema::routine(const QString& dotted, const QStringList& arguments) const {
    QStringList parts = dotted.split(QLatin1Char('.'));
    QString name;
    if (database_->isPostgres()) {
        const QString schema = parts.takeFirst();
        name = schema + QLatin1Char('.') + parts.join(QLatin1Char('_'));
    } else {
        name = parts.join(QLatin1Char('_'));
    }
    return name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QSqlQuery tst_HostSchema::run(const QString& sql, const QVariantList& values) {
    QSqlQuery query(database_->database());
    if (!query.prepare(sql))
        qFatal("prepare failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("exec failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    return query;
}

QVariant tst_HostSchema::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(sql, values);
    if (!query.next())
        return QVariant(QStringLiteral("<no row>"));
    return query.value(0);
}

QString tst_HostSchema::runError(const QString& sql, const QVariantList& values) {
    QSqlQuery query(database_->database());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (query.exec())
        return QString();
    return query.lastError().text();
}

QDateTime tst_HostSchema::asDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toDateTime();
}

void tst_HostSchema::sessionCompanyIsPerConnection() {
    // Files on SQLite, so that a second connection can be opened.
    database_.reset();
    database_ = std::make_unique<TestDatabase>(TestDatabase::Content::Demo,
                                               TestDatabase::Storage::TemporaryFolder);
    const QString get =
        QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.PKG_KORVA.GET_EMPRESA"));
    QCOMPARE(scalar(get).toInt(), 1);
    run(QStringLiteral("SELECT %1").arg(routine("KORVA.PKG_KORVA.SET_EMPRESA", {"?"})), {2});
    QCOMPARE(scalar(get).toInt(), 2);

    QSqlDatabase other = database_->openAnotherConnection(QStringLiteral("other"));
    QSqlQuery query(other);
    QVERIFY2(query.exec(get) && query.next(), qPrintable(query.lastError().text()));
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(scalar(get).toInt(), 2);
}

void tst_HostSchema::companyPermission() {
    const QString permission =
        QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.PERMISSAO_EMPRESA", {"?"}));
    QCOMPARE(scalar(permission, {1}).toInt(), 1);
    QCOMPARE(scalar(permission, {2}).toInt(), 1);
    QCOMPARE(scalar(permission, {99}).toInt(), 0);

    database_->executeAsOwner(
        QStringLiteral(
            "DELETE FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = ? AND CODIGO_EMPRESA = 2"),
        {database_->sessionUser()});
    QCOMPARE(scalar(permission, {2}).toInt(), 0);
    QCOMPARE(scalar(permission, {1}).toInt(), 1);
    // The company list query binds codes as text as often as numbers.
    QCOMPARE(scalar(permission, {QStringLiteral("1")}).toInt(), 1);
}

void tst_HostSchema::userRestrictions() {
    const QString rights =
        QStringLiteral("SELECT %1, %2, %3 FROM DUAL")
            .arg(routine("KORVA.PKG_KORVA.GET_NO_INSERT"), routine("KORVA.PKG_KORVA.GET_NO_UPDATE"),
                 routine("KORVA.PKG_KORVA.GET_NO_DELETE"));
    QSqlQuery query = run(rights);
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QCOMPARE(query.value(1).toInt(), 0);
    QCOMPARE(query.value(2).toInt(), 0);

    database_->restrictSessionUser(true, false, true);
    query = run(rights);
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toInt(), 0);
    QCOMPARE(query.value(2).toInt(), 1);

    // A user the host does not know has no restriction recorded: null, read as 0.
    database_->executeAsOwner(QStringLiteral("DELETE FROM KORVA.USUARIO WHERE USUARIO = ?"),
                              {database_->sessionUser()});
    query = run(rights);
    QVERIFY(query.next());
    QVERIFY(query.value(0).isNull());
    QVERIFY(query.value(2).isNull());
}

void tst_HostSchema::errorMessage_data() {
    QTest::addColumn<QVariant>("message");
    QTest::addColumn<QVariant>("shown");
    const QString duplicate = QStringLiteral("Registro já cadastrado. Verifique!");
    QTest::newRow("sqlite unique")
        << QVariant("UNIQUE constraint failed: CLIENTE.CODIGO_CLIENTE") << QVariant(duplicate);
    QTest::newRow("postgres unique, other case")
        << QVariant("ERROR:  Duplicate key value violates unique constraint \"cliente_pkey\"")
        << QVariant(duplicate);
    QTest::newRow("oracle code") << QVariant("ORA-00001: unique constraint (X) violated")
                                 << QVariant(duplicate);
    QTest::newRow("statement of the day beats plain unique")
        << QVariant("UNIQUE constraint failed: EXTRATO_BANCARIO.SEQUENCIAL_CONTA_CORRENTE, "
                    "EXTRATO_BANCARIO.DATA_MOVIMENTO")
        << QVariant("Já existe extrato bancário para esta conta corrente nesta data.");
    QTest::newRow("unknown message comes back as it is")
        << QVariant("Sequence KORVA_FIN.SQ_X não existe!")
        << QVariant("Sequence KORVA_FIN.SQ_X não existe!");
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << QVariant();
    QTest::newRow("empty text is null") << QVariant(QString("")) << QVariant();
}

void tst_HostSchema::errorMessage() {
    QFETCH(QVariant, message);
    QFETCH(QVariant, shown);
    const QVariant result = scalar(
        QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.PKG_ERRO.MENSAGEM_ERRO", {"?"})),
        {message});
    if (shown.isNull())
        QVERIFY2(result.isNull(), qPrintable(result.toString()));
    else
        QCOMPARE(result.toString(), shown.toString());
}

void tst_HostSchema::errorMessageOfRealServerErrors() {
    // The texts this backend really produces are among the known ones.
    const QString duplicateCustomer = runError(QStringLiteral(
        "INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (1, 'X')"));
    const QString duplicateDay =
        runError(QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO) "
                                "VALUES (500, 1, '2026-11-23', 'A')"));
    const QString missingName =
        runError(QStringLiteral("INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE) VALUES (500)"));
    const QString translate =
        QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.PKG_ERRO.MENSAGEM_ERRO", {"?"}));
    QVERIFY(!duplicateCustomer.isEmpty() && !duplicateDay.isEmpty() && !missingName.isEmpty());
    QCOMPARE(scalar(translate, {duplicateCustomer}).toString(),
             QStringLiteral("Registro já cadastrado. Verifique!"));
    QCOMPARE(scalar(translate, {duplicateDay}).toString(),
             QStringLiteral("Já existe extrato bancário para esta conta corrente nesta data."));
    QCOMPARE(scalar(translate, {missingName}).toString(),
             QStringLiteral("Campo obrigatório não informado. Verifique!"));
}

void tst_HostSchema::accountingInconsistencyRecordAndClear() {
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    run(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CTB_ONLINE (CODIGO_EMPRESA, DATA, "
                       "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
                       "(1, '2026-12-01', '7', 'EXTRATO', '000101', 'Conta contábil sem rateio')"));
    run(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CTB_ONLINE (CODIGO_EMPRESA, DATA, "
                       "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
                       "(1, '2026-12-01', '8', 'EXTRATO', '000102', 'Empenho sem conta')"));
    QCOMPARE(scalar(count).toInt(), 0);

    run(QStringLiteral("SELECT %1")
            .arg(routine("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA")));
    QCOMPARE(scalar(count).toInt(), 2);
    QCOMPARE(
        scalar(QStringLiteral("SELECT DESCRICAO_ERRO FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                              "WHERE CHAVE = '8'"))
            .toString(),
        QStringLiteral("Empenho sem conta"));

    run(QStringLiteral("SELECT %1")
            .arg(routine("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA")));
    QCOMPARE(scalar(count).toInt(), 0);
    // Cleared for good: recording again finds nothing.
    run(QStringLiteral("SELECT %1")
            .arg(routine("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA")));
    QCOMPARE(scalar(count).toInt(), 0);
}

void tst_HostSchema::undoImportRemovesStatementAndItems() {
    const QString items = QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                                         "WHERE ID_EXTRATO_BANCARIO = ?");
    QCOMPARE(scalar(items, {3}).toInt(), 3);
    const int otherItems =
        scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM")).toInt() - 3;

    run(QStringLiteral("SELECT %1")
            .arg(routine("KORVA_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO", {"?"})),
        {3});

    QCOMPARE(scalar(items, {3}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO "
                                   "WHERE ID_EXTRATO_BANCARIO = 3"))
                 .toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM")).toInt(),
             otherItems);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO")).toInt(), 7);
}

void tst_HostSchema::undoImportRefusesReconciledStatement() {
    // Statement 7 is reconciled: its reconciliation must be undone first.
    const QString error =
        runError(QStringLiteral("SELECT %1")
                     .arg(routine("KORVA_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO", {"?"})),
                 {7});
    QVERIFY(error.contains(QStringLiteral("conciliado")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                                   "WHERE ID_EXTRATO_BANCARIO = 7"))
                 .toInt(),
             2);
}

void tst_HostSchema::undoReconciliation() {
    for (int id : {1, 2}) { // reconciled and divergent
        run(QStringLiteral("SELECT %1")
                .arg(routine("KORVA_FIN.PKG_EXTRATO_BANCARIO_ITEM.DESFAZER_CONCILIACAO", {"?"})),
            {id});
        QSqlQuery query =
            run(QStringLiteral("SELECT SITUACAO, DATA_CONCILIACAO, USUARIO_CONCILIACAO, "
                               "ORIGEM FROM KORVA_FIN.EXTRATO_BANCARIO "
                               "WHERE ID_EXTRATO_BANCARIO = ?"),
                {id});
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("A"));
        QVERIFY(query.value(1).isNull());
        QVERIFY(query.value(2).isNull());
        QCOMPARE(query.value(3).toString(), id == 1 ? QStringLiteral("M") : QStringLiteral("A"));
    }
    // The lines stay as they were.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                                   "WHERE ID_EXTRATO_BANCARIO IN (1, 2)"))
                 .toInt(),
             5);
}

// Searches and the import's history matching upper-case accented text on every backend.
void tst_HostSchema::caseOfAccentedLetters() {
    QCOMPARE(scalar(QStringLiteral("SELECT UPPER('dép. ação') FROM DUAL")).toString(),
             QStringLiteral("DÉP. AÇÃO"));
    QCOMPARE(scalar(QStringLiteral("SELECT LOWER('CRÉDITO') FROM DUAL")).toString(),
             QStringLiteral("crédito"));
    QVERIFY(scalar(QStringLiteral("SELECT UPPER(NULL) FROM DUAL")).isNull());
}

void tst_HostSchema::digitsOnly_data() {
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QVariant>("digits");
    QTest::newRow("agency, dash, account, slash")
        << QVariant("3381-2/0012345-6") << QVariant("3381200123456");
    QTest::newRow("leading zeros kept") << QVariant("0109 0000") << QVariant("01090000");
    QTest::newRow("no digits is null, not empty") << QVariant("ab-c") << QVariant();
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << QVariant();
    QTest::newRow("empty text is null") << QVariant(QString("")) << QVariant();
}

void tst_HostSchema::digitsOnly() {
    QFETCH(QVariant, text);
    QFETCH(QVariant, digits);
    const QVariant result = scalar(
        QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.SO_NUMERO", {"?"})), {text});
    if (digits.isNull())
        QVERIFY2(result.isNull(), qPrintable(result.toString()));
    else
        QCOMPARE(result.toString(), digits.toString());
}

void tst_HostSchema::digitsOfNumbersAndJoinedCodes() {
    // The OFX account match joins agency and account codes (numbers) with digits (text).
    QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM KORVA_FIN.AGENCIA WHERE SEQUENCIAL_AGENCIA = 4")
                        .arg(routine("KORVA.SO_NUMERO", {"CODIGO_AGENCIA"})))
                 .toString(),
             QStringLiteral("3037"));
    QCOMPARE(
        scalar(
            QStringLiteral("SELECT %1 FROM KORVA_FIN.CONTA_CORRENTE c JOIN KORVA_FIN.AGENCIA a "
                           "ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA "
                           "WHERE c.SEQUENCIAL_CONTA_CORRENTE = 4")
                .arg(routine("KORVA.SO_NUMERO",
                             {"CAST(a.CODIGO_AGENCIA AS VARCHAR(10)) || "
                              "CAST(c.NUMERO_CONTA AS VARCHAR(15)) || COALESCE(c.DIGITO, '00')"})))
            .toString(),
        QStringLiteral("3037198326"));
}

void tst_HostSchema::accountHasChildren_data() {
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("hasChildren");
    QTest::newRow("3100, parent of 3101") << 1 << 1;
    QTest::newRow("3101, a leaf") << 2 << 0;
    QTest::newRow("unknown account") << 99 << 0;
}

void tst_HostSchema::accountHasChildren() {
    QFETCH(int, account);
    QFETCH(int, hasChildren);
    QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM DUAL")
                        .arg(routine("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {"?"})),
                    {account})
                 .toInt(),
             hasChildren);
}

void tst_HostSchema::sequences() {
    const QString next = QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.NEXTVAL", {"?"}));
    // The demo used statement keys up to 8 and item keys up to 14.
    QCOMPARE(scalar(next, {QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO")}).toInt(), 9);
    QCOMPARE(scalar(next, {QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO")}).toInt(), 10);
    QCOMPARE(scalar(next, {QStringLiteral(" korva_fin.sq_extrato_bancario_item ")}).toInt(), 15);

    const QString error = runError(next, {QStringLiteral("KORVA_FIN.SQ_NAO_EXISTE")});
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QStringLiteral("sq_nao_existe"), Qt::CaseInsensitive),
             qPrintable(error));
    // A failed draw moves no sequence.
    QCOMPARE(scalar(next, {QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO")}).toInt(), 11);

    // Drawn inside an insert over many rows, as the import posts its items: one key each.
    run(QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
                       "ID_EXTRATO_BANCARIO, DOCUMENTO, VALOR, ORIGEM) "
                       "SELECT %1, 5, DOCUMENTO, VALOR, 'A' FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                       "WHERE ID_EXTRATO_BANCARIO IN (2, 3)")
            .arg(routine("KORVA.NEXTVAL", {"'KORVA_FIN.SQ_EXTRATO_BANCARIO_ITEM'"})));
    QSqlQuery keys =
        run(QStringLiteral("SELECT ID_EXTRATO_BANCARIO_ITEM FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                           "WHERE ID_EXTRATO_BANCARIO = 5 ORDER BY 1"));
    QList<int> drawn;
    while (keys.next())
        drawn << keys.value(0).toInt();
    QCOMPARE(drawn, (QList<int>{16, 17, 18, 19, 20, 21}));

    // A name that changes from row to row draws from the sequence of each row.
    keys = run(QStringLiteral("SELECT %1 FROM (SELECT 1 AS N, 'KORVA_FIN.SQ_EXTRATO_BANCARIO' AS S "
                              "UNION ALL SELECT 2, 'KORVA_FIN.SQ_EXTRATO_BANCARIO_ITEM' "
                              "UNION ALL SELECT 3, 'KORVA_FIN.SQ_EXTRATO_BANCARIO') T ORDER BY N")
                   .arg(routine("KORVA.NEXTVAL", {"T.S"})));
    drawn.clear();
    while (keys.next())
        drawn << keys.value(0).toInt();
    QCOMPARE(drawn, (QList<int>{12, 22, 13}));
}

void tst_HostSchema::creationDateAndUserFilledByDatabase() {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // Whatever the insert says about creation, the database decides; a time of day on
    // the statement day is dropped.
    run(QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                       "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM, DATA_CRIACAO, "
                       "USUARIO_CRIACAO) VALUES (100, 1, ?, 'A', 'M', ?, 'INTRUSO')"),
        {QDateTime(QDate(2026, 12, 10), QTime(15, 30)), QDateTime(QDate(2001, 1, 1), QTime(0, 0))});
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);
    QSqlQuery query =
        run(QStringLiteral("SELECT DATA_CRIACAO, USUARIO_CRIACAO, DATA_MOVIMENTO, %1 "
                           "FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 100")
                .arg(routine("KORVA.SESSION_USER")));
    QVERIFY(query.next());
    const QDateTime created = asDateTime(query.value(0));
    QVERIFY2(created >= before && created <= after, qPrintable(created.toString(Qt::ISODate)));
    QCOMPARE(query.value(1).toString(), query.value(3).toString());
    QVERIFY(query.value(1).toString() != QLatin1String("INTRUSO"));
    QCOMPARE(query.value(2).toDate(), QDate(2026, 12, 10));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO "
                                   "WHERE DATA_MOVIMENTO = ?"),
                    {QDate(2026, 12, 10)})
                 .toInt(),
             1);
}

void tst_HostSchema::serverClockOffset() {
    const QString now = QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.SYSDATE"));
    const QDateTime real = asDateTime(scalar(now));
    QVERIFY(real.isValid());
    QCOMPARE(real.time().msec(), 0);
    QVERIFY(qAbs(real.secsTo(QDateTime::currentDateTime())) <= 2);
    // Whole seconds are cut, never rounded up: the server is never ahead of the clock.
    for (int i = 0; i < 5; ++i) {
        const QDateTime server = asDateTime(scalar(now));
        QVERIFY2(server <= QDateTime::currentDateTime(), qPrintable(server.toString(Qt::ISODate)));
        QTest::qSleep(130);
    }
    // The clock moves inside a transaction too.
    QSqlDatabase db = database_->database();
    QVERIFY(db.transaction());
    const QDateTime first = asDateTime(scalar(now));
    QTest::qSleep(1100);
    const QDateTime second = asDateTime(scalar(now));
    QVERIFY(db.commit());
    QVERIFY2(second > first, qPrintable(second.toString(Qt::ISODate)));

    database_->setServerClockOffset(3 * 3600);
    QVERIFY(qAbs(asDateTime(scalar(now)).secsTo(QDateTime::currentDateTime()) + 3 * 3600) <= 2);
    database_->setServerClockOffset(-3 * 3600 - 1);
    QVERIFY(qAbs(asDateTime(scalar(now)).secsTo(QDateTime::currentDateTime()) - 3 * 3600 - 1) <= 2);
}

void tst_HostSchema::oneStatementPerAccountAndDay() {
    const QString insert =
        QStringLiteral("INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                       "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO) "
                       "VALUES (?, ?, ?, 'A')");
    QVERIFY(!runError(insert, {200, 1, QDate(2026, 11, 23)}).isEmpty());
    QVERIFY(runError(insert, {201, 2, QDate(2026, 11, 23)}).isEmpty());
    QVERIFY(runError(insert, {202, 1, QDate(2026, 11, 22)}).isEmpty());
}

void tst_HostSchema::deletingStatementRemovesItsItems() {
    run(QStringLiteral("DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 6"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM "
                                   "WHERE ID_EXTRATO_BANCARIO = 6"))
                 .toInt(),
             0);
}

void tst_HostSchema::dualAndSchemaNames() {
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
    // Names are not case-sensitive on either backend.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM korva_fin.banco")).toInt(), 5);
    QCOMPARE(
        scalar(QStringLiteral("SELECT %1 FROM dual").arg(routine("korva.session_user"))).toString(),
        scalar(QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.SESSION_USER")))
            .toString());
    const QString user =
        scalar(QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.SESSION_USER"))).toString();
    QVERIFY(!user.isEmpty());
    QCOMPARE(user, user.toUpper());
    // A quoted name that names no column is an error, not a text.
    QVERIFY(!runError(QStringLiteral("SELECT \"NAO_EXISTE\" FROM DUAL")).isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT \"dummy\" FROM (SELECT 'X' AS \"dummy\") T")).toString(),
             QStringLiteral("X"));
    // LIKE tells upper from lower case on every backend.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 'Tarifa' LIKE 'TAR%'")).toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 'TARIFA' LIKE 'TAR%'")).toInt(),
             1);
    // National-language settings are a no-op where a backend has none, never an error.
    run(QStringLiteral("SELECT %1").arg(routine("KORVA.SET_NLS_PARAMETERS")));
}

QMap<QString, QStringList> tst_HostSchema::tablesAndColumns(QSqlDatabase db) {
    QMap<QString, QStringList> tables;
    QSqlQuery query(db);
    if (db.driverName() == QLatin1String("QSQLITE")) {
        for (const QString& schema : HostSchema::schemas()) {
            QStringList names;
            query.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN "
                                      "('table', 'view') AND name NOT LIKE 'sqlite%'")
                           .arg(schema));
            while (query.next())
                names << query.value(0).toString();
            for (const QString& name : names) {
                QStringList& columns = tables[schema + u'.' + name.toUpper()];
                query.exec(QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(schema, name));
                while (query.next())
                    columns << query.value(1).toString().toUpper();
            }
        }
    } else {
        query.exec(QStringLiteral("SELECT upper(table_schema), upper(table_name), "
                                  "upper(column_name) FROM information_schema.columns "
                                  "WHERE upper(table_schema) IN ('%1') "
                                  "ORDER BY table_schema, table_name, ordinal_position")
                       .arg(HostSchema::schemas().join(QStringLiteral("', '"))));
        while (query.next())
            tables[query.value(0).toString() + u'.' + query.value(1).toString()]
                << query.value(2).toString();
    }
    return tables;
}

void tst_HostSchema::sameTablesAndColumnsOnEveryBackend() {
    // What a backend keeps for itself: on SQLite the rows of the sequences, on a shared
    // server the scratch rows of every session behind the views that show one session's;
    // and the schema's version, which the upgrades keep rather than the description.
    auto shared = [](QMap<QString, QStringList> tables) {
        tables.removeIf([](const auto& table) {
            return table.key().endsWith(QLatin1String(".SEQUENCIA")) ||
                   table.key() == QLatin1String("KORVA.VERSAO_ESQUEMA") ||
                   table.key().endsWith(QLatin1String("_SESSOES"));
        });
        return tables;
    };
    QMap<QString, QStringList> described;
    for (const HostSchema::Table& table : HostSchema::tables())
        described.insert(table.name, table.columns);
    QVERIFY(described.contains(QStringLiteral("KORVA_FIN.EXTRATO_BANCARIO")));

    const QMap<QString, QStringList> here = shared(tablesAndColumns(database_->database()));
    QCOMPARE(here.keys(), described.keys());
    QCOMPARE(here, described);

    // The same database built on the embedded backend, side by side with this one.
    {
        QSqlDatabase sqlite = HostDatabase::openOrCreate(
            ConnectionSettings::sqlite(QStringLiteral(":memory:")), QStringLiteral("side"), false);
        const QMap<QString, QStringList> embedded = shared(tablesAndColumns(sqlite));
        sqlite.close();
        QCOMPARE(embedded, here);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("side"));

    // The scratch tables keep one session's rows apart only where sessions share them.
    const QMap<QString, QStringList> all = tablesAndColumns(database_->ownerDatabase());
    QCOMPARE(all.contains(QStringLiteral("KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES")),
             database_->isPostgres());
    QCOMPARE(all.contains(QStringLiteral("KORVA_FIN.SEQUENCIA")), !database_->isPostgres());
}

void tst_HostSchema::demoHasStatementsInEveryState() {
    QSqlQuery query = run(QStringLiteral(
        "SELECT e.SITUACAO, COALESCE(e.ORIGEM, 'null'), COUNT(i.ID_EXTRATO_BANCARIO_ITEM) "
        "FROM KORVA_FIN.EXTRATO_BANCARIO e "
        "LEFT JOIN KORVA_FIN.EXTRATO_BANCARIO_ITEM i ON i.ID_EXTRATO_BANCARIO = "
        "e.ID_EXTRATO_BANCARIO "
        "GROUP BY e.ID_EXTRATO_BANCARIO, e.SITUACAO, e.ORIGEM"));
    QSet<QString> seen;
    while (query.next()) {
        seen << query.value(0).toString() + query.value(1).toString();
        if (query.value(2).toInt() == 0)
            seen << QStringLiteral("no items");
    }
    for (const char* expected : {"AM", "AA", "Anull", "DA", "CM", "CA", "no items"})
        QVERIFY2(seen.contains(QLatin1String(expected)), expected);
    QCOMPARE(
        scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE WHERE ATIVA = 'N'"))
            .toInt(),
        1);
    QCOMPARE(
        scalar(QStringLiteral("SELECT %1 FROM DUAL").arg(routine("KORVA.PERMISSAO_EMPRESA", {"1"})))
            .toInt(),
        1);
}

namespace {

// Runs `sql` on `db`; the server's message when it fails, an empty text when it succeeds.
QString errorOf(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    return query.exec(sql) ? QString() : query.lastError().text();
}

int countOn(QSqlDatabase db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        qFatal("%s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
    return query.value(0).toInt();
}

} // namespace

void tst_HostSchema::clerkReachesOnlyItsOwnStaging() {
    if (!database_->isPostgres())
        QSKIP("the embedded database has one user and no per-session staging");
    QSqlDatabase first = database_->database();
    QSqlDatabase second = database_->openAnotherConnection(QStringLiteral("second"),
                                                           TestDatabase::Login::SecondClerk);
    const QString stage = QStringLiteral(
        "INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO (BANCO, DATA_LANCAMENTO, VALOR, TIPO, "
        "NUMERO_DOCUMENTO) VALUES (237, DATE '2025-01-02', %1, 'C', '%1')");
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(errorOf(first, stage.arg(i)), QString());
    QCOMPARE(errorOf(second, stage.arg(100)), QString());
    QCOMPARE(errorOf(first, QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) "
                                           "VALUES (1, 1)")),
             QString());

    const QString staged = QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO");
    QCOMPARE(countOn(first, staged), 6);
    QCOMPARE(countOn(second, staged), 1);
    // The tables behind the views hold every session's rows: no clerk reaches them.
    for (const char* table :
         {"KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES", "KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO_SESSOES",
          "KORVA.CLAUSULA_IN_SESSOES"}) {
        for (const QString& sql :
             {QStringLiteral("SELECT COUNT(*) FROM %1"),
              QStringLiteral("DELETE FROM %1 WHERE SESSAO <> KORVA.SESSAO_ATUAL()"),
              QStringLiteral("UPDATE %1 SET SESSAO = KORVA.SESSAO_ATUAL()")})
            QVERIFY2(errorOf(second, sql.arg(QLatin1String(table))).contains("permission denied"),
                     table);
    }
    QCOMPARE(errorOf(second, QStringLiteral("DELETE FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO")),
             QString());
    QCOMPARE(errorOf(second, QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN")), QString());
    // The other clerk's cleaning keeps what belongs to a live session.
    QCOMPARE(errorOf(second, QStringLiteral("SELECT korva.limpa_sessoes_encerradas()")), QString());
    QCOMPARE(countOn(first, staged), 6);
    QCOMPARE(countOn(first, QStringLiteral("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN")), 1);
    QCOMPARE(countOn(second, staged), 0);
}

void tst_HostSchema::clerkCannotChangeRightsOrSettings() {
    if (!database_->isPostgres())
        QSKIP("the embedded database has no logins");
    QSqlDatabase clerk = database_->database();
    for (const QString& sql :
         {QStringLiteral("UPDATE KORVA.USUARIO SET NO_INSERT = 0"),
          QStringLiteral("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                         "VALUES (KORVA.SESSION_USER(), 99)"),
          QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 1"),
          QStringLiteral("DELETE FROM KORVA.MENSAGEM_ERRO"),
          QStringLiteral("UPDATE KORVA.RELOGIO_SERVIDOR SET DESLOCAMENTO_SEGUNDOS = 0"),
          QStringLiteral("CREATE TABLE KORVA.INTRUSO (X INT)"),
          QStringLiteral("DROP VIEW KORVA_FIN.TEMP_EXTRATO_BANCARIO")})
        QVERIFY2(!errorOf(clerk, sql).isEmpty(), qPrintable(sql));
    // What the module does is allowed.
    QVERIFY(countOn(clerk, QStringLiteral("SELECT KORVA.PKG_KORVA_GET_NO_INSERT()")) == 0);
    QVERIFY(countOn(clerk,
                    QStringLiteral("SELECT KORVA.NEXTVAL('KORVA_FIN.SQ_EXTRATO_BANCARIO')")) > 0);
    QCOMPARE(errorOf(clerk, QStringLiteral("DELETE FROM KORVA.KORVA_SESSION")), QString());
    QCOMPARE(errorOf(clerk, QStringLiteral("SELECT KORVA.ATUALIZA_ESTATISTICAS_IMPORTACAO()")),
             QString());
}

void tst_HostSchema::cleaningKnowsASessionByProcessAndStart() {
    if (!database_->isPostgres())
        QSKIP("the embedded database keeps no rows per session");
    QSqlDatabase clerk = database_->database();
    QSqlDatabase other =
        database_->openAnotherConnection(QStringLiteral("other"), TestDatabase::Login::SecondClerk);
    QSqlQuery mark(other);
    QVERIFY(mark.exec(QStringLiteral("SELECT KORVA.SESSAO_ATUAL()")) && mark.next());
    const QString live = mark.value(0).toString();
    const QString pid = live.section(QLatin1Char('@'), 0, 0);
    // Rows of a live session, of an ended session whose process number a new session has
    // now, and of a process that no longer runs.
    const QString insert = QStringLiteral(
        "INSERT INTO KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES (SESSAO, NUMERO_DOCUMENTO) "
        "VALUES (?, ?)");
    database_->executeAsOwner(insert, {live, QStringLiteral("vivo")});
    database_->executeAsOwner(
        insert, {pid + QStringLiteral("@20000101000000000000"), QStringLiteral("reusado")});
    database_->executeAsOwner(
        insert, {QStringLiteral("999999999@20000101000000000000"), QStringLiteral("encerrado")});
    // The session that now has that process number does not see the ended one's rows.
    QCOMPARE(countOn(other, QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TEMP_EXTRATO_BANCARIO")),
             1);

    QCOMPARE(errorOf(clerk, QStringLiteral("SELECT KORVA.LIMPA_SESSOES_ENCERRADAS()")), QString());
    QSqlQuery left(database_->ownerDatabase());
    QVERIFY(left.exec(QStringLiteral("SELECT NUMERO_DOCUMENTO FROM "
                                     "KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES")));
    QStringList documents;
    while (left.next())
        documents << left.value(0).toString();
    QCOMPARE(documents, QStringList{QStringLiteral("vivo")});

    // Only the module's users may run the cleaning, which runs as the owner.
    QCOMPARE(countOn(database_->ownerDatabase(),
                     QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON "
                                    "n.oid = p.pronamespace WHERE n.nspname = 'korva' AND "
                                    "p.proname = 'limpa_sessoes_encerradas' AND p.prosecdef AND "
                                    "NOT has_function_privilege('public', p.oid, 'EXECUTE') AND "
                                    "p.proconfig @> ARRAY['search_path=pg_catalog, pg_temp']")),
             1);
}

QTEST_GUILESS_MAIN(tst_HostSchema)
#include "tst_HostSchema.moc"
