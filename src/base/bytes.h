// Little-endian numbers and packed records in the bytes of files and messages.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kiv
{

static_assert(std::endian::native == std::endian::little, "values are stored just as they lie in memory");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// A number, an enum or a packed record.
template <class T>
concept Storable = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

template <Storable T, std::size_t Extent>
ByteView AsBytes(std::span<T, Extent> values)
{
    return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

inline std::string_view AsText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The bytes of one value, valid as long as the value is.
template <Storable T>
ByteView BytesOf(const T& value)
{
    return AsBytes(std::span(&value, 1));
}

/// The value at `offset`, or nothing if it does not lie wholly inside the bytes.
template <Storable T>
std::optional<T> LoadLe(ByteView bytes, std::size_t offset = 0)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

/// Overwrites the bytes at `offset`. False, with nothing written, if the value does not fit there.
template <Storable T>
bool StoreLe(std::span<std::uint8_t> bytes, std::size_t offset, const T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
    return true;
}

void AppendBytes(Bytes& out, ByteView bytes);

template <Storable T>
void AppendLe(Bytes& out, const T& value)
{
    AppendBytes(out, BytesOf(value));
}

/// Reads fields one after another. Reading past the end gives zeros and is remembered, so a parser can read a whole
/// header and ask Ok() once.
class ByteReader
{
public:
    explicit ByteReader(ByteView bytes) : m_rest(bytes) {}

    template <Storable T>
    T Read()
    {
        return LoadLe<T>(Take(sizeof(T))).value_or(T{});
    }

    /// The next `count` bytes; empty if there are fewer.
    ByteView Take(std::size_t count);

    std::size_t Remaining() const { return m_rest.size(); }
    bool Ok() const { return m_ok; }

private:
    ByteView m_rest;
    bool m_ok = true;
};

} // namespace kiv
