#include "instrument/wo_sys.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>
#include <random>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using enum PanelPage;

// The UTILITY and DISPLAY items by their numbers, on their sub-pages.
void ClickUtility(PanelBench& bench, UtilityItem item, Choice pick = std::nullopt)
{
    const int number = static_cast<int>(item);
    bench.panel.iFuncUtlStart = number / 10 * 10;
    bench.Click(Utility, number % 10, pick);
}

void ClickDisplay(PanelBench& bench, DisplayItem item, Choice pick = std::nullopt)
{
    const int number = static_cast<int>(item);
    bench.panel.iFuncDspStart = number / 10 * 10;
    bench.Click(Display, number % 10, pick);
}

TEST(Pages, ShowTheStateAfterAFirstStart)
{
    PanelBench bench(kOnBoard, 2);
    EXPECT_EQ(bench.Page(Display), "Display/Math=[Display(1/3)];CH1 Display=[On];CH1 Coupling=[DC];CH1 Invert=[Off];;"
                                   "CH1 Offset=[0 V];;CH1 Probe=[10 x];CH1 Bandwidth=[Full BW];");
    bench.Click(Display, 0, 1);
    EXPECT_EQ(bench.Page(Display),
              "Display/Math=[Display(2/3)];Draw Type=[Line];Quick Draw=[ON];Interpolation=[Sin(x)/x];Persistent=[Off];"
              "Persistence=[Clear];;;Decode=Setting;Report=[Hide]");
    bench.Click(Display, 0, 2);
    EXPECT_EQ(bench.Page(Display),
              "Display/Math=[Math(3/3)];Math=#431;;;;;;FFT=[Off];FFT Scale=[Linear RMS];FFT Window=[Rectangular]");
    EXPECT_EQ(bench.Page(Cursor), "Mode=[Independent];Function=[Off];;Bring All=On Screen;;;;;;");
    EXPECT_EQ(bench.Page(Measure), "L Add=R Delete;L Add Tag=R Del Tag;=[];=[];=[];=[];=[];=[];=[];=[]");
    EXPECT_EQ(bench.Page(Utility),
              "Languages=[English];Factory=Setting;Calibration=[Start];Logger=[Start];Export Data=Select;"
              "Import Data=Select;TCP/IP=[Off];;Launch=[Setting];Page Select=[Next Page]");
    bench.Click(Utility, 9);
    EXPECT_EQ(bench.Page(Utility),
              "Product=Information;Pass/Fail=[Start];Hot Key=Setting;Digital VoltMeter=[Start];;;VISA Monitor=[Start];"
              "Online Update=Start;Customize=Configuration;Page Select=[Prior Page]");
    EXPECT_EQ(bench.Page(SaveRecall), "Reference=Setting;Active Ref.=(Inact.);;;;Setup=[Save];To Setup1=[----];"
                                      "To Setup2=[----];To Setup3=[----];To Setup4=[----]");
    EXPECT_EQ(bench.Page(Acquire), "Capture=[Sample];=[];=[];;ADC Bits=[8 Bits];Roll Mode=[Off];"
                                   "FG Config.=[Gen1/Gen2];;;Clock Src.=[Internal]");
    EXPECT_EQ(bench.Page(Demo),
              "CH1 Type=[Sine];CH1 Freq=[1.28 MHz];CH1 Amp=[1.50 V];CH1 Level=[0 V];CH1 Special=[Jitter];"
              "CH2 Type=[Sine];CH2 Freq=[3.58 MHz];CH2 Amp=[1.50 V];CH2 Level=[0 V];CH2 Special=[Jitter]");
    EXPECT_EQ(bench.panel.m_strPanelTitle, "DEMO");

    bench.controls.BuildPanelPage(static_cast<PanelPage>(9));
    EXPECT_EQ(bench.panel.iFlowFunc, Trigger);
}

