// extrato-host: opens the database session, hands it to the module library and shows the
// bank statement screen, calling the library's exports in the order a host does.
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "ConnectionSettings.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "module/ExtratoBancario.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

namespace {

// The module given on the command line, else the library beside this program, else the
// one of this build.
QString modulePath(const HostOptions& options) {
    if (!options.modulePath.isEmpty())
        return options.modulePath;
    const QString built = QStringLiteral(EXTRATO_MODULE_BUILD_PATH);
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
    return QFileInfo::exists(beside) ? beside : built;
}

template <typename Function> Function resolve(QLibrary& library, const char* name) {
    auto function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        throw std::runtime_error(QStringLiteral("%1 does not export %2")
                                     .arg(library.fileName(), QLatin1String(name))
                                     .toStdString());
    return function;
}

int run(GuardedApplication& app, const HostOptions& options) {
    const ConnectionSettings settings =
        options.postgres ? ConnectionSettings::postgres(options.postgresKeyValues)
                         : ConnectionSettings::sqlite(options.sqliteFile);
    HostSession session(settings, options.company);
    session.depositSessionParameters(options.language);
    // The host's own Qt dialogs in its language, as the module installs its own.
    QtTranslations qtTexts;
    qtTexts.setLanguage(static_cast<LanguageId>(options.language));

    QLibrary library(modulePath(options));
    if (!library.load())
        throw std::runtime_error(library.errorString().toStdString());
    const auto dbSync = resolve<DBSyncFunction>(library, "DBSync");
    const auto showScreen = resolve<ExFExtratoBancarioFunction>(library, "Ex_F_ExtratoBancario");
    const auto libExit = resolve<LibExitFunction>(library, "LibExit");

    dbSync(nullptr, session.handle(), nullptr);
    showScreen(nullptr, options.modeless ? 0 : 1);
    if (options.modeless)
        app.exec(); // until the last window closes
    libExit();
    library.unload();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // The options are read before the QApplication exists, so --help and a bad option
    // need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::optional<HostOptions> options;
    try {
        options = HostOptions::parse(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "extrato-host: %s (see --help)\n", error.what());
        return 2;
    }
    if (!options)
        return 0;

    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("extrato-host"));
    try {
        return run(app, *options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "extrato-host: %s\n", error.what());
        return 1;
    }
}
