/*
 * Keeps the texts on screen in one active language. Setting a new language on the dispatcher
 * stores it, swaps the installed catalogue and then emits a signal, and connected tables answer by
 * writing their captions, hints, column titles and list items again. That order matters, because
 * tables read the dispatcher's language and look source texts up in the installed catalogue. Qt's
 * own texts have a separate translator, which can follow the same signal. Translators are owned by
 * these objects and not by the application.
 */
#include "platform/ui/Language.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>
#include <QWidget>
#include <QtDebug>

QString translated(const Translations& texts, LanguageId language) {
    // The enumerators start at 1 and the array at 0, so English, 3, reads index 2.
    const QString& text = texts.at(static_cast<int>(language) - 1);
    return text.isEmpty() ? texts.at(0) : text;
}

QString fieldLabel(const QString& label) {
    if (label.isEmpty())
        return label;
    // The label's UTF-8 bytes are the lookup key and must equal the marked source text;
    // translate() hands the source back when it finds no entry.
    return QCoreApplication::translate("FieldLabel", label.toUtf8().constData());
}

LanguageDispatcher& LanguageDispatcher::instance() {
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

LanguageDispatcher::LanguageDispatcher() = default;

// Defined here, where QTranslator is a complete type, as deleting through the unique_ptr requires;
// the header only declares that class.
LanguageDispatcher::~LanguageDispatcher() = default;

// Reads language_, so the caller stores the new value first. If loading fails, catalogue texts
// appear in Portuguese while language() still reports the chosen language.
void LanguageDispatcher::installCatalogue() {
    catalogue_.reset(); // a translator leaves the application as it goes
    if (language_ == LanguageId::Portuguese)
        return; // the sources' texts are Portuguese
    const QString name = language_ == LanguageId::Spanish ? QStringLiteral(":/i18n/extrato_es.qm")
                                                          : QStringLiteral(":/i18n/extrato_en.qm");
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(name)) {
        qWarning("The module's catalogue %s is missing", qPrintable(name));
        return;
    }
    QCoreApplication::installTranslator(catalogue.get());
    // The application holds a plain pointer to the translator. Moving the unique_ptr keeps the
    // object alive at the same address.
    catalogue_ = std::move(catalogue);
}

void LanguageDispatcher::setLanguage(int number) {
    // The range is checked before the cast, so 0 or 7 becomes Portuguese instead of a value
    // without an enumerator.
    const bool known = number >= static_cast<int>(LanguageId::Portuguese) &&
                       number <= static_cast<int>(LanguageId::English);
    setLanguage(known ? static_cast<LanguageId>(number) : LanguageId::Portuguese);
}

void LanguageDispatcher::setLanguage(LanguageId language) {
    // Choosing the active language again sends no signal, so a new table gets its first texts from
    // its own apply() call.
    if (language == language_)
        return;
    language_ = language;
    installCatalogue();
    emit languageChanged(language);
}

