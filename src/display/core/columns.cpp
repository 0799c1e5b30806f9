#include "display/core/columns.h"

#include "display/core/extremes.h"
#include "display/core/row_scale.h"

#include <algorithm>
#include <limits>
#include <ranges>

namespace kiv
{
namespace
{

/// Indexes count the visited values of a run from 0.
using Index = std::int64_t;

struct ValueRange
{
    void Include(double value)
    {
        min = std::min(min, value);
        max = std::max(max, value);
    }

    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
};

class RunReader
{
public:
    explicit RunReader(const SampleRun& run) : m_run(run), m_converters(run.partner ? 2 : 1) {}

    Index Count() const { return (std::ssize(m_run.own.codes) * m_converters + m_run.step - 1) / m_run.step; }

    double Value(Index index) const
    {
        const Converter& converter = ConverterOf(index);
        return converter.Millivolts(converter.codes[PositionOf(index)]);
    }

    /// Of the values from `begin` up to but without `end`. Only the extreme codes of each converter are converted.
    ValueRange Range(Index begin, Index end) const
    {
        ValueRange range;
        for (Index first = begin; first < std::min(end, begin + m_converters); ++first)
        {
            const Index last = end - 1 - (end - 1 - first) % m_converters;
            const Converter& converter = ConverterOf(first);
            const auto codes = converter.codes.first(PositionOf(last) + 1).subspan(PositionOf(first));
            const CodeExtremes extremes = FindExtremes(codes, static_cast<std::size_t>(m_run.step));
            range.Include(converter.Millivolts(extremes.min));
            range.Include(converter.Millivolts(extremes.max));
        }
        return range;
    }

private:
    const Converter& ConverterOf(Index index) const { return index % m_converters == 0 ? m_run.own : *m_run.partner; }
    std::size_t PositionOf(Index index) const { return static_cast<std::size_t>(index * m_run.step / m_converters); }

    const SampleRun& m_run;
    int m_converters;
};

/// The index after the last value in the column of `begin`.
Index EndOfColumn(const ColumnAxis& axis, Index begin, Index count)
{
    // Cutting towards zero makes the origin's column the widest, at two pixels.
    const Index mostValues = SaturateCast<int>(2 / axis.pitch + 2);
    const int column = axis.ColumnOf(begin);
    const auto candidates =
        std::views::iota(SaturateCast<int>(begin), SaturateCast<int>(std::min(count, begin + mostValues)));
    const auto end = std::ranges::partition_point(candidates, [&](int i) { return axis.ColumnOf(i) == column; });
    return begin + (end - candidates.begin());
}

} // namespace

bool Converter::operator==(const Converter& other) const
{
    return codes.data() == other.codes.data() && codes.size() == other.codes.size() && zeroCode == other.zeroCode &&
           gainMv == other.gainMv && baseMv == other.baseMv;
}

int ColumnAxis::ColumnOf(std::int64_t index) const
{
    const double distance = start + static_cast<double>(index) * pitch;
    return origin + WholePixels(distance >= 0 || alwaysAddHalf ? distance + 0.5 : distance);
}

void ReduceToColumns(const SampleRun& run, const ColumnAxis& axis, Trace& trace)
{
    trace.clear();
    const RunReader reader(run);
    const Index count = reader.Count();
    for (Index begin = 0; begin < count;)
    {
        const Index end = EndOfColumn(axis, begin, count);
        const int x = axis.ColumnOf(begin);
        const ValueRange range = reader.Range(begin, end);
        trace.insert(trace.end(),
                     {{x, reader.Value(begin)}, {x, range.max}, {x, range.min}, {x, reader.Value(end - 1)}});
        begin = end;
    }
}

int OddStep(double stride)
{
    return std::max(SaturateCast<int>(stride), 1) | 1;
}

int QuickDrawStep(double valuesPerColumn)
{
    // Not a round number, so that the step does not beat with signals of round frequencies.
    constexpr double kValuesKept = 9.7;
    return OddStep(valuesPerColumn / kValuesKept);
}

} // namespace kiv
