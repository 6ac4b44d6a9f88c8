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

// The statements that bring the routines of a database built by an earlier version up
// to date (each replaces its routine; running them on a current database changes
// nothing). Empty where there is nothing to bring up.
QStringList upgradeStatements(Backend backend);

// A table as the description names it ("KORVA_FIN.EXTRATO_BANCARIO") with its columns
// in order.
struct Table {
    QString name;
    QStringList columns;
};
// Every table of the description, in order.
QList<Table> tables();

} // namespace HostSchema
