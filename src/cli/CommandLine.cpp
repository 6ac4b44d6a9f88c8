#include "CommandLine.h"

#include "import/readers/ReaderErrors.h"

#include <QCommandLineParser>
#include <QFileInfo>

void requireBankFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw FileReadError(QStringLiteral("O arquivo \"%1\" não existe.").arg(path));
}

QDate parseDateOption(const QString& text, const char* option) {
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw UsageError(QStringLiteral("--%1: \"%2\" is not a date dd/mm/yyyy")
                             .arg(QLatin1StringView(option), text));
    return date;
}

QString helpText(const QCommandLineParser& parser, const char* usage) {
    QString text = parser.helpText();
    const qsizetype end = text.indexOf(QChar('\n'));
    return QStringLiteral("Usage: ") + QLatin1StringView(usage) + text.mid(end);
}
