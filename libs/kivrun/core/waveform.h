// One period of a signal as straight lines between corners. Every simulated signal has this one form, so sampling,
// filtering and triggering are each written once, and are exact.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kiv::sim
{

/// A place within a period. The whole period is 2^64, so that sums wrap around as the signal does.
using Phase = std::uint64_t;

/// The phase that a number of periods, whole ones dropped, comes to.
Phase ToPhase(long double periods);
/// The part of a period (0..1) that a phase stands for.
double ToPeriods(Phase phase);

struct Corner
{
    double position; ///< 0..1, in periods
    double mv;
};

struct Range
{
    double minimum;
    double maximum;

    double Swing() const { return maximum - minimum; }
    double Middle() const { return (minimum + maximum) / 2; }
    void Include(double value)
    {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
};

struct Crossing
{
    Phase phase;
    bool rising;
};

/// Immutable. All values are in millivolts.
class Waveform
{
public:
    /// At least one corner, in ascending position. The last is joined to the first of the next period.
    explicit Waveform(std::span<const Corner> corners);

    double At(Phase phase) const
    {
        const Line& line = LineAt(phase);
        return line.mv + line.slope * Along(line, phase);
    }

    double Mean() const { return m_mean; }
    Range Extremes() const { return m_extremes; }

    /// The mean and the extremes over `periods` from `start` on.
    double MeanOver(Phase start, double periods) const;
    Range ExtremesOver(Phase start, double periods) const;

    /// Where the waveform passes through a level, in ascending phase. Touching the level is not passing it.
    std::vector<Crossing> Crossings(double levelMv) const;

private:
    struct Line
    {
        Phase first; ///< the phases that the line covers, both inclusive
        Phase last;
        double mv;
        double slope; ///< per period
        double area;  ///< the integral over all lines before this one
    };

    static double Along(const Line& line, Phase phase)
    {
        // Converting a signed number is several times faster.
        return static_cast<double>(static_cast<std::int64_t>((phase - line.first) >> 1)) * 0x1p-63;
    }

    const Line& LineAt(Phase phase) const
    {
        const Line* line = m_lines.data() + m_index[static_cast<std::size_t>(phase >> m_indexShift)];
        while (phase > line->last)
            ++line;
        return *line;
    }

    void BuildLines(std::span<const Corner> corners);
    void BuildIndex();
    void FindTurns();
    double AreaUpTo(Phase phase) const;

    std::vector<Line> m_lines;
    std::vector<std::uint32_t> m_index; ///< by the top bits of a phase: the first line that can hold it
    int m_indexShift = 0;
    std::vector<Phase> m_turns; ///< the corners at which the direction changes
    double m_mean = 0;
    Range m_extremes{};
};

} // namespace kiv::sim
