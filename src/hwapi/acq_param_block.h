// The description of the frame in the sample buffers. The program sets the buffer pointers, the hardware library
// fills the block with each frame, and the program then adds the screen window.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/trigger_record.h"
#include "hwapi/wire_layout.h"

#include <array>
#include <cstdint>
#include <span>

namespace kiv
{

/// At the input of channel ch, a code c means
/// (c - zeroCode[ch]) * gainMv[ch] + baseMv[ch] - 1000 * offsetVolts[ch] millivolts.
struct AcqParamBlock
{
    // Bits of `frameFlags`. Bit n: channel n is off in this frame.
    static constexpr std::uint32_t kDelayedFrame = 0x2000; ///< without on-board calibration: first unit's data only
    static constexpr std::uint32_t kAutoTriggered = 0x8000;

    // Bits of `viewFlags`, which each read clears.
    static constexpr std::uint32_t kFramePresent = 1;
    static constexpr std::uint32_t kInterpolated = 2; ///< the screen shows `interpolated`

    std::int64_t captureTime = 0; ///< seconds since 1970
    Reserved<4> reserved8{};
    std::int32_t screenWidth = 0; ///< pixels
    std::int32_t screenHeight = 0;
    Reserved<4> reserved20{};
    std::int64_t timeDiv = 0; ///< the time base T: points per second at 100 points per division
    PerChannel<std::int32_t> voltDivMv{};
    PerChannel<std::int32_t> ground{};   ///< 0 at the bottom of the screen, 16000 at the top
    PerChannel<std::int16_t*> samples{}; ///< not owned; both channels of an interleaving unit may share one buffer
    std::int64_t sampleRate = 0;         ///< S/s
    Reserved<4> reserved184{};
    std::uint32_t frameFlags = 0;
    std::uint32_t viewFlags = 0;
    std::int32_t sampleCount = 0;            ///< samples per channel in the buffers; exceeds the record length
    PerUnit<std::int64_t> triggerOffsetPs{}; ///< without on-board calibration a raw value until the program scales it
    std::int64_t timeOffsetPs = 0;           ///< how far the trigger point lies right of the middle sample

    // The screen window.
    std::int32_t firstSample = 0;
    std::int32_t lastSample = 0;
    std::int32_t triggerIndex = 0;
    Reserved<4> reserved268{};
    std::int64_t windowStartPs = 0;
    std::int64_t windowEndPs = 0;

    PerChannel<double> zeroCode{};
    PerChannel<double> baseMv{};
    PerChannel<double> gainMv{}; ///< per code
    PerChannel<double> offsetVolts{};
    Reserved<4> reserved672{};
    std::int32_t adcBits = 0;        ///< the converter word: 8, 12, 14, 15 or 16; also of the roll stream
    std::int32_t resolutionBits = 0; ///< the resolution as the measurements test it: 8, 12 or more
    PerChannel<std::int32_t> conversionMethod{};
    PerChannel<std::int32_t> probe{};        ///< plain attenuation factor: 10 for a 10x probe
    PerChannel<std::int32_t> probeType{};    ///< 1: a current probe
    PerChannel<std::int32_t> probeCurrent{}; ///< microvolts per ampere

    // The sin(x)/x view.
    PerChannel<std::int32_t*> interpolated{}; ///< not owned; thousandths of a code
    std::int32_t interpFirst = 0;
    std::int32_t interpLast = 0;
    std::int32_t interpFactor = 0;

    /// The settings that the frame was taken with: its channel mask, buffer length and record length.
    TriggerRecord trigger;
    std::array<std::int32_t, 2> readOptions{}; ///< cleared before every read
    std::int32_t etsHopping = 0;               ///< the frequency-hopping switch of equivalent-time sampling
    Reserved<20> reserved2356{};

    bool IsChannelOff(int channel) const { return (frameFlags & (1u << channel)) != 0; }
    bool IsDelayedFrame() const { return (frameFlags & kDelayedFrame) != 0; }
    bool IsAutoTriggered() const { return (frameFlags & kAutoTriggered) != 0; }
    bool HasFrame() const { return (viewFlags & kFramePresent) != 0; }
    bool IsInterpolated() const { return (viewFlags & kInterpolated) != 0; }
    int RecordLength() const { return trigger.recordLength; }

    /// The samples of a channel; empty when it has no buffer.
    std::span<std::int16_t> Samples(int channel) const
    {
        if (samples[channel] == nullptr || sampleCount <= 0)
            return {};
        return {samples[channel], static_cast<std::size_t>(sampleCount)};
    }
};

/// Whether two frames were taken alike, so that they can be averaged: compares `screenWidth` to `sampleCount`.
bool HasSameSettings(const AcqParamBlock& a, const AcqParamBlock& b);

inline constexpr std::size_t kAcqParamBlockWireSize = 2376;

/// The block as files and peers hold it, the same in the 32-bit and the 64-bit build. Never write the struct itself.
std::array<std::uint8_t, kAcqParamBlockWireSize> ToWire(const AcqParamBlock& block);

/// Takes over a block from a file or a peer, unchecked. `block` keeps its own buffer pointers.
void FromWire(std::span<const std::uint8_t, kAcqParamBlockWireSize> wire, AcqParamBlock& block);

} // namespace kiv
