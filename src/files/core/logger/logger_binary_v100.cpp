// "LOG V1.00" and the header-less layout before it, which are only read: the time base, the volts per division of
// all twelve channels, a whole parameter block of the frame's calibration, the grounds, and then the samples.
#include "base/bytes.h"
#include "files/core/logger/logger_format_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiv::logger_format
{
namespace
{

constexpr std::size_t kParameterBlockSize = 2376;
constexpr std::size_t kUnusedBodyBytes = 240;

template <Storable T>
std::optional<T> ReadValue(std::istream& in)
{
    T value{};
    if (!ReadExactly(in, WritableBytesOf(value)))
        return std::nullopt;
    return value;
}

std::int32_t MicrovoltsOfVolts(double volts)
{
    if (!std::isfinite(volts))
        return 0;
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(volts * 1e6), -kLimit, kLimit));
}

} // namespace

std::optional<LoggerRecording> ReadBinaryV100(std::istream& log, std::ostream& raw, const TextReadContext& context)
{
    LoggerRecording recording;
    const auto timeDiv = ReadValue<std::int64_t>(log);
    std::array<std::int32_t, kMaxChannels> voltDivs{};
    std::array<std::uint8_t, kParameterBlockSize> block{};
    std::array<std::int32_t, kMaxChannels> grounds{};
    std::array<std::uint8_t, kUnusedBodyBytes> unused{};
    if (!timeDiv || !ReadExactly(log, WritableBytesOf(voltDivs)) || !ReadExactly(log, block) ||
        !ReadExactly(log, WritableBytesOf(grounds)) || !ReadExactly(log, unused))
        return std::nullopt;

    const ByteView fields(block);
    recording.timeDiv = *timeDiv;
    ReadAcquisitionFields(fields, {.savedAt = 0, .sampleRate = 176, .adcBits = 676}, recording);
    PerChannel<std::int32_t> offsets{};
    for (int channel = 0; channel < kMaxChannels; ++channel)
        offsets[channel] = MicrovoltsOfVolts(LoadLe<double>(fields, 576 + 8 * channel).value_or(0));
    recording.offsetsUv = offsets;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        recording.voltDivMv[channel] = voltDivs[channel];
        recording.ground[channel] = grounds[channel];
        recording.probe[channel] = context.probe[channel];
        recording.scale.zeroCode[channel] = LoadLe<double>(fields, 288 + 8 * channel).value_or(0);
        recording.scale.baseMv[channel] = LoadLe<double>(fields, 384 + 8 * channel).value_or(0);
        recording.scale.gainMv[channel] = LoadLe<double>(fields, 480 + 8 * channel).value_or(0);
    }
    if (!IsConsistent(recording) || !CopySamples(log, raw))
        return std::nullopt;
    return recording;
}

} // namespace kiv::logger_format
