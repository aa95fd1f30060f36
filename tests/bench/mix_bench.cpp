// The mix against its limit: each kernel, the byte reference and a memcpy of the same left-half
// rows, on frames that stay in cache (warm) and on a cycle of frames far larger than the cache
// (cold). Ends with a table of kernel / memcpy and reference / kernel per size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anaglyph_mix.h"
#include "reference_mix.h"

namespace {

using ocutwin::MixKernel;

// In pixels; runMix multiplies it by 4 and passes 120 bytes.
constexpr std::int32_t benchShift = 30;
// Well past the last-level cache of any machine we run on, so every cold pass comes from DRAM.
constexpr std::size_t coldBytes = std::size_t{256} << 20;
constexpr std::size_t pageBytes = 4096;

// Frames laid out as a 32-bit DIB section is: page-aligned, rows 4 * width bytes apart.
class FrameCycle {
  public:
    // The stride rounds a frame up to whole pages so that each one starts on a page: 960 x 1080 is
    // 4147200 bytes, or 1012.5 pages, and takes 1013 pages, 4149248 bytes. The initialisers depend
    // on each other in the order the members are declared, so that order must stay. The extra page
    // in the storage leaves room to move the base forward.
    FrameCycle(std::int32_t width, std::int32_t height, std::size_t frameCount)
        : width_(width),
          height_(height),
          frameBytes_(std::size_t{4} * static_cast<std::size_t>(width) *
                      static_cast<std::size_t>(height)),
          frameStride_((frameBytes_ + pageBytes - 1) / pageBytes * pageBytes),
          storage_(frameStride_ * frameCount + pageBytes) {
        std::uint8_t* base = storage_.data();
        // A vector's buffer need not start on a page. This moves the base by 0 to 4095 bytes; the
        // outer remainder turns a full page into 0 when it is aligned already.
        base += (pageBytes - reinterpret_cast<std::uintptr_t>(base) % pageBytes) % pageBytes;
        // A fixed pattern, so runs work on the same varied bytes.
        for (std::size_t k = 0; k < frameStride_ * frameCount; ++k) {
            base[k] = static_cast<std::uint8_t>(k * 2654435761u >> 13);
        }
        for (std::size_t f = 0; f < frameCount; ++f) {
            for (std::int32_t i = 0; i < height; ++i) {
                rows_.push_back(base + f * frameStride_ +
                                std::size_t{4} * static_cast<std::size_t>(width) * i);
            }
        }
    }

    // rows_ holds height_ pointers per frame, so the height must not be 0.
    std::size_t frames() const { return rows_.size() / static_cast<std::size_t>(height_); }
    std::uint8_t* const* rows(std::size_t frame) const {
        return rows_.data() + frame * static_cast<std::size_t>(height_);
    }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::size_t frameBytes() const { return frameBytes_; }

  private:
    std::int32_t width_;
    std::int32_t height_;
    std::size_t frameBytes_;
    std::size_t frameStride_;
    std::vector<std::uint8_t> storage_;
    // Pointers into storage_, frame after frame. A copied FrameCycle would still point into the
    // buffer of the first, so pass it by reference.
    std::vector<std::uint8_t*> rows_;
};

struct Size {
    std::int32_t width;
    std::int32_t height;
};

std::string sizeName(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Rounds up, so a cycle covers at least coldBytes: 1280 x 1024 needs 52 frames, 1920 x 1080 needs
// 33 and 3840 x 2160 needs 9. The minimum of two makes sure that a cold pass moves to another
// frame.
std::size_t coldFrameCount(Size s) {
    const std::size_t frame = std::size_t{4} * s.width * s.height;
    return std::max<std::size_t>(2, (coldBytes + frame - 1) / frame);
}

// One benchmark iteration is one whole frame; cold runs move to the next frame each time.
template <typename Mix>
void runMix(benchmark::State& state, const FrameCycle& frames, Mix mix) {
    const std::int32_t halfWidth = frames.width() / 2;
    std::size_t frame = 0;
    for (auto _ : state) {
        // The offsets are in bytes. At a width of 1280, halfWidth is 640 and the first offset is
        // 2556, where the last pixel of the left half begins.
        mix(frames.rows(frame), frames.height(), halfWidth, halfWidth * 4 - 4, benchShift * 4);
        // Makes the compiler treat the written pixels as read, so it cannot drop the work.
        benchmark::ClobberMemory();
        if (++frame == frames.frames()) frame = 0;
    }
    // Counts the left half only, as runMemcpy does, so that the two throughputs can be compared.
    // iterations() is 64 bits wide and comes first, which keeps the product from overflowing an
    // int.
    state.SetBytesProcessed(state.iterations() * std::int64_t{4} * halfWidth * frames.height());
}

// Both cycles need the same height and number of frames, because one index walks both and wraps at
// the end of `from`. The rows of `to` must hold at least half the width of `from`.
void runMemcpy(benchmark::State& state, const FrameCycle& from, const FrameCycle& to) {
    const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(from.width() / 2);
    std::size_t frame = 0;
    for (auto _ : state) {
        std::uint8_t* const* src = from.rows(frame);
        std::uint8_t* const* dst = to.rows(frame);
        for (std::int32_t i = 0; i < from.height(); ++i) std::memcpy(dst[i], src[i], rowBytes);
        benchmark::ClobberMemory();
        if (++frame == from.frames()) frame = 0;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rowBytes) *
                            from.height());
}

// Keeps the time of each benchmark (the median when repeated) for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Single runs and medians pass; the other aggregates, such as mean and standard
            // deviation, would overwrite the time under the same name.
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            // Once a median is stored, a later single run must not replace it. Without repetitions
            // there is no median and the single run stays.
            if (!median && medians_.count(name) != 0) continue;
            if (median) medians_.insert(name);
            // Dividing by the multiplier gives seconds, and 1e3 makes them milliseconds: 2500000
            // ns / 1e9 * 1e3 = 2.5.
            milliseconds_[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
    }

