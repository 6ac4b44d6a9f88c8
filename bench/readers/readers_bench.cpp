// readers_bench: how fast the bank-file readers are, in-process and as `extrato inspect`
// processes, and the OFX reader against libofx's ofxdump on the same statement.
//
//   readers_bench [--runs N] [--dir DIR] [--ofxdump-only]
//
// The in-process figures are the reader alone (load, read, free), each run timed inside
// a fresh process; the `extrato inspect` figures are whole processes writing their JSON
// to /dev/null.
//
// Generates the files (100,000 and 1,000,000 movements of each layout, a 10,000-
// transaction OFX statement) in DIR (a temporary folder by default), times each case N
// times (default 5) and prints the medians as Markdown. ofxdump runs at most 5 times,
// taking turns with N runs of extrato on the same statement.
#include "BankFileGenerator.h"
#include "BenchProcess.h"
#include "import/readers/BankFile.h"
#include "import/readers/FebrabanReader.h"
#include "import/readers/TextLayoutReader.h"
#include "import/readers/ZXOFXReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Timing timeInProcess(const std::function<void()>& work, int runs) {
    std::vector<Timing> all;
    for (int i = 0; i < runs; ++i) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer timer;
        timer.start();
        work();
        const double wall = timer.nsecsElapsed() / 1e6;
        getrusage(RUSAGE_SELF, &after);
        all.push_back({wall, cpuMsOf(after) - cpuMsOf(before)});
    }
    return median(all);
}

struct Layout {
    const char* name;
    const char* extension;
    QStringList inspectArguments;
    std::function<QByteArray(int)> generate;
    std::function<size_t(const QString&)> read; // returns the movements read
};

std::vector<Layout> layouts() {
    return {
        {"240 columns (Bradesco)",
         "ret",
         {"--layout", "febraban", "--bank", "237"},
         [](int n) { return BankFileGenerator::febraban(n, 237); },
         [](const QString& path) {
             return FebrabanReader(FebrabanMember::Bradesco)
                 .read(BankFile::load(path), {})
                 .lines.size();
         }},
        {"200 columns",
         "txt",
         {"--layout", "txt"},
         [](int n) { return BankFileGenerator::textLayout(n); },
         [](const QString& path) {
             return TextLayoutReader().read(BankFile::load(path), {}).lines.size();
         }},
        {"OFX",
         "ofx",
         {"--layout", "ofx"},
         [](int n) { return BankFileGenerator::ofx(n); },
         [](const QString& path) {
             TZXOFXReader reader;
             reader.OFXFile = path;
             reader.Process(QString(), 0);
             return size_t(reader.Count());
         }},
    };
}

// The in-process read of one file, timed in a fresh process of its own as the import
// would meet it: a new heap, the file in the page cache. Prints "wall cpu count".
int readOnce(const QString& layoutName, const QString& path) {
    for (const Layout& layout : layouts()) {
        if (layoutName != QLatin1StringView(layout.extension))
            continue;
        size_t count = 0;
        const Timing timing = timeInProcess([&] { count = layout.read(path); }, 1);
        std::printf("%f %f %zu\n", timing.wallMs, timing.cpuMs, count);
        return 0;
    }
    return 2;
}

Timing timeReadInFreshProcess(const Layout& layout, const QString& path, int runs, size_t& count) {
    std::vector<Timing> all;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      {"--read", QLatin1StringView(layout.extension), path});
        process.waitForFinished(-1);
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (process.exitCode() != 0 || fields.size() != 3) {
            std::fprintf(stderr, "reading %s failed\n", qPrintable(path));
            std::exit(1);
        }
        count = size_t(fields[2].toULongLong());
        all.push_back({fields[0].toDouble(), fields[1].toDouble()});
    }
    return median(all);
}

