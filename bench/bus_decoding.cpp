// Thresholding and decoding a record of 64,000,000 samples of a busy bus, beside a memcpy of the samples it reads.

#include "bus/core/decode_bridge.h"
#include "decoders/core/library.h"
#include "hwapi/decode_bus_fields.h"
#include "kivrun/core/pattern.h"
#include "paired.h"
#include "unit/support/instruments.h"

#include <cstring>

namespace kiv
{
namespace
{

constexpr int kSamples = 64'000'000;
constexpr int kSamplesPerHalfBit = 10;
constexpr std::int64_t kThresholdUv = 500'000;

struct BusyBus
{
    Bus bus;
    int bitRate;
    std::vector<const char*> lines; ///< the pattern on each channel, without pauses beyond those the bus demands
    const char* coding;
    void (*configure)(DecodeBusSettings& block);
};

template <class Fields>
void Edit(DecodeBusSettings& block, void (*edit)(Fields&))
{
    Fields fields{};
    edit(fields);
    StoreFields(block, fields);
}

const BusyBus kUart{Bus::Uart, 9600, {"0,00010010,1,0,10010110,1"}, "nrz", [](DecodeBusSettings& block) {
                        Edit<UartDecodeFields>(block, [](auto& uart) { uart.thresholdUv = kThresholdUv; });
                    }};
const BusyBus kCan{
    Bus::Can,
    500'000,
    {"0,00100010000,0100,0010,000010000,010010001,1001100000110010,1,0,1*11"},
    "nrz",
    [](DecodeBusSettings& block) { Edit<CanDecodeFields>(block, [](auto& can) { can.thresholdUv = kThresholdUv; }); }};
const BusyBus kSpi{Bus::Spi, 1'000'000, {"LH*16,000", "10011111,01010110,000"}, "nrz", [](DecodeBusSettings& block) {
                       Edit<SpiDecodeFields>(block, [](auto& spi) {
                           spi.clockThresholdUv = spi.mosiThresholdUv = kThresholdUv;
                           spi.mosiSource = 1;
                           spi.wiring = SpiWiring::TwoWire;
                       });
                   }};
const BusyBus kMil{Bus::MilStd1553,
                   1'000'000,
                   {"Z*8,HHHLLL,00101,0,00010,00001,1,LLLHHH,1011111011101111,0,Z*8,HHHLLL,00101,00000000000,1"},
                   "manchester",
                   [](DecodeBusSettings& block) {
                       Edit<MilStd1553DecodeFields>(block, [](auto& mil) {
                           mil.levelAUv = kThresholdUv;
                           mil.levelBUv = -kThresholdUv;
                           mil.responseToIndex = kMilTimeChoices - 1;
                       });
                   }};

void Capture(test::TestInstrument& instrument, const BusyBus& busy)
{
    std::vector<std::string> halves;
    for (const char* line : busy.lines)
        halves.push_back(sim::ExpandPattern(line, busy.coding));
    instrument.channels.iProbe.fill(1);
    instrument.SetFrame(kSamples, std::int64_t{busy.bitRate} * 2 * kSamplesPerHalfBit, [&](int channel, int index) {
        const std::string& line = halves[static_cast<std::size_t>(channel) % halves.size()];
        const char level = line[static_cast<std::size_t>(index / kSamplesPerHalfBit) % line.size()];
        return level == 'H' ? 1000 : level == 'L' ? -1000 : 0;
    });
    instrument.decode.iCurDecode[0] = busy.bus;
    busy.configure(instrument.decode.Decode[0][busy.bus]);
}

/// Beside a memcpy of the samples of each channel that the bus uses.
void Decode(benchmark::State& state, const BusyBus& busy)
{
    test::OnBoardInstrument instrument;
    Capture(instrument, busy);
    DecoderTable libraries;
    libraries[static_cast<std::size_t>(busy.bus)] = decoders::LinkedEntryPoints(busy.bus);
    DecodeBridge bridge(instrument, instrument.shell, libraries);
    bridge.DecodeFrame(); // allocates the stream
    std::vector<std::int16_t> copy(kSamples);

    bench::RunPaired(
        state,
        [&] {
            for (std::size_t channel = 0; channel < busy.lines.size(); ++channel)
            {
                std::memcpy(copy.data(), instrument.frame.m_AcqBlock.samples[channel], sizeof copy[0] * kSamples);
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            }
        },
        [&] { bridge.DecodeFrame(); });
    state.counters["rows"] = static_cast<double>(std::ranges::count(bridge.Latest()->reportText, '\n') - 1);
}

BENCHMARK_CAPTURE(Decode, Uart, kUart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Can, kCan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Spi, kSpi)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, MilStd1553, kMil)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kiv
