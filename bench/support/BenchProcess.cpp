/*
 * Runs a program repeatedly as a child process and reports its wall time, CPU time and peak
 * memory. The constructor builds the command line and output redirections once, and each run
 * spawns that same command, waits for it and reads its figures. When GNU time is executable, it
 * wraps the program and leaves the peak in a temporary file that lives as long as the timer.
 */
#include "BenchProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

double cpuMsOf(const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Sorts by wall time alone, so the CPU and peak figures come from that same run. An even count
// takes the upper middle (four runs give index 2), and the list must not be empty.
Timing median(std::vector<Timing> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    return runs[runs.size() / 2];
}

namespace {
const char* const kGnuTime = "/usr/bin/time";
}

ProcessTimer::ProcessTimer(const QString& program, const QStringList& arguments) {
    if (access(kGnuTime, X_OK) == 0) {
        char path[] = "/tmp/bench-peak-XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) {
            close(fd);
            peakFile_ = path;
            for (const char* word : {kGnuTime, "-f", "%M", "-o"})
                words_.push_back(word);
            words_.push_back(peakFile_);
        }
    }
    words_.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        words_.push_back(QFile::encodeName(argument));
    // argv_ points into the buffers of words_, so words_ must be complete here and stay unchanged
    // afterwards.
    for (QByteArray& word : words_)
        argv_.push_back(word.data());
    argv_.push_back(nullptr);
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
}

ProcessTimer::~ProcessTimer() {
    posix_spawn_file_actions_destroy(&actions_);
    if (!peakFile_.isEmpty())
        unlink(peakFile_.constData());
}

Timing ProcessTimer::runOnce(int expectedStatus) {
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    // wait4 also counts descendants the child has waited for, so the program's CPU time is
    // included when GNU time wraps it.
    const bool ran =
        posix_spawn(&child, argv_[0], &actions_, nullptr, argv_.data(), environ) == 0 &&
        wait4(child, &status, 0, &usage) == child;
    const double wall = timer.nsecsElapsed() / 1e6;
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        std::fprintf(stderr, "%s failed (status %d, expected %d):", argv_[0],
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, expectedStatus);
        for (size_t i = 1; argv_[i]; ++i)
            std::fprintf(stderr, " %s", argv_[i]);
        std::fprintf(stderr, "\n");
        std::exit(1);
    }
    long peakKiB = usage.ru_maxrss;
    if (!peakFile_.isEmpty()) {
        QFile peak(QString::fromLocal8Bit(peakFile_));
        // GNU time writes a message line before the figure when the program exits non-zero, hence
        // the last line.
        if (peak.open(QIODevice::ReadOnly))
            peakKiB = peak.readAll().trimmed().split('\n').last().toLong();
    }
    return {wall, cpuMsOf(usage), peakKiB, WEXITSTATUS(status)};
}

Timing timeProcess(const QString& program, const QStringList& arguments, int runs,
                   int expectedStatus) {
    ProcessTimer timer(program, arguments);
    std::vector<Timing> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(timer.runOnce(expectedStatus));
    return median(all);
}
