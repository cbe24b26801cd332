#pragma once

// What each start-up child prints for bench_startup: moments as "<name> <ns>" on
// CLOCK_MONOTONIC, and its own peak resident memory as "hwm <kB>" (a spawned child's ru_maxrss
// starts from the spawning parent's, so the kernel's count of the process itself is read).

#include <cstdio>
#include <ctime>

namespace ChildReport {

inline long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

inline void moment(const char *name)
{
    std::printf("%s %lld\n", name, monotonicNs());
    std::fflush(stdout);
}

inline void peakMemory()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        long kb = 0;
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            std::printf("hwm %ld\n", kb);
    }
    if (status)
        std::fclose(status);
    std::fflush(stdout);
}

} // namespace ChildReport
