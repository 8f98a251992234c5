// The clocks the benchmarks read: the process's CPU time (every thread of it), which a busy
// machine does not inflate, and the wall time beside it.
#pragma once
#include <chrono>
#include <ctime>

namespace vexa::bench {

inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vexa::bench
