#pragma once
// TimedSequence: a resumable routine of a behaviour, written as a C++20
// coroutine. Each step may wait scaled seconds, real seconds or one frame,
// or run another sequence to its end:
//
//   Sequence PlayBtnSeq() {
//       SoundManager::PlaySfx("PlayBtn");
//       co_await wait(1.0f);
//       engine().loadScene("ZUPScene2");
//   }
//   start(PlayBtnSeq());   // runs until its first wait, right now
//
// A sequence ends with its behaviour, or when the behaviour's node is
// deactivated.

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "core/Coroutine.h"

namespace soothe {

class Behaviour;
class SequenceScheduler;

// Where a running chain of sequences waits; shared by a sequence and the
// sequences it awaits.
struct SequenceTask {
    enum class Wait : uint8_t { None, Frame, Scaled, Real };
    co::coroutine_handle<> root;
    co::coroutine_handle<> resumeAt;  // innermost suspended frame
    Behaviour* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    Wait wait = Wait::None;
    double until = 0;
    int64_t frame = 0;
    bool done = false;
    bool cancelled = false;
    bool running = false;
    // Set when a step hands over to another frame of the chain (a sequence
    // it awaits, or the caller of one that ended): the scheduler resumes
    // `resumeAt` next, so no frame resumes another directly (web builds
    // without tail calls run it too).
    bool handOver = false;
};

class Sequence {
public:
    struct promise_type {
        SequenceTask* task = nullptr;
        co::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation && p.task) {
                    p.task->resumeAt = p.continuation;
                    p.task->handOver = true;
                } else if (p.task) {
                    p.task->done = true;
                }
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sequence runs it to its end before the caller goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    void await_suspend(co::coroutine_handle<P> caller) noexcept {
        SequenceTask* t = caller.promise().task;
        h_.promise().task = t;
        h_.promise().continuation = caller;
        t->resumeAt = h_;
        t->handOver = true;
    }
    void await_resume() noexcept {}

private:
    Handle h_;
};

// Awaitable waits; they record where the task resumes.
struct WaitAwaiter {
    SequenceTask::Wait kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() noexcept {}
};

inline WaitAwaiter wait(float seconds) { return {SequenceTask::Wait::Scaled, seconds}; }
inline WaitAwaiter waitRealtime(float seconds) { return {SequenceTask::Wait::Real, seconds}; }
inline WaitAwaiter nextFrame() { return {SequenceTask::Wait::Frame, 0}; }

// Runs the sequences of every behaviour; owned by the engine.
class SequenceScheduler {
public:
    ~SequenceScheduler();
    void start(Behaviour* owner, Sequence seq);
    // Resumes every task whose wait is over.
    void resume(double scaledTime, double realTime, int64_t frame);
    void cancelOwner(Behaviour* owner);
    size_t running() const { return tasks_.size(); }
    // Clock read by waits when they suspend.
    double scaledTime = 0, realTime = 0;
    int64_t frame = 0;

private:
    void run(SequenceTask& t);
    void finish(SequenceTask* t);
    std::vector<SequenceTask*> tasks_;
    std::vector<SequenceTask*> added_;
    bool resuming_ = false;
};

}  // namespace soothe
