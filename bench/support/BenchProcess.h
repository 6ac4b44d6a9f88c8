#pragma once
// A program run to its end with posix_spawn (no copy of the benchmark's memory, unlike a
// fork), its output thrown away, timed by the clock and by its own rusage from wait4.
// Its peak memory is taken by GNU time running it: a process started straight from the
// benchmark counts the benchmark's own resident set as its peak (the kernel carries the
// high-water mark of the memory a program is started from over to the program).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <spawn.h>
#include <sys/resource.h>
#include <vector>

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
    long peakKiB = 0; // the process's largest resident set
    int exitStatus = 0;
};

double cpuMsOf(const rusage& usage);
// The run of middle wall time.
Timing median(std::vector<Timing> runs);

class ProcessTimer {
public:
    ProcessTimer(const QString& program, const QStringList& arguments);
    ~ProcessTimer();
    ProcessTimer(const ProcessTimer&) = delete;
    ProcessTimer& operator=(const ProcessTimer&) = delete;

    // One run; a run that does not end with `expectedStatus` stops the benchmark.
    Timing runOnce(int expectedStatus = 0);

private:
    QByteArray peakFile_; // where GNU time writes the peak, when it is there
    std::vector<QByteArray> words_;
    std::vector<char*> argv_;
    posix_spawn_file_actions_t actions_;
};

// The median of `runs` runs.
Timing timeProcess(const QString& program, const QStringList& arguments, int runs,
                   int expectedStatus = 0);
