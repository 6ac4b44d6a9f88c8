#pragma once
// SQL with named parameters (":ID_EXTRATO_BANCARIO") turned into positional
// placeholders. Quoted text and quoted identifiers are copied untouched, and so are
// PostgreSQL casts ("::") and PL/SQL assignments (":="). Comments (the screens' markers
// among them) are left out of the text sent to the server: a driver would take a
// ":word" inside one for a parameter.
#include <QString>
#include <QStringList>

struct PositionalSql {
    QString text;      // the statement with every parameter replaced by '?'
    QStringList names; // parameter names in order of occurrence (a name may repeat)
};

PositionalSql toPositionalSql(const QString& sql);

// Distinct parameter names in order of first occurrence, compared case-insensitively.
QStringList distinctParameterNames(const QStringList& names);
