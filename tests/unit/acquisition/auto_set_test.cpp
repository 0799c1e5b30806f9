#include "base/format.h"
#include "hwapi/decode_bus_fields.h"
#include "unit/acquisition/test_scope.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Contains;
using testing::Not;

/// Returns with the capture thread, which auto-set starts in the end, halted again.
void RunAutoSet(TestScope& scope, AutoSetKind kind = AutoSetKind::Plain)
{
    scope.autoSet.m_iAutoSetKind = kind;
    scope.acquisition.SetUpInputs();
    scope.acquisition.OnStartAutoSet(false);
    scope.Until([&] { return scope.acquisition.IsCaptureThreadAlive(); });
    scope.Halt();
}

double PeriodsOnScreen(const TestScope& scope, double hertz)
{
    return static_cast<double>(SpanFromTimeBase(scope.timeBase.i64TimeDiv)) * 1e-12 * hertz;
}

void ExpectAGoodTrace(TestScope& scope, int channel, double hertz, double millivolts)
{
    scope.Capture(2);
    const Trace trace = scope.TraceOf(channel);
    const double voltDiv = scope.channels.imvVoltDiv[channel];
    EXPECT_FALSE(scope.frame.m_AcqBlock.IsAutoTriggered());
    EXPECT_EQ(scope.KvTrig.SourceChannel(), channel);
    EXPECT_NEAR(trace.Swing(), millivolts, 0.05 * millivolts + 0.2 * voltDiv) << "clipped";
    EXPECT_THAT(millivolts / voltDiv, testing::AllOf(testing::Ge(0.9), testing::Le(6))) << "divisions";
    EXPECT_THAT(PeriodsOnScreen(scope, hertz), testing::AllOf(testing::Ge(1.9), testing::Le(12))) << "periods";
}

struct Signal
{
    std::string_view shape;
    double hertz;
    double millivolts;
};

