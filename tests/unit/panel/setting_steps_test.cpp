#include "instrument/view_geometry.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
constexpr Step kUp = Step::Move(StepDirection::Up);
constexpr Step kDown = Step::Move(StepDirection::Down);

std::int64_t TimeDivAfter(PanelBench& bench, Step step)
{
    bench.controls.StepSetting(Scale::TimeBase(), step);
    return bench.timeBase.i64TimeDiv;
}

TEST(SettingSteps, ATimeBaseStepReachesTheHardwareInOrder)
{
    PanelBench bench(kOnBoard);
    bench.controls.BuildPanelPage(PanelPage::Cursor);
    EXPECT_EQ(TimeDivAfter(bench, kDown), 25'000'000);
    EXPECT_EQ(bench.timeBase.m_i64SampleRate, 250'000'000);
    EXPECT_EQ(bench.run.m_lRearmRequests, 1);

    using enum SettingCode;
    EXPECT_THAT(bench.hardware.settings,
                ElementsAre(TimeDiv, Decimation, AcquisitionWord, Trigger, VoltDivs, Offsets, VoltDivs, Offsets));
}

TEST(SettingSteps, ATimeBaseThatIsSetWhileRunningIgnoresTheLastFrame)
{
    PanelBench bench(kSoftwareCal);
    bench.timeBase.i64TimeDiv = 1000; // 100 ms per division
    bench.SetFrame(2048, 2000);

    bench.run.m_iRunState = RunState::Stop;
    EXPECT_EQ(TimeDivAfter(bench, Step::To(10'000'000)), 1000);
    bench.run.m_iRunState = RunState::Auto;
    EXPECT_EQ(TimeDivAfter(bench, Step::To(0)), 1000);
    EXPECT_EQ(TimeDivAfter(bench, Step::To(10'000'000)), 10'000'000);
}

TEST(SettingSteps, CursorsKeepTheirColumnsWhileRunningAndTheirTimesInStop)
{
    PanelBench bench(kSoftwareCal);
    bench.SetFrame(2048, 40'000'000);
    bench.cursors.i64CsrTime = {-10'000'000, 5'000'000}; // 2 divisions left, 1 right
    TimeDivAfter(bench, kUp);
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(-4'000'000, 2'000'000));

    bench.run.m_iRunState = RunState::Stop;
    TimeDivAfter(bench, kUp);
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(-4'000'000, 2'000'000));

    // Roll mode counts from the right edge.
    bench.run.m_iRunState = RunState::Roll;
    bench.roll.m_fRollMode = true;
    bench.timeBase.i64TimeDiv = 100;
    bench.cursors.i64CsrTime = {-1'000'000'000'000, 0};
    TimeDivAfter(bench, kDown);
    EXPECT_THAT(bench.cursors.i64CsrTime, ElementsAre(-2'000'000'000'000, 0));
}

TEST(SettingSteps, AutomaticRollModeFollowsStepsButASetValueNeverEndsIt)
{
    PanelBench bench(kSoftwareCal);
    bench.roll.fAutoRoll = true;
    TimeDivAfter(bench, Step::To(1000));
    EXPECT_FALSE(bench.roll.m_fRollMode);
    EXPECT_EQ(TimeDivAfter(bench, kDown), 500);
    EXPECT_TRUE(bench.roll.m_fRollMode);
    TimeDivAfter(bench, Step::To(1000));
    EXPECT_TRUE(bench.roll.m_fRollMode);
    TimeDivAfter(bench, kUp);
    EXPECT_FALSE(bench.roll.m_fRollMode);
}

