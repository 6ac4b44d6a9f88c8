#pragma once
// The inconsistency texts of an import in the module's language.
//
// The import session writes its inconsistencies (error, solution, kind) in Portuguese into
// the staging tables, where the extrato tool's JSON and the checks of the session read
// them; the inconsistency report shows them in the clerk's language. Each text the session
// writes has a pattern here, its variable parts (an account, a bank code, a history) as
// %1, %2…: a stored text that matches a pattern is shown as that pattern's translation
// with the same parts; any other text is shown as it is stored.
#include <QString>

namespace InconsistencyTexts {

QString shown(const QString& stored);

} // namespace InconsistencyTexts
