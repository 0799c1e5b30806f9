// What the logger formats share: their titles, the checks that every recording passes and the copying of samples.
// Only the units of the formats include it.
#pragma once

#include "base/bytes.h"
#include "files/core/logger/logger_formats.h"

#include <span>
#include <string_view>

namespace kiv::logger_format
{

using namespace std::string_view_literals;

constexpr std::string_view kTitleV100 = "Zorva Technology Inc. LOG V1.00\0"sv;
constexpr std::string_view kTitleV200 = "Zorva Technology Inc. LOG V2.00\0"sv;
constexpr std::string_view kTextV100 = "Zorva Technology Inc. LOGTXT V1.00";
constexpr std::string_view kTextV101 = "Zorva Technology Inc. LOGTXT V1.01";
/// Opens each block of the binary formats, and the whole header-less file.
constexpr std::int32_t kBlockMark = 256;

constexpr std::size_t kCopyPiece = 65'536;
constexpr std::int32_t kCentreGround = 8000;

bool ReadExactly(std::istream& in, std::span<std::uint8_t> bytes);

template <Storable T>
std::span<std::uint8_t> WritableBytesOf(T& value)
{
    return {reinterpret_cast<std::uint8_t*>(&value), sizeof(T)};
}

/// Copies the samples that follow, a whole number of pairs of codes; the number of codes per channel.
std::optional<std::int64_t> CopySamples(std::istream& in, std::ostream& raw);

/// A ground beyond the screen is put in its middle.
std::int32_t GroundOrCentre(std::int32_t ground);

/// The checks that every format passes before anything is applied; mends the grounds.
bool IsConsistent(LoggerRecording& recording);

/// Where a binary layout keeps the time of saving, the sample rate and the converter's bits, from the start of the
/// block that holds them.
struct AcquisitionFieldsAt
{
    std::size_t savedAt;
    std::size_t sampleRate;
    std::size_t adcBits;
};

/// Reads those three, and the sample period that the rate gives; a field beyond the block reads as 0.
void ReadAcquisitionFields(ByteView block, const AcquisitionFieldsAt& at, LoggerRecording& recording);

/// The readers of the formats. The stream stands after the title of "LOG V1.00" or the mark of the header-less
/// layout; the others seek for themselves.
std::optional<LoggerRecording> ReadBinaryV100(std::istream& log, std::ostream& raw, const TextReadContext& context);
std::optional<LoggerRecording> ReadBinaryV200(std::istream& log, std::ostream& raw);
std::optional<LoggerRecording> ReadText(std::istream& log, std::ostream& raw, const TextReadContext& context);

} // namespace kiv::logger_format
