// What the records shared with the libraries need to keep their exact bytes: unaligned fields and native pointers.
//
// Records hold real pointers, so none is ever truncated. In the 32-bit build a record therefore is its wire format.
// In the 64-bit build everything behind a pointer lies further back, and a record that goes into a file or over the
// network is converted with a list of WireRuns: the stretches of plain data between its pointers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace kiv
{

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

/// A field of type T that may lie at any offset. It reads and assigns like a T, but unlike a member of a packed
/// struct it can safely be bound to a reference or be the element of an array.
template <typename T>
class Unaligned
{
public:
    constexpr Unaligned() = default;
    constexpr Unaligned(T value) : m_bytes(std::bit_cast<Bytes>(value)) {}

    constexpr T Get() const { return std::bit_cast<T>(m_bytes); }
    constexpr operator T() const { return Get(); }

private:
    using Bytes = std::array<std::uint8_t, sizeof(T)>;
    Bytes m_bytes{};
};

/// Bytes that the program does not interpret; copies carry them unchanged.
template <std::size_t Size>
using Reserved = std::array<std::uint8_t, Size>;

inline constexpr bool kPointersAre32Bit = sizeof(void*) == 4;

/// For static_asserts on the offsets (or the size) of a record with pointers: they bind in the 32-bit build only.
constexpr bool MatchesIn32BitBuild(std::size_t actual, std::size_t wire)
{
    return !kPointersAre32Bit || actual == wire;
}

/// A stretch of a record without pointers: where it lies in memory and where in the wire format.
struct WireRun
{
    std::size_t memoryOffset;
    std::size_t wireOffset;
    std::size_t size;
};

/// Where the field at `memoryOffset` lies in the wire format; SIZE_MAX when it is in none of the runs.
constexpr std::size_t WireOffset(std::span<const WireRun> runs, std::size_t memoryOffset)
{
    for (const WireRun& run : runs)
    {
        if (memoryOffset >= run.memoryOffset && memoryOffset < run.memoryOffset + run.size)
            return run.wireOffset + (memoryOffset - run.memoryOffset);
    }
    return SIZE_MAX;
}

/// The wire format of a record. The pointers' places hold zeros: an address means nothing to a reader.
template <std::size_t WireSize, typename Record>
std::array<std::uint8_t, WireSize> PackRuns(const Record& record, std::span<const WireRun> runs)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    std::array<std::uint8_t, WireSize> wire{};
    const auto* memory = reinterpret_cast<const std::uint8_t*>(&record);
    for (const WireRun& run : runs)
        std::memcpy(wire.data() + run.wireOffset, memory + run.memoryOffset, run.size);
    return wire;
}

/// Overwrites the plain data of a record from its wire format. The record keeps its own pointers.
template <std::size_t WireSize, typename Record>
void UnpackRuns(std::span<const std::uint8_t, WireSize> wire, std::span<const WireRun> runs, Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    auto* memory = reinterpret_cast<std::uint8_t*>(&record);
    for (const WireRun& run : runs)
        std::memcpy(memory + run.memoryOffset, wire.data() + run.wireOffset, run.size);
}

} // namespace kiv