// Any sequence of presses must leave settings that the next start accepts as they are.
TEST(Pages, RandomPressesKeepTheTriggerRecordValidOnEveryModel)
{
    for (const auto& [model, units] :
         {std::pair{kDemo, 1}, {kSoftwareCal, 3}, {ModelCode::OnBoard10K, 1}, {kOnBoard, 6}})
    {
        PanelBench bench(model, units);
        bench.host.onDialog = [](PanelDialog dialog) { return dialog != PanelDialog::Logger; };
        std::minstd_rand random(1);
        const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
        for (int press = 0; press < 4000; ++press)
        {
            const auto page = press % 2 == 0 ? Trigger : static_cast<PanelPage>(below(8));
            bench.Click(page, below(10), below(1 + below(26)), static_cast<Button>(below(2)));

            TriggerRecord loaded = bench.KvTrig;
            CheckLoadedTrigger(loaded, bench.devices.Limits());
            ASSERT_EQ(loaded, bench.KvTrig) << "press " << press;
            ASSERT_TRUE(bench.devices.HasChannel(bench.channels.iCurCh));
        }
        woSys::ApplyLanguage(Language::English);
    }
}

TEST(Pages, AWorkerHasThePageRebuiltOnTheUiThread)
{
    PanelBench bench(kDemo);
    std::jthread([&] { bench.controls.BuildPanelPage(Cursor); }).join();
    EXPECT_EQ(bench.Item(0), "");
    EXPECT_THAT(bench.shell.Log().messages, ElementsAre(ShellMessage{UM_SET_MODE, 2, 1}));
}

TEST(DisplayPage, AChannelThatGoesOffHandsOverTheTriggerAndTheSelection)
{
    PanelBench bench(kSoftwareCal);
    ClickDisplay(bench, DisplayItem::ChannelOn);
    EXPECT_EQ(bench.Item(1), "CH2 Display=[On]");
    EXPECT_EQ(bench.KvTrig.SourceChannel(), 1);
    ClickDisplay(bench, DisplayItem::ChannelOn);
    EXPECT_EQ(bench.Item(1), "CH2 Display=[Off]");
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(1));
}

TEST(DisplayPage, CouplingAndBandwidthSwitchTheRelaysOfTheirChannel)
{
    PanelBench bench(kSoftwareCal, 2);
    bench.controls.OnDisplayItem(DisplayItem::Coupling, CouplingChoice(3, Coupling::Ac));
    for (const int outsideItsList : {CouplingChoice(4, Coupling::Ac), 3, -2})
        bench.controls.OnDisplayItem(DisplayItem::Coupling, outsideItsList);
    bench.controls.OnDisplayItem(DisplayItem::SubPage, 3);
    EXPECT_EQ(bench.channels.CouplingOf(3), Coupling::Ac);
    EXPECT_EQ(bench.panel.iFuncDspStart, 0);

    ClickDisplay(bench, DisplayItem::Coupling, 2);
    ClickDisplay(bench, DisplayItem::Bandwidth);
    EXPECT_EQ(bench.Item(2) + bench.Item(8), "CH1 Coupling=[Ground]CH1 Bandwidth=[20MHz]");
    EXPECT_EQ(bench.host.calls, (Texts{"SetRelay 1 32 0", "SetRelay 0 16 1", "SetRelay 0 8 1"}));
}

