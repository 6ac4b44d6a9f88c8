#pragma once
#include <QStringList>

// extrato upgrade: brings a host database of an earlier release to the program's schema.
int runUpgradeCommand(const QStringList& arguments);
