/*
 * Picks a reader and the staging rules from the same layout and bank code, then hands both to the
 * session, the read as a callback taking a line sink.
 */
#include "import/session/TextLayoutImport.h"

#include "import/readers/BankFile.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/StagingLine.h"
#include "import/readers/TextLayoutReader.h"

StagingLayout TextLayoutParser::staging() const {
    // Tested before the bank, so a 200-column file of bank 237 gets the ending " e Banco 237. "
    // but no bank check and no commit per line.
    if (layout == TextLayout::Txt)
        return StagingLayout::textLayout(bankCode);
    switch (febrabanMemberForBank(bankCode)) {
    case FebrabanMember::Bradesco:
        return StagingLayout::bradesco();
    case FebrabanMember::Sofisa:
        return StagingLayout::sofisa();
    case FebrabanMember::Generic:
        break;
    }
    return StagingLayout::genericReturn(bankCode);
}

StatementFile TextLayoutParser::read(const QString& path, const PeriodWindow& window,
                                     const StagingLineSink& sink) const {
    const BankFile file = BankFile::load(path);
    if (layout == TextLayout::Txt)
        return TextLayoutReader().read(file, window, sink);
    // Must select the member as staging() does, or lines would be staged under another bank's
    // rules.
    return FebrabanReader(febrabanMemberForBank(bankCode)).read(file, window, sink);
}

ImportSession::Outcome importTextLayoutFile(ImportSession& session, const TextLayoutParser& parser,
                                            const QString& path, const PeriodWindow& window,
                                            qint64 screenAccount) {
    // The callback holds references to this function's arguments, so it must not outlive the call.
    return session.Stage(
        [&](const StagingLineSink& sink) { return parser.read(path, window, sink); },
        parser.staging(), screenAccount);
}
