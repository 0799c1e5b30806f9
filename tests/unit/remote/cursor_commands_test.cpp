#include "unit/support/remote_bench.h"

#include "instrument/wo_sys.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CursorCommands, NameListsTakeTheFirstNameThatBeginsTheArgument)
{
    RemoteBench bench(kOnBoard);
    const Exchange exchanges[] = {
        {"CURSOR:FUNC VER", "CURSOR:FUNCTION?", "VERTICAL"},
        {"CURS:FUNCTION horizontalx", "CURS:FUNC ?", "HORIZONTAL"},
        {"CURS:FUNCTION V", "CURS:FUNC?", "HORIZONTAL"},
        {"CURS:FUNC ALL", "CURS:FUNC?", "ALL"},
        {"CURSOR:MODE TRACK", "CURSOR:MOD?", "TRACK"},
        {"CURSOR:MOD IND", "CURSOR:MODE?", "INDEPENDENT"},
        {"CURSOR:HBARS:UNITS IRE", "CURSOR:HBA:UNI?", "IRE"},
        {"CURSOR:VBARS:UNI FREQ", "CURSOR:VBA:UNITS?", "FREQUENCY"},
    };
    ExpectReadBacks(bench, exchanges);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Cursor);

    bench.cursors.iCursorFunc = static_cast<CursorFunc>(9);
    EXPECT_EQ(bench.Reply("CURSOR:FUNC?"), "Invalid Cursor Function");
}

TEST(CursorCommands, HorizontalBarsReadBackTheLevelThatPlacedThem)
{
    RemoteBench bench(kOnBoard);
    bench.channels.imvVoltDiv[0] = 200;
    bench.channels.iProbe[0] = 10;
    bench.channels.iGnd[0] = 10'000;
    bench.channels.iuvVofs[0] = 500'000; // 5 V at the tip
    const Exchange exchanges[] = {
        {"CURSOR:HBARS:POSITION1 1V", "CURSOR:HBARS:POSITION1?", "1.00 V"},
        {"CURSOR:HBARS:POSITION2 -250mv", "CURSOR:HBARS:POSITION2 ?", "-250.00 mV"},
        {"CURSOR:HBARS:POSITION2", "CURSOR:HBARS:POSITION2?", "-250.00 mV"},
        {"CURSOR:HBARS:POSITION1 2v", "CURSOR:HBARS:DELTA?", "2.25 V"},
        {"CURSOR:HBARS:POSITION2 250000", "CURSOR:HBARS:POSITION2?", "250.00 mV"}, // microvolts without a unit
    };
    ExpectReadBacks(bench, exchanges);
    EXPECT_EQ(bench.cursors.m_iCsrVolt[0], (2'000'000 + 5'000'000) * 2 / 2000 + 10'000 - 8000);

    bench.Ask("CURSOR:HBARS:UNITS IRE");
    bench.channels.iuvVofs[0] = 0;
    bench.Ask("CURSOR:HBARS:POSITION1 20ire");
    EXPECT_EQ(bench.Reply("CURSOR:HBARS:POSITION1?"), "20.02 IRE"); // the nearest bar position

    // Behind a current probe of 100 mV/A a bare number is amperes.
    bench.Ask("CURSOR:HBARS:UNITS VOLT");
    bench.Ask("CH1:PROBETYPE CURRENT");
    bench.Ask("CURSOR:HBARS:POSITION1 1.5");
    EXPECT_EQ(bench.Reply("CURSOR:HBARS:POSITION1?"), woSys::FormatVoltage(150'000, true, 100'000, true));
}

TEST(CursorCommands, VerticalBarsTrackInTrackModeOrWhenAsked)
{
    RemoteBench bench(kOnBoard);
    bench.KvTrig.positionPs = 0;
    bench.Ask("CURSOR:MODE TRACK");
    bench.Ask("CURSOR:VBARS:POSITION2 1ms");
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(1'000'000'000, 1'000'000'000));
    bench.Ask("CURSOR:VBARS:POSITION1 2ms");
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(2'000'000'000, 1'000'000'000));
    bench.Ask("CURSOR:MODE IND");
    bench.Ask("CURSOR:VBARS:POSITION1 3ms track");
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(3'000'000'000, 2'000'000'000));
    bench.Ask("CURSOR:VBARS:POSITION1 100ps");
    EXPECT_EQ(bench.cursors.i64CsrTime[0], 100);

    bench.Ask("CURSOR:VBARS:POSITION1 3ms");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:POSITION1? TIME"), "3ms");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:DELTA?"), "1ms");
    bench.Ask("CURSOR:VBARS:UNITS FREQUENCY");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:DELTA?"), woSys::FormatFrequency(1'000'000));
    bench.Ask("CURSOR:VBARS:POSITION1 2KHZ");
    EXPECT_EQ(bench.cursors.i64CsrTime[0], 500'000'000);
    bench.Ask("CURSOR:VBARS:POSITION2 500us");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:DELTA?"), "--- Hz");
}