    // Gives 0.0 for a benchmark that failed or did not run, for example one left out by a filter
    // flag; the table relies on that.
    double ms(const std::string& name) const {
        const auto it = milliseconds_.find(name);
        return it == milliseconds_.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> milliseconds_;
    std::set<std::string> medians_;
};

std::vector<MixKernel> availableKernels() {
    std::vector<MixKernel> out;
    for (const MixKernel k : {MixKernel::Bytes, MixKernel::Sse2, MixKernel::Avx2}) {
        if (ocutwin::mixKernelAvailable(k)) out.push_back(k);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults first so that flags given on the command line win.
    std::vector<char*> args{argv[0]};
    // Named, non-const strings, because args keeps bare pointers into them: they must outlive
    // Initialize and must not be changed after data() is taken.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string minTime = "--benchmark_min_time=0.2";
    // Interleaved repetitions spread the noise of a shared machine over every benchmark alike.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(aggregates.data());
    args.push_back(minTime.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    // Takes out the flags it knows and lowers count, so whatever is left over is a mistake on the
    // command line and ends the program with 1.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    const std::vector<Size> sizes{{1280, 1024}, {1920, 1080}, {3840, 2160}};
    const std::vector<MixKernel> kernels = availableKernels();
    // Owns the frames that the registered lambdas refer to. Registering runs nothing yet, so they
    // must live until RunSpecifiedBenchmarks is done, and unique_ptr keeps their addresses fixed
    // while the vector grows. All sizes are allocated up front, whatever the filter: the cold
    // cycles alone take more than 1.2 GB.
    std::vector<std::unique_ptr<FrameCycle>> keep;
    for (const Size size : sizes) {
        for (const bool cold : {false, true}) {
            const std::size_t count = cold ? coldFrameCount(size) : 1;
            const std::string suffix = "/" + sizeName(size) + (cold ? "/cold" : "/warm");
            keep.push_back(std::make_unique<FrameCycle>(size.width, size.height, count));
            const FrameCycle& frames = *keep.back();
            // memcpy's destination: the left halves only.
            keep.push_back(std::make_unique<FrameCycle>(size.width / 2, size.height, count));
            const FrameCycle& copies = *keep.back();
            benchmark::RegisterBenchmark(
                ("memcpy" + suffix).c_str(),
                [&frames, &copies](benchmark::State& state) { runMemcpy(state, frames, copies); });
            benchmark::RegisterBenchmark(("reference" + suffix).c_str(),
                                         [&frames](benchmark::State& state) {
                                             runMix(state, frames, ocutwin::testing::referenceMix);
                                         });
            for (const MixKernel kernel : kernels) {
                benchmark::RegisterBenchmark(
                    (std::string("mix_") + ocutwin::mixKernelName(kernel) + suffix).c_str(),
                    [&frames, kernel](benchmark::State& state) {
                        // Binds the kernel so that the call has the same shape as referenceMix. It
                        // is captured by value because the loop variable is gone when the
                        // benchmark runs.
                        runMix(state, frames,
                               [kernel](std::uint8_t* const* rows, std::int32_t height,
                                        std::int32_t halfWidth, std::int32_t cyanOffset,
                                        std::int32_t redOffset) {
                                   ocutwin::mixAnaglyphRowsWith(kernel, rows, height, halfWidth,
                                                                cyanOffset, redOffset);
                               });
                    });
            }
        }
    }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmix, shift %d, milliseconds per frame (median); dispatched kernel: %s\n",
                benchShift, ocutwin::mixKernelName(ocutwin::dispatchedMixKernel()));
    std::printf("%-15s %-8s %9s %9s %-7s %9s %13s %16s\n", "size", "cache", "memcpy", "reference",
                "kernel", "ms", "kernel/memcpy", "reference/kernel");
    for (const Size size : sizes) {
        for (const char* cache : {"warm", "cold"}) {
            // Must be spelled exactly as the suffix at registration; otherwise ms() finds nothing
            // and the rows vanish.
            const std::string suffix = "/" + sizeName(size) + "/" + cache;
            const double copy = reporter.ms("memcpy" + suffix);
            const double reference = reporter.ms("reference" + suffix);
            for (const MixKernel kernel : kernels) {
                const double mix =
                    reporter.ms(std::string("mix_") + ocutwin::mixKernelName(kernel) + suffix);
                // Skips a kernel without a time, which also keeps reference / mix from dividing by
                // zero. A missing memcpy or reference leaves the row in place with a ratio of
                // 0.00.
                if (mix <= 0.0) continue;
                std::printf("%-15s %-8s %9.3f %9.3f %-7s %9.3f %13.2f %16.2f\n",
                            sizeName(size).c_str(), cache, copy, reference,
                            ocutwin::mixKernelName(kernel), mix, copy > 0 ? mix / copy : 0.0,
                            reference / mix);
            }
        }
    }
    return 0;
}
