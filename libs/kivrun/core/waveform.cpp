#include "kivrun/core/waveform.h"

#include <bit>
#include <cmath>
#include <limits>

namespace kiv::sim
{
namespace
{

constexpr Phase kLastPhase = std::numeric_limits<Phase>::max();

int Sign(double value)
{
    return (value > 0) - (value < 0);
}

/// The same corners, plus those at which the line that joins two periods meets positions 0 and 1.
std::vector<Corner> CoverWholePeriod(std::span<const Corner> corners)
{
    const Corner& first = corners.front();
    const Corner& last = corners.back();
    const double gap = first.position + 1 - last.position;
    const double atBorder = gap > 0 ? std::lerp(last.mv, first.mv, (1 - last.position) / gap) : first.mv;

    std::vector<Corner> all{{0, atBorder}};
    all.insert(all.end(), corners.begin(), corners.end());
    all.push_back({1, atBorder});
    return all;
}

} // namespace

Phase ToPhase(long double periods)
{
    const long double fraction = periods - std::floor(periods);
    return fraction < 1 ? static_cast<Phase>(fraction * 0x1p64L) : 0;
}

double ToPeriods(Phase phase)
{
    return static_cast<double>(phase) * 0x1p-64;
}

Waveform::Waveform(std::span<const Corner> corners)
{
    BuildLines(CoverWholePeriod(corners));
    BuildIndex();
    FindTurns();
}

void Waveform::BuildLines(std::span<const Corner> corners)
{
    constexpr double kShortestLine = 1e-15;
    m_extremes = {corners.front().mv, corners.front().mv};
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
    {
        const Corner& from = corners[i];
        const Corner& to = corners[i + 1];
        const double length = to.position - from.position;
        const Phase first = m_lines.empty() ? 0 : ToPhase(from.position);
        if (length < kShortestLine || (!m_lines.empty() && first <= m_lines.back().first))
            continue;
        if (!m_lines.empty())
            m_lines.back().last = first - 1;
        m_lines.push_back({first, kLastPhase, from.mv, (to.mv - from.mv) / length, m_mean});
        m_mean += (from.mv + to.mv) / 2 * length;
        m_extremes.Include(from.mv);
        m_extremes.Include(to.mv);
    }
}

void Waveform::BuildIndex()
{
    const int bits = std::clamp(static_cast<int>(std::bit_width(m_lines.size())) + 1, 12, 20);
    m_indexShift = std::numeric_limits<Phase>::digits - bits;
    m_index.resize(std::size_t{1} << bits);
    std::uint32_t line = 0;
    for (std::size_t slot = 0; slot < m_index.size(); ++slot)
    {
        while (m_lines[line].last < Phase{slot} << m_indexShift)
            ++line;
        m_index[slot] = line;
    }
}

void Waveform::FindTurns()
{
    const Line* previous = &m_lines.back();
    for (const Line& line : m_lines)
    {
        if (Sign(line.slope) != Sign(previous->slope) || line.slope == 0)
            m_turns.push_back(line.first);
        previous = &line;
    }
}

double Waveform::AreaUpTo(Phase phase) const
{
    const Line& line = LineAt(phase);
    const double along = Along(line, phase);
    return line.area + (line.mv + line.slope * along / 2) * along;
}

double Waveform::MeanOver(Phase start, double periods) const
{
    // Below this the difference of two areas is rounding noise.
    constexpr double kShortestSpan = 1e-10;
    if (periods < kShortestSpan)
        return At(start);
    const double whole = std::floor(periods);
    const Phase end = start + static_cast<Phase>((periods - whole) * 0x1p63) * 2;
    const double wraps = whole + (end < start ? 1 : 0);
    return (wraps * m_mean + AreaUpTo(end) - AreaUpTo(start)) / periods;
}

Range Waveform::ExtremesOver(Phase start, double periods) const
{
    if (periods >= 1)
        return m_extremes;
    const Phase span = static_cast<Phase>(periods * 0x1p63) * 2;
    Range range{At(start), At(start)};
    range.Include(At(start + span));

    const auto next = static_cast<std::size_t>(std::ranges::lower_bound(m_turns, start) - m_turns.begin());
    for (std::size_t i = 0; i < m_turns.size(); ++i)
    {
        const Phase turn = m_turns[(next + i) % m_turns.size()];
        if (turn - start > span)
            break;
        range.Include(At(turn));
    }
    return range;
}

std::vector<Crossing> Waveform::Crossings(double levelMv) const
{
    std::vector<Crossing> crossings;
    if (levelMv <= m_extremes.minimum || levelMv >= m_extremes.maximum)
        return crossings;

    for (std::size_t i = 0; i < m_lines.size(); ++i)
    {
        const Line& line = m_lines[i];
        const bool endsAbove = m_lines[(i + 1) % m_lines.size()].mv > levelMv;
        if ((line.mv > levelMv) == endsAbove)
            continue;
        // A line that does not get there itself is followed by a vertical step.
        const double length = ToPeriods(line.last - line.first);
        const double along = line.slope != 0 ? (levelMv - line.mv) / line.slope : length;
        const bool onLine = along >= 0 && along < length;
        crossings.push_back({onLine ? line.first + ToPhase(along) : line.last, endsAbove});
    }
    return crossings;
}

} // namespace kiv::sim