QString fileName(const QString& dir, const Layout& layout, int movements) {
    return QStringLiteral("%1/bench_%2.%3")
        .arg(dir, QString::number(movements), QLatin1StringView(layout.extension));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    QString dir;
    const bool ofxdumpOnly = QCoreApplication::arguments().contains(u"--ofxdump-only");
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"--runs")
            runs = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == u"--dir")
            dir = arguments[i + 1];
    }
    if (arguments.size() == 4 && arguments[1] == u"--read")
        return readOnce(arguments[2], arguments[3]);
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();
    QDir().mkpath(dir);

    const QString extrato = QStringLiteral(EXTRATO_EXECUTABLE);
    const QString ofxdump = QStandardPaths::findExecutable(QStringLiteral("ofxdump"));
    const int sizes[] = {100000, 1000000};

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("Machine: %ld cores, load average %.1f when started; %d runs per case, "
                "medians (wall time; CPU time = user + system).\n\n",
                sysconf(_SC_NPROCESSORS_ONLN), load[0], runs);
    if (!ofxdumpOnly)
        std::printf("| Layout | Movements | File | In-process read, wall | In-process read, CPU | "
                    "`extrato inspect`, wall | `extrato inspect`, CPU |\n"
                    "|---|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::pair<std::string, std::pair<double, double>>> growth;
    for (const Layout& layout : layouts()) {
        if (ofxdumpOnly)
            break;
        Timing process[2];
        Timing inProcess[2];
        for (int s = 0; s < 2; ++s) {
            const QString path = fileName(dir, layout, sizes[s]);
            if (!QFileInfo::exists(path))
                BankFileGenerator::write(path, layout.generate(sizes[s]));
            size_t count = 0;
            inProcess[s] = timeReadInFreshProcess(layout, path, runs, count);
            if (count != size_t(sizes[s])) {
                std::fprintf(stderr, "%s: read %zu of %d movements\n", layout.name, count,
                             sizes[s]);
                return 1;
            }
            process[s] = timeProcess(
                extrato, QStringList{"inspect"} + layout.inspectArguments + QStringList{path},
                runs);
            std::printf("| %s | %d | %.1f MB | %.0f ms | %.0f ms | %.0f ms | %.0f ms |\n",
                        layout.name, sizes[s], QFileInfo(path).size() / 1e6, inProcess[s].wallMs,
                        inProcess[s].cpuMs, process[s].wallMs, process[s].cpuMs);
        }
        growth.emplace_back(std::string(layout.name) + " in-process",
                            std::make_pair(inProcess[1].wallMs / inProcess[0].wallMs,
                                           inProcess[1].cpuMs / inProcess[0].cpuMs));
        growth.emplace_back(std::string(layout.name) + " `extrato inspect`",
                            std::make_pair(process[1].wallMs / process[0].wallMs,
                                           process[1].cpuMs / process[0].cpuMs));
    }
    if (!ofxdumpOnly)
        std::printf("\nTen times the movements (1,000,000 against 100,000), time ratio:\n\n");
    for (const auto& [name, ratio] : growth)
        std::printf("- %s: %.2f (wall), %.2f (CPU)\n", name.c_str(), ratio.first, ratio.second);

    if (ofxdump.isEmpty()) {
        std::printf("\nofxdump not installed (Debian package `ofx`): comparison skipped.\n");
        return 0;
    }
    const Layout ofx = layouts()[2];
    const QString statement = fileName(dir, ofx, 10000);
    BankFileGenerator::write(statement, BankFileGenerator::ofx(10000));
    // The two programs take turns, so that both meet the same load on a shared machine:
    // a run of ofxdump, then as many runs of extrato.
    ProcessTimer oursTimer(extrato, {"inspect", "--layout", "ofx", statement});
    ProcessTimer theirsTimer(ofxdump, {statement});
    std::vector<Timing> oursRuns, theirsRuns;
    for (int turn = 0; turn < std::min(runs, 5); ++turn) {
        theirsRuns.push_back(theirsTimer.runOnce());
        for (int i = 0; i < runs; ++i)
            oursRuns.push_back(oursTimer.runOnce());
    }
    const Timing ours = median(oursRuns);
    const Timing theirs = median(theirsRuns);
    std::printf("\nOFX statement of 10,000 transactions (%.1f MB), whole processes:\n\n"
                "| Program | Wall | CPU |\n|---|---:|---:|\n"
                "| `extrato inspect --layout ofx` | %.1f ms | %.1f ms |\n"
                "| `ofxdump` (libofx) | %.0f ms | %.0f ms |\n\n"
                "extrato is %.0f times faster (wall), %.0f times (CPU).\n",
                QFileInfo(statement).size() / 1e6, ours.wallMs, ours.cpuMs, theirs.wallMs,
                theirs.cpuMs, theirs.wallMs / ours.wallMs, theirs.cpuMs / ours.cpuMs);
    return 0;
}
