#pragma once
// The language of a screenshot program: its second argument, "es" or "en" (Portuguese
// when absent), set on the module's dispatcher and on Qt's own dialogs while the object
// lives; `suffix` names the pictures of that language ("statement-es.png").
//   xvfb-run build/tests/statement_screen/statement_screenshots docs/screenshots en
#include <QString>

#include "platform/ui/Language.h"

class ScreenshotLanguage {
public:
    ScreenshotLanguage(int argc, char** argv) {
        const QString code = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
        const LanguageId language = code == u"es"   ? LanguageId::Spanish
                                    : code == u"en" ? LanguageId::English
                                                    : LanguageId::Portuguese;
        if (language != LanguageId::Portuguese)
            suffix = u'-' + code;
        LanguageDispatcher::instance().setLanguage(language);
        qtTexts_.setLanguage(language);
    }
    ~ScreenshotLanguage() { LanguageDispatcher::instance().setLanguage(LanguageId::Portuguese); }

    QString suffix;

private:
    QtTranslations qtTexts_;
};
