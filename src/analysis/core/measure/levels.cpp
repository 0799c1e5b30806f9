// Extremes, means and root mean squares.
#include "analysis/core/measure/routines.h"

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

struct Levels
{
    std::int64_t max = kBelowAll;
    std::int64_t min = kAboveAll;
    std::int64_t mean = 0;

    [[nodiscard]] bool HasMax() const { return max != kBelowAll; }
    [[nodiscard]] bool HasMin() const { return min != kAboveAll; }
};

Levels ScanLevels(const ChannelPass& pass)
{
    const std::int64_t limit = OverRangeLimit(pass);
    std::int64_t max = kBelowAll;
    std::int64_t min = kAboveAll;
    std::int64_t sum = 0;
    pass.x.ForEach(pass.gate, pass.step, [&](std::int64_t value) {
        sum += value;
        if (value > max && value < limit)
        {
            max = value;
        }
        if (value < min && value > -limit)
        {
            min = value;
        }
    });
    return {max, min, sum / pass.gate.Visited(pass.step)};
}

/// About 0 V, in whole microvolts.
double RootMeanSquare(const ChannelPass& pass, SampleRange range, int step)
{
    // The sums are exact in integers when taken about the code nearest to 0 V; what is left of the offset comes last.
    const double zeroCode = pass.scale.calibration.CodeOf(0);
    const std::int64_t origin = std::int64_t{SaturateCast<std::int16_t>(zeroCode)} * pass.x.UnitsPerCode();
    std::int64_t sum = 0;
    std::uint64_t sumOfSquares = 0;
    pass.x.ForEach(range, step, [&](std::int64_t value) {
        const std::int64_t level = value - origin;
        sum += level;
        sumOfSquares += static_cast<std::uint64_t>(level * level);
    });

    const double count = range.Visited(step);
    const double rest = zeroCode * pass.x.UnitsPerCode() - static_cast<double>(origin);
    const double meanSquare =
        (static_cast<double>(sumOfSquares) - 2 * rest * static_cast<double>(sum)) / count + rest * rest;
    const double codes = std::sqrt(std::abs(meanSquare)) / pass.x.UnitsPerCode();
    return std::trunc(codes * std::abs(pass.scale.MicrovoltsPerCode()));
}

} // namespace

bool AnalyseLevels(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    const Levels levels = ScanLevels(pass);

    record[MeasType::Mean].Set(static_cast<double>(levels.mean));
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
    record.shape.mean = levels.mean;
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
        std::int64_t sum = 0;
        pass.x.ForEach(shape.period, 1, [&sum](std::int64_t value) { sum += value; });
        const std::int64_t mean = sum / shape.period.Length();
        pass.record[MeasType::CycleMean].Set(static_cast<double>(mean));
    }
}

void MeasRms(ChannelPass& pass)
{
    pass.record[MeasType::Vrms].Set(RootMeanSquare(pass, pass.gate, pass.step));
}

void MeasCycleRms(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    if (record.shape.bPeriodFound)
    {
        // Every sample counts here: one period may be shorter than the step.
        record[MeasType::CycleVrms].Set(RootMeanSquare(pass, record.shape.period, 1));
    }
    else if (record[MeasType::Vrms].bValid)
    {
        record[MeasType::CycleVrms].Set(record[MeasType::Vrms].dRaw);
    }
}

} // namespace kiv
