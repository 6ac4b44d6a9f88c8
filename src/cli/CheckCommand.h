#pragma once
#include <QStringList>

// extrato check: stages a bank file for an account as the import does and shows the
// staged lines and every inconsistency found against the registers.
int runCheckCommand(const QStringList& arguments);
