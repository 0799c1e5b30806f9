// The statistics of one measurement over successive frames.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace kiv
{

/// The extremes cover every value since the last reset; average and deviation cover a sliding window.
class MeasStatistics
{
public:
    /// Starts averaging afresh over the last `depth` values; with a depth below 1, over all values since the reset.
    void StartAveraging(int depth);
    /// From now on only the extremes are kept.
    void StopAveraging() { m_averaging = false; }
    [[nodiscard]] bool IsAveraging() const { return m_averaging; }

    void Add(double value);
    /// Lets the extremes take in a value that does not count for the average.
    void Widen(double value);
    void Reset();

    /// Infinite until there is a value.
    [[nodiscard]] double Max() const { return m_max; }
    [[nodiscard]] double Min() const { return m_min; }

    /// The number of values behind Average() and StdDev().
    [[nodiscard]] int Count() const { return m_moments.count; }
    [[nodiscard]] double Average() const { return m_moments.mean; }
    /// The population standard deviation.
    [[nodiscard]] double StdDev() const;

private:
    /// Welford's running moments. Unlike a sum of squares they do not cancel on large, steady values.
    struct Moments
    {
        int count = 0;
        double mean = 0;
        double squaredDeviations = 0;

        void Add(double value);
    };

    void Remember(double value);
    void ClearWindow();

    double m_max = -std::numeric_limits<double>::infinity();
    double m_min = std::numeric_limits<double>::infinity();
    bool m_averaging = false;
    std::size_t m_depth = 0;
    std::vector<double> m_history; ///< A ring once it has grown to m_depth values.
    std::size_t m_oldest = 0;
    Moments m_moments;
};

} // namespace kiv
