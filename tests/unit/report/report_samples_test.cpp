#include "base/file.h"
#include "files/core/log_map_file.h"
#include "report/core/report_samples.h"
#include "unit/support/folders.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(ReportSamples, TheRecordLeavesOutTheCaptureMargins)
{
    SoftwareCalInstrument instrument;
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const LogMapFile log;
    const std::optional<ReportRecord> record = DescribeReportRecord(instrument, log);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->isRoll);
    EXPECT_EQ(record->all.Count(), block.RecordLength());
    EXPECT_EQ(record->all.first, (block.sampleCount - block.RecordLength()) / 2);
    EXPECT_EQ(record->periodPs, PeriodOfRate(block.sampleRate));

    // The first row lies half the capture before the trigger.
    const FrameReportSamples samples(instrument);
    EXPECT_EQ(samples.Picoseconds(record->all.first), (record->all.first - block.sampleCount / 2) * record->periodPs);
    EXPECT_EQ(samples.ColumnCount(), 2);
}

TEST(ReportSamples, AChannelSwitchedOffHasNoData)
{
    SoftwareCalInstrument instrument;
    instrument.frame.m_AcqBlock.trigger.SetChannelOn(1, false);
    const FrameReportSamples samples(instrument);
    EXPECT_TRUE(samples.HasData(0));
    EXPECT_FALSE(samples.HasData(1));
}

TEST(ReportSamples, RollModeWithoutARecordingOffersNothing)
{
    SoftwareCalInstrument instrument;
    instrument.roll.m_fRollMode = true;
    const LogMapFile closed;
    EXPECT_FALSE(DescribeReportRecord(instrument, closed));
}

TEST(ReportSamples, ARecordingIsCalibratedAndEndsAtTimeZero)
{
    // Four samples of CH1 (codes 10 to 13), then four of CH2 (codes -10 to -13).
    const std::array<std::int16_t, 8> codes{10, 11, 12, 13, -10, -11, -12, -13};
    const ScratchFolder folder;
    ASSERT_TRUE(
        WriteWholeFile(folder / "log", std::string_view(reinterpret_cast<const char*>(codes.data()), sizeof(codes))));
    LogMapFile log;
    ASSERT_TRUE(log.Open(folder / "log"));

    SoftwareCalInstrument instrument;
    instrument.roll.m_fRollMode = true;
    instrument.timeBase.m_i64SamplePeriod = 1'000'000;
    instrument.roll.m_RollScale = {.zeroCode = {10, 0}, .baseMv = {5, 0}, .gainMv = {2, 1}};
    instrument.channels.iProbe = ForEveryChannel(10);
    instrument.acquire.iHwBits = 8;

    const std::optional<ReportRecord> record = DescribeReportRecord(instrument, log);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isRoll);
    EXPECT_EQ(record->all, (SampleRange{0, 3}));

    const RollReportSamples samples(instrument, log);
    // (code - zero) x gain x 1000 x probe + base x 1000 x probe, in microvolts.
    EXPECT_EQ(samples.Microvolts(0, 2), (12 - 10) * 2 * 1000 * 10 + 5 * 1000 * 10);
    EXPECT_EQ(samples.Microvolts(1, 1), -11 * 1000 * 10);
    EXPECT_EQ(samples.Picoseconds(3), 0);
    EXPECT_EQ(samples.Picoseconds(0), -3'000'000);

    // Codes of more than eight bits count 256 times finer.
    instrument.acquire.iHwBits = 12;
    EXPECT_EQ(RollReportSamples(instrument, log).Microvolts(0, 2), (12 - 10) * 2 * 1000 * 10 / 256 + 5 * 1000 * 10);
}

} // namespace
} // namespace kiv::test
