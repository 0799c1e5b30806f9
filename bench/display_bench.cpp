// What it costs to get from samples to screen points.
//
// The exact mapping should take at most twice as long as a memcpy of the samples, and repainting an unchanged frame
// should not depend on the length of the record.

#include "display/core/sinc.h"
#include "display/core/trace_mapper.h"
#include "paired.h"
#include "unit/support/instruments.h"

#include <cstring>
#include <numeric>

namespace kiv
{
namespace
{

constexpr int kLongestRecord = 64'000'000;
constexpr int kSpareSamples = 4096;

/// One channel whose record fills the screen.
struct LongFrame : test::OnBoardInstrument
{
    explicit LongFrame(int length)
    {
        constexpr std::int64_t kOneSecondAcross = 1000;
        display.fQuickDraw = false;
        timeBase.i64TimeDiv = kOneSecondAcross;
        KvTrig.recordLength = length;
        KvTrig.SetChannelOn(1, false);
        SetFrame(length + kSpareSamples, length, [](int, int index) { return index % 1021 * 31; });
    }
};

/// Runs in a row that last long enough to time.
constexpr int kRepaintsInARow = 200;
constexpr int kUpsamplesInARow = 20;

/// Beside a memcpy of the samples.
void ExactColumns(benchmark::State& state)
{
    LongFrame scope(kLongestRecord);
    TraceMapper mapper;
    const std::vector<std::int16_t> from(kLongestRecord, 1);
    std::vector<std::int16_t> to(kLongestRecord);
    bench::RunPaired(
        state,
        [&] {
            std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
            benchmark::DoNotOptimize(to.data());
        },
        [&] {
            scope.frame.MarkChanged();
            mapper.MapScreen(scope);
        });
    state.counters["points"] = static_cast<double>(mapper.ScreenTrace(0).size());
}
BENCHMARK(ExactColumns)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Maps an unchanged frame again and turns it into screen points.
struct Repaint
{
    explicit Repaint(int length) : scope(length) { mapper.MapScreen(scope); }

    void operator()()
    {
        mapper.MapScreen(scope);
        ToPolyline(mapper.ScreenTrace(0), ChannelRowScale(scope, 0, scope.layout.m_rcWave), points);
    }

    LongFrame scope;
    TraceMapper mapper;
    Polyline points;
};

/// The argument is the record's length; beside the same with a record of 10,000 samples.
void RepaintUnchanged(benchmark::State& state)
{
    Repaint shortRecord(10'000);
    Repaint longRecord(static_cast<int>(state.range()));
    bench::RunPaired(state, shortRecord, longRecord, kRepaintsInARow);
}
BENCHMARK(RepaintUnchanged)->Arg(kLongestRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Three screens of 20 samples, as the display upsamples them.
constexpr int kFactor = 20;
constexpr int kInputs = 60;

/// Beside the same sums with the stuffed zeros multiplied too.
void SincUpsample(benchmark::State& state)
{
    const std::vector<std::int16_t> codes(kInputs, 100);
    std::vector<double> out(kInputs * kFactor);
    SincInterpolator interpolator;
    const std::vector<double> kernel(2 * SincInterpolator::kReach * kFactor + 1, 0.5);
    const std::vector<double> stuffed(kInputs * kFactor + kernel.size());
    bench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < kInputs * kFactor; ++i)
                benchmark::DoNotOptimize(std::inner_product(kernel.begin(), kernel.end(), stuffed.begin() + i, 0.0));
        },
        [&] { benchmark::DoNotOptimize(interpolator.SincUpsample(codes, out, kFactor)); }, kUpsamplesInARow);
}
BENCHMARK(SincUpsample)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kiv
