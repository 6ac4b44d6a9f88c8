#pragma once
// Schema and data scripts: split into single statements and run one by one, since
// neither Qt driver runs more than one statement per call.
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace SqlScript {

// The statements of a script, without their terminating semicolons. A semicolon ends a
// statement only outside quoted text ('...', "..."), comments (-- and /* */), dollar-
// quoted bodies ($$...$$, $tag$...$tag$) and the BEGIN ... END body of a CREATE TRIGGER.
// Pieces holding only blanks and comments are dropped.
QStringList split(const QString& script);

// Runs every statement of the script on `db`, in whatever transaction is open; on the
// first failure throws DatabaseError naming the statement.
void execute(QSqlDatabase& db, const QString& script);
// The same for statements already split.
void execute(QSqlDatabase& db, const QStringList& statements);

// The same inside a transaction of its own: all of the script or nothing of it.
void run(QSqlDatabase& db, const QString& script);

// The text of a resource or file (UTF-8); throws Error when it cannot be read.
QString load(const QString& path);

} // namespace SqlScript
