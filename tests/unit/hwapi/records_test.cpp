#include "hwapi/acq_param_block.h"

#include <gtest/gtest.h>

namespace kiv
{
namespace
{

template <typename T>
T ValueAt(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(AcqParamBlock, WireFormatHasTheSameOffsetsInEveryBuildAndNoPointers)
{
    std::int16_t sample = 0;
    std::int32_t point = 0;
    AcqParamBlock block{.sampleRate = 5'000'000'000, .sampleCount = 14096, .interpFactor = 8, .etsHopping = 1};
    block.samples.fill(&sample);
    block.interpolated.fill(&point);
    block.gainMv[1] = 0.5;
    block.trigger.can.bitRate = 125'000;

    const auto wire = ToWire(block);
    EXPECT_EQ(ValueAt<std::int64_t>(wire, 176), 5'000'000'000);
    EXPECT_EQ(ValueAt<double>(wire, 488), 0.5);
    for (const auto& [offset, value] :
         {std::pair{128, 0}, {172, 0}, {196, 14096}, {876, 0}, {932, 8}, {992, 2000}, {936 + 330, 125'000}, {2352, 1}})
        EXPECT_EQ(ValueAt<std::int32_t>(wire, offset), value) << offset;

    AcqParamBlock received;
    received.samples[11] = &sample;
    FromWire(wire, received);
    EXPECT_EQ(ToWire(received), wire);
    EXPECT_EQ(received.samples[11], &sample);
    EXPECT_EQ(received.interpolated[0], nullptr);
}

TEST(TriggerRecord, AccessorsKeepTheStoredEncodings)
{
    TriggerRecord record;
    record.SetSourceChannel(7);
    record.SetSlope(TriggerSlope::Either);
    EXPECT_EQ(record.source, 0x300A2u);
    EXPECT_EQ(record.SourceChannel(), 7);

    record.SetChannelOn(2, false);
    record.SetInverted(11, true);
    EXPECT_EQ(record.flags, 0x0800'0004u);

    record.SetRuntComparison(TimeComparison::NotEqual);
    record.SetRuntPolarity(PulsePolarity::Either);
    EXPECT_EQ(record.runtCondition, 14);
    record.ClearRuntWidth();
    EXPECT_EQ(record.runtCondition, 2);

    record.SetWidthPolarity(PulsePolarity::Negative);
    record.SetWidthComparison(TimeComparison::Equal);
    EXPECT_EQ(record.widthCondition, 6);
    record.SetHoldEdge(ClockEdge::Off);
    EXPECT_EQ(record.setupHoldCondition, 0x30);
}

TEST(TriggerRecord, LoadCheckReplacesOnlyWhatIsOutOfRange)
{
    TriggerRecord record{.videoLine = 700, .holdOffTicks = 5, .type = TriggerType::Width, .bEventEdges = EdgePair{4}};
    record.SetSourceUnit(3);
    CheckLoadedTrigger(record, {.unitCount = 2, .basicTriggersOnly = true});
    EXPECT_EQ(record, (TriggerRecord{.holdOffTicks = 5, .type = TriggerType::Width}));

    record.type = TriggerType::Runt;
    record.recordLength = -1;
    CheckLoadedTrigger(record, {.onBoardCal = true, .basicTriggersOnly = true});
    EXPECT_EQ(record.type, TriggerType::Edge);
    EXPECT_EQ(record.recordLength, 10'000);
}

} // namespace
} // namespace kiv
