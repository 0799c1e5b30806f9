#include "unit/support/remote_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

// A frame of 2048 samples per channel whose code is the channel times 10,000 plus the index, and a record of 2000.
struct WaveBench : RemoteBench
{
    WaveBench() : RemoteBench(kOnBoard, 2)
    {
        KvTrig.recordLength = 2000;
        SetFrame(2048, 100'000'000, [](int channel, int index) { return channel * 10'000 + index; });
        frame.m_AcqBlock.trigger.recordLength = 2000;
    }

    std::vector<std::int16_t> Waveform()
    {
        const std::size_t before = client.sent.size();
        commands.QueueRemoteCommand("WAVEFORM?");
        if (client.sent.size() != before + 1 || client.sent.back().kind != ReplyKind::Samples)
            return {};
        return client.sent.back().Codes();
    }
};

TEST(WaveformCommands, ReadyFollowsTheLockOrTheSingleShot)
{
    WaveBench bench;
    EXPECT_EQ(bench.Reply("WFMREADY?"), "0");
    EXPECT_THAT(bench.Waveform(), testing::IsEmpty());
    bench.remote.m_iLockState = LockState::Taken;
    EXPECT_EQ(bench.Reply("WFMREADY?"), "1");
    bench.Ask("UNLOCK");
    EXPECT_EQ(bench.Reply("WFMREADY?"), "0");

    bench.KvTrig.mode = TriggerMode::Single;
    bench.remote.m_bRemoteStatus = RemoteState::kWaveformReady;
    EXPECT_EQ(bench.Reply("WFMREADY?"), "1");
    bench.remote.m_bRemoteStatus = 0; // armed again
    EXPECT_EQ(bench.Reply("WFMREADY?"), "0");
}

TEST(WaveformCommands, SendsTheCentredRecordOfTheSourceChannel)
{
    WaveBench bench;
    bench.remote.m_iLockState = LockState::Taken; // without a copy: the live frame
    bench.Ask("DATA:SOURCE:CH3");
    EXPECT_EQ(bench.channels.iCurCh, 2);
    EXPECT_EQ(bench.view.m_iSelect, Selection::Channel(2));

    const std::vector<std::int16_t> codes = bench.Waveform();
    ASSERT_EQ(codes.size(), 2000u);
    EXPECT_EQ(codes.front(), 20'000 + 25); // (2048 - 2000) / 2 + 1
    EXPECT_EQ(codes.back(), 20'000 + 2024);
    EXPECT_THAT(bench.client.monitor.back(), testing::EndsWith("-> <Waveform Data>"));

    // A unit that triggered 80 ns late is moved back by 8 samples at 100 MS/s; the block stays inside the buffer.
    bench.frame.m_AcqBlock.triggerOffsetPs[1] = 80'000;
    EXPECT_EQ(bench.Waveform().front(), 20'000 + 17);
    bench.frame.m_AcqBlock.triggerOffsetPs[1] = 1'000'000'000;
    const std::vector<std::int16_t> early = bench.Waveform();
    ASSERT_EQ(early.size(), 2000u);
    EXPECT_EQ(early.front(), 20'000);
}

TEST(WaveformCommands, SendsTheScreensPointsOfTheInterpolatedView)
{
    WaveBench bench;
    bench.remote.m_iLockState = LockState::Taken;
    bench.frame.m_AcqBlock.viewFlags |= AcqParamBlock::kInterpolated;
    for (int i = 0; i < 900; ++i)
        bench.frame.m_pInterp[0][i] = i * 1000 + 499; // thousandths of a code
    bench.frame.m_pInterp[0][599] = 40'000'000;       // beyond 16 bits
    const std::vector<std::int16_t> codes = bench.Waveform();
    ASSERT_EQ(codes.size(), 400u);
    EXPECT_EQ(bench.Reply("HOR:REC?"), "400");
    EXPECT_EQ(codes.front(), 200);
    EXPECT_EQ(codes[398], 598);
    EXPECT_EQ(codes.back(), 32767);
}

TEST(WaveformCommands, SendsTheSnapshotThatLockCopied)
{
    WaveBench bench;
    bench.frame.locked.m_LockBlock = bench.frame.m_AcqBlock;
    for (int channel = 0; channel < 4; ++channel)
    {
        bench.frame.locked.m_pWork[channel].assign(2048, static_cast<std::int16_t>(-1 - channel));
        bench.frame.locked.m_LockBlock.samples[channel] = bench.frame.locked.m_pWork[channel].data();
    }
    bench.frame.locked.m_fCopied = true;
    bench.remote.m_iLockState = LockState::Taken;
    EXPECT_THAT(bench.Waveform(), testing::Each(-1));
}

TEST(WaveformCommands, SourceChannelMustBePresent)
{
    RemoteBench bench;
    bench.Ask("DATA:SOURCE:CH2");
    EXPECT_EQ(bench.commands.m_iDataSourceCh, 1);
    for (const std::string_view ignored : {"DATA:SOURCE:CH3", "DATA:SOURCE:CH0", "DATA:SOURCE:CH", "DATA:SOURCE:CHX"})
    {
        bench.Ask(ignored);
        EXPECT_EQ(bench.commands.m_iDataSourceCh, 1) << ignored;
    }
}

TEST(WaveformCommands, PreambleDescribesTheSourceChannel)
{
    WaveBench bench;
    AcqParamBlock& block = bench.frame.m_AcqBlock;
    block.gainMv[1] = 0.25;
    block.zeroCode[1] = 128;
    block.baseMv[1] = -3.5;
    block.offsetVolts[1] = 1.5;
    block.voltDivMv[1] = 100;
    block.ground[1] = 10'000;
    block.probe[1] = 10;
    block.conversionMethod[1] = 2;
    block.timeOffsetPs = 1234;
    block.frameFlags = 1u << 1;
    bench.Ask("DATA:SOURCE:CH2");

    const std::pair<std::string_view, std::string_view> cases[] = {
        {"WFMPRE:YMUL?", "2.500000e-001"},
        {"WFMP:YOFSA?", "1.280000e+002"},
        {"WFMPRE:YOFSB?", "-3.500000e+000"},
        {"WFMPRE:OFFSET?", "1.500000e+000"},
        {"WFMPRE:OFF?", "1.500000e+000"},
        {"WFMPRE:VOLTS?", "1.000000e+002"},
        {"WFMPRE:POSITION?", "1.000000e+000"},
        {"WFMPRE:PROBE?", "10"},
        {"WFMPRE:CONVM?", "2"},
        {"WFMPRE:XINCR?", "10000"},
        {"WFMPRE:XOFS?", "-1234"},
        {"WFMPRE:ON? ignored", "0"},
    };
    for (const auto& [query, reply] : cases)
        EXPECT_EQ(bench.Reply(query), reply) << query;

    bench.Ask("DATA:SOURCE:CH1");
    block.ground[0] = 8000;
    EXPECT_EQ(bench.Reply("WFMPRE:POS?"), "0.000000e+000");
    EXPECT_EQ(bench.Reply("WFMPRE:ON?"), "1");
    block.sampleRate = 2'000'000'000'000; // faster than a picosecond
    EXPECT_EQ(bench.Reply("WFMPRE:XINCR?"), "1");
}

} // namespace
} // namespace kiv::test
