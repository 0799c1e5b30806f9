// Periods and pulses: frequency, period, jitter, duties and widths.
#include "analysis/core/measure/routines.h"

#include "analysis/core/measure/code_scans.h"

#include <array>
#include <cmath>
#include <vector>

namespace kiv
{
namespace
{

enum class Side
{
    Unknown,
    Above,
    Below
};

/// The hysteresis band from 30 % to 70 % of a swing. Only passing all of it counts as a crossing.
class Band
{
public:
    Band(double middle, std::int64_t swing)
        : m_low(static_cast<std::int64_t>(middle - kHalfWidth * static_cast<double>(swing))),
          m_high(static_cast<std::int64_t>(middle + kHalfWidth * static_cast<double>(swing)))
    {
    }

    /// Unknown inside the band.
    [[nodiscard]] Side SideOf(std::int64_t value) const
    {
        if (value > m_high)
        {
            return Side::Above;
        }
        return value < m_low ? Side::Below : Side::Unknown;
    }

private:
    static constexpr double kHalfWidth = 0.2;

    std::int64_t m_low;
    std::int64_t m_high;
};

struct Crossings
{
    static constexpr std::size_t kPerPulse = 2;
    static constexpr std::size_t kPerPeriod = 3;

    std::array<int, kPerPeriod> positions{};
    std::size_t count = 0;
    Side finalSide = Side::Unknown;

