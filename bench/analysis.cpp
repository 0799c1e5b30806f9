// The cost of all measurements over a very long record, beside a copy of it, and of the longest spectrum, beside FFTW.
#include "analysis/core/measure/engine.h"
#include "analysis/core/shared_fft.h"
#include "paired.h"
#include "unit/analysis/signals.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fftw3.h>
#include <limits>

namespace kiv
{
namespace
{

constexpr int kRecordLength = 64'000'000;
constexpr int kSpectrumPoints = SharedFft::kCapacity;
/// Transforms timed in a row, long enough to time and short enough to take turns often.
constexpr int kTransformsInARow = 20;

/// A memcpy of the record, the least that any pass over it costs.
class RecordCopy
{
public:
    void operator()()
    {
        std::memcpy(m_to.data(), m_from.data(), m_from.size() * sizeof(m_from[0]));
        benchmark::DoNotOptimize(m_to.data());
    }

private:
    signals::Codes m_from = signals::Codes(kRecordLength, 1);
    signals::Codes m_to = signals::Codes(kRecordLength, 2);
};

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
    bench::RunPaired(state, RecordCopy(), [&] { benchmark::DoNotOptimize(engine.Calculate(frame, 1)); });
}
BENCHMARK(MeasureRecord)->Arg(1000)->Arg(kRecordLength * 2 / 5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// FFTW's real transform of the same points, with the fastest of a few plans for this size. Planning by measurement
/// keeps whatever ran fastest while it planned, which on a busy machine varies from run to run, and with it the
/// reference; the fastest of several plans, each made afresh, is FFTW at its best.
class FftwTransform
{
public:
    FftwTransform()
    {
        constexpr int kPlans = 3;
        double fastest = std::numeric_limits<double>::infinity();
        for (int attempt = 0; attempt < kPlans; ++attempt)
        {
            fftw_forget_wisdom();
            fftw_plan plan = fftw_plan_dft_r2c_1d(kSpectrumPoints, m_in.data(),
                                                  reinterpret_cast<fftw_complex*>(m_out.data()), FFTW_MEASURE);
            if (const double seconds = FastestRun(plan); seconds < fastest)
            {
                fastest = seconds;
                std::swap(plan, m_plan);
            }
            if (plan != nullptr)
                fftw_destroy_plan(plan);
        }
        std::ranges::copy(signals::Sine(kSpectrumPoints, 78.125, 1000), m_in.begin()); // planning overwrote it
    }
    FftwTransform(const FftwTransform&) = delete;
    FftwTransform& operator=(const FftwTransform&) = delete;
    ~FftwTransform() { fftw_destroy_plan(m_plan); }

    void operator()() { fftw_execute(m_plan); }

private:
    static double FastestRun(fftw_plan plan)
    {
        constexpr int kTrials = 50;
        double fastest = std::numeric_limits<double>::infinity();
        for (int trial = 0; trial < kTrials; ++trial)
        {
            const auto start = std::chrono::steady_clock::now();
            fftw_execute(plan);
            fastest =
                std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return fastest;
    }

    std::vector<double> m_in = std::vector<double>(kSpectrumPoints);
    std::vector<std::complex<double>> m_out = std::vector<std::complex<double>>(kSpectrumPoints / 2 + 1);
    fftw_plan m_plan = nullptr;
};

/// Includes the window and the magnitudes, which the reference leaves out.
void Spectrum(benchmark::State& state)
{
    MyFFT fft(kSpectrumPoints);
    std::ranges::copy(signals::Sine(kSpectrumPoints, 78.125, 1000), fft.Input().begin());
    std::vector<double> out(kSpectrumPoints);
    fft.Compute(FftType::Linear, 0, out); // builds the tables
    FftwTransform fftw;
    bench::RunPaired(
        state, [&] { fftw(); }, [&] { benchmark::DoNotOptimize(fft.Compute(FftType::Linear, 0, out)); },
        kTransformsInARow);
}
BENCHMARK(Spectrum)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kiv