QLocale localeOf(LanguageId language) {
    switch (language) {
    case LanguageId::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case LanguageId::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case LanguageId::Portuguese:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QtTranslations::QtTranslations(QObject* parent) : QObject(parent) {}

QtTranslations::~QtTranslations() = default; // a translator leaves the application as it goes

bool QtTranslations::setLanguage(LanguageId language) {
    // The old translator goes first, so both English and a failed load end with Qt's built-in
    // texts.
    translator_.reset();
    if (language == LanguageId::English)
        return true; // Qt's own texts are English
    const QLocale locale = localeOf(language);
    auto translator = std::make_unique<QTranslator>();
    // "qt_pt_BR.qm" gathers Qt's modules (qtbase: dialogs, widgets, print support).
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning("Qt's translations for %s are not installed",
                 qPrintable(locale.name())); // the dialogs stay in English
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

void QtTranslations::follow(LanguageDispatcher& dispatcher) {
    // The signal reports changes alone, so the current language is applied here first. With this
    // as its context object, the connection ends when this object is destroyed.
    setLanguage(dispatcher.language());
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this,
            [this](LanguageId language) { setLanguage(language); });
}

TranslationTable::TranslationTable(QWidget* screen, LanguageDispatcher& dispatcher,
                                   const char* context)
    : QObject(screen), dispatcher_(dispatcher), screen_(screen),
      context_(context ? QByteArray(context) : QByteArray(screen->metaObject()->className())) {
    // The table is a child of the screen and is deleted with it, which also ends this connection.
    // Nothing is written yet, as entries are added after construction.
    connect(&dispatcher_, &LanguageDispatcher::languageChanged, this, &TranslationTable::apply);
}

TranslationTable& TranslationTable::caption(const QString& objectName, const Translations& texts) {
    // Records the entry and leaves the writing to apply(). A null source marks the text as given
    // in three languages.
    entries_.append({Target::Caption, objectName, {texts}});
    return *this;
}

TranslationTable& TranslationTable::windowTitle(const Translations& texts) {
    entries_.append({Target::WindowTitle, QString(), {texts}});
    return *this;
}

TranslationTable& TranslationTable::hint(const QString& objectName, const Translations& texts) {
    entries_.append({Target::Hint, objectName, {texts}});
    return *this;
}

TranslationTable& TranslationTable::columnTitle(int column, const Translations& texts,
                                                ColumnTitleSetter setTitle) {
    columns_.append({column, {texts}, std::move(setTitle)});
    return *this;
}

TranslationTable& TranslationTable::caption(const QString& objectName, const char* source) {
    // The source pointer is stored without copying the text, so it must stay valid as long as the
    // table, as a string literal does.
    entries_.append({Target::Caption, objectName, {{}, source}});
    return *this;
}

TranslationTable& TranslationTable::windowTitle(const char* source) {
    entries_.append({Target::WindowTitle, QString(), {{}, source}});
    return *this;
}

TranslationTable& TranslationTable::hint(const QString& objectName, const char* source) {
    entries_.append({Target::Hint, objectName, {{}, source}});
    return *this;
}

TranslationTable& TranslationTable::columnTitle(int column, const char* source,
                                                ColumnTitleSetter setTitle) {
    columns_.append({column, {{}, source}, std::move(setTitle)});
    return *this;
}

TranslationTable& TranslationTable::caption(QObject* target, const char* source) {
    // The target must not be null. If it is deleted later, the QPointer turns null while byPointer
    // stays true, and applyEntry() skips the entry. Without the flag an empty name would make
    // find() return the screen, and the text would land there.
    entries_.append({Target::Caption, target->objectName(), {{}, source}, target, true});
    return *this;
}

TranslationTable& TranslationTable::hint(QObject* target, const char* source) {
    entries_.append({Target::Hint, target->objectName(), {{}, source}, target, true});
    return *this;
}

QString TranslationTable::textOf(const Text& text, LanguageId language) const {
    // The language argument plays no part here: the installed catalogue decides, and without one
    // the Portuguese source comes back.
    if (text.source)
        return QCoreApplication::translate(context_.constData(), text.source);
    return translated(text.texts, language);
}

TranslationTable& TranslationTable::string(int id, const Translations& texts) {
    strings_.insert(id, texts);
    return *this;
}

// Reads the active language at each call, so the answer follows a change without apply().
QString TranslationTable::text(int id) const {
    const auto it = strings_.constFind(id);
    if (it == strings_.constEnd()) {
        qWarning("TranslationTable: no text IDS_%d", id);
        return {};
    }
    return translated(*it, dispatcher_.language());
}

void TranslationTable::apply() {
    const LanguageId language = dispatcher_.language();
    for (const Entry& entry : std::as_const(entries_))
        applyEntry(entry, language);
    // Setters run again on each change of language, so what they capture must live as long as the
    // table. An empty std::function would throw here.
    for (const Column& column : std::as_const(columns_))
        column.setTitle(column.column, textOf(column.text, language));
    // Items are renamed in place, which keeps the selection. The shorter of the two lists sets the
    // limit, and a name that matches no combo box is skipped.
    for (const auto& [objectName, texts] : std::as_const(lists_))
        if (auto* list = qobject_cast<QComboBox*>(find(objectName)))
            for (int i = 0; i < texts.size() && i < list->count(); ++i)
                list->setItemText(i, translated(texts.at(i), language));
}

TranslationTable& TranslationTable::items(const QString& objectName,
                                          const QList<Translations>& texts) {
    lists_.append({objectName, texts});
    return *this;
}

QObject* TranslationTable::find(const QString& objectName) const {
    if (!screen_)
        return nullptr;
    // An empty name means the screen itself, which is how windowTitle() entries reach it. The
    // screen's own name is compared here because findChild() searches descendants only.
    if (objectName.isEmpty() || screen_->objectName() == objectName)
        return screen_;
    return screen_->findChild<QObject*>(objectName);
}

void TranslationTable::applyEntry(const Entry& entry, LanguageId language) const {
    QObject* target = entry.byPointer ? entry.object.data() : find(entry.objectName);
    if (!target) {
        // Menus and grids may be built later than the table; the next apply finds them.
        return;
    }
    const QString text = textOf(entry.text, language);
    auto* widget = qobject_cast<QWidget*>(target);
    switch (entry.target) {
    case Target::Hint:
        if (auto* action = qobject_cast<QAction*>(target))
            action->setToolTip(text);
        else if (widget)
            widget->setToolTip(text);
        return;
    case Target::WindowTitle:
        if (widget)
            widget->setWindowTitle(text);
        return;
    case Target::Caption:
        // The order of these tests matters: a QMenu is a window too and would get a window title
        // instead of its menu title if isWindow() came first. The text property then serves
        // labels, buttons and other classes that declare one.
        if (auto* action = qobject_cast<QAction*>(target))
            action->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(target))
            box->setTitle(text);
        else if (auto* menu = qobject_cast<QMenu*>(target))
            menu->setTitle(text);
        else if (widget && widget->isWindow())
            widget->setWindowTitle(text);
        else if (target->metaObject()->indexOfProperty("text") >= 0)
            target->setProperty("text", text);
        else
            qWarning("TranslationTable: %s has no caption", qPrintable(entry.objectName));
        return;
    }
}
