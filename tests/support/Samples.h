#pragma once
// The bank files of samples/ that suites import, by the folder SAMPLES names.
#include <QString>

#ifndef SAMPLES
#error "SAMPLES names the samples folder"
#endif

// Bradesco 237, agency 3381-2, account 12345-6 (the demo's account 1), 240 columns.
inline const QString kBradesco = QStringLiteral(SAMPLES "/bradesco-237-conta-12345-6.ret");
// Sofisa 637, account 987654-3 (the demo's account 2), 200 columns.
inline const QString kSofisaTxt = QStringLiteral(SAMPLES "/sofisa-637-conta-987654-3.txt");
// Itaú 341, account 19832-6 (the demo's account 4), OFX.
inline const QString kItauOfx = QStringLiteral(SAMPLES "/itau-341-conta-19832-6.ofx");
