// Lets one list of stored values serve both loading and saving. The list is a function template that names each value
// once, with its check, and is called with a SettingLoader or a SettingSaver. A value's default is what its variable
// holds before the load.
#pragma once

#include "instrument/file_key.h"
#include "instrument/sync.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace kiv::settings
{

inline constexpr auto kAnyValue = [](const auto&) { return true; };

template <typename T>
constexpr auto Between(T lowest, T highest)
{
    return [=](T value) { return value >= lowest && value <= highest; };
}

// From zero, or from the first enumerator.
template <typename T>
constexpr auto UpTo(T highest)
{
    return Between(T{}, highest);
}

template <typename T>
constexpr auto Within(T magnitude)
{
    return Between(-magnitude, magnitude);
}

template <typename... T>
constexpr auto OneOf(T... allowed)
{
    return [=](auto value) { return ((value == allowed) || ...); };
}

class SettingLoader
{
public:
    explicit SettingLoader(const CWoFileKey& key) : m_key(key) {}

    // An integer, a flag or an enumerator.
    template <typename T, typename Check = decltype(kAnyValue)>
    void Number(std::string_view name, T& value, Check isValid = kAnyValue)
    {
        T loaded;
        if constexpr (sizeof(T) == sizeof(std::int64_t))
            loaded = m_key.QueryQWORDValue(name, value);
        else
            loaded = static_cast<T>(m_key.QueryDWORDValue(name, static_cast<std::int32_t>(value)));
        if (isValid(loaded))
            value = loaded;
    }

    void Text(std::string_view name, Guarded<std::string>& text) { text.Set(m_key.QueryStringValue(name)); }

    // A binary value that is taken whole or not at all. True when it was.
    template <typename T, typename Check = decltype(kAnyValue)>
    bool Record(std::string_view name, T& record, Check isValid = kAnyValue)
    {
        T loaded{};
        const bool taken = m_key.QueryRecord(name, loaded) && isValid(loaded);
        if (taken)
            record = loaded;
        return taken;
    }

    // A binary value whose elements are checked one by one. True when all were taken.
    template <typename T, std::size_t Count, typename Check = decltype(kAnyValue)>
    bool Each(std::string_view name, std::span<T, Count> values, Check isValid = kAnyValue)
    {
        std::array<T, Count> loaded{};
        if (!m_key.QueryRecord(name, loaded))
            return false;
        for (std::size_t i = 0; i < Count; ++i)
        {
            if (isValid(loaded[i]))
                values[i] = loaded[i];
        }
        return std::ranges::all_of(loaded, isValid);
    }

private:
    const CWoFileKey& m_key;
};

class SettingSaver
{
public:
    explicit SettingSaver(CWoFileKey& key) : m_key(key) {}

    template <typename T>
    void Number(std::string_view name, const T& value, const auto&... /*check*/)
    {
        if constexpr (sizeof(T) == sizeof(std::int64_t))
            m_key.SetQWORDValue(name, value);
        else
            m_key.SetDWORDValue(name, static_cast<std::int32_t>(value));
    }

    void Text(std::string_view name, const Guarded<std::string>& text) { m_key.SetStringValue(name, text.Get()); }

    bool Record(std::string_view name, const auto& record, const auto&... /*check*/)
    {
        m_key.SetRecord(name, record);
        return true;
    }

    template <typename T, std::size_t Count>
    bool Each(std::string_view name, std::span<T, Count> values, const auto&... /*check*/)
    {
        m_key.SetBinaryValue(name, AsBytes(values));
        return true;
    }

private:
    CWoFileKey& m_key;
};

} // namespace kiv::settings
