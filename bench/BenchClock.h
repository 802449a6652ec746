// Wall and CPU time of a stretch of benchmark work, and a table of both as ratios to a base row.
// The machine is shared: the wall time counts the time others took the processor away, the thread's
// CPU time does not, so both are reported side by side.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace BenchClock {

inline double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Sample {
    double wallNs = 0;
    double cpuNs = 0;
};

// Stop adds the time since Start to a sample.
class Stopwatch {
public:
    void Start() {
        wall = std::chrono::steady_clock::now();
        cpu = ThreadCpuNs();
    }
    void Stop(Sample& into) {
        into.wallNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall).count();
        into.cpuNs += ThreadCpuNs() - cpu;
    }

private:
    std::chrono::steady_clock::time_point wall;
    double cpu = 0;
};

// One row per argument: microseconds per unit, and the ratio to the row of `base`.
inline void PrintTable(const char* title, const char* argName, const char* unit,
                       const std::map<int, Sample>& rows, int base) {
    if (rows.empty()) return;
    auto b = rows.find(base);
    std::printf("\n%s\n%8s %12s %8s %12s %8s\n", title, argName, (std::string("wall us/") + unit).c_str(),
                "x", (std::string("cpu us/") + unit).c_str(), "x");
    for (auto& [n, s] : rows) {
        double xw = b != rows.end() ? s.wallNs / b->second.wallNs : 0;
        double xc = b != rows.end() ? s.cpuNs / b->second.cpuNs : 0;
        std::printf("%8d %12.2f %8.2f %12.2f %8.2f\n", n, s.wallNs / 1000, xw, s.cpuNs / 1000, xc);
    }
}

} // namespace BenchClock
