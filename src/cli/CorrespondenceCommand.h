#pragma once
#include <QStringList>

// extrato correspondence add: registers a correspondence of a bank's history text with the
// company's bank histories, with the checks of the review's "Cadastrar Correspondência".
int runCorrespondenceCommand(const QStringList& arguments);
