#pragma once
#include <QStringList>

// extrato inspect: reads a bank statement file as the import would and prints what it
// holds. Exit status 0 read, 1 OFX without "<OFX>" (still printed), 2 bad file or
// bad arguments.
int runBankFileCommand(const QStringList& arguments);
