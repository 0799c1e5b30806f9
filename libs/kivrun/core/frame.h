// A captured frame. It holds no samples, only all that decides them: they are worked out when it is read.
#pragma once

#include "kivrun/core/unit.h"

#include <array>

namespace kiv::sim
{

/// How many samples a frame has and where its trigger point lies among them.
struct FrameLayout
{
    FrameLayout(const Unit& firstUnit, const Settings& settings);

    double PeriodPs() const { return static_cast<double>(kSecond) / static_cast<double>(sampleRate); }
    /// The times of the first sample and of the end, counted from the trigger.
    double StartPs() const { return -middleIndex * PeriodPs() - static_cast<double>(triggerShiftPs); }
    double EndPs() const { return StartPs() + sampleCount * PeriodPs(); }

    std::int64_t sampleRate;
    std::int32_t sampleCount;
    std::int32_t recordLength;
    std::int32_t middleIndex;   ///< the sample that the program shows in the middle of the screen
    Picoseconds triggerShiftPs; ///< how far the trigger lies after that sample
};

struct Frame
{
    Settings settings; ///< as they were armed
    Stack stack;       ///< as it was at the trigger
    Picoseconds triggerTime = 0;
    bool automatic = false;
    int number = 0;
    std::array<double, kChannelsPerUnit> jitterPs{}; ///< RMS, of the demo generators
};

/// Fills the block and its sample buffers.
void ReadFrame(const Frame& frame, bool highResolution, AcqParamBlock& block);

/// Fills the part of a block that frames and the roll stream have in common: the scales and the calibration.
void DescribeChannels(const Stack& stack, const Settings& settings, AcqParamBlock& block);

} // namespace kiv::sim
