// Frames of simulated units, captured and measured as the program does: what the readouts of a known signal say.

#include "analysis/core/measure/engine.h"
#include "analysis/core/measurements.h"
#include "base/format.h"
#include "unit/acquisition/test_scope.h"

namespace kiv::test
{
namespace
{

/// The readings of a channel over the frame's whole record, every sample, as the remote "WAVEFORM" range has them.
std::optional<double> Reading(const TestScope& scope, int channel, MeasType type)
{
    const std::scoped_lock lock(scope.m_hDrawSem);
    const SampleRange record = RecordedRange(scope);
    YbMeasurement engine;
    engine.SetChannelCount(scope.devices.ChannelCount());
    engine.EnableStatistics(true, false);
    engine.SetGate(YbMeasurement::kEveryChannel, record.start, record.end);
    engine.Calculate(MeasFrame::Of(scope.frame.m_AcqBlock), 1);
    return engine.GetValue(channel, type);
}

TEST(MeasuredFrames, TheCompensationSignalOfAUnitCalibratedBySoftwareIsMeasuredAtTwoDivisions)
{
    // 0 to 3.25 V through a 10x probe is 1.6 divisions at 200 mV per division; 200 us per division shows two periods.
    TestScope scope("[unit]\nmodel = 0xABCE\nid = RB0001\nch1 = compensation\nprobe1 = 10\n");
    scope.channels.iProbe[0] = 10;
    scope.channels.imvVoltDiv[0] = 200;
    scope.timeBase.i64TimeDiv = 500'000;
    scope.Capture(2);

    EXPECT_NEAR(Reading(scope, 0, MeasType::Frequency).value_or(0), 1000, 1);
    EXPECT_NEAR(Reading(scope, 0, MeasType::Period).value_or(0), 1e-3, 1e-6);
    // Uncalibrated, the gain may be 1.2 % off; the peaks hold the noise as well.
    const double amplitude = Reading(scope, 0, MeasType::Amplitude).value_or(0);
    EXPECT_NEAR(amplitude, 3.25, 0.05);
    EXPECT_GT(Reading(scope, 0, MeasType::Vpp).value_or(0), amplitude);
    EXPECT_LT(Reading(scope, 0, MeasType::Vpp).value_or(0), 3.6);
    EXPECT_NEAR(Reading(scope, 0, MeasType::PositiveDuty).value_or(0), 50, 1);
}

TEST(MeasuredFrames, AnOffsetMovesTheSignalButNotItsReadingUntilTheConverterIsFull)
{
    // 2.5 V through a 10x probe at 200 mV per division: 1.25 divisions above the ground. An offset of 1 V at the
    // input moves the trace by 5 divisions. The converter of an on-board-calibration unit holds 10.24 divisions
    // around the middle of the screen, in steps of 16 codes; beyond them it reads its last code, 5.08 divisions
    // above or 5.12 below the middle, and the reading is that level less the offset.
    struct Row
    {
        std::int32_t offsetUv;
        std::int32_t ground; // 2000 per division, 8000 in the middle
        double volts;
    };
    // The level of the converter's last code, at the probe tip.
    const auto clipped = [](std::int32_t offsetUv, std::int32_t ground, double divisionsFromMiddle) {
        constexpr double kVoltsPerDivision = 2;
        return kVoltsPerDivision * (divisionsFromMiddle - (ground - 8000) / 2000.0) - offsetUv * 10 / 1e6;
    };
    const Row rows[] = {
        {0, 8000, 2.5},                                         // the trace at 1.25 divisions
        {-1'000'000, 10000, 2.5},                               // at -2.75
        {500'000, 10000, 2.5},                                  // at 4.75: above the grid, inside the converter
        {1'000'000, 2000, 2.5},                                 // at 3.25
        {1'000'000, 10000, clipped(1'000'000, 10000, 5.08)},    // at 7.25: -1.84 V
        {2'000'000, 2000, clipped(2'000'000, 2000, 5.08)},      // at 8.25
        {-2'000'000, 10000, clipped(-2'000'000, 10000, -5.12)}, // at -7.75
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(Format("offset %d uV, ground %d", row.offsetUv, row.ground));
        TestScope scope("[unit]\nmodel = 0x7A53\nch1 = dc level=2.5V\nprobe1 = 10\n");
        scope.channels.iProbe[0] = 10;
        scope.channels.imvVoltDiv[0] = 200;
        scope.channels.iGnd[0] = row.ground;
        scope.channels.iuvVofs[0] = row.offsetUv;
        scope.Capture(2);
        EXPECT_NEAR(Reading(scope, 0, MeasType::Mean).value_or(0), row.volts, 0.03);
    }
}

} // namespace
} // namespace kiv::test
