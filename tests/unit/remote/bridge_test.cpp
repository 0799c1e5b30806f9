#include "remote/core/web/bridge_blocks.h"
#include "remote/core/web/bridge_command.h"
#include "unit/support/instruments.h"

#include <gmock/gmock.h>

namespace kiv::web
{
namespace
{

using test::OnBoardInstrument;
using test::SoftwareCalInstrument;
using testing::ElementsAre;

TEST(BridgeCommand, SplitsTheFieldsAndFlagsMissingOnes)
{
    const auto step = ParseBridgeCommand("KIV=2+129");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->number, 2);
    EXPECT_THAT(step->arguments, ElementsAre(129));
    EXPECT_TRUE(step->wellFormed);

    const auto level = ParseBridgeCommand(std::string_view("KIV=3+0+-500000\0junk", 20));
    ASSERT_TRUE(level);
    EXPECT_THAT(level->arguments, ElementsAre(0, -500000));

    EXPECT_FALSE(ParseBridgeCommand("KIX=1+1"));
    EXPECT_FALSE(ParseBridgeCommand(""));
    EXPECT_EQ(ParseBridgeCommand("KIV=")->number, -1);
    EXPECT_FALSE(ParseBridgeCommand("KIV=3+1")->wellFormed);
    EXPECT_FALSE(ParseBridgeCommand("KIV=1+x")->wellFormed);
    EXPECT_TRUE(ParseBridgeCommand("KIV=6")->wellFormed);
    // Only the first 32 bytes count, so the last argument is cut here.
    EXPECT_THAT(ParseBridgeCommand("KIV=8+1+000000000000000000001234567")->arguments, ElementsAre(1, 1234));
}

TEST(BridgeBlocks, StateBlockCarriesCalibrationLevelsAndVersions)
{
    SoftwareCalInstrument server;
    server.calibration.tables[0][1][2][CalibrationCondition::FirstAlone].offset[1] = 123.5;
    server.channels.i64VoltThres[1] = -42;
    server.devices.m_iVerLib = {5, 6, 7, 8};
    const std::string block = EncodeStateBlock(server);
    EXPECT_EQ(block.size(), 2 + 2 * kStateBytes + 1);
    ASSERT_TRUE(block.starts_with("\r\n"));

    const auto state = DecodeStateBlock(std::string_view(block).substr(2));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->calibration[0][1][2][CalibrationCondition::FirstAlone].offset[1], 123.5);
    EXPECT_EQ(state->levels[1], -42);
    EXPECT_EQ(state->program, server.devices.m_iVerExe);
    EXPECT_EQ(state->library, (FileVersion{5, 6, 7, 8}));
    EXPECT_EQ(state->demo, 0);
    EXPECT_FALSE(DecodeStateBlock(std::string_view(block).substr(2, 2 * kStateBytes - 1)));
}

std::string WaveformOf(const Instrument& instrument)
{
    std::string block;
    WriteWaveformBlock(instrument, [&](std::string_view piece) { block += piece; });
    return block;
}

TEST(BridgeBlocks, WaveformTravelsToAViewerWithLocalBuffers)
{
    OnBoardInstrument server;
    server.SetFrame(3000, 100'000'000, [](int channel, int index) { return channel * 1000 + index % 100; });
    server.channels.imvVoltDiv[1] = 50;
    server.channels.iCurCh = 1;
    const std::string block = WaveformOf(server);
    EXPECT_EQ(block.size(), 2 + 2 * kWaveformHeadBytes + 2 * 2 * 3000 * 2 + 1);

    OnBoardInstrument viewer;
    viewer.SetFrame(1000, 100'000'000);
    const auto localBuffer = viewer.frame.m_AcqBlock.samples[0];
    const auto frame = DecodeWaveformBlock(std::string_view(block).substr(2), viewer.devices.ChannelCount());
    ASSERT_TRUE(frame);
    ASSERT_TRUE(TakeOverFrame(viewer, *frame));
    EXPECT_EQ(viewer.frame.m_AcqBlock.sampleCount, 3000);
    EXPECT_EQ(viewer.channels.imvVoltDiv[1], 50);
    EXPECT_EQ(viewer.channels.iCurCh, 1);
    EXPECT_EQ(viewer.frame.m_AcqBlock.Samples(1)[2999], 1099);
    EXPECT_EQ(viewer.frame.m_AcqBlock.samples[0] == localBuffer || viewer.frame.buffers.SamplesPerHalf() >= 3000, true);
}

TEST(BridgeBlocks, ViewerDropsTruncatedOrImplausibleFrames)
{
    OnBoardInstrument server;
    server.SetFrame(1000, 100'000'000);
    const std::string block = WaveformOf(server);
    const std::string_view body = std::string_view(block).substr(2);
    EXPECT_FALSE(DecodeWaveformBlock(body.substr(0, body.size() - 10), 2));

    // A channel beyond the viewer's own, and a count that no buffer can hold.
    server.channels.iCurCh = 5;
    EXPECT_FALSE(DecodeWaveformBlock(std::string_view(WaveformOf(server)).substr(2), 2));
    server.channels.iCurCh = 0;
    server.frame.m_AcqBlock.sampleCount = kMaxViewerSamples + 1;
    std::string head;
    WriteWaveformBlock(server, [&](std::string_view piece) {
        if (head.empty())
            head = piece;
    });
    EXPECT_FALSE(DecodeWaveformBlock(std::string_view(head).substr(2), 2));
}

} // namespace
} // namespace kiv::web
