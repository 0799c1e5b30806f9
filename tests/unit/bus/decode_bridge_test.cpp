// The bridge, with a library that records what it is given.

#include "bus/core/decode_bridge.h"
#include "hwapi/decoder_protocols.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>
#include <random>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

struct Call
{
    DecodeResult input;
    std::vector<std::uint16_t> stream; ///< with the closing word
    int capacity = 0;
};

std::optional<Call> g_call;
DecodeResult g_answer;

int RecordingAnalysis(DecodeResult* result, const std::uint16_t* stream, int capacity)
{
    g_call = Call{*result, {stream, stream + result->recordLengthPlus1 - 1}, capacity};
    result->positions = g_answer.positions;
    result->words = g_answer.words;
    result->itemCount = g_answer.itemCount;
    return result->itemCount;
}

template <class TestedInstrument>
struct Bench : TestedInstrument
{
    explicit Bench(int units = 1) : TestedInstrument(units), bridge(*this, this->shell, Libraries())
    {
        this->channels.iProbe.fill(1);
        g_call.reset();
        g_answer = {};
    }

    static DecoderTable Libraries()
    {
        DecoderTable table;
        table.fill({.KivAnalysis = RecordingAnalysis});
        table[static_cast<int>(Bus::Profibus)] = {};
        return table;
    }

    template <class Fields>
    std::vector<std::uint16_t> Decode(const Fields& fields)
    {
        this->decode.iCurDecode[0] = Fields::kBus;
        StoreFields(this->decode.Decode[0][Fields::kBus], fields);
        bridge.DecodeFrame();
        return g_call.value().stream;
    }

    /// Every channel carries the same codes.
    void SetSamples(std::vector<int> codes)
    {
        this->SetFrame(static_cast<int>(codes.size()), 1'000'000, [&codes](int, int index) { return codes[index]; });
    }

    DecodeBridge bridge;
};

UartDecodeFields UartAt(std::int64_t thresholdUv, int source = 0)
{
    UartDecodeFields uart{};
    uart.source = source;
    uart.thresholdUv = thresholdUv;
    return uart;
}

TEST(DecodeBridge, ThresholdsWithHysteresisAndClosesTheStream)
{
    Bench<OnBoardInstrument> bench;
    bench.channels.iProbe[0] = 10;
    bench.SetSamples({100, 100, 120, 105, 89, 95, 0});
    UartDecodeFields uart = UartAt(1'000'000);
    EXPECT_THAT(bench.Decode(uart), ElementsAre(0, 0, 1, 1, 0, 0, 1));
    EXPECT_EQ(g_call->input.recordLengthPlus1, 8);
    EXPECT_EQ(g_call->input.sampleRate, 1'000'000);
    EXPECT_GE(g_call->capacity, 6 + 1024);

    uart.idleLow = 1;
    EXPECT_THAT(bench.Decode(uart), ElementsAre(1, 1, 0, 0, 1, 1, 0));
}

