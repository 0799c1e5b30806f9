#include "acquisition/core/calibration/report.h"
#include "acquisition/core/calibration/sample_levels.h"
#include "acquisition/core/calibration/software_calibration.h"
#include "base/file.h"
#include "base/format.h"
#include "instrument/settings.h"
#include "unit/acquisition/test_scope.h"

#include <gmock/gmock.h>

#include <numeric>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

std::string OnCompensationPin(std::string_view probes, std::string_view model = kSoftware)
{
    return Format("[unit]\nmodel = %s\nch1 = compensation\nch2 = compensation\nprobe1 = %s\nprobe2 = %s\n", model,
                  probes, probes);
}

void RunCalibration(TestScope& scope)
{
    scope.acquisition.SetUpInputs();
    scope.acquisition.OnStartCalibration();
    scope.Until([&] { return scope.acquisition.IsCaptureThreadAlive(); });
    scope.Halt();
}

/// Has the user follow the instructions.
void SwitchProbesWhenAsked(TestScope& scope, std::string_view model = kSoftware)
{
    scope.shell.onBox = [&scope, model](std::string_view text) {
        if (text.starts_with("Switch probes"))
            scope.hardware.SetRig(OnCompensationPin(text.ends_with("\"X10\" .") ? "10" : "1", model));
    };
}

void ExpectNothingStored(const TestScope& scope, const CalibrationState& before)
{
    EXPECT_FALSE(scope.calibration.m_fCalibrated);
    EXPECT_EQ(std::memcmp(&scope.calibration.tables, &before.tables, sizeof before.tables), 0);
    EXPECT_EQ(scope.calibration.iDacOfs, before.iDacOfs);
    EXPECT_EQ(scope.calibration.iCalThres, before.iCalThres);
    EXPECT_FALSE(PathExists(scope.files.g_szDataFolder / "Calibrate.Log"));
    EXPECT_FALSE(scope.calibration.m_fCalibRunning || scope.calibration.m_fCalibrating);
}

TEST(Calibration, TheCompensationSignalThenReadsTrueAlsoAfterARestart)
{
    for (const std::string_view model : {kSoftware, kVariant})
    {
        SCOPED_TRACE(model);
        const ScratchFolder documents;
        {
            TestScope scope(OnCompensationPin("ref", model), documents.Path());
            SwitchProbesWhenAsked(scope, model);
            RunCalibration(scope);
            ASSERT_TRUE(scope.calibration.m_fCalibrated) << testing::PrintToString(scope.shell.Log().boxes);
            EXPECT_EQ(scope.shell.Log().boxes.size(), 3U);
            EXPECT_EQ(std::ranges::count(scope.calibration.m_pCalibText.Get().results, '\n'), 1 + 12 + 3);
            EXPECT_TRUE(PathExists(scope.files.g_szDataFolder / "Calibrate.Log"));
            ASSERT_TRUE(SettingsStore(scope, scope.hardware, scope.shell).SaveDeviceSettings());
        }

        TestScope scope(OnCompensationPin("1", model), documents.Path());
        EXPECT_TRUE(scope.calibration.m_fCalibrated);
        scope.channels.imvVoltDiv = ForEveryChannel(500);
        scope.channels.i64VoltThres[0] = 3'000'000;
        scope.timeBase.i64TimeDiv = 1'000'000; // half a period on either side of the rising edge
        scope.Capture(2);
        EXPECT_FALSE(scope.frame.m_AcqBlock.IsAutoTriggered());
        for (const int channel : {0, 1})
        {
            const FrameView view = LiveFrameView(scope);
            const auto level = [&](std::size_t first) {
                return view.Calibration(channel).Millivolts(TrimmedMean(view.Samples(channel).subspan(first, 800)));
            };
            // The factory values alone are off by up to 1.2 %.
            EXPECT_NEAR(level(100), 0, 8);
            EXPECT_NEAR(level(1100), 3250, 3250 * 0.004);
        }
    }
}

