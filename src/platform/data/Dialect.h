#pragma once
// Every SQL difference between the backends lives behind this interface: no code
// outside a dialect asks which server it talks to.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/data/FieldType.h"

class QDate;
class QDateTime;
class QSqlDatabase;
class QSqlError;

class Dialect {
public:
    virtual ~Dialect() = default;

    virtual QString name() const = 0; // "sqlite" or "postgres"

    // A host routine as an SQL expression. `routine` is the host's dotted name,
    // e.g. "KORVA.PKG_KORVA.GET_EMPRESA", "KORVA.PERMISSAO_EMPRESA",
    // "KORVA_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO"; `arguments` are SQL
    // expressions (usually ":PARAM"). Procedures are functions too: a call is
    // "SELECT <expression>".
    virtual QString routine(const QString& routine, const QStringList& arguments = {}) const = 0;
    // A statement that runs a host procedure.
    QString callProcedure(const QString& routine, const QStringList& arguments = {}) const;

    // Next value of a sequence ("KORVA_FIN.SQ_EXTRATO_BANCARIO") as an expression; the
    // host's KORVA.NEXTVAL raises an error for a sequence that does not exist.
    QString nextValue(const QString& sequence) const;
    // The server's clock (Oracle's SYSDATE) as an expression; date and time of day.
    QString serverNow() const { return routine("KORVA.SYSDATE"); }
    // The session's database user (Oracle's USER) as an expression.
    QString sessionUser() const { return routine("KORVA.SESSION_USER"); }
    // A date as an SQL literal.
    virtual QString dateLiteral(const QDate& date) const = 0;

    // Values on their way to and from the server, by declared type.
    virtual QVariant toServer(const QVariant& value, FieldType type) const;
    virtual QVariant fromServer(const QVariant& value, FieldType type) const;

    // True when a failed statement spoils the whole open transaction (PostgreSQL); the
    // data layer then guards each statement in a transaction with a savepoint, so that a
    // failure undoes that statement only, as the host's server does.
    virtual bool failureAbortsTransaction() const { return false; }

    // What follows a SELECT to lock the rows it reads against other sessions' locking
    // reads and updates until the transaction ends (rows that reference them may still be
    // inserted); nothing where the server takes one writer at a time anyway (SQLite).
    virtual QString lockRowsClause() const { return QString(); }

    // The size of the pieces a large binary value is best written in, appended on the
    // server (`column || :piece`); 0: whole, in one statement. The PostgreSQL driver
    // sends a bound value as escaped text, ten times its size in the client's memory.
    virtual qsizetype binaryPieceSize() const { return 0; }

    // True when a multi-row insert whose columns hold an expression (a key drawn from a
    // sequence) is best written as `INSERT … SELECT expression, column1, … FROM (VALUES
    // …)`: the expression then stands once in the statement instead of once per row.
    // SQLite keeps what a routine prepared for one place in a statement across the rows
    // of one run, so a key drawn per row no longer prepares its drawing once per row.
    virtual bool insertsRowsThroughSelect() const { return false; }

    // True when `error` says that another session holds what the statement needed.
    virtual bool isBusy(const QSqlError& error) const { return false; }
    // True when `error` says that the transaction read an older state of the database than
    // the one it must write (the embedded database's busy snapshot: another connection
    // committed after this transaction's first read). It is never another session holding
    // the database: a transaction that has written nothing yet takes a new snapshot and
    // runs the statement again.
    virtual bool isStaleSnapshot(const QSqlError& error) const { return false; }
    // True when the open transaction of `db` has written something (where it can be
    // told; false elsewhere, where no stale snapshot is reported either).
    virtual bool transactionHasWritten(QSqlDatabase& db) const { return false; }
    // False when the server has already ended the transaction of `db` by itself (the
    // embedded database rolls back on its own after a full disk or a lack of memory):
    // there is nothing left to roll back.
    virtual bool transactionOpen(QSqlDatabase& db) const { return true; }

    // Starts a transaction that will write: where the server takes one writer at a time
    // (SQLite) the writer's turn is taken at once, so that what the transaction reads
    // before it writes is what it writes over. Elsewhere an ordinary transaction. The
    // server's error, or none (QSqlError::NoError).
    virtual QSqlError beginWriting(QSqlDatabase& db) const;

    // The file through which the programs sharing the database take turns at `work`, a
    // work the database itself does not keep apart per session (the embedded database's
    // staging tables are shared by every connection to its file): beside the database
    // file. Empty where the server keeps each session's work apart (PostgreSQL) or
    // nothing is shared (a database in memory).
    virtual QString workLockFile(QSqlDatabase& db, const QString& work) const { return {}; }

    // A long result read forward only, in batches, where the server's client would
    // otherwise receive the whole result before the first row (PostgreSQL): the statement
    // that declares cursor `name` over `select` (inside a transaction), the one that
    // fetches its next `rows` rows and the one that closes it. Empty where a statement is
    // stepped row by row by itself (SQLite).
    virtual QString declareCursor(const QString& name, const QString& select) const { return {}; }
    virtual QString fetchCursor(const QString& name, int rows) const { return {}; }
    virtual QString closeCursor(const QString& name) const { return {}; }

    // Many rows inserted as one array of values a column, unnested on the server: the
    // server parses a few long texts instead of thousands of literals. The SQL type of an
    // array of `type` values; empty where the server has no arrays (every row is then
    // written out in a multi-row INSERT).
    virtual QString columnArrayType(FieldType type) const { return {}; }
    // `value`, as it goes to the server (toServer), appended to the text of such an array
    // as one element; numbers are written as `db`'s driver writes them in a statement.
    virtual void appendArrayElement(QString& array, const QVariant& value,
                                    const QSqlDatabase& db) const {}

    // The dialect for a Qt SQL driver name ("QSQLITE", "QPSQL"); throws Error otherwise.
    static const Dialect& forDriver(const QString& driverName);
};
