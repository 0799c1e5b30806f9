#include "unit/support/remote_bench.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

// Extreme numbers and cut-off arguments must neither trap (the tests run under the sanitizers) nor leave a setting
// outside its range.
TEST(HostileArguments, ExtremeNumbersLeaveEverySettingInItsRange)
{
    RemoteBench bench(kOnBoard);
    bench.frame.m_AcqBlock.sampleRate = 1'000'000'000;
    bench.frame.m_AcqBlock.viewFlags = AcqParamBlock::kFramePresent;
    bench.Ask("FFT:SOURCE CH1");
    const std::string_view commands[] = {
        "TRIG:A:THRES 1E308V -1E308",
        "TRIG:A:THRES NANV",
        "TRIG:A:MET WIDTH HIGH L 99999999999999999999S",
        "TRIG:A:MET TIMEOUT HIGH -1E300S",
        "TRIG:A:MET VIDEO SCANLINE 99999999999",
        "TRIG:A:SOURCE CH99999999999",
        "CH1:POS 1E400",
        "CH1:POS -1E400",
        "CH1:VOLTS 99999999999999999999KV",
        "CH1:OFF -99999999999999999999KV",
        "CH1:PROBEC 99999999999",
        "CH1:ON",
        "CH1:",
        "CH",
        "CH1",
        "CH99999999999999999999:ON?",
        "CURSOR:HBARS:POSITION1 1e300v",
        "CURSOR:HBARS:POSITION2 -1e300ire",
        "CURSOR:VBARS:POSITION1 1e300points",
        "CURSOR:VBARS:POSITION2 -1e300s",
        "CURSOR:VBARS:POSITION1 1e-300hz",
        "CURSOR:VBARS:POSITION1? VALUE",
        "CURSOR:VBARS:POSITION2? POINTS",
        "CURSOR:VBARS:DELTA?",
        "CURSOR:HBARS:DELTA?",
        "CURSOR:HBARS:POSITION1",
        "DIS:PANELSIZE 99999999999999999999",
        "DIS:PANELSIZE -99999999999999999999",
        "MEAS:ALL? CURSOR",
        "MEAS:MEAS99999999999:TYPE FREQ",
        "MEAS:MEAS1:",
        "MEAS:MEAS",
        "MATH:VER:SCA 99999999999999999999",
        "MATH:VER:POS 1E400",
        "FFT:VER:SCA 1E-300",
        "FFT:VER:SCA 1E300",
        "FFT:HOR:SCALE 1E-300HZ",
        "FFT:HOR:POS 1E300GHZ",
        "FFT:VER:POS 1E400",
        "PASSFAIL:SETMASK CH1 REF1 1E400V 1E400S",
        "RECALL REF",
        "PASSFAIL:START -99999999999 99999999999",
    };
    for (const std::string_view command : commands)
        bench.Ask(command);

    const ChannelSettings& channels = bench.channels;
    EXPECT_TRUE(channels.iGnd[0] >= 0 && channels.iGnd[0] <= kScreenUnits);
    EXPECT_TRUE(std::ranges::find(kVoltDivs, channels.imvVoltDiv[0]) != kVoltDivs.end());
    EXPECT_GT(channels.iProbeCurrent[0], 0);
    EXPECT_TRUE(bench.KvTrig.qualifierPs >= 0 && bench.KvTrig.qualifierPs <= 50'000'000'000'000);
    EXPECT_TRUE(bench.KvTrig.videoLine >= 0 && bench.KvTrig.videoLine <= TriggerRecord::kMaxVideoLine);
    EXPECT_TRUE(bench.layout.iWinSize >= 2 && bench.layout.iWinSize <= 7);
    EXPECT_TRUE(bench.math.m_iMathPos >= 0 && bench.math.m_iMathPos <= kScreenUnits);
    EXPECT_TRUE(bench.spectrum.m_dFftScale >= 1 && std::isfinite(bench.spectrum.m_dFftScale));
    EXPECT_TRUE(bench.spectrum.m_iFftZoomDen >= 1 && bench.spectrum.m_iFftZoomDen <= 256);
    EXPECT_TRUE(bench.spectrum.m_iFftZoomNum >= 1 && bench.spectrum.m_iFftZoomNum <= 64);
    EXPECT_TRUE(bench.spectrum.m_iFftPosA >= 0 && bench.spectrum.m_iFftPosA <= kScreenUnits);
}

} // namespace
} // namespace kiv::test