TEST(Calibration, AnAbortStoresNothingAndSaysNothing)
{
    TestScope scope(OnCompensationPin("ref"));
    const CalibrationState before = scope.calibration;
    scope.calibration.m_fCalibRemote = true;
    scope.shell.onBox = [&](std::string_view) { scope.acquisition.OnAbortCalibration(); };
    RunCalibration(scope);
    ExpectNothingStored(scope, before);
    EXPECT_THAT(scope.shell.Log().boxes, ElementsAre(HasSubstr("\"X1\"")));
}

TEST(Calibration, FailsWhenTheUserDoesNotFollow)
{
    // What the probes are on at the start, and after each instruction.
    for (const auto& [start, later] : {std::pair("ref", "ref"), std::pair("ref", "10"), std::pair("ref", "1")})
    {
        SCOPED_TRACE(later);
        TestScope scope(OnCompensationPin(start));
        const CalibrationState before = scope.calibration;
        scope.calibration.m_fCalibRemote = true;
        scope.shell.onBox = [&, probes = later](std::string_view) { scope.hardware.SetRig(OnCompensationPin(probes)); };
        RunCalibration(scope);
        ExpectNothingStored(scope, before);
        EXPECT_EQ(scope.shell.Log().boxes.back(), "Calibration Error!");
    }
}

TEST(Calibration, FailsOnAClippedInputAndOnAnUnpluggedUnit)
{
    for (const bool unplugged : {false, true})
    {
        TestScope scope(OneUnit(kSoftware, "dc level=50V"));
        const CalibrationState before = scope.calibration;
        if (unplugged)
            scope.hardware.Unplug(0);
        RunCalibration(scope);
        ExpectNothingStored(scope, before);
        EXPECT_EQ(scope.shell.Log().boxes.back(), "Calibration Error!");
    }
}

TEST(Calibration, OnBoardUnitsDoItThemselves)
{
    TestScope good(OneUnit(kOnBoard, "none"));
    RunCalibration(good);
    EXPECT_TRUE(good.HardwareGot("KivHwInfo(0, 805)"));
    EXPECT_THAT(good.shell.Log().boxes, ElementsAre(HasSubstr("unplug all probes")));

    TestScope bad(OneUnit(kOnBoard, "none") + "calibration-fails = yes");
    RunCalibration(bad);
    EXPECT_EQ(bad.shell.Log().boxes.back(), "Calibration Error");
}

TEST(Calibration, DemoModeOnlyBeeps)
{
    TestScope scope;
    scope.calibration.m_fCalibrating = true;
    scope.acquisition.OnStartCalibration();
    EXPECT_EQ(scope.shell.Log().beeps, 1);
    EXPECT_FALSE(scope.calibration.m_fCalibrating);
}

TEST(Calibration, TheReportPrintsGainCodesOfEitherSign)
{
    CalibrationResult result{.comparatorAt50 = {{{5, 50}, {6, 60}}}, .measuringTime = std::chrono::milliseconds(1500)};
    result.table[0][0].groups[0] = {{1.5, -2.25}, {3.5, -3.5}};
    const std::string report = CalibrationReport(result);
    EXPECT_THAT(report, testing::StartsWith("Calibration report\r\n\r\nCalibration elapse: 1.500\r\n{\r\n\t{\r\n"
                                            "\t\t{ { 1.500, -2.250, 03.500, -3.500 }, { 0.000,"));
    EXPECT_THAT(report, testing::EndsWith("00.000 } }\t// V=     2, F=  1000000\r\n\t}\r\n};\r\n"
                                          "iThresLow = 0, 0, 0, 0, 5, 6, 0, 0,\r\n"
                                          "iThresHigh = 0, 0, 0, 0, 50, 60, 0, 0,\r\n"));
}

TEST(SampleLevels, LeaveOutTheEdgesOfASquareWave)
{
    std::vector<std::int16_t> codes(200, -100);
    std::fill(codes.begin() + 100, codes.end(), 300);
    std::iota(codes.begin() + 95, codes.begin() + 105, 95);
    const auto levels = SampleHistogramStats(codes);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->low, -100);
    EXPECT_EQ(levels->high, 300);

    codes[50] = 512;
    EXPECT_FALSE(SampleHistogramStats(codes));
    EXPECT_FALSE(SampleHistogramStats(std::vector<std::int16_t>(200, 7)));
}

} // namespace
} // namespace kiv::test
