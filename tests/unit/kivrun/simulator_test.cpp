#include "unit/kivrun/scope.h"

namespace kiv::test
{
namespace
{

constexpr std::string_view kThreeUnits = "[unit]\nid = RA1\n[unit]\nid = RA2\nch1 = dc level=2V\n[unit]\nid = RA3\n";

/// What the library has told the program's window.
struct Mailbox
{
    sim::Host Host()
    {
        return {.post =
                    [this](WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
                        posts.push_back({window, static_cast<std::intptr_t>(message), wParam, lParam});
                    },
                .deviceRemoved = [this](WindowHandle, std::intptr_t device) { removed.push_back(device); }};
    }

    std::vector<std::array<std::intptr_t, 4>> posts;
    std::vector<std::intptr_t> removed;
};

TEST(Stack, UnitsAreReorderedAndReleased)
{
    Scope scope(kThreeUnits);
    std::array<DeviceRecord, 3> records;
    for (int unit = 0; unit < 3; ++unit)
    {
        records[unit] = QueryDevice(scope.hardware, unit);
        records[unit].stackPosition = (unit + 2) % 3;
    }
    scope.hardware.KivSetting(SettingCode::StackOrder, 3, records.data());
    scope.hardware.KivReleaseMore(2);

    EXPECT_EQ(QueryUnitCount(scope.hardware), 2);
    EXPECT_EQ(QueryDevice(scope.hardware, 1).DeviceId(), "RA3");
    EXPECT_NEAR(scope.Capture(0).At(0), 2, 0.2);

    scope.hardware.SetRig("[unit]\n[unit]\nch1 = dc level=-2V");
    EXPECT_NEAR(scope.Capture(0).At(0), -2, 0.2) << "a unit keeps to its own section of the rig";
}

TEST(Stack, WithoutTheCableOnlyTheSourceUnitFinishes)
{
    Scope scope("stack-cable = no\n" + std::string(kThreeUnits));
    scope.Arm();
    scope.hardware.GetClock().Skip(sim::kSecond);
    EXPECT_FALSE(scope.hardware.KivGetHwPara(0).IsBusy());
    EXPECT_TRUE(scope.hardware.KivGetHwPara(2).IsBusy());

    scope.hardware.SetRig(kThreeUnits);
    EXPECT_FALSE(scope.hardware.KivGetHwPara(2).IsBusy());
}

TEST(Events, KeyStaysLatchedUntilCleared)
{
    sim::Simulator hardware("[unit]");
    const auto pressed = [&] { return hardware.KivGetHwPara(0).Has(UnitStatus::kRunStopKey); };
    EXPECT_FALSE(pressed());
    hardware.SetRig("[unit]\nkey-presses = 1");
    EXPECT_TRUE(pressed() && pressed());
    hardware.KivClearHotKey(0);
    hardware.SetRig("[unit]\nkey-presses = 1\nch1 = dc level=1");
    EXPECT_FALSE(pressed());
}

TEST(Events, UnpluggingIsAnnouncedOnceAndLaterCallsAreHarmless)
{
    Mailbox mailbox;
    Scope scope("[unit]", mailbox.Host());
    const auto handle = QueryInfo<std::intptr_t>(scope.hardware, 0, InfoSelector::DeviceHandle);
    scope.hardware.SetRig("[unit]\nplugged = no");
    scope.hardware.Unplug(0);
    EXPECT_EQ(mailbox.removed, std::vector{handle});

    scope.Arm();
    scope.hardware.GetClock().Skip(sim::kSecond);
    EXPECT_TRUE(scope.Finishes());
    EXPECT_FALSE(scope.Read());
    scope.hardware.KivFlyMode(0, true);
    std::array<std::uint8_t, 40> buffer{};
    EXPECT_EQ(scope.hardware.KivGetFlyData(0, buffer), 0);
    EXPECT_EQ(scope.hardware.KivRelay(0, Relay::DcCoupling1, 1), 0);
}

TEST(Settings, RateIsLoweredToOneTheUnitHas)
{
    struct Case
    {
        int bits;
        std::uint32_t hidden;
        std::int64_t wanted;
        std::int64_t granted;
    };
    sim::Simulator hardware("[unit]\n[unit]");
    for (const Case& c : std::initializer_list<Case>{{8, 0b0000, 1'000'000'000'000, 500'000'000},
                                                     {8, 0b0010, 5'000'000'000, 500'000'000},
                                                     {8, 0b0110, 5'000'000'000, 1'000'000'000},
                                                     {8, 0, 400'000'000, 250'000'000},
                                                     {8, 0, 12'500, 12'500},
                                                     {12, 0, 500'000'000, 250'000'000},
                                                     {16, 0, 250'000'000, 100'000'000},
                                                     {8, 0, 0, 1}})
    {
        SendValue(hardware, SettingCode::AdcBits, c.bits);
        EXPECT_EQ(AdjustSampleRate(hardware, {.flags = c.hidden}, c.wanted), c.granted) << c.wanted;
    }
}

TEST(Settings, OffsetsAreLimitedByTheRange)
{
    sim::Simulator hardware("[unit]\n[unit]");
    SendVoltDivs(hardware, 4, {100, 200, 1000, 2000});
    SendOffsets(hardware, {2'000'000, -20'000'000, 7'000'000, 200'000'000});
    PerChannel<std::int32_t> offsets{};
    ReadOffsets(hardware, offsets);
    EXPECT_EQ(offsets, (PerChannel<std::int32_t>{1'500'000, -15'000'000, 7'000'000, 150'000'000}));
}

TEST(Meters, MonitorGivesExtremesAndATimeBase)
{
    Scope scope("[unit]\nch2 = square frequency=40kHz amplitude=4V offset=2V");
    scope.Capture();
    const MonitorReadings readings = QueryMonitor(scope.hardware, 0);
    const auto millivolts = [&](int raw) { return (raw - 128) * 16 * scope.block.gainMv[1] + scope.block.baseMv[1]; };
    EXPECT_NEAR(millivolts(readings.inputs[1].maximum), 400, 4);
    EXPECT_NEAR(millivolts(readings.inputs[1].minimum), 0, 4);
    EXPECT_EQ(readings.frequencyWord * 2000, 10'000'000); // 10 us per division: four periods
}

TEST(Meters, VoltmeterSumsGiveMeanRmsAndFrequency)
{
    for (const auto& [bits, codeScale, tickSeconds] : {std::tuple{8, 16, 8e-9}, {12, 1, 16e-9}, {16, 1, 40e-9}})
    {
        Mailbox mailbox;
        Scope scope("[unit]\nch2 = sine frequency=2.5MHz amplitude=8V offset=1V", mailbox.Host());
        SendValue(scope.hardware, SettingCode::MainWindow, 77);
        SendValue(scope.hardware, SettingCode::AdcBits, bits);
        scope.Capture();
        DvmReadings readings;
        DvmRequest request{.readings = &readings, .channel = 1};
        scope.hardware.KivHwInfo(0, InfoSelector::Voltmeter, &request);

        const double count = 4.0 * readings.sampleCount;
        const double meanCode = static_cast<double>(readings.CodeSum()) / count;
        const double variance = static_cast<double>(readings.SquaredCodeSum()) / count - meanCode * meanCode;
        const double mvPerCode = codeScale * scope.block.gainMv[1];
        EXPECT_NEAR((meanCode - (1 << (bits - 1))) * mvPerCode, 100, 0.3);
        EXPECT_NEAR(std::sqrt(variance) * mvPerCode, 400 / std::sqrt(2), 0.3);
        EXPECT_NEAR((readings.signalCounter.edges - 1) / (readings.signalCounter.ticks * tickSeconds), 2.5e6, 2);
        EXPECT_EQ(mailbox.posts, (std::vector<std::array<std::intptr_t, 4>>{{77, 0x422, 1, 0}}));
    }
}

TEST(OnBoardCalibration, ReportsProgressAndCanBeAbortedOrFail)
{
    Mailbox mailbox;
    sim::Simulator hardware("[unit]", sim::Clock::kInstant, mailbox.Host());
    std::atomic<bool> stop = true;
    CalibrationRequest request{5, &stop};
    EXPECT_NE(hardware.KivHwInfo(0, InfoSelector::Calibrate, &request), 0);
    EXPECT_TRUE(mailbox.posts.empty());

    stop = false;
    EXPECT_NE(hardware.KivHwInfo(0, InfoSelector::Calibrate, &request), 0);
    ASSERT_FALSE(mailbox.posts.empty());
    EXPECT_EQ(mailbox.posts.back(), (std::array<std::intptr_t, 4>{5, 0x411, 2, 1000}));

    hardware.SetRig("[unit]\ncalibration-fails = yes");
    EXPECT_EQ(hardware.KivHwInfo(0, InfoSelector::Calibrate, &request), 0);
}

} // namespace
} // namespace kiv::test
