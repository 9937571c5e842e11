#pragma once
// The calling thread's CPU time: what a busy machine's waits do not inflate.

#include <ctime>

namespace soothe {

inline double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace soothe