constexpr Signal kSignals[] = {
    {"sine", 50, 5000},     {"square", 1e3, 3250},  {"sine", 1e3, 20},   {"triangle", 33e3, 20'000},
    {"square", 250e3, 100}, {"sine", 1.28e6, 1500}, {"sine", 10e6, 400},
};

TEST(AutoSet, ShowsWholePeriodsTriggeredAndUnclipped)
{
    constexpr double kSlowestProbedHertz = 400;
    for (const std::string_view model : {kOnBoard, kSoftware, kVariant})
    {
        for (const Signal& signal : kSignals)
        {
            if (model != kOnBoard && signal.hertz < kSlowestProbedHertz)
                continue;
            const std::string text =
                Format("%s frequency=%fHz amplitude=%fmV", signal.shape, signal.hertz, signal.millivolts);
            SCOPED_TRACE(Format("%s: %s", model, text));
            TestScope scope(OneUnit(model, text));
            RunAutoSet(scope);
            ExpectAGoodTrace(scope, 0, signal.hertz, signal.millivolts);
        }
    }
}

TEST(AutoSet, FindsAnOffsetSignalOnTheSecondChannelWhateverWasSetUp)
{
    for (const std::string_view model : {kOnBoard, kSoftware})
    {
        SCOPED_TRACE(model);
        TestScope scope(OneUnit(model, "none", "square frequency=10kHz amplitude=3V offset=1.5V"));
        scope.channels.SetCoupling(1, Coupling::Ac);
        scope.KvTrig.mode = TriggerMode::Normal;
        scope.KvTrig.recordLength = scope.timeBase.m_iRecLenChoice[3];
        RunAutoSet(scope);
        ExpectAGoodTrace(scope, 1, 10e3, 3000);
        EXPECT_NEAR(scope.channels.i64VoltThres[1], 1'500'000, 150'000);
    }
}

TEST(AutoSet, InDemoModeShowsTheFirstGenerator)
{
    TestScope scope;
    scope.acquire.KvDemo = kDefaultDemoGenerators;
    RunAutoSet(scope);
    ExpectAGoodTrace(scope, 0, 1.28e6, 1500);
    EXPECT_EQ(scope.timeBase.i64TimeDiv, 200'000'000); // 500 ns per division
    EXPECT_THAT(scope.TakeCalls(), Contains("hint"));
}

TEST(AutoSet, ProbingKeepsTheSettingsOfChannelsWithoutASignal)
{
    TestScope scope(OneUnit(kSoftware, "none", "dc level=1V"));
    const ChannelSettings before = scope.channels;
    const std::int64_t timeDiv = scope.timeBase.i64TimeDiv;
    RunAutoSet(scope);
    EXPECT_EQ(scope.channels.imvVoltDiv, before.imvVoltDiv);
    EXPECT_EQ(scope.channels.i64VoltThres, before.i64VoltThres);
    EXPECT_EQ(scope.timeBase.i64TimeDiv, timeDiv);
    EXPECT_EQ(scope.KvTrig.SourceChannel(), 0);
}

TEST(AutoSet, SetsUpABusFromItsShortestPulse)
{
    // Pulses of one, two and one bit at 9600 bit/s, idle high.
    const std::string rig =
        OneUnit(kOnBoard, "edges idle=3.3V active=0V period=2ms at=100us,204.17us,308.33us,516.67us");
    TestScope scope(rig);
    RunAutoSet(scope, AutoSetKind::Uart);
    const auto uart = LoadFields<UartDecodeFields>(scope.decode.Decode[0][Bus::Uart]);
    EXPECT_EQ(scope.KvTrig.type, TriggerType::Uart);
    EXPECT_EQ(scope.decode.iCurDecode[0], Bus::Uart);
    EXPECT_TRUE(scope.decode.m_fDecodeOn);
    EXPECT_NEAR(uart.bitRate, 9600, 100);
    EXPECT_FALSE(uart.idleLow);
    EXPECT_NEAR(uart.thresholdUv, 1'650'000 * scope.channels.iProbe[0], 1'000'000);
    EXPECT_EQ(scope.timeBase.i64TimeDiv, 250'000); // 32 bits take 3.3 ms; 400 us per division

    RunAutoSet(scope, AutoSetKind::I2c);
    EXPECT_EQ(scope.KvTrig.type, TriggerType::I2c);
    EXPECT_EQ(LoadFields<I2cDecodeFields>(scope.decode.Decode[0][Bus::I2c]).sdaSource, 1);

    RunAutoSet(scope);
    EXPECT_EQ(scope.KvTrig.type, TriggerType::Edge);
    EXPECT_FALSE(scope.decode.m_fDecodeOn);
}

TEST(AutoSet, TellsTheLevelAtWhichAUartLineRestsFromItsPausesNotFromItsData)
{
    // Characters of mostly active bits with short pauses: the line spends most of its time away from its rest.
    for (const bool idlesLow : {false, true})
    {
        SCOPED_TRACE(idlesLow ? "idles low" : "idles high");
        const std::string_view bits =
            idlesLow ? "0*12,1,11111111,0,1,11111111,0,1,11111110,0" : "1*12,0,00000000,1,0,00000000,1,0,00000001,1";
        TestScope scope(OneUnit(kOnBoard, Format("pattern rate=9600 bits=%s", bits)));
        RunAutoSet(scope, AutoSetKind::Uart);
        const auto uart = LoadFields<UartDecodeFields>(scope.decode.Decode[0][Bus::Uart]);
        EXPECT_EQ(uart.idleLow != 0, idlesLow);
        EXPECT_EQ(scope.KvTrig.uart.idleLow != 0, idlesLow);
        EXPECT_NEAR(uart.bitRate, 9600, 100);
    }
}

/// Text at 115200 bit/s, 8 data bits and no parity, repeated after a pause of 40 bits, as the UART rig sends it.
std::string UartText(std::string_view text, bool idlesLow)
{
    const char rest = idlesLow ? '0' : '1';
    const char active = idlesLow ? '1' : '0';
    std::string bits = Format("pattern rate=115200 bits=%c*40", rest);
    for (const char character : text)
    {
        bits += ',';
        bits += active;
        for (int bit = 0; bit < 8; ++bit)
            bits += ((character >> bit & 1) != 0) == idlesLow ? active : rest;
        bits += rest;
    }
    return bits;
}

TEST(AutoSet, FindsWhereAUartLineRestsWhereverTheFrameFallsInItsText)
{
    // A frame at the bit rate's time base is shorter than the text, and the text's longest run lies at either level.
    constexpr int kPhases = 8;
    constexpr std::int64_t kPhaseStepPs = 141'000'000; // an eighth of the 1.13 ms that the text repeats in
    for (const bool idlesLow : {false, true})
    {
        for (int phase = 0; phase < kPhases; ++phase)
        {
            SCOPED_TRACE(Format("%s, phase %d", idlesLow ? "idles low" : "idles high", phase));
            TestScope scope(OneUnit(kOnBoard, UartText("Hi, KIV\r\n", idlesLow)));
            scope.hardware.GetClock().Skip(phase * kPhaseStepPs);
            RunAutoSet(scope, AutoSetKind::Uart);
            const auto uart = LoadFields<UartDecodeFields>(scope.decode.Decode[0][Bus::Uart]);
            EXPECT_EQ(uart.idleLow != 0, idlesLow);
            EXPECT_EQ(scope.KvTrig.uart.idleLow != 0, idlesLow);
            EXPECT_NEAR(uart.bitRate, 115'200, 1000);
            EXPECT_EQ(scope.timeBase.i64TimeDiv, 2'500'000); // 32 bits take 278 us; 40 us per division
        }
    }
}

TEST(AutoSet, ABusWithoutASignalKeepsItsRate)
{
    TestScope scope(OneUnit(kOnBoard, "none"));
    scope.KvTrig.can.bitRate = 125'000;
    RunAutoSet(scope, AutoSetKind::Can);
    EXPECT_EQ(scope.KvTrig.type, TriggerType::Can);
    EXPECT_EQ(scope.KvTrig.can.bitRate, 125'000);
}

TEST(AutoSet, SavesTheUndoSlotOnceAndReturnsToStopWithAFreshFrame)
{
    TestScope scope(OneUnit(kOnBoard, "sine frequency=1kHz amplitude=5V"));
    scope.Start();
    scope.PressRunStop();
    scope.shell.Post(UM_START_AUTOSET);
    std::vector<std::string> calls;
    scope.Until([&] {
        std::ranges::copy(scope.TakeCalls(), std::back_inserter(calls));
        return std::ranges::count(calls, "hint") != 0 && scope.acquisition.IsCaptureThreadAlive();
    });
    scope.Halt();
    EXPECT_THAT(calls, Contains("save setup 39").Times(1));
    EXPECT_TRUE(scope.run.IsInStop());
    EXPECT_EQ(scope.frame.m_AcqBlock.timeDiv, scope.timeBase.i64TimeDiv);
    EXPECT_NEAR(scope.TraceOf(0).Swing(), 5000, 500);
}

TEST(AutoSet, EndsByItselfOnAnUnpluggedUnit)
{
    for (const std::string_view model : {kOnBoard, kSoftware})
    {
        TestScope scope(OneUnit(model, "sine frequency=1kHz"));
        scope.hardware.Unplug(0);
        RunAutoSet(scope);
        EXPECT_FALSE(scope.autoSet.m_fAutoSetRunning);
    }
}

TEST(AutoSet, TheDefaultKindResetsWithoutAHint)
{
    TestScope scope(OneUnit(kOnBoard, "none"));
    scope.channels.SetLabel(0, "Clock");
    RunAutoSet(scope, AutoSetKind::Default);
    EXPECT_EQ(scope.channels.Label(0), "CH1");
    EXPECT_THAT(scope.TakeCalls(), Not(Contains("hint")));
}

} // namespace
} // namespace kiv::test
