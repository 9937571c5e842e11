#pragma once
// Independent CPU jobs (decoding pictures) run on a few helper threads while
// the calling thread goes on with its own work, where the platform has
// threads; else each job runs on the calling thread when first waited for.
// Jobs must not touch GL or the log: both belong to the calling thread.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace soothe::render {

class Jobs {
public:
    // Starts job(0), job(1), ... in that order.
    Jobs(size_t count, std::function<void(size_t index)> job);
    ~Jobs();  // waits for every job
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Returns once job `index` has finished.
    void wait(size_t index);

private:
    void work();

    std::function<void(size_t)> job_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<bool> done_;
    size_t next_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace soothe::render
