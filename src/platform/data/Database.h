#pragma once
// The shared connection (`Database1`, alias "Data_Base"). It adopts the session of the
// host through the handle the host passes, so the module and the host share one session
// and one transaction. Outside an explicit transaction every statement commits at once.
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <set>

#include "platform/data/SessionHandle.h"

class Dialect;
class QSqlError;
class Query;
class SqliteStatement;
struct sqlite3;

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    QString DatabaseName() const { return QStringLiteral("Data_Base"); }

    // --- the session
    // Adopts the host's session (null drops it). Every open query is closed first.
    void SetHandle(const ExtratoSessionHandle* handle);
    const ExtratoSessionHandle* Handle() const { return handle_ ? &handleCopy_ : nullptr; }
    bool Connected() const;
    // Connects: adopts nothing new when a handle is held; otherwise logs in by itself with
    // Params through OwnLogin, then runs AfterConnect.
    void Open();
    // Closes every query; an own login is closed too, an adopted session stays the host's.
    void Close();
    void CloseDataSets();

    // Connection parameters ("NAME=value" lines). Cannot change while a handle is held.
    const QStringList& Params() const { return params_; }
    void SetParams(const QStringList& params);
    QString Param(const QString& name) const;

    // Opens a connection from Params and returns its Qt connection name; installed by
    // whoever knows how to reach the server (the host database layer).
    std::function<QString(const QStringList& params)> OwnLogin;
    // Runs after an own login only (never after adopting the host's handle).
    std::function<void(Database&)> AfterConnect;

    // The Qt connection; connects on first need.
    QSqlDatabase connection();
    const Dialect& dialect();
    // Changes whenever the underlying connection changes: prepared statements of an older
    // generation are prepared again.
    quint64 generation() const { return generation_; }

    // --- transactions
    void StartTransaction();
    // A transaction that will write, and whose reads before its first write decide what it
    // writes (a posting checks for existing statements first): on a server with one writer
    // at a time the writer's turn is taken now, waiting for it as any write would.
    void StartWritingTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }
    // A server block that ends in a commit: commits, and keeps a client transaction open.
    void CommitRetaining();

    // Runs a statement with positional values and throws DatabaseError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Runs a prepared statement; a failure undoes that statement only and leaves an open
    // transaction usable, on every backend. Throws DatabaseError.
    void execPrepared(QSqlQuery& statement) { run(statement, nullptr); }
    // The same for a statement without parameters, sent as it is (PostgreSQL cannot
    // prepare every kind of statement).
    void execDirect(QSqlQuery& statement, const QString& sql) { run(statement, &sql); }
    // Prepares a statement; a statement the server refuses already here (a table that is
    // not there) leaves an open transaction usable too. Throws DatabaseError.
    void prepare(QSqlQuery& statement, const QString& sql);
    // Transaction control (savepoints) sent as it is, outside the statement guard.
    void execControl(const QString& sql);
    // Throws the server's error: DatabaseBusyError when the dialect reads it as another
    // session holding what the statement needed, DatabaseError otherwise.
    [[noreturn]] void fail(const QSqlError& error) const;

    // --- statements of the SQLite library's own interface (SqliteStatement), for the bulk
    // paths on SQLite; they fail as the statements above do.
    // The SQLite library's connection under the session; null on another server.
    sqlite3* sqliteHandle();
    // Prepares `sql` on that connection. Throws DatabaseError.
    void prepareNative(SqliteStatement& statement, const QString& sql);
    // Binds `value` to the 0-based placeholder `index`. Throws DatabaseError.
    void bindNative(SqliteStatement& statement, int index, const QVariant& value);
    // Runs the statement from its start (its values bound): true when it stands on a first
    // row, false when it ran to its end. A stale snapshot is read anew as in execPrepared.
    bool execNative(SqliteStatement& statement);
    // Its next row: true on a row, false at its end (the statement then holds nothing).
    bool stepNative(SqliteStatement& statement);

    // --- queries that use this connection (closed by CloseDataSets)
    void attach(Query* query) { queries_.insert(query); }
    void detach(Query* query) { queries_.erase(query); }
    // A statement prepared by prepareNative leaves the connection's list when finalized.
    void forgetNative(SqliteStatement* statement) { native_.erase(statement); }

signals:
    void connectionChanged();

private:
    void run(QSqlQuery& statement, const QString* directSql);
    // True when a failed statement would spoil the open transaction: each statement then
    // runs inside a savepoint (the guard), undone when it fails and released otherwise.
    bool guarded();
    void openGuard();
    void closeGuard(bool guard, bool failed);
    // After a statement refused for a stale snapshot, in a transaction that has written
    // nothing yet: the transaction starts again as a writer (outside a transaction the
    // next run takes a new snapshot by itself).
    void renewSnapshot();
    // After try `tried` of a statement failed with `error` outside the statement guard:
    // true when the transaction was renewed and the statement is to run again.
    bool renewedForRetry(const QSqlError& error, int tried);
    void adopt(const QString& connectionName);
    void release();

    const ExtratoSessionHandle* handle_ = nullptr;
    ExtratoSessionHandle handleCopy_{};
    QByteArray handleName_;
    QString connectionName_;
    QSqlDatabase connection_; // cached: looking a connection up by name takes a lock
    bool ownLogin_ = false;
    QStringList params_;
    const Dialect* dialect_ = nullptr;
    bool inTransaction_ = false;
    quint64 generation_ = 0;
    std::set<Query*> queries_;
    // The library's statements prepared on the connection: finalized before it closes
    // (the library refuses to close a connection that still has statements).
    std::set<SqliteStatement*> native_;
};
