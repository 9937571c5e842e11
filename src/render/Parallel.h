#pragma once
// Runs independent CPU jobs (decoding pictures) on a few threads where the
// platform has them, else one after another on the calling thread. Jobs
// must not touch GL or the log: both belong to the calling thread.

#include <cstddef>
#include <functional>

namespace soothe::render {

void runJobs(size_t count, const std::function<void(size_t index)>& job);

}  // namespace soothe::render
