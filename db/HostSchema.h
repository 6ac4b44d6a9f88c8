#pragma once
// The host's tables, keys, indexes and sequences are described once (common/schema.sql);
// this turns the description into the DDL of each backend.
#include <QList>
#include <QString>
#include <QStringList>

namespace HostSchema {

enum class Backend { Sqlite, Postgres };

// The host schemas, in the order they are created.
const QStringList& schemas();

// The statements that build the schemas, tables, keys, indexes and sequences on
// `backend`, in order, without terminating semicolons.
QStringList statements(Backend backend);

// The schema's history. Version 1 is the schema of the first release companies hold; each
// later version is one step that a database of the version before takes to reach it, and
// a new database is built at the last one. Each change of the schema comes with its step.
struct UpgradeStep {
    int version;            // the version the step reaches
    QString description;    // what it changes, in a line
    QStringList statements; // on the backend asked for; empty when it changes nothing there
};
int currentVersion();
// Every step, in order, with the statements of `backend`.
QList<UpgradeStep> upgradeSteps(Backend backend);

// A table as the description names it ("KORVA_FIN.EXTRATO_BANCARIO") with its columns
// in order.
struct Table {
    QString name;
    QStringList columns;
};
// Every table of the description, in order.
QList<Table> tables();

} // namespace HostSchema
