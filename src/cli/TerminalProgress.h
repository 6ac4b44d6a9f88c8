#pragma once
// The progress line of a long import on a terminal: one line on standard error,
// rewritten in place ("staging 40000 of 100000 lines"), and nothing at all when standard
// error is not a terminal (a scheduler's log gets no control characters).
#include "import/session/ImportProgress.h"

#include <cstdio>

class TerminalProgress final : public ImportProgress {
public:
    explicit TerminalProgress(FILE* out);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool active() const { return out_ != nullptr; }
    void report(Step step, qint64 done, qint64 total) override;
    // Clears the line, so that what is printed next starts on a clean line.
    void clear();

private:
    FILE* out_;
    int shown_ = 0; // characters on the line now
};
