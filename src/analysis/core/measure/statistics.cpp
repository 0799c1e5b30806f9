#include "analysis/core/measure/statistics.h"

#include <algorithm>
#include <cmath>

namespace kiv
{

void MeasStatistics::Moments::Add(double value)
{
    ++count;
    const double deviation = value - mean;
    mean += deviation / count;
    squaredDeviations += deviation * (value - mean);
}

void MeasStatistics::StartAveraging(int depth)
{
    m_averaging = true;
    m_depth = static_cast<std::size_t>(std::max(depth, 0));
    ClearWindow();
}

void MeasStatistics::Add(double value)
{
    Widen(value);
    if (!m_averaging)
    {
        return;
    }
    if (m_depth == 0)
    {
        m_moments.Add(value);
        return;
    }
    // Starting over from the ring leaves no trace of the values that have left the window.
    Remember(value);
    m_moments = {};
    for (const double kept : m_history)
    {
        m_moments.Add(kept);
    }
}

void MeasStatistics::Widen(double value)
{
    m_max = std::max(m_max, value);
    m_min = std::min(m_min, value);
}

void MeasStatistics::Reset()
{
    m_max = -std::numeric_limits<double>::infinity();
    m_min = std::numeric_limits<double>::infinity();
    ClearWindow();
}

double MeasStatistics::StdDev() const
{
    return m_moments.count > 0 ? std::sqrt(m_moments.squaredDeviations / m_moments.count) : 0;
}

void MeasStatistics::Remember(double value)
{
    if (m_history.size() < m_depth)
    {
        m_history.push_back(value);
        return;
    }
    m_history[m_oldest] = value;
    m_oldest = (m_oldest + 1) % m_depth;
}

void MeasStatistics::ClearWindow()
{
    m_history.clear();
    m_oldest = 0;
    m_moments = {};
}

} // namespace kiv
