#include "files/core/logger/logger_formats.h"

#include "base/bytes.h"
#include "files/core/logger/logger_format_parts.h"
#include "instrument/scales.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kiv
{
namespace logger_format
{
namespace
{

constexpr std::int64_t kLongestTimeDiv = 50'000'000'000;
constexpr std::int32_t kTopGround = 16000;
constexpr std::int32_t kLargestProbe = 10'000;

/// The bytes from the current position to the end.
std::int64_t RemainingBytes(std::istream& in)
{
    const std::streampos here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    return here < 0 || end < here ? -1 : static_cast<std::int64_t>(end - here);
}

bool IsPlausibleBits(std::int32_t bits)
{
    return bits == 8 || bits == 12 || bits == 14 || bits == 15 || bits == 16;
}

bool IsFinite(const RollScale& scale)
{
    const auto finite = [](double value) { return std::isfinite(value); };
    return std::ranges::all_of(scale.zeroCode, finite) && std::ranges::all_of(scale.baseMv, finite) &&
           std::ranges::all_of(scale.gainMv, finite);
}

} // namespace

bool ReadExactly(std::istream& in, std::span<std::uint8_t> bytes)
{
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return in.gcount() == static_cast<std::streamsize>(bytes.size());
}

std::optional<std::int64_t> CopySamples(std::istream& in, std::ostream& raw)
{
    const std::int64_t remaining = RemainingBytes(in);
    const std::int64_t perChannel = remaining / 4;
    if (perChannel <= 0)
        return std::nullopt;
    std::vector<char> piece(kCopyPiece);
    for (std::int64_t left = perChannel * 4; left > 0;)
    {
        const auto count = static_cast<std::streamsize>(std::min<std::int64_t>(left, kCopyPiece));
        in.read(piece.data(), count);
        if (in.gcount() != count || !raw.write(piece.data(), count))
            return std::nullopt;
        left -= count;
    }
    return perChannel;
}

std::int32_t GroundOrCentre(std::int32_t ground)
{
    return ground >= 0 && ground <= kTopGround ? ground : kCentreGround;
}

bool IsConsistent(LoggerRecording& recording)
{
    if (recording.timeDiv < 1 || recording.timeDiv > kLongestTimeDiv || recording.periodPs < 1)
        return false;
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        recording.ground[channel] = GroundOrCentre(recording.ground[channel]);
        if (!IsVoltDivValid(recording.voltDivMv[channel]) || recording.probe[channel] < 1 ||
            recording.probe[channel] > kLargestProbe)
            return false;
    }
    return IsPlausibleBits(recording.adcBits) && IsFinite(recording.scale);
}

void ReadAcquisitionFields(ByteView block, const AcquisitionFieldsAt& at, LoggerRecording& recording)
{
    recording.savedAt = LoadLe<std::int64_t>(block, at.savedAt).value_or(0);
    recording.sampleRate = LoadLe<std::int64_t>(block, at.sampleRate).value_or(0);
    recording.periodPs = recording.sampleRate > 0 ? kPicosecondsPerSecond / recording.sampleRate : 0;
    recording.adcBits = LoadLe<std::int32_t>(block, at.adcBits).value_or(0);
}

} // namespace logger_format

using namespace logger_format;

std::optional<LoggerFormat> DetectLoggerFormat(std::string_view start)
{
    if (LoadLe<std::int32_t>(AsBytes(start)) == kBlockMark)
        return LoggerFormat::Headerless;
    if (start.starts_with(kTitleV100))
        return LoggerFormat::BinaryV100;
    if (start.starts_with(kTitleV200))
        return LoggerFormat::BinaryV200;
    if (start.starts_with(kTextV100))
        return LoggerFormat::TextV100;
    if (start.starts_with(kTextV101))
        return LoggerFormat::TextV101;
    return std::nullopt;
}

std::optional<LoggerRecording> ReadLoggerFile(std::istream& log, std::ostream& raw, const TextReadContext& context)
{
    std::array<char, kTitleV200.size() + 2> start{};
    log.read(start.data(), static_cast<std::streamsize>(start.size()));
    const auto format = DetectLoggerFormat({start.data(), static_cast<std::size_t>(log.gcount())});
    log.clear();
    if (!format)
        return std::nullopt;
    switch (*format)
    {
    case LoggerFormat::Headerless:
        log.seekg(sizeof kBlockMark);
        return ReadBinaryV100(log, raw, context);
    case LoggerFormat::BinaryV100:
        log.seekg(static_cast<std::streamoff>(kTitleV100.size()));
        return ReadBinaryV100(log, raw, context);
    case LoggerFormat::BinaryV200:
        return ReadBinaryV200(log, raw);
    case LoggerFormat::TextV100:
    case LoggerFormat::TextV101:
        return ReadText(log, raw, context);
    }
    return std::nullopt;
}

} // namespace kiv
