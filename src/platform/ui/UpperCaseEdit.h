#pragma once
// An edit whose text turns upper case as it is typed, the cursor staying where it was: the
// bank's history texts are matched and stored upper-cased.
class QLineEdit;

void digitaEmMaiusculas(QLineEdit* edit);
