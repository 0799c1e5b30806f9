// What the longest frame costs to simulate, beside a memcpy of it. It may take 30 times as long.
#include "hwapi/hardware_calls.h"
#include "kivrun/core/simulator.h"
#include "paired.h"

#include <cstring>
#include <vector>

namespace kiv
{
namespace
{

constexpr int kRecordLength = 64'000'000;
constexpr int kSamples = kRecordLength + kOnBoardExtraSamples;

void SimulateFrame(benchmark::State& state, const char* signal)
{
    sim::Simulator hardware(std::string("[unit]\nch1 = ") + signal);
    SendSampleRate(hardware, 500'000'000);
    SendTrigger(hardware, {.bufferLength = kSamples, .recordLength = kRecordLength});
    std::vector<std::int16_t> samples(kSamples, 1);
    AcqParamBlock block{.samples = {samples.data()}};
    const std::vector<std::int16_t> from(kSamples, 1);
    bench::RunPaired(
        state,
        [&] {
            std::memcpy(samples.data(), from.data(), kSamples * sizeof(std::int16_t));
            benchmark::DoNotOptimize(samples.data());
        },
        [&] {
            hardware.KivCapture(true);
            hardware.GetClock().Skip(sim::kSecond);
            if (!hardware.KivRead(block, 0, 0))
                state.SkipWithError("no frame");
        });
}

BENCHMARK_CAPTURE(SimulateFrame, slow_sine, "sine frequency=1kHz amplitude=8V")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateFrame, fast_sine, "sine frequency=37.7MHz amplitude=8V")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateFrame, square, "square frequency=1.1MHz amplitude=8V")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateFrame, video, "video")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kiv
