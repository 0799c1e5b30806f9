#include "unit/support/remote_bench.h"

#include "instrument/wo_sys.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

TEST(AnalysisCommands, RecallCountsReferenceSlotsFromOneAndNumbersFromZero)
{
    RemoteBench bench(kOnBoard);
    bench.references.m_iRefState[2] = RefState::Shown;
    for (const std::string_view command :
         {"RECALL REF2 C:\\A.KIVW", "RECALL 2 C:\\B.KIVW", "RECALL REF5 C:\\C.KIVW", "RECALL 4 C:\\D.KIVW",
          "RECALL SLOT C:\\E.KIVW", "RECALL REF1", "recall ref3 none"})
        EXPECT_THAT(bench.Ask(command), IsEmpty());
    EXPECT_THAT(bench.client.calls,
                ElementsAre("LoadReference 1 C:\\A.KIVW", "LoadReference 2 C:\\B.KIVW", "LoadReference 2 NONE"));
    EXPECT_EQ(bench.references.m_iRefState[2], RefState::Empty);
}

/// A reference in slot 0 with a period of 1000 ps, drawn at 200 mV per division.
struct ReferenceBench : RemoteBench
{
    ReferenceBench() : RemoteBench(kOnBoard)
    {
        RefSlot& slot = references.slots[0];
        slot.Period = 1000;
        slot.VoltDiv = 200;
        slot.Data.assign(100, 0);
        references.m_iRefState[0] = RefState::Shown;
    }
};

TEST(AnalysisCommands, MaskTolerancesAreCountedInReferenceSamplesAndLevels)
{
    ReferenceBench bench;
    struct Case
    {
        std::string_view command;
        std::int32_t samples;
        std::int32_t levels;
    };
    const Case cases[] = {
        {"PASSFAIL:SETMASK CH1 REF1 20mV 1us", 1000, 6}, // 20000 / 3200 + 0.5
        {"PASSFAIL:SETMASK CH1 REF1 20mV 3us", 1, 6},    // beyond 2000 samples
        {"PASSFAIL:SETMASK CH2 REF1 2kv 10ns", 10, 1},   // beyond 500 levels
        {"PASSFAIL:SETMASK 1 0 0.5v 2500ps", 3, 156},    // bare numbers count from 0
    };
    for (const Case& c : cases)
    {
        bench.passFail.m_fPassFailOn = true;
        bench.Ask(c.command);
        EXPECT_EQ(bench.passFail.iPassFailTime, c.samples) << c.command;
        EXPECT_EQ(bench.passFail.iPassFailVolt, c.levels) << c.command;
        EXPECT_FALSE(bench.passFail.m_fPassFailOn);
    }
    EXPECT_EQ(bench.passFail.m_iPassFailCh, 1);
    EXPECT_EQ(bench.shell.Count(UM_BUILD_PASSFAIL_MASK), 4);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Utility);
    EXPECT_EQ(bench.panel.iFuncUtlStart, 10);

    // An empty slot has nothing to measure tolerances in; channels and slots must exist.
    for (const std::string_view command : {"PASSFAIL:SETMASK CH1 REF2 20mV 1us", "PASSFAIL:SETMASK CH3 REF1 20mV 1us",
                                           "PASSFAIL:SETMASK CH1 REF5 20mV 1us", "PASSFAIL:SETMASK CH1 REF1 20mV"})
        bench.Ask(command);
    EXPECT_EQ(bench.shell.Count(UM_BUILD_PASSFAIL_MASK), 4);
}

TEST(AnalysisCommands, StartNeedsAMaskAndStopForgetsIt)
{
    ReferenceBench bench;
    bench.Ask("PASSFAIL:START 1 2");
    EXPECT_FALSE(bench.passFail.m_fPassFailOn);

    bench.passFail.m_fPassFailMask = true;
    bench.run.m_iRunState = RunState::Stop;
    bench.Ask("PASSFAIL:START 9 7");
    EXPECT_TRUE(bench.passFail.m_fPassFailOn);
    EXPECT_EQ(bench.passFail.iPassType, PassFailAction::None);
    EXPECT_EQ(bench.passFail.iFailType, PassFailAction::None);
    EXPECT_TRUE(bench.run.m_fRunStopRequest);
    bench.Ask("PASSFAIL:START 2 4");
    EXPECT_EQ(bench.passFail.iPassType, PassFailAction::Beep);
    EXPECT_EQ(bench.passFail.iFailType, PassFailAction::SaveWaveform);

    bench.Ask("PASSFAIL:STOP");
    EXPECT_FALSE(bench.passFail.m_fPassFailOn || bench.passFail.m_fPassFailMask);
}

