#include "render/Parallel.h"

#include <algorithm>
#include <system_error>

namespace soothe::render {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

Jobs::Jobs(size_t count, std::function<void(size_t)> job) : job_(std::move(job)), done_(count, false) {
    // A handful of threads is plenty: decoding is bound by the largest picture.
    constexpr size_t kMaxThreads = 8;
    const size_t threads =
        kThreads ? std::min({count, size_t(std::max(1u, std::thread::hardware_concurrency())), kMaxThreads}) : 0;
    try {
        for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started, or wait(), do the rest.
    }
}

Jobs::~Jobs() {
    for (size_t i = 0; i < done_.size(); ++i) wait(i);
    for (std::thread& t : threads_) t.join();
}

void Jobs::work() {
    std::unique_lock lock(mutex_);
    while (next_ < done_.size()) {
        const size_t i = next_++;
        lock.unlock();
        job_(i);
        lock.lock();
        done_[i] = true;
        finished_.notify_all();
    }
}

void Jobs::wait(size_t index) {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) {
        // No helpers: run the jobs up to this one here.
        while (next_ <= index && next_ < done_.size()) {
            const size_t i = next_++;
            lock.unlock();
            job_(i);
            lock.lock();
            done_[i] = true;
        }
    }
    finished_.wait(lock, [&] { return index >= done_.size() || done_[index]; });
}

}  // namespace soothe::render
