/*
 * Drives chains of coroutines from one clock. start() runs a chain at once up to its first wait,
 * the awaiter writes the wake-up condition into the shared task, and resume() continues the tasks
 * whose condition holds. Ended or cancelled tasks are only marked while they run; finish() frees
 * them once their step has returned.
 */
#include "core/Sequence.h"

#include <algorithm>

#include "core/Component.h"

namespace soothe {

// Deadlines count from the scheduler's stored clock: with scaledTime at 2.0, a wait of 1.5 ends at
// 3.5.
void WaitAwaiter::await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept {
    SequenceTask* t = h.promise().task;
    t->resumeAt = h;
    t->wait = kind;
    const SequenceScheduler& s = *t->scheduler;
    switch (kind) {
        case SequenceTask::Wait::Scaled:
            t->until = s.scaledTime + amount;
            break;
        case SequenceTask::Wait::Real:
            t->until = s.realTime + amount;
            break;
        case SequenceTask::Wait::Frame:
            t->frame = s.frame;
            break;
        case SequenceTask::Wait::None:
            break;
    }
}

SequenceScheduler::~SequenceScheduler() {
    for (auto* t : tasks_) finish(t);
    for (auto* t : added_) finish(t);
}

// A cancelled task has already lost its owner, so the owner's count is not lowered twice.
// Destroying the root frame also destroys the Sequence objects it holds, and through them the
// frames of awaited sequences.
void SequenceScheduler::finish(SequenceTask* t) {
    if (t->owner) --t->owner->sequences_;
    if (t->root) t->root.destroy();
    delete t;
}

// Steps through the frames of one chain in a loop, so deep nesting does not deepen the stack. The
// wait and handOver are cleared before each step because the step itself may set them.
void SequenceScheduler::run(SequenceTask& t) {
    t.running = true;
    do {
        t.wait = SequenceTask::Wait::None;
        t.handOver = false;
        t.resumeAt.resume();
    } while (t.handOver);
    t.running = false;
}

void SequenceScheduler::start(Behaviour* owner, Sequence seq) {
    auto h = seq.release();
    if (!h) return;
    auto* t = new SequenceTask;
    t->root = h;
    t->resumeAt = h;
    t->owner = owner;
    t->scheduler = this;
    h.promise().task = t;
    if (owner) ++owner->sequences_;
    // Listed before its first step, so that a step which deactivates the
    // owner cancels it; the first step runs now, as part of the caller's.
    added_.push_back(t);
    run(*t);
    if (t->done || t->cancelled) {
        added_.erase(std::find(added_.begin(), added_.end(), t));
        finish(t);
        return;
    }
    // During resume() the task stays in added_, whose survivors the cleanup pass there moves to
    // tasks_.
    if (!resuming_) {
        added_.erase(std::find(added_.begin(), added_.end(), t));
        tasks_.push_back(t);
    }
}

void SequenceScheduler::resume(double scaled, double real, int64_t frameNo) {
    scaledTime = scaled;
    realTime = real;
    frame = frameNo;
    resuming_ = true;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        SequenceTask& t = *tasks_[i];
        if (t.cancelled || t.done) continue;
        bool ready = false;
        switch (t.wait) {
            case SequenceTask::Wait::Scaled:
                // The margin absorbs rounding, so a clock at 2.9999995 satisfies a deadline of
                // 3.0.
                ready = scaled + 1e-6 >= t.until;
                break;
            case SequenceTask::Wait::Real:
                ready = real + 1e-6 >= t.until;
                break;
            case SequenceTask::Wait::Frame:
                // A wait made in frame 10 is over from frame 11 on.
                ready = frameNo > t.frame;
                break;
            case SequenceTask::Wait::None:
                ready = true;
                break;
        }
        if (ready) run(t);
    }
    resuming_ = false;
    // Drop finished tasks, keeping order; then append those started meanwhile.
    size_t w = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->done || tasks_[i]->cancelled)
            finish(tasks_[i]);
        else
            tasks_[w++] = tasks_[i];
    }
    tasks_.resize(w);
    for (auto* t : added_) {
        if (t->done || t->cancelled)
            finish(t);
        else
            tasks_.push_back(t);
    }
    added_.clear();
}

void SequenceScheduler::cancelOwner(Behaviour* owner) {
    if (!owner || owner->sequences_ == 0) return;
    auto mark = [&](std::vector<SequenceTask*>& list) {
        for (auto* t : list)
            if (t->owner == owner) {
                t->cancelled = true;
                // With the owner cleared, finish() does not touch a behaviour that may be gone by
                // then.
                t->owner = nullptr;
                --owner->sequences_;
            }
    };
    mark(tasks_);
    mark(added_);
    // Inside the resume loop the cleanup pass drops them (a task cannot be
    // destroyed from inside its own step).
    if (resuming_) return;
    auto drop = [&](std::vector<SequenceTask*>& list) {
        size_t w = 0;
        for (auto* t : list) {
            // A task still inside its first step stays listed here; start() removes and frees it
            // when that step returns.
            if (t->cancelled && !t->running)
                finish(t);
            else
                list[w++] = t;
        }
        list.resize(w);
    };
    drop(tasks_);
    drop(added_);
}

}  // namespace soothe