// A START in Stop returns once the capture runs, testing the frames that the run brings: a RUNSTOP after it is a press
// of its own.
TEST(AnalysisCommands, StartInStopReturnsOnceTheCaptureRuns)
{
    ReferenceBench bench;
    bench.passFail.m_fPassFailMask = true;
    bench.run.m_iRunState = RunState::Stop;
    bench.run.m_fStopped = true;
    std::vector<bool> taken;
    bench.client.waitingDone = [&](const std::function<bool()>& done) {
        EXPECT_TRUE(bench.passFail.m_fPassFailOn);
        taken.push_back(done());
        bench.run.m_fRunStopRequest = false; // the capture thread takes the press and runs
        bench.run.m_iRunState = RunState::Armed;
        bench.run.m_fStopped = false;
        taken.push_back(done());
    };
    bench.Ask("PASSFAIL:START");
    EXPECT_THAT(taken, ElementsAre(false, true));

    // A running capture is asked for nothing, and nothing is waited for.
    taken.clear();
    bench.Ask("PASSFAIL:START");
    EXPECT_THAT(taken, IsEmpty());
    EXPECT_FALSE(bench.run.m_fRunStopRequest);
}

TEST(AnalysisCommands, CalibrationStartsWithoutItsInstructions)
{
    RemoteBench bench(kOnBoard);
    bench.Ask("CAL:ALL");
    EXPECT_TRUE(bench.calibration.m_fCalibRemote);
    EXPECT_EQ(bench.shell.Count(UM_START_CALIBRATION), 1);
    // It has started before the next command runs, which may be the one that aborts it.
    EXPECT_THAT(bench.client.calls, testing::Contains(Format("RunQueued %d", static_cast<int>(UM_START_CALIBRATION))));
}

TEST(AnalysisCommands, MathSetAndReadBack)
{
    RemoteBench bench(kOnBoard, 2);
    const std::pair<std::string_view, std::string_view> exchanges[] = {
        {"MATH:TYPE A+B", ""},
        {"MATH:TYPE?", "A+B"},
        {"MATH:SOURCE CH0 CH3", ""},
        {"MATH:SOURCE?", "CH0 CH3"},
        {"MATH:SOURCE CH4 XY", ""},
        {"MATH:SOURCE ?", "CH0 CH3"},
        {"MATH:TYPE abs(a)", ""},
        {"MATH:SOURCE?", "CH0"},
        {"MATH:VERTICAL:SCALE 200000", ""},
        {"MATH:VER:SCA?", "200000uV"},
        {"MATH:VER:SCALE 300000", ""},
        {"MATH:VER:SCALE 999", ""},
        {"MATH:VERTICAL:SCA?", "200000uV"},
        {"MATH:VER:POS 1.5", ""},
        {"MATH:VERTICAL:POSITION?", "1.500000"},
        {"MATH:VER:POS 4.5", ""},
        {"MATH:VER:POS?", "1.500000"},
        {"MATH:TYPE SQUARE", ""},
        {"MATH:TYPE?", "ABS(A)"},
    };
    for (const auto& [command, reply] : exchanges)
    {
        const std::vector<std::string> replies = bench.Ask(command);
        EXPECT_EQ(replies.empty() ? "" : replies.front(), reply) << command;
    }
    EXPECT_EQ(bench.math.m_iMathVoltDiv, 1600);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Math());
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Display);
    EXPECT_EQ(bench.panel.iFuncDspStart, 20);

    bench.view.m_iSelect = Selection::Channel(0);
    bench.Ask("MATH:TYPE XY");
    EXPECT_EQ(bench.math.iMath, MathFunction::Xy);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(0));
}

