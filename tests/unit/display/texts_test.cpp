#include "display/core/grid_readouts.h"
#include "display/core/screen_items.h"
#include "display/core/screen_texts.h"
#include "display/core/status_texts.h"
#include "display/core/time_scale.h"
#include "unit/display/fixtures.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

std::vector<ScreenText> Status(Instrument& instrument)
{
    return PlaceStatusTexts(instrument, TraceColours::Of(instrument), instrument.hitAreas);
}

std::vector<std::string> CursorTexts(const Instrument& instrument)
{
    return TextsOf(PlaceCursorReadouts(instrument, TraceColours::Of(instrument)));
}

TEST(ScreenTexts, CompactTimesHaveAtMostThreeDecimals)
{
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                          {999, "999ps"},
                                                          {1000, "1ns"},
                                                          {1500, "1.5ns"},
                                                          {123'456, "123.456ns"},
                                                          {1'234'567, "1.235us"},
                                                          {-2'000'000'000, "-2ms"},
                                                          {1'000'000'000'000, "1s"},
                                                          {2'500'000'000'000'000, "2500s"}};
    for (const auto& [picoseconds, text] : cases)
        EXPECT_EQ(FormatTimeCompact(7, 7 + picoseconds), text);
}

TEST(ScreenTexts, TimeBase)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {20'000'000'000, "M 5ns"}, {100'000'000, "M 1us"}, {40'000'000, "M 2.5us"}, {40'000, "M 2.5ms"}, {50, "M 2S"}};
    ShownFrame scope;
    for (const auto& [timeDiv, text] : cases)
    {
        scope.timeBase.i64TimeDiv = timeDiv;
        EXPECT_EQ(FormatTimeDivReadout(scope), text);
    }
}

TEST(ScreenTexts, ChannelTextsAreAtTheProbeTip)
{
    ShownFrame scope;
    scope.channels.iGnd = {11'000, 7900};
    EXPECT_EQ(FormatOffsetScale(scope, 0), "CH1 Offset 1.50 Scale");
    EXPECT_EQ(FormatOffsetScale(scope, 1), "CH2 Offset -0.05 Scale");
    EXPECT_EQ(FormatOffsetScale(scope, 2), "");

    scope.channels.iProbe = {10, 1};
    scope.channels.iuvVofs[0] = 47'000;
    scope.channels.i64VoltThres.fill(167'000);
    scope.channels.iProbeType[1] = ProbeType::Current;
    EXPECT_EQ(FormatChannelScale(scope, 0), "CH1  2V");
    EXPECT_EQ(FormatChannelScale(scope, 1), "CH2  2A");
    EXPECT_EQ(FormatTriggerLevel(scope, 0, 0), "1.20 V");
    EXPECT_EQ(FormatTriggerLevel(scope, 0, 1), "1.67 A");
}

TEST(ScreenTexts, MathUnitsFollowTheFunctionAndTheProbes)
{
    using enum MathFunction;
    using enum ProbeType;
    const std::tuple<MathFunction, ProbeType, ProbeType, const char*> cases[] = {
        {Add, Voltage, Voltage, "1.500 mV"},        {Subtract, Voltage, Current, "1.500 m?"},
        {Multiply, Voltage, Voltage, "1.500 mV*V"}, {Multiply, Current, Voltage, "1.500 mW"},
        {Divide, Voltage, Current, "1.500 mV/A"},   {Divide, Current, Current, "1.500 m"},
        {Abs, Current, Voltage, "1.500 mA"}};
    ShownFrame scope;
    for (const auto& [function, probeA, probeB, text] : cases)
    {
        scope.math.iMath = function;
        scope.channels.iProbeType = {probeA, probeB};
        EXPECT_EQ(FormatValueUnit(scope, 1500), text);
    }
    EXPECT_EQ(FormatValueUnit(scope, 0), "0.000 A");
    EXPECT_EQ(FormatMathScale(scope), "Math: 2 A");
    scope.math.iMath = Integral;
    EXPECT_EQ(FormatMathScale(scope), "Math: 2 uAs");
}

TEST(StatusTexts, ShowTheStateAndOneModeFlag)
{
    ShownFrame scope;
    scope.run.m_iRunState = RunState::Triggered;
    scope.engineering.m_fEngineering = true;
    EXPECT_THAT(TextsOf(Status(scope)),
                IsSupersetOf({"Trig'd", "M 50us", "T Pos: 50.00%", "4 MS/s", "CH1  200mV", "DEMO"}));
    EXPECT_THAT(TextsOf(Status(scope)), Not(Contains("ENGINEER")));
    scope.logger.m_fLoggerMode = true;
    EXPECT_THAT(TextsOf(Status(scope)), Not(Contains("DEMO")));
}

TEST(StatusTexts, DoNotOverlapWithTwelveChannelsAndTwoLevels)
{
    OnBoardInstrument scope(6);
    scope.KvTrig.flags = 0;
    scope.KvTrig.type = TriggerType::Runt;
    std::vector<ScreenText> texts = Status(scope);
    texts.push_back(PlaceInfoText(scope).value());
    for (const ScreenText& a : texts)
    {
        for (const ScreenText& b : texts)
            EXPECT_TRUE(&a == &b || !a.area.Inflated(0, -1).Intersects(b.area.Inflated(0, -1)))
                << a.text << ", " << b.text;
    }
}

TEST(StatusTexts, StayBelowTheGridAndOnTheScreenAtEverySize)
{
    OnBoardInstrument scope(3); // six channels, so that the information line belongs in the second row
    scope.KvTrig.flags = 0;
    for (scope.layout.iWinSize = kMinWinSize; scope.layout.iWinSize <= kMaxWinSize; ++scope.layout.iWinSize)
    {
        ComputeLayout(scope.layout, false);
        const Layout& layout = scope.layout;
        const std::vector<ScreenText> texts = Status(scope);
        for (const ScreenText& text : texts)
        {
            if (text.area.top < layout.m_rcWave.top)
                continue; // the line above the grid
            EXPECT_GT(text.area.top, layout.m_rcWaveFull.bottom) << text.text << " at size " << layout.iWinSize;
            EXPECT_LE(text.area.bottom, layout.m_rcScope.bottom + 1) << text.text << " at size " << layout.iWinSize;
        }
        const Rect info = PlaceInfoText(scope).value().area;
        EXPECT_LE(info.bottom, layout.m_rcScope.bottom + 1) << "at size " << layout.iWinSize;
        // The letters fill about three quarters of a line.
        const int room = LineHeight(layout.iWinSize) / 4;
        for (const ScreenText& text : texts)
            EXPECT_FALSE(text.area.Inflated(0, -room).Intersects(info.Inflated(0, -room)))
                << text.text << " at size " << layout.iWinSize;
    }
}

TEST(CursorReadouts, GiveTheDistanceAndTheActiveLine)
{
    ShownFrame scope;
    scope.cursors.iCursorFunc = CursorFunc::All;
    scope.cursors.i64CsrTime = {-50'000'000, 150'000'000};
    scope.cursors.m_iCsrVolt = {4000, -6000};
    EXPECT_THAT(CursorTexts(scope), ElementsAre("Δ:200us\n@:-50us", "\n\nΔ:1 V\n@:400 mV"));

    scope.cursors.iVertUnit = TimeCursorUnit::Frequency;
    scope.cursors.iHorzUnit = VoltCursorUnit::Ire;
    scope.cursors.m_fCsrLast = {false, true, false, true};
    EXPECT_THAT(CursorTexts(scope), ElementsAre("Δ:5 KHz\n@:6.67 KHz", "\n\nΔ:140.00 IRE\n@:-84.00 IRE"));
}

TEST(CursorReadouts, UseTheScaleOfWhatIsSelected)
{
    ShownFrame scope;
    scope.cursors.iCursorFunc = CursorFunc::Horizontal;
    scope.cursors.m_iCsrVolt = {2000, 0};

    LoadReference(scope, 0, [](int) { return 0; });
    scope.references.slots[0].VoltDiv = 5;
    scope.references.slots[0].VoltCursor = {4000, 2000};
    scope.view.m_iSelect = Selection::Reference(0);
    EXPECT_THAT(CursorTexts(scope), ElementsAre("Δ:5 mV\n@:10 mV"));

    scope.math.iMath = MathFunction::Add;
    scope.math.m_iMathVoltDiv = 8 * 5;
    scope.view.m_iSelect = Selection::Math();
    EXPECT_THAT(CursorTexts(scope), ElementsAre("Δ:5.000 mV\n@:5.000 mV"));

    scope.math = {MathFunction::Xy, 1, 0};
    scope.channels.imvVoltDiv = {50, 500};
    scope.view.m_iSelect = Selection::Channel(0);
    EXPECT_THAT(CursorTexts(scope), ElementsAre("Δ:50 mV\n@:50 mV"));
}

TEST(TimeScale, IsExactBetweenSamples)
{
    ShownFrame scope;
    scope.timeBase.i64TimeDiv = 20'000'000'000;
    scope.timeBase.m_i64SamplePeriod = 10'000;
    const std::vector<TimeLabel> labels{{100, "-20ns"}, {200, "-10ns"}, {300, "0"}, {400, "10ns"}, {500, "20ns"}};
    EXPECT_EQ(TimeScaleLabels(scope, false), labels);
}

TEST(TimeScale, DatesALongRecording)
{
    ShownFrame scope;
    scope.roll.m_fRollMode = true;
    scope.timeBase.i64TimeDiv = 200; // 500 ms per division
    scope.timeBase.m_i64SamplePeriod = 10'000'000'000;
    scope.roll.m_iRollIndex = 100 * 3600 * 25;
    EXPECT_EQ(TimeScaleLabels(scope, true).back().text, "1970/1/2\n00:59:59\n500ms");
}

} // namespace
} // namespace kiv::test
