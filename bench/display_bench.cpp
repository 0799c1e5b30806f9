// What it costs to get from samples to screen points.
//
// ExactColumns should take at most twice as long as CopySamples, and RepaintUnchanged should not depend on the length
// of the record.

#include "display/core/sinc.h"
#include "display/core/trace_mapper.h"
#include "unit/support/instruments.h"

#include <benchmark/benchmark.h>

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

void CopySamples(benchmark::State& state)
{
    const std::vector<std::int16_t> from(kLongestRecord, 1);
    std::vector<std::int16_t> to(kLongestRecord);
    for ([[maybe_unused]] auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopySamples)->Unit(benchmark::kMillisecond);

void ExactColumns(benchmark::State& state)
{
    LongFrame scope(kLongestRecord);
    TraceMapper mapper;
    for ([[maybe_unused]] auto _ : state)
    {
        scope.frame.MarkChanged();
        mapper.MapScreen(scope);
    }
    state.counters["points"] = static_cast<double>(mapper.ScreenTrace(0).size());
}
BENCHMARK(ExactColumns)->Unit(benchmark::kMillisecond);

void RepaintUnchanged(benchmark::State& state)
{
    LongFrame scope(static_cast<int>(state.range()));
    TraceMapper mapper;
    Polyline points;
    mapper.MapScreen(scope);
    for ([[maybe_unused]] auto _ : state)
    {
        mapper.MapScreen(scope);
        ToPolyline(mapper.ScreenTrace(0), ChannelRowScale(scope, 0, scope.layout.m_rcWave), points);
    }
}
BENCHMARK(RepaintUnchanged)->Arg(10'000)->Arg(kLongestRecord)->Unit(benchmark::kMicrosecond);

// Three screens of 20 samples, as the display upsamples them.
constexpr int kFactor = 20;
constexpr int kInputs = 60;

void SincUpsample(benchmark::State& state)
{
    const std::vector<std::int16_t> codes(kInputs, 100);
    std::vector<double> out(kInputs * kFactor);
    SincInterpolator interpolator;
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(interpolator.SincUpsample(codes, out, kFactor));
}
BENCHMARK(SincUpsample)->Unit(benchmark::kMicrosecond);

/// The same sums with the stuffed zeros multiplied too.
void SincByFullConvolution(benchmark::State& state)
{
    const std::vector<double> kernel(2 * SincInterpolator::kReach * kFactor + 1, 0.5);
    const std::vector<double> stuffed(kInputs * kFactor + kernel.size());
    for ([[maybe_unused]] auto _ : state)
    {
        for (int i = 0; i < kInputs * kFactor; ++i)
            benchmark::DoNotOptimize(std::inner_product(kernel.begin(), kernel.end(), stuffed.begin() + i, 0.0));
    }
}
BENCHMARK(SincByFullConvolution)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kiv
