/*
 * Keeps one terminal line current by returning to its start and printing over it. report and clear
 * share shown_, the length of the last text, to know how much must be blanked. Both do nothing
 * when the constructor found that its stream is not a terminal, because out_ is then null.
 */
#include "TerminalProgress.h"

#include <unistd.h>

namespace {

const char* nameOf(ImportProgress::Step step) {
    switch (step) {
    case ImportProgress::Step::Reading:
        return "reading the file";
    case ImportProgress::Step::Staging:
        return "staging";
    case ImportProgress::Step::Validating:
        return "validating";
    case ImportProgress::Step::Posting:
        return "posting";
    }
    return "";
}

} // namespace

TerminalProgress::TerminalProgress(FILE* out) : out_(isatty(fileno(out)) ? out : nullptr) {}

TerminalProgress::~TerminalProgress() {
    clear();
}

void TerminalProgress::report(Step step, qint64 done, qint64 total) {
    if (!out_)
        return;
    char line[128];
    int length = 0;
    if (step == Step::Reading || total == 0) // a step without a count
        length = std::snprintf(line, sizeof line, "%s", nameOf(step));
    else
        length = std::snprintf(line, sizeof line, "%s: %lld of %lld lines", nameOf(step),
                               static_cast<long long>(done), static_cast<long long>(total));
    // Blanks over what a longer line left behind.
    std::fprintf(out_, "\r%s%*s", line, shown_ > length ? shown_ - length : 0, "");
    // The text has no newline, so a buffered stream might hold it back without this flush.
    std::fflush(out_);
    // The next report needs this length: after 30 characters, a text of 12 is followed by 18
    // blanks.
    shown_ = length;
}

void TerminalProgress::clear() {
    if (!out_ || shown_ == 0)
        return;
    std::fprintf(out_, "\r%*s\r", shown_, "");
    std::fflush(out_);
    shown_ = 0;
}
