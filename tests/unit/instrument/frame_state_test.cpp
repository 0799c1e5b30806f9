#include "instrument/frame_view.h"
#include "unit/support/instruments.h"

#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

TEST(FrameState, TakesAnotherFramesDescriptionButKeepsItsOwnBuffers)
{
    OnBoardInstrument instrument;
    FrameState& frame = instrument.frame;
    const std::span<const std::int16_t> before = LiveFrameView(instrument).Samples(0);
    ASSERT_FALSE(before.empty());

    AcqParamBlock peer; // as a peer's block arrives: its own pointers, which lead nowhere here
    peer.sampleRate = 250'000'000;
    peer.sampleCount = frame.buffers.SamplesPerHalf() + 100;
    peer.zeroCode[0] = 12.5;
    frame.AdoptDescription(peer);

    const FrameView view = LiveFrameView(instrument);
    EXPECT_EQ(view.Samples(0).data(), before.data());
    EXPECT_EQ(std::ssize(view.Samples(0)), frame.buffers.SamplesPerHalf()) << "no more than the buffer holds";
    EXPECT_EQ(view.Block().sampleRate, 250'000'000);
    EXPECT_EQ(view.Calibration(0).zeroCode, 12.5);
}

TEST(FrameState, HoldsNoMoreSamplesThanTheBufferBehindAChannel)
{
    OnBoardInstrument instrument;
    const int half = instrument.frame.buffers.SamplesPerHalf();
    instrument.frame.m_AcqBlock.sampleCount = half + 100; // as a block that came before the buffers shrank
    EXPECT_EQ(std::ssize(LiveFrameView(instrument).Samples(1)), half + 100);
    EXPECT_EQ(std::ssize(HeldSamples(instrument, 1)), half) << "the second half ends the unit's buffer";
    EXPECT_EQ(std::ssize(HeldSamples(instrument, 0)), half + 100) << "the first half has the second behind it";
    EXPECT_TRUE(HeldSamples(instrument, 2).empty()) << "no unit";
}

TEST(FrameState, ShowsAndHidesTheInterpolatedValues)
{
    OnBoardInstrument instrument;
    FrameState& frame = instrument.frame;
    frame.ShowInterpolated(4, 200, 600);
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    EXPECT_TRUE(block.IsInterpolated());
    EXPECT_EQ(block.interpFactor, 4);
    EXPECT_EQ(block.interpolated[5], frame.m_pInterp[5].data());

    frame.HideInterpolated();
    EXPECT_FALSE(block.IsInterpolated());
    const std::uint32_t serial = frame.serial;
    frame.Discard();
    EXPECT_FALSE(block.HasFrame());
    EXPECT_NE(frame.serial, serial) << "what was computed from the frame is stale";
}

} // namespace
} // namespace kiv::test