/// A frame whose codes count up from 0 and each stand for a millivolt.
struct RampFrame : RemoteBench
{
    RampFrame() : RemoteBench(kOnBoard)
    {
        AcqParamBlock& block = frame.m_AcqBlock;
        block.sampleRate = 1'000'000'000;
        block.trigger.recordLength = 1000;
        block.triggerOffsetPs = {};
        block.zeroCode[0] = 0;
        block.gainMv[0] = 1;
        block.baseMv[0] = 0;
        block.offsetVolts[0] = 0;
        block.probe[0] = 1;
        const std::span<std::int16_t> codes = block.Samples(0);
        for (std::size_t i = 0; i < codes.size(); ++i)
            codes[i] = static_cast<std::int16_t>(i % 30000);
        middle = block.sampleCount / 2;
        KvTrig.positionPs = 0;
    }

    int middle = 0;
};

TEST(CursorCommands, VerticalBarsReadPointsAndSampleValues)
{
    RampFrame bench;
    ASSERT_GT(bench.middle, 1000);
    bench.Ask("CURSOR:VBARS:POSITION1 1us");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:POSITION1? POINTS"), "1500.000000 points");
    bench.Ask("CURSOR:VBARS:POSITION1 0");
    EXPECT_EQ(bench.Reply("CURS:VBA:POSITION1 ? VALUE"),
              woSys::FormatVoltage(bench.middle % 30000 * 1000, false, 0, true));
    bench.Ask("CURSOR:VBARS:POSITION1 500ps");
    EXPECT_EQ(bench.Reply("CURS:VBA:POSITION1? value"),
              woSys::FormatVoltage(bench.middle % 30000 * 1000 + 500, false, 0, true));
    bench.Ask("CURSOR:VBARS:POSITION1 12points");
    EXPECT_EQ(bench.cursors.i64CsrTime[0], (12 - 500) * 1000);

    // Outside the record, and without a frame.
    bench.Ask("CURSOR:VBARS:POSITION1 600ns");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:POSITION1? VALUE"), "Data Not Ready");
    bench.Ask("CURSOR:VBARS:POSITION1 -9223372036854775807ps");
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:POSITION1? VALUE"), "Data Not Ready");
    bench.frame.m_AcqBlock.sampleRate = 0;
    EXPECT_EQ(bench.Reply("CURSOR:VBARS:POSITION1? PTS"), "Data Not Ready");
    const std::int64_t before = bench.cursors.i64CsrTime[0];
    bench.Ask("CURSOR:VBARS:POSITION1 3points");
    EXPECT_EQ(bench.cursors.i64CsrTime[0], before);
}

TEST(DisplayCommands, QuickDrawPanelSizeAndZoomWindow)
{
    RemoteBench bench(kOnBoard);
    EXPECT_THAT(bench.Ask("DISPLAY:QUICKDRAW OFF"), IsEmpty());
    EXPECT_EQ(bench.Reply("DIS:QUICKDRAW ?"), "OFF");
    bench.Ask("DIS:QUICKDRAW 1");
    EXPECT_EQ(bench.Reply("DIS:QUICKDRAW?"), "ON");
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Display);
    EXPECT_EQ(bench.panel.iFuncDspStart, 10);

    for (const auto& [argument, size] :
         std::initializer_list<std::pair<std::string_view, int>>{{"9", 7}, {"-5", 2}, {"x", 2}, {" 3", 5}})
    {
        bench.Ask("DISPLAY:PANELSIZE " + std::string(argument));
        EXPECT_EQ(bench.layout.iWinSize, size) << argument;
    }
    EXPECT_EQ(std::ranges::count(bench.client.calls, "FitWindowToLayout"), 4);

    bench.Ask("DISPLAY:ZOOMWINDOW ON");
    EXPECT_EQ(bench.shell.Count(Command::Zoom, kNotifyLeftClick), 1);
    bench.view.m_fZoom = true;
    bench.Ask("DISPLAY:ZOOMWINDOW ON");
    bench.roll.m_fRollMode = true;
    bench.Ask("DISPLAY:ZOOMWINDOW OFF");
    EXPECT_EQ(bench.shell.Count(Command::Zoom, kNotifyLeftClick), 1);
}

} // namespace
} // namespace kiv::test
