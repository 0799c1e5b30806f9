// The cost of all measurements over a very long record, beside a copy of it, and of the longest spectrum, beside FFTW.
#include "analysis/core/measure/engine.h"
#include "analysis/core/shared_fft.h"
#include "unit/analysis/signals.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fftw3.h>

namespace kiv
{
namespace
{

constexpr int kRecordLength = 64'000'000;
constexpr int kSpectrumPoints = SharedFft::kCapacity;

void CopyRecord(benchmark::State& state)
{
    const signals::Codes from(kRecordLength, 1);
    signals::Codes to(kRecordLength, 2);
    for ([[maybe_unused]] const auto round : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(from[0]));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(CopyRecord)->Unit(benchmark::kMillisecond);

/// The argument is the signal's period. The longer it is, the farther the edge searches have to run.
void MeasureRecord(benchmark::State& state)
{
    const auto period = static_cast<int>(state.range(0));
    signals::Codes codes = signals::Square(kRecordLength, period, period / 2);
    MeasFrame frame{.samplesPerSecond = 1e9, .converterBits = 12};
    frame.channels[0].samples = MeasSamples(codes);

    YbMeasurement engine;
    engine.SetChannelCount(1);
    engine.EnableStatistics(true, true);
    engine.SetGate(0, 0, kRecordLength);
    for ([[maybe_unused]] const auto round : state)
    {
        benchmark::DoNotOptimize(engine.Calculate(frame, 1));
    }
}
BENCHMARK(MeasureRecord)->Arg(1000)->Arg(kRecordLength * 2 / 5)->Unit(benchmark::kMillisecond);

void FftwRealTransform(benchmark::State& state)
{
    std::vector<double> in(kSpectrumPoints);
    std::vector<std::complex<double>> out(kSpectrumPoints / 2 + 1);
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(kSpectrumPoints, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_MEASURE);
    std::ranges::copy(signals::Sine(kSpectrumPoints, 78.125, 1000), in.begin());
    for ([[maybe_unused]] const auto round : state)
    {
        fftw_execute(plan);
    }
    fftw_destroy_plan(plan);
}
BENCHMARK(FftwRealTransform)->Unit(benchmark::kMicrosecond);

/// Includes the window and the magnitudes, which the reference leaves out.
void Spectrum(benchmark::State& state)
{
    MyFFT fft(kSpectrumPoints);
    std::ranges::copy(signals::Sine(kSpectrumPoints, 78.125, 1000), fft.Input().begin());
    std::vector<double> out(kSpectrumPoints);
    fft.Compute(FftType::Linear, 0, out); // builds the tables
    for ([[maybe_unused]] const auto round : state)
    {
        benchmark::DoNotOptimize(fft.Compute(FftType::Linear, 0, out));
    }
}
BENCHMARK(Spectrum)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kiv
