#pragma once
// SQL with named parameters (":ID_EXTRATO_BANCARIO") turned into positional
// placeholders. Quoted text, quoted identifiers and comments are copied untouched, and so
// are PostgreSQL casts ("::") and PL/SQL assignments (":=").
#include <QString>
#include <QStringList>

struct PositionalSql {
    QString text;      // the statement with every parameter replaced by '?'
    QStringList names; // parameter names in order of occurrence (a name may repeat)
};

PositionalSql toPositionalSql(const QString& sql);

// Distinct parameter names in order of first occurrence, compared case-insensitively.
QStringList distinctParameterNames(const QStringList& names);
