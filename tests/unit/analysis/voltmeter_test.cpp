#include "analysis/core/voltmeter/voltmeter.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

/// An 8-bit converter with 10 mV per step whose input is offset by 0.5 V.
class VoltmeterTest : public testing::Test
{
protected:
    VoltmeterTest()
    {
        block.adcBits = 8;
        block.gainMv.fill(10.0 / 16);
        block.offsetVolts.fill(0.5);
        block.probe.fill(1);
    }

    /// A square wave of 2.5 MHz between two converter steps.
    static DvmReadings Square(std::uint64_t low, std::uint64_t high)
    {
        DvmReadings readings;
        readings.sampleCount = 250;
        readings.SetSums(500 * (low + high), 500 * (low * low + high * high));
        readings.signalCounter = {.ticks = 5000, .edges = 101};
        return readings;
    }

    std::string Rows(const DvmReadings& readings, int answers = 6, int channel = 0)
    {
        for (int i = 0; i < answers; ++i)
        {
            voltmeter.NoteRequest();
            voltmeter.UpdateReadings(channel, readings, block);
        }
        std::string text;
        for (const DvmValue& value : voltmeter.Values())
        {
            text += value.digits + ' ' + value.unit + '|';
        }
        return text;
    }

    AcqParamBlock block;
    Voltmeter voltmeter;
};

TEST_F(VoltmeterTest, SeparatesTheAcAndDcParts)
{
    // From -1 V to -0.4 V.
    EXPECT_EQ(Rows(Square(78, 138)), "300.00 mV|761.57 mV|-700.0 mV|2.5000 MHz|");
    EXPECT_DOUBLE_EQ(DvmCalcFromAccumulators(Square(78, 138), 8, ProbeScale::Of(block, 0)).mean, -700'000);
}

TEST_F(VoltmeterTest, ScalesTheOffsetTooBehindACurrentProbe)
{
    block.probeType[0] = 1;
    block.probeCurrent[0] = 100'000;
    EXPECT_EQ(Rows(Square(78, 138)), "3.0000 A|7.6157 A|-7.000 A|2.5000 MHz|");
}

TEST_F(VoltmeterTest, ShowsDashesWithoutEdges)
{
    DvmReadings readings = Square(228, 228);
    readings.signalCounter.edges = 1;
    EXPECT_EQ(Rows(readings), "0.0000 uV|500.00 mV|500.00 mV|------ Hz|");
}

TEST_F(VoltmeterTest, StartsOverForAnotherChannelOrCalibration)
{
    const std::string blank = "------ V|------ V|------ V|------ Hz|";
    Rows(Square(0, 255), 8);
    EXPECT_EQ(Rows(Square(228, 228), 5, 1), blank);
    EXPECT_EQ(Rows(Square(228, 228), 1, 1), "0.0000 uV|500.00 mV|500.00 mV|2.5000 MHz|");
    block.probe[1] = 10;
    EXPECT_EQ(Rows(Square(228, 228), 1, 1), blank);
    EXPECT_EQ(Rows(DvmReadings{}, 10, 1), blank);
}

} // namespace
} // namespace kiv
