#include "kivrun/core/settings.h"

#include <algorithm>

namespace kiv::sim
{
namespace
{

std::int64_t ConverterClock(int adcBits, bool oneChannelPerUnit)
{
    if (adcBits > 12)
        return 100'000'000;
    if (adcBits == 12)
        return 250'000'000;
    return oneChannelPerUnit ? 1'000'000'000 : 500'000'000;
}

} // namespace

std::int64_t OnBoardSampleRate(std::int64_t wanted, int adcBits, bool oneChannelPerUnit)
{
    const std::int64_t clock = ConverterClock(adcBits, oneChannelPerUnit);
    std::int64_t best = 1;
    for (std::int64_t twos = 1; clock % twos == 0; twos *= 2)
    {
        for (std::int64_t rate = twos; clock % rate == 0 && rate <= wanted; rate *= 5)
            best = std::max(best, rate);
    }
    return best;
}

std::int32_t LimitOffset(std::int32_t offsetUv, std::int32_t voltDivMv)
{
    std::int32_t limitUv = 15'000'000;
    if (voltDivMv >= 2000)
        limitUv = 150'000'000;
    else if (voltDivMv < 200)
        limitUv = 1'500'000;
    return std::clamp(offsetUv, -limitUv, limitUv);
}

} // namespace kiv::sim
