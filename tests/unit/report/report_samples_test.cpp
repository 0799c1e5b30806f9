#include "files/core/log_map_file.h"
#include "report/core/report_samples.h"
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

} // namespace
} // namespace kiv::test
