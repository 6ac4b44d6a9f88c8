/*
 * Keeps one database connection, adopted from a session handle or opened through OwnLogin, and
 * sends statements over it with uniform errors and transaction state. Work reaches the connection
 * through connection(), which opens it on first need. QSqlQuery statements then pass through
 * prepare() and run(), SQLite's own through prepareNative() and execNative(). Failures end in
 * fail(), after a savepoint undo or a retry on a fresh snapshot where one applies. Transactions
 * must go through this class, because inTransaction_ decides both of those. Datasets are closed
 * before the connection under them changes or goes.
 */
#include "platform/data/Database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/Errors.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/SqliteConnection.h"
#include "platform/data/SqliteStatement.h"

#include <sqlite3.h>

Database::Database(QObject* parent) : QObject(parent) {}

// Datasets close while their connection still exists. release() then closes an own login, while an
// adopted connection is merely let go and stays open for its owner.
Database::~Database() {
    CloseDataSets();
    release();
}

bool Database::Connected() const {
    return !connectionName_.isEmpty() && connection_.isOpen();
}

void Database::SetHandle(const ExtratoSessionHandle* handle) {
    CloseDataSets();
    if (!handle) {
        // A null handle releases an adopted session but leaves an own login connected.
        if (handle_)
            release();
        handle_ = nullptr;
        return;
    }
    // The new name is checked before release(), so an unknown one throws with the present
    // connection still held, though its datasets are closed by then.
    if (!handle->connectionName ||
        !QSqlDatabase::contains(QString::fromUtf8(handle->connectionName)))
        throw Error(QStringLiteral("Sessão de banco de dados inválida."));
    release();
    handleName_ = QByteArray(handle->connectionName);
    // The copy points into the bytes of handleName_, so the two must be set together; changing
    // handleName_ alone would leave Handle() with a dangling name.
    handleCopy_.connectionName = handleName_.constData();
    handle_ = handle;
    adopt(QString::fromUtf8(handleName_));
}

void Database::adopt(const QString& connectionName) {
    // The false argument stops Qt from opening a closed connection here: a session that is not
    // open is refused, not revived.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        throw Error(QStringLiteral("Sessão de banco de dados inválida."));
    dialect_ = &Dialect::forDriver(db.driverName());
    connectionName_ = connectionName;
    connection_ = db;
    inTransaction_ = false;
    ++generation_;
    emit connectionChanged();
}

