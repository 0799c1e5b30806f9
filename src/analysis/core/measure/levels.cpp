// Extremes, means and root mean squares.
#include "analysis/core/measure/routines.h"

#include "analysis/core/measure/code_scans.h"
#include "base/arithmetic.h"

#include <cmath>
#include <limits>

namespace kiv
{
namespace
{

constexpr std::int64_t kAboveAll = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kBelowAll = -kAboveAll;

/// High-resolution converters mark an overdriven input with codes of this magnitude or more; those are no extremes.
std::int64_t OverRangeLimit(const ChannelPass& pass)
{
    constexpr int kFirstMarkingBits = 13;
    constexpr int kWidestBits = 32;
    if (pass.converterBits < kFirstMarkingBits || pass.converterBits > kWidestBits)
    {
        return kAboveAll;
    }
    return (std::int64_t{1} << pass.converterBits) * pass.x.UnitsPerCode();
}

/// The whole code nearest to 0 V, in sample units: sums of squares about it are exact in integers.
std::int64_t ZeroOrigin(const ChannelPass& pass)
{
    return std::int64_t{SaturateCast<std::int16_t>(pass.scale.calibration.CodeOf(0))} * pass.x.UnitsPerCode();
}

struct Levels
{
    std::int64_t max = kBelowAll;
    std::int64_t min = kAboveAll;
    SampleSums sums;

    [[nodiscard]] bool HasMax() const { return max != kBelowAll; }
    [[nodiscard]] bool HasMin() const { return min != kAboveAll; }
    [[nodiscard]] std::int64_t Mean() const { return sums.sum / sums.count; }
};

/// The sums about `origin` of `count` codes, from their own sums: (c - o)^2 = c^2 - 2oc + o^2, which unsigned
/// arithmetic keeps exact whatever it passes through on the way.
SampleSums SumsAbout(const CodeTotals& totals, int count, std::int64_t origin)
{
    const auto shift = static_cast<std::uint64_t>(origin);
    const std::uint64_t squares = totals.squares - 2 * shift * static_cast<std::uint64_t>(totals.sum) +
                                  static_cast<std::uint64_t>(count) * shift * shift;
    return {count, totals.sum, squares, origin};
}

/// The extremes and the sums in one scan: the RMS needs no scan of its own.
Levels ScanLevels(const ChannelPass& pass)
{
    const std::int64_t limit = OverRangeLimit(pass);
    const std::int64_t origin = ZeroOrigin(pass);
    if (!pass.x.IsWide() && pass.step == 1)
    {
        const CodeTotals totals = TotalCodes(pass.x.Codes(pass.gate), 1 - limit, limit - 1);
        return {totals.highest ? std::int64_t{*totals.highest} : kBelowAll,
                totals.lowest ? std::int64_t{*totals.lowest} : kAboveAll,
                SumsAbout(totals, pass.gate.Length(), origin)};
    }
    std::int64_t max = kBelowAll;
    std::int64_t min = kAboveAll;
    std::int64_t sum = 0;
    std::uint64_t squares = 0;
    pass.x.ForEach(pass.gate, pass.step, [&](std::int64_t value) {
        sum += value;
        const std::int64_t level = value - origin;
        squares += static_cast<std::uint64_t>(level * level);
        if (value > max && value < limit)
        {
            max = value;
        }
        if (value < min && value > -limit)
        {
            min = value;
        }
    });
    return {max, min, {pass.gate.Visited(pass.step), sum, squares, origin}};
}

SampleSums SumOver(const ChannelPass& pass, SampleRange range, int step)
{
    if (!pass.x.IsWide() && step == 1)
    {
        constexpr std::int64_t kEveryCode = std::numeric_limits<std::int64_t>::max();
        return SumsAbout(TotalCodes(pass.x.Codes(range), -kEveryCode, kEveryCode), range.Length(), ZeroOrigin(pass));
    }
    SampleSums sums{.count = range.Visited(step), .origin = ZeroOrigin(pass)};
    pass.x.ForEach(range, step, [&sums](std::int64_t value) {
        sums.sum += value;
        const std::int64_t level = value - sums.origin;
        sums.squares += static_cast<std::uint64_t>(level * level);
    });
    return sums;
}

/// About 0 V, in whole microvolts.
double RootMeanSquare(const ChannelPass& pass, const SampleSums& sums)
{
    // What is left of the offset below a whole code comes last.
    const double count = sums.count;
    const std::int64_t sumOfLevels = sums.sum - sums.count * sums.origin;
    const double rest = pass.scale.calibration.CodeOf(0) * pass.x.UnitsPerCode() - static_cast<double>(sums.origin);
    const double meanSquare =
        (static_cast<double>(sums.squares) - 2 * rest * static_cast<double>(sumOfLevels)) / count + rest * rest;
    const double codes = std::sqrt(std::abs(meanSquare)) / pass.x.UnitsPerCode();
    return std::trunc(codes * std::abs(pass.scale.MicrovoltsPerCode()));
}

} // namespace

bool AnalyseLevels(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    const Levels levels = ScanLevels(pass);
    pass.gateSums = levels.sums;

    record[MeasType::Mean].Set(static_cast<double>(levels.Mean()));
    if (levels.HasMax())
    {
        record[MeasType::Max].Set(static_cast<double>(levels.max));
    }
    if (levels.HasMin())
    {
        record[MeasType::Min].Set(static_cast<double>(levels.min));
    }
    if (!levels.HasMax() || !levels.HasMin())
    {
        return false; // overdriven throughout
    }

    record.shape.max = levels.max;
    record.shape.min = levels.min;
    record.shape.mean = levels.Mean();
    record.shape.bFlat = levels.max - levels.min < pass.LeastSwing();
    if (record.shape.bFlat)
    {
        const std::int64_t middle = (levels.max + levels.min) / 2;
        record[MeasType::High].Set(static_cast<double>(levels.max));
        record[MeasType::Low].Set(static_cast<double>(levels.min));
        record[MeasType::Mid].Set(static_cast<double>(middle));
    }
    return !record.shape.bFlat;
}

void AnalyseCycleMean(ChannelPass& pass)
{
    const SignalShape& shape = pass.record.shape;
    if (shape.bPeriodFound)
    {
        // Every sample counts here: one period may be shorter than the step. The cycle RMS takes the same sums.
        pass.periodSums = SumOver(pass, shape.period, 1);
        const std::int64_t mean = pass.periodSums->sum / pass.periodSums->count;
        pass.record[MeasType::CycleMean].Set(static_cast<double>(mean));
    }
}

void MeasRms(ChannelPass& pass)
{
    const SampleSums sums = pass.gateSums ? *pass.gateSums : SumOver(pass, pass.gate, pass.step);
    pass.record[MeasType::Vrms].Set(RootMeanSquare(pass, sums));
}

void MeasCycleRms(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    if (record.shape.bPeriodFound)
    {
        const SampleSums sums = pass.periodSums ? *pass.periodSums : SumOver(pass, record.shape.period, 1);
        record[MeasType::CycleVrms].Set(RootMeanSquare(pass, sums));
    }
    else if (record[MeasType::Vrms].bValid)
    {
        record[MeasType::CycleVrms].Set(record[MeasType::Vrms].dRaw);
    }
}

} // namespace kiv
