#include "analysis/core/measurements.h"

#include "analysis/core/trace_extremes.h"
#include "unit/support/instruments.h"

#include <future>
#include <gtest/gtest.h>

namespace kiv
{
namespace
{

MeasListEntry Entry(MeasType type, int channel = 0)
{
    return MeasListEntry::OfChannel(kFirstMeasureId + static_cast<int>(type), channel);
}

/// 2000 samples at 20 MS/s. CH1 is a square wave of 200 kHz, 1 V high in the first half and 2 V in the second.
class MeasurementsTest : public testing::Test
{
protected:
    MeasurementsTest()
    {
        scope.SetFrame(2000, 20'000'000,
                       [](int channel, int i) { return channel == 0 && i % 100 >= 50 ? 1000 * (1 + i / 1000) : 0; });
        Show(0, 999);
        scope.measure.iMeasure = {Entry(MeasType::Max), {}, MeasListEntry::OfReference(kFirstMeasureId + 2, 1)};
        scope.measure.iMeasureTag[7] = Entry(MeasType::Frequency);
    }

    void Show(int first, int last)
    {
        block.firstSample = first;
        block.lastSample = last;
    }

    ReadoutTexts Texts() const { return scope.measure.computed.Get(); }

    test::DemoInstrument scope;
    AcqParamBlock& block = scope.frame.m_AcqBlock;
    Measurements measurements{scope, scope.shell, scope.hardware};
};

TEST_F(MeasurementsTest, MeasuresWhatIsVisibleAndKeepsStatistics)
{
    measurements.UpdateMeasurements();
    EXPECT_EQ(Texts().m_strMeasure[0], "1.00 V");
    EXPECT_EQ(Texts().m_strMeasureTag[7], "200.00 KHz");

    Show(1000, 5000);
    scope.run.RequestMeasurement();
    measurements.OnNewDataTimer();
    measurements.OnNewDataTimer();
    EXPECT_EQ(scope.shell.Count(UM_COMMIT_MEASURE_TEXT), 1);
    EXPECT_EQ(measurements.StatisticsTable().ToCsv(), "Measurement Type,Current,Max.,Min.,Avg.,StDev\r\n"
                                                      "CH1 Max.,2.00 V,2.00 V,1.00 V,1.50 V,500.00 mV\r\n"
                                                      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(MeasurementsTest, CatchesUpOnAnUpdateThatFoundTheFrameBusy)
{
    {
        const std::lock_guard painting(scope.m_hDrawSem);
        std::async(std::launch::async, [this] { measurements.UpdateMeasurements(); }).get();
    }
    EXPECT_EQ(Texts().m_strMeasure[0], "");
    measurements.OnNewDataTimer();
    EXPECT_EQ(Texts().m_strMeasure[0], "1.00 V");
}

TEST_F(MeasurementsTest, ReferenceEntriesChangeOnlyWithTheirReference)
{
    scope.references.slots[1] = {.End = 3000, .Period = 1000, .Data = {0, 5'000'000, 0}};
    EXPECT_TRUE(measurements.ListsChangedSinceMeasureRef());
    measurements.MeasureRef(1);
    measurements.MeasureRef(0);
    measurements.UpdateMeasurements();
    EXPECT_EQ(Texts().m_strMeasure[2], "5.00 V");
    EXPECT_FALSE(measurements.ListsChangedSinceMeasureRef());
}

TEST_F(MeasurementsTest, AnInterpolatedScreenIsMeasuredOverTheValuesItShows)
{
    // 400 values span the screen; those before it, which the screen does not show, hold 5 V.
    block.viewFlags |= AcqParamBlock::kInterpolated;
    block.interpFirst = 200;
    block.interpLast = 600;
    block.interpFactor = 4;
    InterpolatedValues& values = scope.frame.m_pInterp[0];
    for (int i = 0; i < std::ssize(values); ++i)
        values[i] = i < 200 ? 5'000'000 : (i - 200) % 200 < 100 ? 1'000'000 : 0;
    block.interpolated[0] = values.data();

    measurements.UpdateMeasurements();
    EXPECT_EQ(Texts().m_strMeasure[0], "1.00 V");
    EXPECT_EQ(Texts().m_strMeasureTag[7], "400.00 KHz"); // a period of 200 values is 50 samples of 20 MS/s
}

TEST_F(MeasurementsTest, TheAreaIsMeasuredOnTheRecordEvenWhileTheScreenIsInterpolated)
{
    block.viewFlags |= AcqParamBlock::kInterpolated;
    block.interpolated[0] = scope.frame.m_pInterp[0].data();
    scope.view.m_iAreaStart = 1200;
    scope.view.m_iAreaEnd = 1900;
    const TextTable table = MeasureArea(scope);
    EXPECT_EQ(table.titles, (TextTable::Row{"Measure", "CH1", "CH2"}));
    ASSERT_EQ(table.rows.size(), 26U);
    EXPECT_EQ(table.rows[0], (TextTable::Row{"Frequency", "200.00 KHz", "---"}));
    EXPECT_EQ(table.rows[2], (TextTable::Row{"Max.", "2.00 V", "0.00 uV"}));

    scope.KvTrig.flags |= 1;
    EXPECT_EQ(MeasureArea(scope).titles, (TextTable::Row{"Measure", "CH2"}));
}

TEST_F(MeasurementsTest, TraceExtremesFollowProbeInversionAndCoupling)
{
    scope.channels.iProbe[0] = 2000;
    block.samples[0][1999] = 2047; // not settled
    EXPECT_EQ(GetTraceMinMax(scope, 0).value().maxUv, 4'000'000'000);
    scope.KvTrig.flags |= 1 << TriggerRecord::kInvertedShift;
    EXPECT_EQ(GetTraceMinMax(scope, 0).value().midUv, -2'000'000'000);
    scope.channels.SetCoupling(0, Coupling::Ground);
    EXPECT_EQ(GetTraceMinMax(scope, 0).value().midUv, 0);
    scope.KvTrig.flags |= 1;
    EXPECT_FALSE(GetTraceMinMax(scope, 0));
}

} // namespace
} // namespace kiv
