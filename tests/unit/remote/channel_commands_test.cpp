#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(ChannelCommands, SetAndReadBackEverySetting)
{
    RemoteBench bench(kOnBoard, 6);
    const Exchange exchanges[] = {
        {"CH2:ON 0", "CH2:ON?", "0"},
        {"CH2:ON 7", "CH2:ON?", "1"},
        {"CH2:ON OFF", "CH2:ON?", "0"},
        {"CH1:PROBE 200", "CH1:PROBE?", "200"},
        {"CH1:PROBE 20", "CH1:PROBE?", "200"},
        {"CH1:PROBET CURRENT", "CH1:PROBE?", "1"},
        {"CH1:PROBETYPE VOLTAGE", "CH1:PROBETYPE?", "VOLTAGE"},
        {"CH1:PROBETYPE AMPS", "CH1:PROBET?", "VOLTAGE"},
        {"CH3:PROBECURRENT 10000", "CH3:PROBEC?", "10000"},
        {"CH3:PROBEC 0", "CH3:PROBECURRENT?", "10000"},
        {"CH1:VOLTS 500MV", "CH1:VOLTS?", "500 mV"},
        {"CH1:VOLTS 2V", "CH1:VOLTS?", "2000 mV"},
        {"CH1:VOLTS 0.5V", "CH1:VOLTS?", "2000 mV"},
        {"CH1:VOLTS 1KV", "CH1:VOLTS?", "2000 mV"},
        {"CH1:VOLTS 20", "CH1:VOLTS?", "20 mV"},
        {"CH4:OFFSET 5V", "CH4:OFF?", "5000000 uV"},
        {"CH4:OFF -20MV", "CH4:OFFSET?", "-20000 uV"},
        {"CH4:OFF 3KV", "CH4:OFFSET?", "-20000 uV"}, // beyond 32 bits
        {"CH4:OFF 12", "CH4:OFFSET?", "12 uV"},
        {"CH1:POSITION 1.5", "CH1:POS?", "1.500000e+000"},
        {"CH1:POS 4", "CH1:POS?", "4.000000e+000"},
        {"CH1:POS 4.1", "CH1:POS?", "4.000000e+000"},
        {"CH1:POS -0.0004", "CH1:POS?", "0.000000e+000"},
        {"CH11:BWLIMIT 20MHZ", "CH11:BWL?", "20MHZ"},
        {"CH11:BWL 100MHZ", "CH11:BWLIMIT?", "100MHZ"},
        {"CH11:BWL 50MHZ", "CH11:BWL?", "100MHZ"},
        {"CH11:BWL FULL", "CH11:BWL?", "FULL"},
        {"CH12:COUPLING AC", "CH12:COUP?", "AC"},
        {"CH12:COUP GND", "CH12:COUP?", "GND"},
        {"CH12:COUP DC", "CH12:COUP?", "DC"},
    };
    ExpectReadBacks(bench, exchanges);
}

TEST(ChannelCommands, ChannelsOutsideTheUnitsAreDropped)
{
    RemoteBench bench(kOnBoard);
    EXPECT_EQ(bench.Reply("CH3:ON?"), "(none)");
    EXPECT_EQ(bench.Reply("CH0:ON?"), "(none)");
    bench.Ask("CH3:PROBE 1");
    EXPECT_EQ(bench.channels.iProbe[2], 10);
}

TEST(ChannelCommands, SwitchingOffAFirstUnitChannelEndsTheMath)
{
    RemoteBench bench(kOnBoard, 2);
    bench.math.iMath = MathFunction::Add;
    bench.Ask("CH3:ON 0");
    EXPECT_EQ(bench.math.iMath, MathFunction::Add);
    bench.Ask("CH1:ON 0");
    EXPECT_EQ(bench.math.iMath, MathFunction::Off);
    EXPECT_FALSE(bench.KvTrig.IsChannelOn(0));
}

TEST(ChannelCommands, VoltsSetTheChannelWhateverTraceIsSelected)
{
    RemoteBench bench(kOnBoard);
    bench.view.m_iSelect = Selection::Math();
    bench.Ask("CH2:VOLTS 50MV");
    EXPECT_EQ(bench.channels.imvVoltDiv[1], 50);
    EXPECT_EQ(bench.math.m_iMathVoltDiv, MathState{}.m_iMathVoltDiv);
}

TEST(ChannelCommands, BandwidthAndCouplingSwitchTheirRelays)
{
    RemoteBench bench(kOnBoard);
    bench.host.calls.clear();
    bench.Ask("CH2:BWL 20MHZ");
    EXPECT_THAT(bench.host.calls, testing::Contains(Format("SetRelay 0 %d %d", BandwidthRelay(1), kBandwidth20MHz)));
    bench.host.calls.clear();
    bench.Ask("CH2:COUP AC");
    EXPECT_THAT(bench.host.calls, testing::Contains(Format("SetRelay 0 %d 0", CouplingRelay(1))));
    bench.host.calls.clear();
    bench.Ask("CH2:COUP XY");
    EXPECT_THAT(bench.host.calls, testing::IsEmpty());
}

} // namespace
} // namespace kiv::test