TEST(DisplayPage, TheTriggerLevelFollowsTheOffset)
{
    PanelBench bench(kOnBoard, 2);
    bench.channels.iCurCh = 3;
    bench.channels.iProbe[3] = 1000;
    bench.host.onDialog = [&](PanelDialog) { return (bench.channels.iuvVofs[3] = -15'000'000) != 0; };
    ClickDisplay(bench, DisplayItem::Offset);
    EXPECT_THAT(bench.hardware.thresholds, ElementsAre(std::array{1, 0, 1, 167 - 15'000}));
    EXPECT_EQ(bench.Item(5), "CH4 Offset=[15.00 KV]");
}

TEST(DisplayPage, AProbeDialogCountsOnlyWhenConfirmed)
{
    PanelBench bench(kOnBoard);
    ClickDisplay(bench, DisplayItem::Probe, 4);
    EXPECT_EQ(bench.Item(7), "CH1 Probe=[10 x]");
    bench.host.onDialog = [](PanelDialog dialog) { return dialog == PanelDialog::CurrentProbe; };
    ClickDisplay(bench, DisplayItem::Probe, 4);
    EXPECT_EQ(bench.Item(7), "CH1 Probe=[100 mV/A]");
    EXPECT_EQ(bench.channels.iProbe[0], 1);
    ClickDisplay(bench, DisplayItem::Probe, 2);
    EXPECT_EQ(bench.Item(7), "CH1 Probe=[100 x]");
}

TEST(DisplayPage, DrawingOptions)
{
    PanelBench bench(kOnBoard);
    ClickDisplay(bench, DisplayItem::DrawType);
    ClickDisplay(bench, DisplayItem::Persistent, 11);
    EXPECT_EQ(bench.Item(1) + bench.Item(4), "Draw Type=[Dot]Persistent=[|]");

    bench.KvTrig.recordLength = 5'000'000;
    ClickDisplay(bench, DisplayItem::QuickDraw);
    ClickDisplay(bench, DisplayItem::DrawType);
    EXPECT_EQ(bench.Item(1), "Draw Type=(Line)");
    EXPECT_EQ(bench.display.iDrawType, DrawType::Dots);
}

TEST(DisplayPage, MathAndSpectrumBecomeTheSelectedTrace)
{
    PanelBench bench(kOnBoard, 2);
    ClickDisplay(bench, DisplayItem::Math, 1);
    EXPECT_EQ(bench.Item(2) + bench.Item(3), "Source X=[CH1]Source Y=[CH2]");
    EXPECT_TRUE(bench.view.m_iSelect.IsChannel());
    ClickDisplay(bench, DisplayItem::Math, 6);
    ClickDisplay(bench, DisplayItem::MathSourceA, 3);
    EXPECT_EQ(bench.Item(1) + bench.Item(2) + bench.Item(3), "Math=#437Source A=[CH4]");
    EXPECT_TRUE(bench.view.m_iSelect.IsMath());

    bench.KvTrig.SetChannelOn(1, false);
    ClickDisplay(bench, DisplayItem::FftSource, 2);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"None", "CH1", "CH3", "CH4"}));
    EXPECT_EQ(bench.view.m_iSelect, Selection::Spectrum(2));
    bench.controls.OnDisplayItem(DisplayItem::FftSource, 4);
    EXPECT_EQ(bench.Item(7), "FFT=[CH3]");
    bench.controls.OnDisplayItem(DisplayItem::FftSource, 0);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(0));
}

TEST(CursorPage, TheRightButtonCyclesBackwards)
{
    PanelBench bench(kDemo);
    bench.Click(Cursor, 1, {}, Button::Right);
    EXPECT_EQ(bench.Item(1) + bench.Item(2), "Function=[All]");
    bench.Click(Cursor, 1, {}, Button::Right);
    bench.Click(Cursor, 2);
    EXPECT_EQ(bench.Item(1) + bench.Item(2), "Function=[Horizontal]Horz. Unit=[IRE]");
}

