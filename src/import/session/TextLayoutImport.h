#pragma once
// The parsers of the text layouts as the staging frame runs them: the 240-column return
// file in its three members and the 200-column layout. Each reads its file with its
// reader and stages what the reader returns; the import dialog and the extrato tool
// both start an import here.
#include "import/readers/PeriodWindow.h"
#include "import/session/ImportSession.h"

#include <QString>

enum class TextLayout { Febraban, Txt };

// Which parser a file goes to, as the import dialog chooses: a 240-column file of bank
// "237" to Bradesco's, "637" to Sofisa's, any other bank code text to the generic one
// (the text is compared as it is: "0237" is not "237"); a 200-column file whatever the
// bank.
struct TextLayoutParser {
    TextLayout layout;
    QString bankCode;

    StagingLayout staging() const;
    // Reads the whole file; throws FileStructureError, ConversionError, FileReadError.
    StatementFile read(const QString& path, const PeriodWindow& window,
                       const StagingLineSink& sink = {}) const;
};

// ImportaArquivoBradesco, ImportaArquivoSofisa, ImportaArquivoRetorno and
// ImportaArquivoTXT without their dialog: stages the file for the account chosen on the
// statement screen.
ImportSession::Outcome importTextLayoutFile(ImportSession& session, const TextLayoutParser& parser,
                                            const QString& path, const PeriodWindow& window,
                                            qint64 screenAccount);
