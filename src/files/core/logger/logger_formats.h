// The logger file formats: binary "LOG V2.00" and text "LOGTXT V1.01" to write, and those with the older binary
// "LOG V1.00", the header-less binary layout and "LOGTXT V1.00" to read. Portable code over streams.
#pragma once

#include "hwapi/channels.h"
#include "hwapi/hardware_records.h"

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace kiv
{

/// What a logger file says about its recording, besides the samples. Channel values are of CH1 and CH2.
struct LoggerRecording
{
    std::int64_t savedAt = 0;    ///< seconds since 1970; 0 for unknown
    std::int64_t timeDiv = 0;    ///< the time base T
    std::int64_t sampleRate = 0; ///< S/s
    std::int64_t periodPs = 0;
    std::int32_t adcBits = 8; ///< of the stream; above 8 the gains are stated for 8 bits
    std::array<std::int32_t, kChannelsPerUnit> voltDivMv{};
    std::array<std::int32_t, kChannelsPerUnit> ground{};
    std::array<std::int32_t, kChannelsPerUnit> probe{};
    /// Older files carry the offsets of all twelve channels.
    std::optional<PerChannel<std::int32_t>> offsetsUv;
    RollScale scale;
};

/// How the text file's microvolts come from the codes: trunc(((code - zeroCode) * gainMv + baseMv) * factor).
struct TextConversion
{
    double zeroCode = 0;
    double gainMv = 1;
    double baseMv = 0;
    double factor = 1000; ///< microvolts per millivolt, times the probe factor, negative for an inverted channel
};

inline constexpr std::size_t kBinaryLogHeaderSize = 188;

/// The 188 bytes before the samples of a "LOG V2.00" file; `sampleCount` is per channel.
std::string BinaryLogHeader(const LoggerRecording& recording, std::int64_t sampleCount);

/// Everything of a "LOGTXT V1.01" file before the first value.
std::string TextLogHead(const LoggerRecording& recording, std::int64_t sampleCount);

/// The known logger files, by their first bytes.
enum class LoggerFormat
{
    Headerless,
    BinaryV100,
    BinaryV200,
    TextV100,
    TextV101,
};

std::optional<LoggerFormat> DetectLoggerFormat(std::string_view start);

/// What a text file needs from the instrument: it names volts per division times a probe factor, and its codes are
/// made for the instrument's converter.
struct TextReadContext
{
    std::array<std::int32_t, kChannelsPerUnit> probe{10, 10};
    std::array<bool, kChannelsPerUnit> inverted{};
    std::int32_t adcBits = 8; ///< of the roll stream
};

/// Reads a logger file of any known format and writes its samples, all CH1 codes then all CH2 codes, to `raw`.
/// Nothing when the file is foreign, cut short or inconsistent; `raw` may then hold part of the samples.
std::optional<LoggerRecording> ReadLoggerFile(std::istream& log, std::ostream& raw, const TextReadContext& context);

} // namespace kiv
