#include "acquisition/core/autoset/pulse_scan.h"

#include <algorithm>

namespace kiv
{

PulseScan ScanPulses(std::span<const std::int16_t> codes, double level, double hysteresis)
{
    constexpr double kClearlyHighCodes = 20;

    PulseScan scan{.shortestRun = std::ssize(codes)};
    if (codes.empty())
        return scan;
    bool high = codes.front() > level + kClearlyHighCodes;
    std::int64_t run = 0;
    const auto endRun = [&] {
        std::int64_t& longest = high ? scan.longestHighRun : scan.longestLowRun;
        longest = std::max(longest, run);
    };
    for (const std::int16_t code : codes)
    {
        if (high ? code < level - hysteresis : code > level + hysteresis)
        {
            endRun();
            (high ? scan.highSamples : scan.lowSamples) += run;
            // The frame cuts the first run short, so it says nothing about the bit time.
            if (scan.transitions++ > 0)
                scan.shortestRun = std::min(scan.shortestRun, run);
            high = !high;
            run = 0;
        }
        ++run;
    }
    endRun();
    return scan;
}

} // namespace kiv
