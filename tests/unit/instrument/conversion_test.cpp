#include "instrument/conversion.h"

#include "instrument/factory_calibration.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

using enum CalibrationCondition;

struct Record
{
    Record(const Instrument& instrument, int channel) { result = ConvertRecord(instrument, channel, values, timing); }

    std::vector<std::int64_t> values;
    RecordTiming timing;
    ConvertResult result;
};

CalibrationEntry& EntryAt(Instrument& instrument, std::int32_t voltDiv, std::int64_t rate)
{
    return instrument.calibration.tables[0][IndexOfVoltDiv(voltDiv)][IndexOfRate(rate)];
}

int Ramp(int /*channel*/, int index)
{
    return index % 30'000;
}

TEST(Conversion, LeavesOutTheEndsOfTheBufferAndCentresTheRestOnTheTrigger)
{
    DemoInstrument instrument;
    instrument.channels.iProbe[0] = 10;
    instrument.KvTrig.positionPs = 5'000'000;
    instrument.SetFrame(10'000, 1'000'000, Ramp);

    const Record record(instrument, 0);
    ASSERT_EQ(record.values.size(), 9772U);
    EXPECT_EQ(record.values.front(), 114 * 10'000);
    EXPECT_EQ(record.values.back(), 9885 * 10'000);
    EXPECT_EQ(record.timing.m_i64RecStart, -4'891'000'000);
    EXPECT_EQ(record.timing.m_i64RecEnd, 4'881'000'000);

    instrument.KvTrig.SetDelayed(true);
    instrument.KvTrig.delayPs = 6'000'000;
    instrument.KvTrig.SetInverted(0, true);
    EXPECT_EQ(Record(instrument, 0).timing.m_i64RecStart, -4'880'000'000);
    EXPECT_EQ(Record(instrument, 0).values.front(), -114 * 10'000);
}

TEST(Conversion, InterleavesBothConvertersEachWithItsOwnCalibration)
{
    SoftwareCalInstrument instrument;
    instrument.channels.imvVoltDiv[0] = 1000;
    instrument.KvTrig.SetChannelOn(1, false);
    EntryAt(instrument, 1000, 100'000'000)[FirstAlone] = {.offset = {10, 20}, .gainCode = {10, 60}};
    instrument.SetFrame(10'000, 100'000'000, [](int channel, int) { return channel == 0 ? 110 : 220; });

    const Record record(instrument, 0);
    ASSERT_EQ(record.values.size(), 19'544U);
    EXPECT_EQ(record.values[0], 100 * 25 * 10'000);
    EXPECT_EQ(record.values[1], 200 * 30 * 10'000);
    EXPECT_EQ(record.timing.m_i64RecPeriod, 5000);
    EXPECT_EQ(Record(instrument, 1).result, ConvertResult::NoChannel);
    EXPECT_EQ(Record(instrument, 2).result, ConvertResult::NoChannel);
}

TEST(Conversion, AGroundedChannelGivesZerosOnATrueTimeAxis)
{
    SoftwareCalInstrument instrument;
    instrument.channels.SetCoupling(0, Coupling::Ground);
    instrument.SetFrame(524'288, 100'000'000, Ramp);

    const Record record(instrument, 0);
    EXPECT_EQ(std::ranges::count(record.values, 0), 512'000);
    EXPECT_EQ(record.timing.m_i64RecStart, -32'000 * 10'000);
    EXPECT_EQ(record.timing.m_i64RecEnd, std::int64_t{480'000} * 10'000);
}

TEST(Conversion, AnOnBoardRecordUsesTheFramesCalibrationAroundThePosition)
{
    OnBoardInstrument instrument;
    instrument.KvTrig.SetInverted(1, true); // the unit has done that already
    instrument.SetFrame(14'096, 500'000'000, Ramp);
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    block.zeroCode[1] = 42;
    block.gainMv[1] = 0.5;
    block.baseMv[1] = 3;
    block.triggerOffsetPs[0] = -6000;
    block.timeOffsetPs = 700;

    const Record record(instrument, 1); // from sample 7048 - 5000 - 6
    ASSERT_EQ(record.values.size(), 10'012U);
    EXPECT_EQ(record.values.front(), 1003 * 10'000);
    EXPECT_EQ(record.timing.m_i64RecStart, -5006 * 2000 - 700);
    EXPECT_EQ(record.timing.m_i64RecTrigOfs, -6000);

    instrument.view.m_i64HorzPos = -8'000'000;
    EXPECT_EQ(Record(instrument, 1).values.size(), 14'095U - 6042);
    instrument.view.m_i64HorzPos = -kPicosecondsPerSecond;
    EXPECT_TRUE(Record(instrument, 1).values.empty());
}

TEST(Conversion, LooksUpTheEntryOfTheRangeRateAndTriggerSource)
{
    SoftwareCalInstrument instrument;
    instrument.SetFrame(2048, 40'000'000);
    EntryAt(instrument, 2, 40'000'000)[SecondIsSource] = {.offset = {1, 2}, .gainCode = {0, 60}};
    EntryAt(instrument, 2, 80'000'000)[SecondIsSource] = {.offset = {3, 4}};
    instrument.KvTrig.SetSourceChannel(1);

    EXPECT_EQ(GetCalOffset(instrument, 1, 2), 2);
    EXPECT_EQ(GetCalOffset(instrument, 1, 777), 2);
    EXPECT_DOUBLE_EQ(GetCalGain(instrument, 1, 2), 30 * 0.002 * 2.5);

    instrument.devices.m_fUnitVariant[0] = true;
    EXPECT_EQ(GetCalOffset(instrument, 1, 2), 4);
    EXPECT_DOUBLE_EQ(GetCalGain(instrument, 1, 2), 30 * 0.002 * 2.5);
}

TEST(FactoryCalibration, DerivesTheTablesFromAFullFactoryBlock)
{
    SoftwareCalInstrument instrument;
    DeviceRecord& record = instrument.devices.m_DevRec[0];
    record.hardwareVersion = 1;
    record.offsetDac = {1400, 1410};
    record.gainCode = {7, 8};
    record.stepMultiplier = 2;
    record.zeroSteps[2] = {1, -2, 3, -4};
    record.thresholds[7] = 990;
    LoadFactoryCalibration(instrument, instrument.hardware, 0);

    const CalibrationEntry& entry = EntryAt(instrument, 200, 100'000'000);
    EXPECT_EQ(entry[FirstIsSource].offset, (std::array{2 + 22.799999237060547, 15.0}));
    EXPECT_EQ(entry[FirstAlone].offset, (std::array{19.0, 61.0}));
    EXPECT_EQ(entry[SecondAlone].offset, (std::array{-9.0, 12.0}));
    EXPECT_EQ(entry[SecondAlone].gainCode, (std::array{7.0, 8.0}));
    EXPECT_EQ(EntryAt(instrument, 5, 40'000'000)[SecondIsSource].offset[1], 5.599999904632568);
    EXPECT_EQ(instrument.calibration.iCalThres[7], 990);
    EXPECT_EQ(instrument.hardware.thresholds, (std::vector<std::array<int, 4>>{{0, 1, 1, 1400}, {0, 2, 1, 1410}}));
}

TEST(FactoryCalibration, IgnoresABlockWithoutTheFactorysMarks)
{
    SoftwareCalInstrument instrument;
    instrument.devices.m_DevRec[0].factoryMarker2 = 0;
    instrument.calibration.iDacOfs[0] = 1234;
    LoadFactoryCalibration(instrument, instrument.hardware, 0);
    EXPECT_EQ(instrument.calibration.iDacOfs[0], 1234);
    EXPECT_TRUE(instrument.hardware.thresholds.empty());
}

} // namespace
} // namespace kiv::test
