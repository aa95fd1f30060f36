// Timing for the Wine benchmarks: a monotonic clock in milliseconds and the order statistics
// the tables print.
#pragma once

#include <cstddef>
#include <vector>

namespace ocutwin::bench {

// Milliseconds on the performance counter, from an arbitrary origin.
double nowMs() noexcept;

// Milliseconds this thread has spent on a CPU, user and kernel time together.
double threadCpuMs() noexcept;

struct Summary {
    double median = 0;
    double p90 = 0;
    double min = 0;
    double max = 0;
};

// Median, 90th percentile (nearest rank), minimum and maximum; all 0 for no samples.
Summary summarize(std::vector<double> samples);

// A fixed number of samples, stored without allocating once constructed.
class Samples {
  public:
    explicit Samples(std::size_t capacity) { values_.reserve(capacity); }
    void add(double value) {
        if (values_.size() < values_.capacity()) values_.push_back(value);
    }
    Summary summary() const { return summarize(values_); }

  private:
    std::vector<double> values_;
};

}  // namespace ocutwin::bench
