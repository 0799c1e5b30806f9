#include "analysis/core/measure/value_texts.h"

#include "base/format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace kiv
{
namespace
{

struct Prefix
{
    double from; ///< The least magnitude that takes this prefix.
    double divisor;
    std::string_view text;
};

// Each table runs from the largest prefix down and ends with one that takes every value.
constexpr std::array<Prefix, 3> kMicro{{{1e6, 1e6, ""}, {1e3, 1e3, "m"}, {0, 1, "u"}}};
constexpr std::array<Prefix, 4> kNano{{{1e9, 1e9, ""}, {1e6, 1e6, "m"}, {1e3, 1e3, "u"}, {0, 1, "n"}}};
constexpr std::array<Prefix, 3> kCounts{{{1e9, 1e9, "G"}, {1e6, 1e6, "M"}, {0, 1e3, "K"}}};
/// A frequency that would round to "1000.00" takes the next prefix.
constexpr std::array<Prefix, 4> kHertz{
    {{1e9 - 5000, 1e9, "G"}, {1e6 - 5, 1e6, "M"}, {1e3 - 0.005, 1e3, "K"}, {0, 1, ""}}};

std::string FormatPrefix(double value, std::span<const Prefix> prefixes, std::string_view unit)
{
    const Prefix& prefix =
        *std::ranges::find_if(prefixes, [value](const Prefix& p) { return std::abs(value) >= p.from; });
    return Format("%.2f %s%s", value / prefix.divisor, prefix.text, unit);
}

} // namespace

std::string FormatMeasValue(MeasUnitKind kind, double value, bool inAmperes)
{
    if (!std::isfinite(value))
    {
        return std::string(kNoMeasValue);
    }
    switch (kind)
    {
    case MeasUnitKind::Volt:
        return FormatPrefix(value, kMicro, inAmperes ? "A" : "V");
    case MeasUnitKind::Frequency:
        return value > 0 ? FormatPrefix(value, kHertz, "Hz") : std::string(kNoMeasValue);
    case MeasUnitKind::Time:
        return FormatPrefix(value, kNano, "s");
    case MeasUnitKind::Percent:
        return Format("%.2f%%", value);
    case MeasUnitKind::Degree:
        return Format("%.2f°", value);
    }
    return "NA";
}

std::string FormatCount(int count)
{
    return count < 1000 ? Format("%d ", count) : FormatPrefix(count, kCounts, "");
}

} // namespace kiv
