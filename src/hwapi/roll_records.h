// The records that KivGetFlyData and KivGetDemoFlyData write while a unit streams in roll mode. Their layout depends
// on the first unit: on-board and variant units send runs of short or long records, the others one record at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::roll_record
{

// Runs of records. Every record begins with a 16-bit word whose high byte holds the flags.
inline constexpr std::size_t kShortBytes = 4; ///< two 10-bit fields: 8-bit converters and variant units
inline constexpr std::size_t kLongBytes = 8;  ///< two 16-bit codes, each split over the low bytes of two words
inline constexpr std::size_t kFlagsByte = 1;
inline constexpr std::uint8_t kEmpty = 0x08;      ///< carries no samples, perhaps only the key
inline constexpr std::uint8_t kKeyPressed = 0x10; ///< the unit's Run/Stop key was pressed
/// Set in every short record. A reader looks for it in the second record, which lies at the same place as a long
/// record's fifth byte; so a stream of one short record still comes with an empty second one.
inline constexpr std::uint8_t kShort = 0x80;
inline constexpr std::size_t kSizeFlagsByte = kShortBytes + kFlagsByte;
inline constexpr std::size_t kVariantRecords = 10; ///< a variant unit always sends so many, the last ones empty

// The one record of the other units and of demo mode, repeated until the next sample is due.
inline constexpr std::size_t kSequencedBytes = 12;
inline constexpr std::size_t kSequenceByte = 4;     ///< counts the samples; a repeated record keeps its number
inline constexpr std::size_t kSequencedSamples = 8; ///< where the two 16-bit sample words begin
inline constexpr int kSequencedKeyPressed = 0x2000; ///< in the first sample word; demo records never set it

// What lies in the sample fields.
inline constexpr int kFieldMask = 0x3FF; ///< of a 10-bit field
inline constexpr int kEightBitBias = 128;
inline constexpr int kTenBitBias = 512; ///< variant and sequenced records; demo codes are plain
inline constexpr int kSixteenBitBias = 32768;

} // namespace kiv::roll_record
