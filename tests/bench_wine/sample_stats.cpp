/*
 * Turns two raw Windows counters, wall time and thread CPU time, into milliseconds that callers
 * subtract in pairs, and reduces the collected differences to order statistics by sorting a
 * private copy.
 */
#include "sample_stats.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace ocutwin::bench {

double nowMs() noexcept {
    // The tick rate is fixed while the system runs, so it is queried once, on the first call.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

double threadCpuMs() noexcept {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    const auto hundredNs = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts 100 ns units, 10,000 to the millisecond.
    return static_cast<double>(hundredNs(kernel) + hundredNs(user)) / 10000.0;
}

Summary summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const auto rank = [&](double fraction) {
        // With 15 samples, 0.9 gives 13.5, rounded up to the 14th value, index 13; the clamp keeps
        // the rank within 1 to n.
        const auto k = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(n)));
        return samples[std::min(n, std::max<std::size_t>(k, 1)) - 1];
    };
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return Summary{median, rank(0.9), samples.front(), samples.back()};
}

}  // namespace ocutwin::bench
