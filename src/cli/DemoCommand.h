#pragma once
#include <QStringList>

// extrato demo: builds the host schema and the demo data in a new database.
int runDemoCommand(const QStringList& arguments);
