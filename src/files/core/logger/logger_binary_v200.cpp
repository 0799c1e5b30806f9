// "LOG V2.00", which the logger writes: a title, the offsets of three blocks (acquisition, the two channels, the
// samples), each block opened by kBlockMark, and then all codes of CH1 followed by all codes of CH2.
#include "base/bytes.h"
#include "files/core/logger/logger_format_parts.h"

namespace kiv
{
namespace logger_format
{
namespace
{

// Where its blocks lie.
constexpr std::int32_t kOffsetBlockAt = 32;
constexpr std::int32_t kOffsetBlockSize = 16;
constexpr std::int32_t kAcquisitionBlockAt = 48;
constexpr std::int32_t kAcquisitionBlockSize = 44;
constexpr std::int32_t kChannelBlocksAt = 92;
constexpr std::int32_t kChannelBlockSize = 48;

} // namespace

std::optional<LoggerRecording> ReadBinaryV200(std::istream& log, std::ostream& raw)
{
    std::array<std::uint8_t, kOffsetBlockSize> offsetBlock{};
    log.seekg(kOffsetBlockAt);
    if (!ReadExactly(log, offsetBlock))
        return std::nullopt;
    const ByteView offsets(offsetBlock);
    const auto acquisitionAt = LoadLe<std::int32_t>(offsets, 4).value_or(-1);
    const auto channelsAt = LoadLe<std::int32_t>(offsets, 8).value_or(-1);
    const auto samplesAt = LoadLe<std::int32_t>(offsets, 12).value_or(-1);
    if (acquisitionAt < 0 || channelsAt < 0 || samplesAt < 0)
        return std::nullopt;

    std::array<std::uint8_t, kAcquisitionBlockSize> acquisition{};
    std::array<std::uint8_t, kChannelBlockSize * kChannelsPerUnit> channels{};
    log.seekg(acquisitionAt);
    if (!ReadExactly(log, acquisition))
        return std::nullopt;
    log.seekg(channelsAt);
    if (!ReadExactly(log, channels))
        return std::nullopt;

    LoggerRecording recording;
    const ByteView a(acquisition);
    ReadAcquisitionFields(a, {.savedAt = 4, .sampleRate = 20, .adcBits = 28}, recording);
    recording.timeDiv = LoadLe<std::int64_t>(a, 12).value_or(0);
    PerChannel<std::int32_t> offsetsUv{};
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        const ByteView c = ByteView(channels).subspan(static_cast<std::size_t>(channel) * kChannelBlockSize);
        recording.voltDivMv[channel] = LoadLe<std::int32_t>(c, 8).value_or(0);
        recording.ground[channel] = LoadLe<std::int32_t>(c, 12).value_or(0);
        offsetsUv[channel] = LoadLe<std::int32_t>(c, 16).value_or(0);
        recording.probe[channel] = LoadLe<std::int32_t>(c, 20).value_or(0);
        recording.scale.zeroCode[channel] = LoadLe<double>(c, 24).value_or(0);
        recording.scale.baseMv[channel] = LoadLe<double>(c, 32).value_or(0);
        recording.scale.gainMv[channel] = LoadLe<double>(c, 40).value_or(0);
    }
    recording.offsetsUv = offsetsUv;
    log.seekg(samplesAt);
    if (!log || !IsConsistent(recording) || !CopySamples(log, raw))
        return std::nullopt;
    return recording;
}

} // namespace logger_format

using namespace logger_format;

std::string BinaryLogHeader(const LoggerRecording& recording, std::int64_t sampleCount)
{
    Bytes out;
    AppendBytes(out, AsBytes(kTitleV200));
    for (const std::int32_t offset :
         {kOffsetBlockSize, kAcquisitionBlockAt, kChannelBlocksAt, static_cast<std::int32_t>(kBinaryLogHeaderSize)})
        AppendLe(out, offset);

    AppendLe(out, kBlockMark);
    AppendLe(out, recording.savedAt);
    AppendLe(out, recording.timeDiv);
    AppendLe(out, recording.sampleRate);
    AppendLe(out, recording.adcBits);
    AppendLe(out, std::int32_t{0});
    AppendLe(out, sampleCount);

    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        AppendLe(out, kBlockMark);
        AppendLe(out, std::int32_t{channel});
        AppendLe(out, recording.voltDivMv[channel]);
        AppendLe(out, recording.ground[channel]);
        AppendLe(out, recording.offsetsUv ? (*recording.offsetsUv)[channel] : 0);
        AppendLe(out, recording.probe[channel]);
        AppendLe(out, recording.scale.zeroCode[channel]);
        AppendLe(out, recording.scale.baseMv[channel]);
        AppendLe(out, recording.scale.gainMv[channel]);
    }
    return std::string(AsText(out));
}

} // namespace kiv
