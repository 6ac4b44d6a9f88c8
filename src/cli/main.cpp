/*
 * Runs the command named by the first argument, looked up in the table that commands() gives; the
 * usage text lists the same table. The command's own return value becomes the exit status. A
 * missing or unknown command prints the usage on standard error and returns 2, while a request for
 * help prints it on standard output and returns 0.
 */
#include "Commands.h"
#include "ProcessHeap.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

void printUsage(FILE* out) {
    std::fprintf(out, "Usage: extrato <command> [options]\n"
                      "       extrato <command> --help\n\nCommands:\n");
    for (const Command& command : commands())
        std::fprintf(out, "  %-15s %s\n", command.name, command.summary);
}

} // namespace

int main(int argc, char* argv[]) {
    growHeapInLargeSteps();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("extrato"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        printUsage(stderr);
        return 2;
    }
    if (arguments[1] == u"--help" || arguments[1] == u"-h") {
        printUsage(stdout);
        return 0;
    }
    for (const Command& command : commands()) {
        if (arguments[1] == QLatin1StringView(command.name)) {
            // Element 0 must stay a program name, as argument parsers skip it: "extrato upgrade
            // --sqlite a.db" becomes {"extrato upgrade", "--sqlite", "a.db"}.
            QStringList rest = arguments.mid(2);
            rest.prepend(QStringLiteral("extrato %1").arg(QLatin1StringView(command.name)));
            return command.run(rest);
        }
    }
    std::fprintf(stderr, "extrato: unknown command \"%s\"\n\n", qPrintable(arguments[1]));
    printUsage(stderr);
    return 2;
}
