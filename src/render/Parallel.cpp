#include "render/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace soothe::render {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
void runJobs(size_t count, const std::function<void(size_t)>& job) {
    for (size_t i = 0; i < count; ++i) job(i);
}
#else
void runJobs(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    // A handful of threads is plenty: decoding is bound by the largest picture.
    constexpr size_t kMaxThreads = 8;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
    };
    const size_t helpers = std::min({count, size_t(std::max(1u, std::thread::hardware_concurrency())), kMaxThreads}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the rest.
    }
    work();
    for (std::thread& t : threads) t.join();
}
#endif

}  // namespace soothe::render
