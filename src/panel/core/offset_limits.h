// How far an on-board unit can shift a channel.
#pragma once

#include <cstdint>

namespace kiv
{

/// The largest offset either way, in microvolts at the input, for a range in millivolts per division.
constexpr std::int32_t OffsetLimit(std::int32_t voltDiv)
{
    if (voltDiv >= 2000)
        return 150'000'000;
    return voltDiv >= 200 ? 15'000'000 : 1'500'000;
}

} // namespace kiv
