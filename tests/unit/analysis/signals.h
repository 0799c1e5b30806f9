// Test signals whose measurements are known by arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kiv::signals
{

using Codes = std::vector<std::int16_t>;

template <class LevelAt>
Codes Make(int count, LevelAt levelAt)
{
    Codes codes(static_cast<std::size_t>(count));
    for (int i = 0; std::int16_t& code : codes)
    {
        code = static_cast<std::int16_t>(std::lround(levelAt(i++)));
    }
    return codes;
}

/// Each period begins low and ends with `highFor` high samples; `delay` moves the wave to the right.
inline Codes Square(int count, int period, int highFor, int low = 0, int high = 1000, int delay = 0)
{
    return Make(count, [=](int i) { return i >= delay && (i - delay) % period >= period - highFor ? high : low; });
}

inline Codes Sine(int count, double period, double amplitude, double offset = 0)
{
    return Make(count, [=](int i) { return offset + amplitude * std::sin(2 * std::numbers::pi * i / period); });
}

} // namespace kiv::signals
