#pragma once
// The language dispatcher and the translation table each screen owns.
//
// The dispatcher holds the active language of the whole module (1 Portuguese, 2 Spanish,
// 3 English) and installs the module's catalogue of that language (translations/, built
// into the program), which tr() and QCoreApplication::translate read. A screen fills a
// TranslationTable with its captions: texts given here in the three languages (its IDS_n
// texts among them) or Portuguese source texts of the catalogue, marked with QT_TR_NOOP in
// the screen's class; the table applies itself now and again whenever the language
// changes. A text left empty for a language falls back to the Portuguese one.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class QTranslator;
class QWidget;

enum class LanguageId { Portuguese = 1, Spanish = 2, English = 3 };

// The same text in Portuguese, Spanish and English, in that order.
using Translations = std::array<QString, 3>;

// The text of `texts` for `language`, or the Portuguese text when that one is empty.
QString translated(const Translations& texts, LanguageId language);

// The locale of a language (Brazilian Portuguese, Spanish of Spain, American English):
// the names of months and days that Qt's own widgets show, such as a date's calendar.
QLocale localeOf(LanguageId language);

// A heading of a grid, report or search column in the active language. Headings are
// Portuguese source texts of the catalogue's context "FieldLabel": field labels and column
// titles, and the column names of the search dialogs' queries; each is marked with
// QT_TRANSLATE_NOOP("FieldLabel", ...) where it is written. Any other text (a name typed
// by a user) comes back as it is.
QString fieldLabel(const QString& label);

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    static LanguageDispatcher& instance();

    LanguageId language() const { return language_; }
    // Numbers outside 1..3 select Portuguese, as does a missing setting.
    void setLanguage(int number);
    void setLanguage(LanguageId language);

signals:
    // Sent once the catalogue of the new language is installed.
    void languageChanged(LanguageId language);

private:
    LanguageDispatcher();
    ~LanguageDispatcher() override;
    void installCatalogue();

    LanguageId language_ = LanguageId::Portuguese;
    // The module's texts of the active language; none for Portuguese, the source language.
    std::unique_ptr<QTranslator> catalogue_;
};

// Qt's own texts (the file chooser, the print dialog, the calendar) in a language: Qt's
// translation files of the installation (Debian: qt6-translations-l10n), installed on the
// application while this object lives, in place of what it installed before. The host
// program and the module each keep one for their language.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(QObject* parent = nullptr);
    ~QtTranslations() override;

    // Qt's texts for `language` (Brazilian Portuguese, Spanish, English); false when the
    // installation has no translation for it, and Qt's English texts are shown.
    bool setLanguage(LanguageId language);
    // From now on in the dispatcher's language, the current one first.
    void follow(LanguageDispatcher& dispatcher);

private:
    std::unique_ptr<QTranslator> translator_;
};

// Captions of one screen (found by objectName under the screen, the screen itself
// included) and its IDS_n texts.
class TranslationTable : public QObject {
    Q_OBJECT
public:
    using ColumnTitleSetter = std::function<void(int column, const QString& title)>;

    // `context` is the class whose QT_TR_NOOP texts the table applies; by default the
    // screen's class as it is being built (a base class's table has the base's texts).
    explicit TranslationTable(QWidget* screen,
                              LanguageDispatcher& dispatcher = LanguageDispatcher::instance(),
                              const char* context = nullptr);

    // Text of a button, label, action or check box; title of a group box or menu; the
    // window title when the name is the screen's own or names a window.
    TranslationTable& caption(const QString& objectName, const Translations& texts);
    TranslationTable& windowTitle(const Translations& texts);
    TranslationTable& hint(const QString& objectName, const Translations& texts);
    // A grid column title, set through the grid's own means (header data, a column object).
    TranslationTable& columnTitle(int column, const Translations& texts,
                                  ColumnTitleSetter setTitle);
    // The items of a drop-down list, in their order; the chosen item stays chosen.
    TranslationTable& items(const QString& objectName, const QList<Translations>& texts);
    // The same with a source text of the catalogue (QT_TR_NOOP in the table's class).
    TranslationTable& caption(const QString& objectName, const char* source);
    TranslationTable& windowTitle(const char* source);
    TranslationTable& hint(const QString& objectName, const char* source);
    TranslationTable& columnTitle(int column, const char* source, ColumnTitleSetter setTitle);
    // The same for a widget or action without a name of its own.
    TranslationTable& caption(QObject* target, const char* source);
    TranslationTable& hint(QObject* target, const char* source);
    // IDS_n: message texts the screen asks for with text(n).
    TranslationTable& string(int id, const Translations& texts);

    // IDS_n in the active language; an unknown id gives an empty text and a warning.
    QString text(int id) const;
    LanguageId language() const { return dispatcher_.language(); }

    // Writes every caption in the active language. Called by the screen once its widgets
    // exist; the dispatcher calls it again on every change of language.
    void apply();

private:
    enum class Target { Caption, WindowTitle, Hint };
    // Three texts of the table, or a source text of the catalogue.
    struct Text {
        Translations texts;
        const char* source = nullptr;
    };
    struct Entry {
        Target target;
        QString objectName;
        Text text;
        QPointer<QObject> object; // found by this pointer rather than by objectName
        bool byPointer = false;
    };
    struct Column {
        int column;
        Text text;
        ColumnTitleSetter setTitle;
    };

    QString textOf(const Text& text, LanguageId language) const;
    void applyEntry(const Entry& entry, LanguageId language) const;
    QObject* find(const QString& objectName) const;

    LanguageDispatcher& dispatcher_;
    QPointer<QWidget> screen_;
    QByteArray context_;
    QList<Entry> entries_;
    QList<Column> columns_;
    QList<std::pair<QString, QList<Translations>>> lists_;
    QHash<int, Translations> strings_;
};