    [[nodiscard]] bool SpanAPeriod() const { return count == kPerPeriod; }
    [[nodiscard]] SampleRange Period() const { return {positions.front(), positions.back()}; }
};

/// The first three crossings of the band, each at the earliest sample of its step that is past the band.
Crossings FindCrossings(const MeasSamples& x, Band band, SampleRange range, int step)
{
    Crossings found;
    Side side = Side::Unknown;
    const auto isLast = [&](int index, std::int64_t value) {
        const Side now = band.SideOf(value);
        if (now == Side::Unknown || now == side)
        {
            return false;
        }
        if (side != Side::Unknown)
        {
            int earliest = index;
            while (earliest > index - step + 1 && band.SideOf(x[earliest - 1]) == now)
            {
                --earliest;
            }
            found.positions[found.count++] = earliest;
        }
        side = now;
        return found.SpanAPeriod();
    };
    // A stretch within the band, or on the side last seen, crosses nothing.
    const auto isQuiet = [&](MeasSamples::Bounds block, std::int64_t /*last*/) {
        const Side lowest = band.SideOf(block.lowest);
        return lowest == band.SideOf(block.highest) && (lowest == Side::Unknown || lowest == side);
    };
    if (step == 1)
    {
        x.FindPastQuiet(range, isQuiet, isLast);
    }
    else
    {
        x.Find(range, step, isLast);
    }
    found.finalSide = side;
    return found;
}

struct CrossingTimes
{
    std::vector<double> rising;
    std::vector<double> falling;
};

/// Every crossing of the middle between the extremes, in fractional samples.
CrossingTimes CollectCrossings(const ChannelPass& pass)
{
    const SignalShape& shape = pass.record.shape;
    const std::int64_t middle = (shape.max + shape.min) / 2;
    const Band band(static_cast<double>(middle), shape.max - shape.min);

    CrossingTimes times;
    Side side = Side::Unknown;
    int lastOutside = 0;
    pass.x.Find(pass.gate, 1, [&](int index, std::int64_t value) {
        const Side now = band.SideOf(value);
        if (now == Side::Unknown)
        {
            return false;
        }
        if (side != Side::Unknown && now != side)
        {
            const std::int64_t from = pass.x[lastOutside];
            const double fraction = static_cast<double>(middle - from) / static_cast<double>(value - from);
            (now == Side::Above ? times.rising : times.falling)
                .push_back(lastOutside + fraction * (index - lastOutside));
        }
        side = now;
        lastOutside = index;
        return false;
    });
    return times;
}

/// Frequency, Period and the jitter from two or more rising crossings.
void MeasureAllPeriods(ChannelPass& pass, const std::vector<double>& rising)
{
    MeasChannelRecord& record = pass.record;
    MeasStatistics& periods = record[MeasType::Period].statistics;
    for (std::size_t i = 1; i < rising.size(); ++i)
    {
        periods.Widen(rising[i] - rising[i - 1]);
    }
    record[MeasType::Frequency].statistics.Widen(pass.samplesPerSecond / periods.Min());
    record[MeasType::Frequency].statistics.Widen(pass.samplesPerSecond / periods.Max());

    const double meanPeriod = (rising.back() - rising.front()) / static_cast<double>(rising.size() - 1);
    record[MeasType::Period].Set(meanPeriod);
    record[MeasType::Frequency].Set(pass.samplesPerSecond / meanPeriod, record.shape.period);
    record[MeasType::PeriodJitter].Set(periods.Max() - periods.Min());
}

void SetPeriod(SignalShape& shape, SampleRange period)
{
    shape.period = period;
    shape.bPeriodFound = true;
    shape.bRisingSeen = true;
    shape.bFallingSeen = true;
}

} // namespace

void CheckPeriod(ChannelPass& pass)
{
    SignalShape& shape = pass.record.shape;
    const Band band(static_cast<double>(shape.iTopCode + shape.iBaseCode) / 2, shape.Amplitude());

    Crossings crossings = FindCrossings(pass.x, band, pass.gate, pass.step);
    if (crossings.SpanAPeriod() && pass.step > 1)
    {
        // If whole periods lie between these crossings, the step aliased the signal.
        const Crossings finer = FindCrossings(pass.x, band, crossings.Period(), 1);
        if (finer.SpanAPeriod())
        {
            crossings = finer;
        }
    }

    if (crossings.SpanAPeriod())
    {
        SetPeriod(shape, crossings.Period());
    }
    else if (crossings.count == Crossings::kPerPulse)
    {
        shape.bRisingSeen = crossings.finalSide == Side::Below;
        shape.bFallingSeen = crossings.finalSide == Side::Above;
    }
}

void CheckPeriodMulti(ChannelPass& pass)
{
    SignalShape& shape = pass.record.shape;
    const auto [rising, falling] = CollectCrossings(pass);
    if (rising.size() >= 2)
    {
        SetPeriod(shape, {static_cast<int>(std::lround(rising[0])), static_cast<int>(std::lround(rising[1]))});
        MeasureAllPeriods(pass, rising);
    }
    else if (!rising.empty() && !falling.empty())
    {
        shape.bFallingSeen = falling.front() <= rising.front();
        shape.bRisingSeen = !shape.bFallingSeen;
    }
}

void MeasPeriod(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    if (!record.shape.bPeriodFound)
    {
        return;
    }
    // The period ends where the signal is back at the level of its first sample.
    const auto [start, end] = record.shape.period;
    const std::int64_t before = pass.x[end - 1];
    const std::int64_t slope = pass.x[end] - before;
    const double fraction = slope == 0 ? 0 : static_cast<double>(pass.x[start] - before) / static_cast<double>(slope);
    const double period = end - 1 + fraction - start;
    if (period > 0)
    {
        record[MeasType::Period].Set(period);
        record[MeasType::Frequency].Set(pass.samplesPerSecond / period);
    }
}

void MeasPulse(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    const SignalShape& shape = record.shape;
    const bool measuredAlready = record[MeasType::PositiveWidth].bValid || record[MeasType::NegativeWidth].bValid;
    if (measuredAlready || (!shape.bRisingSeen && !shape.bFallingSeen))
    {
        return;
    }

    // One period is counted sample by sample, since it may be hardly longer than the step.
    const SampleRange range = shape.bPeriodFound ? shape.period : pass.gate;
    const int step = shape.bPeriodFound ? 1 : pass.step;
    const std::int64_t threshold = (shape.iTopCode + shape.iBaseCode) / 2;
    int above = 0;
    if (!pass.x.IsWide() && step == 1)
    {
        above = CountAbove(pass.x.Codes(range), threshold);
    }
    else
    {
        pass.x.ForEach(range, step, [&](std::int64_t value) { above += value > threshold ? 1 : 0; });
    }
    const int below = range.Visited(step) - above;

    if (shape.bPeriodFound)
    {
        record[MeasType::PositiveDuty].Set(100.0 * above / range.Length());
        record[MeasType::NegativeDuty].Set(100.0 * below / range.Length());
    }
    if (shape.bRisingSeen)
    {
        record[MeasType::PositiveWidth].Set(static_cast<double>(above) * step);
    }
    if (shape.bFallingSeen)
    {
        record[MeasType::NegativeWidth].Set(static_cast<double>(below) * step);
    }
}

} // namespace kiv
