#pragma once
// How far a long import has come: the session reports each step (reading the file,
// staging its lines, validating them, posting them) with the work done and the work in
// all, and whoever shows it (the import dialog's progress window, the extrato tool's
// progress line) listens here. A listener cancels the import by throwing Abort from
// `report`; the session then rolls back what the import had not committed.
#include <QtGlobal>

class ImportProgress {
public:
    enum class Step { Reading, Staging, Validating, Posting };

    virtual ~ImportProgress() = default;
    // `done` of `total` units of `step` (lines, or 0 of 1 while a step has no count).
    // A total of 0 announces a wait that cannot be counted (one long statement on the
    // server, such as opening the staged-line view) before it starts.
    virtual void report(Step step, qint64 done, qint64 total) = 0;

    // Announces such a wait to `listener`, if there is one.
    static void waiting(ImportProgress* listener, Step step) {
        if (listener)
            listener->report(step, 0, 0);
    }

    // Reports of one step: the first, then at most one every `every` units, and the last.
    class Counter {
    public:
        Counter(ImportProgress* listener, Step step, qint64 total, qint64 every = 2000)
            : listener_(listener), step_(step), total_(total), every_(every > 0 ? every : 1) {
            if (listener_)
                listener_->report(step_, 0, total_);
        }
        void advance(qint64 units = 1) {
            done_ += units;
            if (listener_ && (done_ - reported_ >= every_ || done_ == total_)) {
                reported_ = done_;
                listener_->report(step_, done_, total_);
            }
        }
        void finish() {
            if (listener_ && reported_ != total_) {
                reported_ = total_;
                listener_->report(step_, total_, total_);
            }
        }

    private:
        ImportProgress* listener_;
        Step step_;
        qint64 total_;
        qint64 every_;
        qint64 done_ = 0;
        qint64 reported_ = 0;
    };
};
