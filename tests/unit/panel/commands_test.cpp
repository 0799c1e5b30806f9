#include "base/file.h"
#include "display/core/skin_layout.h"
#include "unit/support/folders.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

TEST(Commands, PostTheLongActions)
{
    const std::pair<Command, ShellMessage> cases[] = {
        {Command::Preview, {UM_PRINT_PREVIEW}},         {Command::ExportExcel, {UM_EXCEL_REPORT, 0, 0}},
        {Command::ExportHtml, {UM_EXCEL_REPORT, 0, 3}}, {Command::ExportClipboard, {UM_COPY_SCREEN}},
        {Command::ExportCsv, {UM_EXPORT, 0, 2724}},     {Command::ExportKiv, {UM_EXPORT, 0, 2735}},
    };
    PanelBench bench(kDemo);
    for (const auto& [command, message] : cases)
    {
        bench.shell.Clear();
        bench.controls.OnCommand(command, kNotifyMenu);
        EXPECT_THAT(bench.shell.Log().messages, ElementsAre(message));
    }
}

TEST(Commands, ButtonsNeedALeftClickAndNothingWorksDuringAReport)
{
    PanelBench bench(kDemo);
    bench.controls.OnCommand(Command::ForceTrigger, kNotifyRightClick);
    bench.run.reportRunning = true;
    bench.controls.OnCommand(Command::ForceTrigger, kNotifyLeftClick);
    bench.run.reportRunning = false;
    bench.controls.OnCommand(Command::ForceTrigger, kNotifyLeftClick);
    EXPECT_EQ(bench.hardware.forcedTriggers, 1);

    bench.controls.OnCommand(Command::AcquirePage, kNotifyLeftClick);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Demo);
    bench.controls.OnCommand(Command::AcquirePage, kNotifyRightClick);
    EXPECT_EQ(bench.panel.iFlowFunc, PanelPage::Acquire);
}

TEST(Commands, TheKnobsTurnOneWayWithEachButton)
{
    PanelBench bench(kDemo);
    bench.channels.imvVoltDiv[0] = 200;
    bench.controls.OnCommand(Command::TimeDivKnob, kNotifyLeftClick);
    bench.controls.OnCommand(Command::VoltDivKnob, kNotifyLeftClick);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 10'000'000);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 500);
    bench.controls.OnCommand(Command::TimeDivKnob, kNotifyRightClick);
    bench.controls.OnCommand(Command::VoltDivKnob, kNotifyRightClick);
    EXPECT_EQ(bench.timeBase.i64TimeDiv, 20'000'000);
    EXPECT_EQ(bench.channels.imvVoltDiv[0], 200);
}

TEST(Commands, RunStopAbortsAWorkerOrRevivesTheCaptureThread)
{
    PanelBench bench(kDemo);
    bench.autoSet.m_fAutoSetRunning = true;
    bench.controls.OnCommand(Command::RunStop, kNotifyLeftClick);
    EXPECT_FALSE(bench.run.m_fRunStopRequest);
    bench.autoSet.m_fAutoSetRunning = bench.host.captureThreadAlive = false;
    bench.controls.OnCommand(Command::RunStop, kNotifyLeftClick);
    EXPECT_TRUE(bench.run.m_fRunStopRequest);
    EXPECT_THAT(bench.shell.Log().messages,
                ElementsAre(ShellMessage{UM_ABORT_AUTOSET}, ShellMessage{UM_START_ACQUISITION}));
}

TEST(Commands, TheRightThirdOfAutoSetOffersTheBuses)
{
    PanelBench bench(kOnBoard);
    const Rect button = SkinLayoutFor(bench.layout.iWinSize).AreaOf(Command::AutoSet);
    bench.pointer.m_ptLast = {button.right - 2, button.top + 2};
    bench.controls.OnCommand(Command::AutoSet, kNotifyLeftClick);
    EXPECT_EQ(bench.shell.Count(UM_START_AUTOSET), 0);

    bench.host.picks = {3};
    bench.controls.OnCommand(Command::AutoSet, kNotifyLeftClick);
    EXPECT_EQ(bench.autoSet.m_iAutoSetKind, AutoSetKind::Uart);

    bench.pointer.m_ptLast = button.Centre();
    bench.roll.m_fRollMode = true;
    bench.controls.OnCommand(Command::AutoSet, kNotifyLeftClick);
    EXPECT_EQ(bench.autoSet.m_iAutoSetKind, AutoSetKind::Plain);
    EXPECT_FALSE(bench.roll.m_fRollMode);
    EXPECT_EQ(bench.shell.Count(UM_START_AUTOSET), 2);
}

TEST(Commands, SetupKeysReachSlotsFourToThirtyEight)
{
    PanelBench bench(kDemo);
    bench.files.m_iSetupKeyMode = SetupKeyMode::Save;
    for (const unsigned key : {'1', 'A', 'Z', '0', 'a'})
        bench.controls.OnCommand(Command::SetupKey, key);
    bench.files.m_iSetupKeyMode = SetupKeyMode::Recall;
    bench.engineering.m_fEngineering = true;
    for (const unsigned key : {'A', 'B'})
        bench.controls.OnCommand(Command::SetupKey, key);
    EXPECT_EQ(bench.host.calls, (Texts{"SaveSetupSlot 4", "SaveSetupSlot 13", "SaveSetupSlot 38", "RecallSetup 13",
                                       "SendInstrumentLine 13"}));
}

TEST(Commands, MeasurementMenusRemoveOnlyTheEightEntries)
{
    PanelBench bench(kDemo);
    bench.measure.iMeasure.fill(MeasListEntry::OfChannel(2500, 0));
    bench.measure.iMeasureTag = bench.measure.iMeasure;
    for (const int command : {8007, 8008, 8101, 2525})
        bench.controls.OnCommand(static_cast<Command>(command), kNotifyMenu);
    EXPECT_TRUE(bench.measure.iMeasure[7].IsEmpty() && bench.measure.iMeasureTag[1].IsEmpty());
    EXPECT_FALSE(bench.measure.iMeasureTag[0].IsEmpty());
    EXPECT_EQ(bench.measure.iMeasureFunc, 2525);
}

TEST(Commands, OnlyALoggerFileIsImportedAsOne)
{
    using namespace std::string_view_literals;
    const std::pair<std::string_view, bool> cases[] = {
        {"Zorva Technology Inc. LOG V2.00\0data"sv, true},
        {"Zorva Technology Inc. LOGTXT V1.01", true},
        {"\0\1\0\0"sv, true},
        {"Zorva Technology Inc. LOG V2.001", false},
        {"", false},
    };
    const ScratchFolder folder;
    for (const auto& [start, accepted] : cases)
    {
        PanelBench bench(kDemo);
        bench.host.fileAnswer = folder / "night.log";
        ASSERT_TRUE(WriteWholeFile(*bench.host.fileAnswer, start));
        bench.controls.OnCommand(Command::ImportLogger, kNotifyMenu);
        EXPECT_EQ(bench.logger.m_fLogLoadRequest, accepted) << start;
        EXPECT_FALSE(bench.roll.m_fRollMode); // until the capture loop has read the file
        EXPECT_EQ(bench.shell.Log().boxes.empty(), accepted);
    }
}

} // namespace
} // namespace kiv::test