TEST(SettingSteps, TheZoomWindowGoesFromTenSamplesToTheWholeRecord)
{
    PanelBench bench(kOnBoard);
    bench.timeBase.i64TimeDiv = 100'000; // 1 ms per division
    bench.SetFrame(14'096, 1'000'000);
    bench.view.m_fZoom = true;
    bench.view.m_i64ZoomRate = 1'000'000;
    bench.view.m_i64ZoomTimeDiv = bench.timeBase.i64TimeDiv;

    EXPECT_EQ(TimeDivAfter(bench, kDown), 100'000);
    for (int step = 0; step < 20; ++step)
        TimeDivAfter(bench, kUp);
    EXPECT_EQ(GetScreenSpan(bench, Of::View), 10'000'000);
    EXPECT_EQ(bench.timeBase.m_i64SampleRate, 1'000'000);
    EXPECT_EQ(std::ranges::count(bench.hardware.settings, SettingCode::TimeDiv), 0);
}

TEST(SettingSteps, DerivedTracesAreScaledWithoutTheHardware)
{
    PanelBench bench(kOnBoard);
    bench.view.m_iSelect = Selection::Math();
    bench.controls.StepSetting(Scale::VoltDiv(0), kUp);
    EXPECT_EQ(bench.math.m_iMathVoltDiv, 8 * 5000);

    bench.view.m_iSelect = Selection::Spectrum(0);
    bench.controls.StepSetting(Scale::VoltDiv(0), kDown);
    EXPECT_EQ(bench.spectrum.m_dFftScale, 64.0);
    for (int step = 0; step < 12; ++step)
        TimeDivAfter(bench, kDown);
    EXPECT_EQ(std::pair(bench.spectrum.m_iFftZoomNum, bench.spectrum.m_iFftZoomDen), std::pair(1, 256));

    RefSlot& reference = bench.references.slots[2];
    reference.TimeDiv = 1000;
    reference.VoltDiv = 500;
    bench.view.m_iSelect = Selection::Reference(2);
    TimeDivAfter(bench, kDown); // none is active yet
    bench.references.m_iRefState[2] = RefState::Selected;
    TimeDivAfter(bench, kDown);
    bench.controls.StepSetting(Scale::VoltDiv(0), kDown);
    EXPECT_EQ(reference.TimeDiv, 500);
    EXPECT_EQ(reference.VoltDiv, 200);
    EXPECT_TRUE(bench.hardware.settings.empty());
}

TEST(SettingSteps, APressInStopMeasuresOnceAndSendsNoScales)
{
    PanelBench bench(kSoftwareCal);
    bench.SetFrame(2048, 40'000'000);
    bench.run.m_iRunState = RunState::Stop;
    bench.Click(PanelPage::Cursor, 0);
    EXPECT_EQ(bench.host.calls, Texts{"UpdateMeasurements"});
    EXPECT_EQ(bench.shell.Count(UM_APPLY_TRIGGER_LEVEL), 4);
    EXPECT_TRUE(bench.hardware.settings.empty());
}

TEST(SettingSteps, AViewerMirrorsWhatItsUserDoes)
{
    PanelBench bench(kDemo);
    bench.remote.m_fClientOn = bench.remote.m_fClientStatePending = true;
    bench.remote.m_fServerRole = bench.host.captureThreadAlive = false;
    bench.channels.iCurCh = 1;

    bench.controls.StepSetting(Scale::Ground(0), Step::To(100));
    bench.remote.m_fClientStatePending = false;
    bench.controls.StepSetting(Scale::Ground(1), Step::To(8000));
    bench.controls.OnCommand(Command::IncVolt, kNotifyLeftClick);
    bench.controls.OnCommand(Command::TimeDivKnob, kNotifyRightClick);
    bench.controls.OnCommand(Command::CursorPage, kNotifyMenu);
    bench.controls.OnCommand(Command::LastPanelItem, kNotifyRightClick);
    bench.controls.OnCommand(Command::RunStop, kNotifyLeftClick);
    EXPECT_EQ(bench.host.calls, (Texts{"KIV=8 1 8000", "KIV=2 129", "KIV=1 0", "KIV=4 2", "KIV=7 9 1", "KIV=6 0"}));
    EXPECT_EQ(bench.shell.Count(UM_START_ACQUISITION), 0);
    EXPECT_FALSE(bench.controls.StepSetting(Scale::Ground(12), Step::To(0)));
}

TEST(RollSwitch, RollingHasItsOwnTimeBaseAndDropsDerivedTracesForGood)
{
    PanelBench bench(kSoftwareCal);
    bench.KvTrig.recordLength = 8000;
    bench.SetFrame(8192, 100'000'000);
    bench.math.iMath = MathFunction::Add;
    bench.view.m_iSelect = Selection::Math();

    bench.controls.SetRollMode(true);
    EXPECT_EQ(bench.KvTrig.recordLength, 2000);
    EXPECT_FALSE(bench.display.fSinX);
    TimeDivAfter(bench, Step::To(100));
    bench.SetFrame(2000, 200);

    bench.controls.SetRollMode(false);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 20'000'000);
    EXPECT_EQ(bench.hardware.sentTrigger.recordLength, 8000);
    EXPECT_EQ(bench.frame.m_AcqBlock.sampleCount, 8192);
    EXPECT_TRUE(bench.display.fSinX && bench.view.m_iSelect.IsChannel() && !bench.run.m_fRunStopRequest);
    EXPECT_EQ(bench.math.iMath, MathFunction::Off);

    bench.controls.SetRollMode(true);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 100);
    bench.run.m_iRunState = RunState::Stop;
    bench.controls.SetRollMode(false);
    EXPECT_TRUE(bench.run.m_fRunStopRequest);
}

} // namespace
} // namespace kiv::test