TEST(DecodeBridge, LongRecordsFollowTheSameRule)
{
    // Steady codes and, now and then, one between the thresholds of a level (100 or -100 codes, 10 either side).
    std::minstd_rand random(1);
    std::vector<int> codes(5000);
    std::ranges::generate(codes, [&] {
        const int sign = random() % 2 == 0 ? 1 : -1;
        return random() % 50 == 0 ? sign * static_cast<int>(90 + random() % 21)
                                  : static_cast<int>(random() % 3) * 200 - 200;
    });
    const auto follows = [&codes](const std::vector<std::uint16_t>& stream, int bit, int level) {
        for (std::size_t i = 1; i + 1 < codes.size(); ++i)
        {
            const int before = stream[i - 1] >> bit & 1;
            ASSERT_EQ(stream[i] >> bit & 1, codes[i] > level + 10   ? 1
                                            : codes[i] < level - 10 ? 0
                                                                    : before)
                << "bit " << bit << " at " << i;
        }
    };
    Bench<OnBoardInstrument> bench;
    bench.SetSamples(codes);
    follows(bench.Decode(UartAt(100'000)), 0, 100);

    // Both levels of one channel, the same record once more.
    MilStd1553DecodeFields mil{};
    mil.levelAUv = 100'000;
    mil.levelBUv = -100'000;
    const std::vector<std::uint16_t> stream = bench.Decode(mil);
    follows(stream, 0, 100);
    follows(stream, 1, -100);
    EXPECT_TRUE(std::ranges::all_of(stream, [](std::uint16_t word) { return word < 4; }));

    // A second channel ORs its line into the words of the first.
    SpiDecodeFields spi{};
    spi.wiring = SpiWiring::TwoWire;
    spi.clockThresholdUv = -100'000;
    spi.mosiSource = 1;
    spi.mosiThresholdUv = 100'000;
    const std::vector<std::uint16_t> spiStream = bench.Decode(spi);
    follows(spiStream, 0, -100);
    follows(spiStream, 1, 100);
}

TEST(DecodeBridge, InvertedChannelIsDecodedAsTheScreenShowsIt)
{
    Bench<SoftwareCalInstrument> bench;
    bench.KvTrig.SetInverted(0, true);
    bench.SetSamples({200, 0, 200, 150, 0});
    bench.frame.m_AcqBlock.zeroCode[0] = 200; // shown as 0, 200, 0 and 50 mV
    EXPECT_THAT(bench.Decode(UartAt(100'000)), ElementsAre(0, 1, 0, 0, 1));
}

TEST(DecodeBridge, AlignsStackedUnitsAndTakesAMissingSourceAsLow)
{
    Bench<OnBoardInstrument> bench(2);
    bench.SetSamples({0, 0, 0, 200, 0, 0, 200, 200});
    const auto shiftedBy = [&bench](std::int64_t samples) {
        bench.frame.m_AcqBlock.triggerOffsetPs[1] = samples * 1'000'000;
        return bench.Decode(UartAt(100'000, 2));
    };
    EXPECT_THAT(shiftedBy(2), ElementsAre(0, 0, 0, 0, 0, 1, 0, 1));
    EXPECT_THAT(shiftedBy(-2), ElementsAre(0, 1, 0, 0, 1, 1, 1, 0));
    EXPECT_THAT(shiftedBy(1000), ElementsAre(0, 0, 0, 0, 0, 0, 0, 1));
    EXPECT_THAT(shiftedBy(-1000), testing::SizeIs(8));
    for (const int source : {-1, 4, 99})
        EXPECT_THAT(bench.Decode(UartAt(100'000, source)), ElementsAre(0, 0, 0, 0, 0, 0, 0, 1));
}

TEST(DecodeBridge, PutsTheHigherLevelOnLineZero)
{
    Bench<OnBoardInstrument> bench;
    bench.SetSamples({200, 0, -200, 0});
    MilStd1553DecodeFields mil{};
    mil.levelAUv = -100'000;
    mil.levelBUv = 100'000;
    EXPECT_THAT(bench.Decode(mil), ElementsAre(3, 2, 0, 1));
}

TEST(DecodeBridge, SpiBuildsOnlyTheLinesOfItsWiring)
{
    Bench<OnBoardInstrument> bench;
    bench.SetSamples({200, 0});
    SpiDecodeFields spi{};
    for (const auto& [wiring, word] : {std::pair{0, 0b1111}, {1, 0b1011}, {2, 0b0011}, {7, 0b1111}})
    {
        spi.wiring = static_cast<SpiWiring>(wiring);
        EXPECT_EQ(bench.Decode(spi)[0], word) << wiring;
    }
}

TEST(DecodeBridge, FollowsTheTriggerOfItsOwnBusOnAnyUnit)
{
    Bench<OnBoardInstrument> bench(2);
    bench.SetFrame(4, 1'000'000, [](int channel, int index) {
        return channel == 3 ? 100 * index : channel == 2 ? 50 : 0;
    });
    bench.KvTrig.SetSourceChannel(3);
    bench.KvTrig.i2c.addressWidth = I2cAddressWidth::Bits10;
    bench.channels.i64VoltThres[3] = 550'000;
    bench.channels.iuvVofs[3] = 400'000;
    bench.channels.i64VoltThresB[2] = 20'000;
    bench.decode.Decode[0][Bus::I2c].sameAsTrigger = 1;

    EXPECT_THAT(bench.Decode(I2cDecodeFields{}), ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(g_call->input.protocol.As<I2cProtocol>().addressBits, 7);
    bench.KvTrig.type = TriggerType::I2c;
    EXPECT_THAT(bench.Decode(I2cDecodeFields{}), ElementsAre(2, 2, 3, 0));
    EXPECT_EQ(g_call->input.protocol.As<I2cProtocol>().addressBits, 10);
}

TEST(DecodeBridge, DecodesNothingWithoutBusLibraryOrFrame)
{
    Bench<OnBoardInstrument> bench;
    bench.decode.iCurDecode = {Bus::Uart, Bus::None};
    bench.bridge.DecodeFrame();
    EXPECT_TRUE(bench.bridge.Latest()->m_pDecodeIndex.empty());

    bench.SetSamples({0, 0, 0});
    for (const Bus bus : {Bus::None, Bus::Profibus, Bus{11}, Bus{16}, Bus{-1}})
    {
        bench.decode.iCurDecode = {bus, Bus::Can};
        bench.bridge.DecodeFrame();
        EXPECT_EQ(bench.bridge.Latest(), nullptr);
    }
    EXPECT_FALSE(g_call);
}

TEST(DecodeBridge, PublishesItsOwnCopyForTheCurrentBusOnly)
{
    Bench<OnBoardInstrument> bench;
    bench.SetSamples({0, 0, 0});
    int reports = 0;
    bench.bridge.SetReportListener([&reports] { ++reports; });
    std::int32_t items[] = {1, 2};
    g_answer.positions = g_answer.words = items;
    g_answer.itemCount = 2;
    bench.Decode(UartAt(0));
    const auto first = bench.bridge.Latest();
    EXPECT_EQ(reports, 0);

    items[0] = 99;
    g_answer.itemCount = -1;
    bench.decode.m_fDecodeOn = true;
    bench.Decode(UartAt(0));
    EXPECT_THAT(first->m_pDecodeIndex, ElementsAre(1, 2));
    EXPECT_TRUE(bench.bridge.Latest()->m_pDecodeIndex.empty());
    EXPECT_EQ(reports, 1);

    bench.decode.iCurDecode[0] = Bus::Can;
    EXPECT_EQ(bench.bridge.Latest(), nullptr);
}

} // namespace
} // namespace kiv::test