TEST(MeasurePage, AddsForTheSelectedTraceAndDeletesByName)
{
    PanelBench bench(kOnBoard, 5);
    bench.Click(Measure, 0, {}, Button::Right);
    EXPECT_EQ(bench.shell.Log().beeps, 1);

    bench.channels.iCurCh = 9;
    bench.run.m_iRunState = RunState::Stop;
    bench.Click(Measure, 0, 0);
    EXPECT_EQ(bench.run.m_lMeasRefresh, 1);
    bench.references.m_iRefState[1] = RefState::Selected;
    bench.view.m_iSelect = Selection::Reference(1);
    bench.Click(Measure, 0, 6);
    EXPECT_EQ(bench.measure.iMeasure[1].word, 0x1001'0000U + 2506);

    bench.Click(Measure, 0, 2, Button::Right);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"Delete All", "Reset Statistics", "CH10 Frequency", "REF2 Vpp"}));
    EXPECT_EQ(bench.Item(2) + bench.Item(3), "=[]REF2 Vpp=[]");
    bench.Click(Measure, 0, 1, Button::Right);
    EXPECT_EQ(bench.host.calls.back(), "ResetStatistics");
}

TEST(MeasurePage, EachListHoldsEight)
{
    PanelBench bench(kDemo);
    for (int type = 0; type < 9; ++type)
        bench.Click(Measure, 1, type);
    EXPECT_EQ(bench.shell.Log().boxes, Texts{"No more room for display measurement"});
    EXPECT_TRUE(bench.measure.iMeasure[0].IsEmpty());
    bench.Click(Measure, 1, 0, Button::Right);
    EXPECT_EQ(bench.measure.iMeasureTag, MeasList{});
}

TEST(AcquirePage, EquivalentTimeNeedsAFastTimeBaseAndRealHardware)
{
    PanelBench bench(kSoftwareCal);
    bench.Click(Acquire, 0, 1);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"Sample", "Equivalent", "Average"}));
    EXPECT_EQ(bench.Item(0), "Capture=(Equivalent)");
    EXPECT_EQ(std::ranges::count(bench.hardware.settings, SettingCode::CaptureMode), 0);

    bench.controls.StepSetting(Scale::TimeBase(), Step::To(200'000'000));
    EXPECT_EQ(bench.Item(0), "Capture=[Equivalent]");
    EXPECT_EQ(bench.hardware.sentTrigger.equivalentTime, 1);
    bench.Click(Acquire, 0, 0);
    EXPECT_EQ(bench.hardware.sentTrigger.equivalentTime, 0);
    EXPECT_EQ(std::ranges::count(bench.hardware.settings, SettingCode::CaptureMode), 1);
}

TEST(AcquirePage, AveragingAndEnvelopeHaveTheirOwnChannelsAndCounts)
{
    PanelBench bench(kOnBoard);
    bench.Click(Acquire, 0, 2);
    bench.Click(Acquire, 1, 2);
    bench.Click(Acquire, 2, 6);
    EXPECT_EQ(bench.Item(1) + bench.Item(2), "Persistent Ch.=[CH2]Envelope=[|]");
    bench.Click(Acquire, 0, 1);
    bench.Click(Acquire, 2, 5);
    EXPECT_EQ(bench.Item(1) + bench.Item(2), "Average Ch.=[ALL]Average=[64]");
}