void Database::release() {
    if (connectionName_.isEmpty())
        return;
    // Iterates over a copy, because a finalized statement takes itself out of native_ through
    // forgetNative().
    for (SqliteStatement* statement : std::set<SqliteStatement*>(native_))
        statement->finalize();
    const QString name = connectionName_;
    connectionName_.clear();
    // The cached copy must go before removeDatabase(), since Qt expects no QSqlDatabase object to
    // refer to a connection being removed. The inner block below ends the life of the local db for
    // the same reason.
    connection_ = QSqlDatabase();
    dialect_ = nullptr;
    inTransaction_ = false;
    ++generation_;
    if (ownLogin_) {
        ownLogin_ = false;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void Database::Open() {
    if (Connected())
        return;
    if (handle_) {
        adopt(QString::fromUtf8(handleName_));
        return;
    }
    if (!OwnLogin)
        throw Error(QStringLiteral("Não há conexão com o banco de dados."));
    const QString name = OwnLogin(params_);
    // Set before adopt(), so that release() knows this connection is ours to close and remove.
    ownLogin_ = true;
    adopt(name);
    if (AfterConnect)
        AfterConnect(*this);
}

void Database::Close() {
    CloseDataSets();
    if (ownLogin_)
        release();
}

void Database::CloseDataSets() {
    // The loop runs over a copy, so a query that detaches while closing cannot invalidate the
    // iteration.
    for (Query* q : std::set<Query*>(queries_))
        q->Close();
}

void Database::SetParams(const QStringList& params) {
    if (handle_)
        throw Error(QStringLiteral("Os parâmetros não podem ser alterados com a sessão aberta."));
    params_ = params;
}

// The first matching line wins. With "Host = a=b", Param("HOST") returns " a=b": the name is
// trimmed and compared without case, the value is everything after the first '=' with its spaces
// kept. A missing name gives a null string.
QString Database::Param(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QSqlDatabase Database::connection() {
    if (!Connected())
        Open();
    return connection_;
}

const Dialect& Database::dialect() {
    // Connecting is enough to fill dialect_, as adopt() sets it from the driver name.
    if (!dialect_)
        connection();
    return *dialect_;
}

void Database::fail(const QSqlError& error) const {
    // The server's own text is preferred; the general text, which also carries the driver's words,
    // serves when the server gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (dialect_ && dialect_->isBusy(error))
        throw DatabaseBusyError(text);
    throw DatabaseError(text);
}

void Database::StartTransaction() {
    if (inTransaction_)
        throw Error(QStringLiteral("Já existe uma transação ativa."));
    QSqlDatabase db = connection();
    if (!db.transaction())
        fail(db.lastError());
    inTransaction_ = true;
}

void Database::StartWritingTransaction() {
    if (inTransaction_)
        throw Error(QStringLiteral("Já existe uma transação ativa."));
    QSqlDatabase db = connection();
    const QSqlError error = dialect().beginWriting(db);
    if (error.isValid())
        fail(error);
    inTransaction_ = true;
}

void Database::renewSnapshot() {
    if (!inTransaction_)
        return;
    Rollback();
    StartWritingTransaction();
}

void Database::Commit() {
    if (!inTransaction_)
        return;
    QSqlDatabase db = connection();
    inTransaction_ = false;
    if (!db.commit())
        fail(db.lastError());
}

void Database::Rollback() {
    if (!inTransaction_)
        return;
    QSqlDatabase db = connection();
    inTransaction_ = false;
    // The server may have ended the transaction by itself after an error, as SQLite does for some;
    // a ROLLBACK would then fail with nothing to undo.
    if (!dialect().transactionOpen(db))
        return;
    if (!db.rollback())
        fail(db.lastError());
}

void Database::CommitRetaining() {
    if (!inTransaction_)
        return; // autocommit: the block's statements are committed already
    Commit();
    StartTransaction();
}

bool Database::guarded() {
    return inTransaction_ && dialect().failureAbortsTransaction();
}

void Database::openGuard() {
    // Uses its own query and not exec(), which would come back through run() and open a guard for
    // the guard.
    QSqlQuery savepoint(connection());
    if (!savepoint.exec(QStringLiteral("SAVEPOINT korva_statement")))
        fail(savepoint.lastError());
}

void Database::closeGuard(bool guard, bool failed) {
    if (!guard)
        return;
    QSqlQuery savepoint(connection());
    savepoint.exec(failed ? QStringLiteral("ROLLBACK TO SAVEPOINT korva_statement")
                          : QStringLiteral("RELEASE SAVEPOINT korva_statement"));
}

void Database::prepare(QSqlQuery& statement, const QString& sql) {
    const bool guard = guarded();
    if (guard)
        openGuard();
    const bool prepared = statement.prepare(sql);
    const QSqlError error = statement.lastError();
    // The guard ends with the preparation; the later run of the statement opens another one. On
    // failure the rollback lifts PostgreSQL's aborted state before fail() throws.
    closeGuard(guard, !prepared);
    if (!prepared)
        fail(error);
}

void Database::run(QSqlQuery& statement, const QString* directSql) {
    const bool guard = guarded();
    // Under the guard the savepoint is released right after the statement runs. A
    // forward-only query would still be streaming its rows then (the PostgreSQL driver
    // reads them one by one), and releasing the savepoint would drop all but the first:
    // such a query reads its whole result at once instead.
    if (guard && statement.isForwardOnly())
        statement.setForwardOnly(false);
    if (guard)
        openGuard();
    for (int tried = 1;; ++tried) {
        if (directSql ? statement.exec(*directSql) : statement.exec())
            break;
        const QSqlError error = statement.lastError();
        // Retrying is limited to unguarded statements, since renewing the snapshot rolls back the
        // whole transaction, the guard's savepoint included.
        if (!guard && renewedForRetry(error, tried))
            continue;
        closeGuard(guard, true);
        fail(error);
    }
    closeGuard(guard, false);
}

// A stale snapshot: another connection committed after this transaction's first read and
// before its first write. No other session holds anything; a transaction that has written
// nothing yet loses nothing by reading anew (a few tries, for a file that other programs
// keep writing), and one that has written fails as it would elsewhere.
bool Database::renewedForRetry(const QSqlError& error, int tried) {
    // With 5, failures 1 to 4 may lead to another run and the fifth is reported, so a statement
    // runs at most five times.
    constexpr int kTries = 5;
    if (tried >= kTries || !dialect().isStaleSnapshot(error))
        return false;
    QSqlDatabase db = connection();
    if (inTransaction_ && dialect().transactionHasWritten(db))
        return false;
    renewSnapshot();
    return true;
}

sqlite3* Database::sqliteHandle() {
    return SqliteConnection::handle(connection());
}

void Database::prepareNative(SqliteStatement& statement, const QString& sql) {
    const int code = statement.prepare(sqliteHandle(), sql);
    if (code == SQLITE_OK) {
        // Registered after a successful prepare, so that release() can finalize it before the
        // connection closes.
        statement.database_ = this;
        native_.insert(&statement);
    } else
        fail(statement.error(QStringLiteral("Unable to execute statement"),
                             QSqlError::StatementError, code));
}

void Database::bindNative(SqliteStatement& statement, int index, const QVariant& value) {
    const int code = statement.bind(index, value);
    if (code != SQLITE_OK)
        fail(statement.error({}, QSqlError::StatementError, code));
}

bool Database::execNative(SqliteStatement& statement) {
    // Goes back to the start, so a statement left on a row by an earlier run executes anew.
    statement.reset();
    for (int tried = 1;; ++tried) {
        const int code = statement.step();
        if (code == SQLITE_ROW || code == SQLITE_DONE)
            return code == SQLITE_ROW;
        const QSqlError error = statement.error(QStringLiteral("Unable to fetch row"),
                                                QSqlError::ConnectionError, code);
        if (!renewedForRetry(error, tried))
            fail(error);
    }
}

bool Database::stepNative(SqliteStatement& statement) {
    const int code = statement.step();
    if (code == SQLITE_ROW || code == SQLITE_DONE)
        return code == SQLITE_ROW;
    // No retry here: earlier rows are already with the caller, and a new run would start again
    // from the first.
    fail(statement.error(QStringLiteral("Unable to fetch row"), QSqlError::ConnectionError, code));
}

void Database::execControl(const QString& sql) {
    // Bypasses run(), because a savepoint made inside the guard would vanish when the guard's own
    // savepoint is released.
    QSqlQuery q(connection());
    if (!q.exec(sql))
        fail(q.lastError());
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection());
    if (values.isEmpty()) {
        execDirect(q, sql);
        return q;
    }
    prepare(q, sql);
    // Values go by position: values[0] fills the first placeholder.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    execPrepared(q);
    return q;
}