TEST(AnalysisCommands, SpectrumSourceWindowAndVerticalScale)
{
    RemoteBench bench(kOnBoard);
    EXPECT_EQ(bench.Reply("FFT:SOURCE?"), "OFF");
    EXPECT_EQ(bench.Reply("FFT:VERTICAL:SCALE?"), "(none)"); // ignored while off

    bench.spectrum.m_dFftScale = 4;
    bench.Ask("FFT:SOURCE CH1");
    EXPECT_EQ(bench.spectrum.m_dFftScale, 32);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Spectrum(0));
    const std::pair<std::string_view, std::string_view> exchanges[] = {
        {"FFT:SOURCE?", "CH1"},
        {"FFT:VER:SCA?", "500000uV"},
        {"FFT:VERTICAL:SCALE 100000", ""},
        {"FFT:VER:SCALE?", "125000uV"},
        {"FFT:VER:SCALE 30000000", ""},
        {"FFT:VER:SCALE?", "16000000uV"},
        {"FFT:VER:SCALE 0", ""},
        {"FFT:VER:SCALE -5", ""},
        {"FFT:VER:SCALE X", ""},
        {"FFT:VERTICAL:SCALE?", "16000000uV"},
        {"FFT:WINDOW hann", ""},
        {"FFT:WINDOW?", "HANN"},
        {"FFT:SCA DBV", ""},
        {"FFT:SCALE?", "DBV"},
        {"FFT:VER:SCA?", "800.00 dB"},
        {"FFT:VER:POS -2", ""},
        {"FFT:VER:POS?", "-2.000000"},
    };
    for (const auto& [command, reply] : exchanges)
    {
        const std::vector<std::string> replies = bench.Ask(command);
        EXPECT_EQ(replies.empty() ? "" : replies.front(), reply) << command;
    }
    EXPECT_EQ(bench.spectrum.m_iFftPosB, 4000);

    bench.Ask("FFT:SOURCE OFF");
    EXPECT_FALSE(bench.spectrum.IsOn());
    EXPECT_EQ(bench.Reply("FFT:SOURCE?"), "OFF");
}

TEST(AnalysisCommands, SpectrumZoomStaysWithinThePanelsLimits)
{
    RemoteBench bench(kOnBoard);
    bench.frame.m_AcqBlock.sampleRate = 1'000'000'000;
    bench.spectrum.fftSize = 2048;
    bench.Ask("FFT:SOURCE CH1");
    ASSERT_EQ(bench.layout.m_rcWave.right - bench.layout.m_rcWave.left, 499);

    // 499 columns, 1 / 2 of the zoom, half a gigahertz over 2048 bins.
    EXPECT_EQ(bench.Reply("FFT:HOR:SCALE?"), woSys::FormatFrequency(std::int64_t{499} * 1'000'000'000 * 500 / 2048));
    bench.Ask("FFT:HORIZONTAL:SCALE 1GHZ");
    EXPECT_EQ(bench.spectrum.m_iFftZoomNum, 1);
    EXPECT_EQ(bench.spectrum.m_iFftZoomDen, 8);
    EXPECT_EQ(bench.Reply("FFT:HOR:SCA?"), woSys::FormatFrequency(std::int64_t{499} * 16 * 1'000'000'000 * 500 / 2048));

    bench.Ask("FFT:HOR:SCALE -5");
    bench.Ask("FFT:HOR:SCALE 0");
    EXPECT_EQ(bench.spectrum.m_iFftZoomDen, 8);
    bench.Ask("FFT:HOR:SCALE 1HZ");
    EXPECT_EQ(bench.spectrum.m_iFftZoomDen, 1);
    EXPECT_EQ(bench.spectrum.m_iFftZoomNum, 64);
    bench.Ask("FFT:HOR:SCALE 1E30GHZ");
    EXPECT_EQ(bench.spectrum.m_iFftZoomDen, 256);
    EXPECT_EQ(bench.spectrum.m_iFftZoomNum, 1);
}

TEST(AnalysisCommands, SpectrumMarkerUpToHalfTheSampleRate)
{
    RemoteBench bench(kOnBoard);
    bench.frame.m_AcqBlock.sampleRate = 1'000'000'000;
    bench.spectrum.fftSize = 2048;
    bench.Ask("FFT:SOURCE CH1");
    bench.Ask("FFT:HOR:POS 100MHZ");
    // Bin 409 of 2048, two bins on, across 500 columns.
    EXPECT_EQ(bench.spectrum.m_iFftMarkerX, (409 + 2) * 500 / 2048);
    EXPECT_EQ(bench.Reply("FFT:HORIZONTAL:POSITION?"),
              woSys::FormatFrequency(std::int64_t{100 * 2048 / 500} * 1'000'000'000 * 500 / 2048));
    bench.Ask("FFT:HOR:POS 600MHZ");
    bench.Ask("FFT:HOR:POS -1");
    EXPECT_EQ(bench.spectrum.m_iFftMarkerX, 100);
    bench.spectrum.m_iFftMarkerX = 0;
    EXPECT_EQ(bench.Reply("FFT:HOR:POS?"), "0 Hz");
}

} // namespace
} // namespace kiv::test
