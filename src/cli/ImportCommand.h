#pragma once
#include <QStringList>

// extrato import: stages a bank file for an account as the import dialog does and,
// when nothing is inconsistent, posts it as the review screen's "Grava" does.
int runImportCommand(const QStringList& arguments);
