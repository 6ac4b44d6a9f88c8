#pragma once
// What the extrato subcommands share in reading their arguments.
#include <QDate>
#include <QString>

class QCommandLineParser;

// Arguments that do not make sense: the message goes to standard error with the help.
class UsageError {
public:
    explicit UsageError(QString message) : message(std::move(message)) {}
    QString message;
};

// --help was given.
class HelpRequested {};

// A dd/mm/yyyy date of `option`; UsageError otherwise.
QDate parseDateOption(const QString& text, const char* option);

// The parser's help with the usage line support staff type ("extrato inspect [options]
// file") instead of the program's path.
QString helpText(const QCommandLineParser& parser, const char* usage);