TEST(AcquirePage, AResolutionChangeKeepsTimesAndFitsTheRecord)
{
    PanelBench bench(kOnBoard);
    bench.KvTrig.holdOffTicks = 1'000'000'000; // 8 s
    bench.KvTrig.qualifierPs = 38'000;
    bench.KvTrig.recordLength = 64'000'000;
    bench.channels.iCurCh = 1;

    bench.Click(Acquire, 4, 1);
    EXPECT_EQ(bench.KvTrig.holdOffTicks, 500'000'000);
    EXPECT_EQ(bench.KvTrig.qualifierPs, 36'000);
    EXPECT_EQ(bench.KvTrig.recordLength, 32'000'000);
    bench.Click(Acquire, 4, 4);
    EXPECT_EQ(bench.KvTrig.qualifierPs, 30'000);
    EXPECT_EQ(bench.channels.iCurCh, 0);
    bench.Click(Acquire, 4, 0);
    EXPECT_EQ(bench.KvTrig.holdOffTicks, 1'000'000'000);
    EXPECT_EQ(bench.KvTrig.recordLength, 64'000'000);
}

TEST(AcquirePage, RollModeIsTheUsersChoiceOnlyWhenNotAutomatic)
{
    PanelBench bench(kDemo);
    bench.Click(Acquire, 5);
    EXPECT_EQ(bench.Item(5), "Roll Mode=[On]");
    bench.roll.fAutoRoll = true;
    bench.Click(Acquire, 5);
    EXPECT_EQ(bench.Item(5), "Roll Mode=(Auto)");
    EXPECT_TRUE(bench.roll.m_fRollMode);
}

TEST(UtilityPage, SwitchesTheLanguageAtOnce)
{
    PanelBench bench(kDemo);
    ClickUtility(bench, UtilityItem::Language, 4);
    const Language chosen = woSys::CurrentLanguage();
    woSys::ApplyLanguage(Language::English);

    EXPECT_EQ(chosen, Language::French);
    EXPECT_EQ(bench.Item(0), "Languages=[Français]");
    EXPECT_EQ(bench.panel.m_strPanelTitle, woSys::LoadText(TextId::UtilityTitle, Language::French));
    EXPECT_EQ(bench.host.calls, Texts{"OnLanguageChanged"});
}

TEST(UtilityPage, TheLoggerLocksItemsOutAndAsksForAFileOnlyAfterRolling)
{
    PanelBench bench(kOnBoard);
    bench.logger.m_iLoggerTrigMode = LoggerTrigMode::Interval;
    bench.host.onDialog = [](PanelDialog) { return true; };
    ClickUtility(bench, UtilityItem::Logger);
    EXPECT_EQ(bench.shell.Log().timers.at(TIMER_QUICKSAVE_INTERVAL), 5000);

    for (const UtilityItem item :
         {UtilityItem::FactorySetting, UtilityItem::Calibration, UtilityItem::Import, UtilityItem::TcpIp})
        ClickUtility(bench, item, 0);
    EXPECT_TRUE(bench.host.lists.empty() && bench.shell.Log().boxes.empty());
    EXPECT_THAT(bench.host.dialogs, ElementsAre(PanelDialog::Logger));
    EXPECT_FALSE(bench.calibration.m_fCalibrating);

    ClickUtility(bench, UtilityItem::Logger);
    EXPECT_TRUE(bench.host.calls.empty() && bench.shell.Log().timers.empty());

    bench.roll.m_fRollMode = bench.logger.m_fLoggerMode = true;
    bench.host.fileAnswer = "night.log";
    ClickUtility(bench, UtilityItem::Logger);
    EXPECT_TRUE(bench.logger.m_fLogSaveRequest && bench.run.m_fRunStopRequest && !bench.logger.m_fLoggerMode);
    EXPECT_EQ(bench.logger.m_strLogFile.Get(), "night.log");
}

TEST(UtilityPage, PassFailNeedsAReference)
{
    PanelBench bench(kDemo);
    bench.host.onDialog = [](PanelDialog) { return true; };
    ClickUtility(bench, UtilityItem::PassFail);
    EXPECT_EQ(bench.shell.Log().boxes, Texts{"No reference waveform."});

    bench.references.m_iRefState[2] = RefState::Shown;
    ClickUtility(bench, UtilityItem::PassFail);
    EXPECT_EQ(bench.Item(1), "Pass/Fail=[Stop]");
    EXPECT_EQ(bench.shell.Count(UM_BUILD_PASSFAIL_MASK), 1);
    ClickUtility(bench, UtilityItem::PassFail);
    EXPECT_FALSE(bench.passFail.m_fPassFailOn);
}

TEST(UtilityPage, TcpIpStaysOffUnlessAServerOrAViewerStarts)
{
    PanelBench bench(kDemo);
    ClickUtility(bench, UtilityItem::TcpIp);
    bench.host.onDialog = [](PanelDialog) { return true; };
    bench.host.serverStarts = false;
    ClickUtility(bench, UtilityItem::TcpIp);
    EXPECT_EQ(bench.Item(6), "TCP/IP=[Off]");
    EXPECT_EQ(std::exchange(bench.host.calls, {}), (Texts{"StartWebServer", "StopWebServer"}));

    bench.remote.m_fServerRole = false;
    ClickUtility(bench, UtilityItem::TcpIp);
    EXPECT_TRUE(bench.remote.IsClient());
    EXPECT_EQ(bench.shell.Log().timers.at(TIMER_CLIENT_POLL), 500);
    bench.controls.OnUtilityItem(UtilityItem::TcpIp);
    EXPECT_EQ(bench.host.calls, (Texts{"PushLocalState", "RequestCaptureStop", "PopLocalState", "StopWebServer"}));
    EXPECT_EQ(bench.shell.Count(UM_START_ACQUISITION), 1);
}

TEST(UtilityPage, ExportAndImportPostTheChosenCommand)
{
    PanelBench bench(kDemo);
    ClickUtility(bench, UtilityItem::Export, 15);
    ClickUtility(bench, UtilityItem::Import, 2);
    EXPECT_EQ(bench.shell.Count(Command::ExportKiv), 1);
    EXPECT_EQ(bench.shell.Count(Command::ImportAllSetups), 1);
}

TEST(SaveRecallPage, TheActiveReferenceIsTheSelectedTrace)
{
    PanelBench bench(kDemo);
    for (const int slot : {1, 3})
    {
        bench.references.m_iRefState[slot] = RefState::Shown;
        bench.references.slots[slot].TimeDiv = 1000;
    }
    bench.Click(SaveRecall, 1, 2);
    EXPECT_EQ(bench.host.lists.back().texts, (Texts{"Inact.", "Ref 2", "Ref 4"}));
    EXPECT_EQ(bench.view.m_iSelect, Selection::Reference(3));
    bench.Click(SaveRecall, 1, 0);
    EXPECT_EQ(bench.Item(1), "Active Ref.=[Inact.]");
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(0));
}

TEST(SaveRecallPage, AsksBeforeOverwritingAndBeepsAtAnEmptySlot)
{
    PanelBench bench(kDemo);
    bench.Click(SaveRecall, 7);
    bench.shell.Answer(BoxAnswer::No);
    bench.Click(SaveRecall, 7);
    EXPECT_THAT(bench.Item(7), testing::MatchesRegex(R"(To Setup2=\[../.. ..:..\])"));

    bench.Click(SaveRecall, 5);
    bench.Click(SaveRecall, 6);
    bench.Click(SaveRecall, 7);
    EXPECT_EQ(bench.Item(6), "Setup1(F2)=[----]");
    bench.Click(SaveRecall, 5);
    bench.Click(SaveRecall, 7);
    EXPECT_EQ(bench.Item(7), "Setup2=[----]");
    EXPECT_EQ(bench.host.calls, (Texts{"SaveSetupSlot 1", "RecallSetup 1", "DeleteSetupSlot 1"}));
    EXPECT_EQ(bench.shell.Log().beeps, 1);
}

TEST(DemoPage, EditsOneGeneratorAndSendsBoth)
{
    PanelBench bench(kDemo);
    bench.Click(Demo, 5, {}, Button::Right);
    EXPECT_EQ(std::ranges::count(bench.hardware.settings, SettingCode::DemoGenerator), 2);
    bench.host.numberAnswer = 2500;
    bench.Click(Demo, 1);
    bench.Click(Demo, 8);
    EXPECT_EQ(bench.Item(1) + bench.Item(5) + bench.Item(8), "CH1 Freq=[2.5 KHz]CH2 Type=[Ground]CH2 Level=[2.50 V]");
}

} // namespace
} // namespace kiv::test
