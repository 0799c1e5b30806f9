#include "acquisition/core/calibration/converter_search.h"

#include "acquisition/core/calibration/sample_levels.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kiv
{
namespace
{

constexpr std::int32_t kOffsetVoltDiv = 500;
constexpr int kLowestOffsetCode = 800;
constexpr int kHighestOffsetCode = 2400;
constexpr int kOffsetCodeStep = 400;

PerInput<double> MeansAt(CalibrationBench& bench, PerInput<std::int32_t> offsetCodes)
{
    constexpr int kOutOfTheWayLevel = 520;
    constexpr std::size_t kFirstSample = 100;
    constexpr std::size_t kSampleCount = 1848;
    bench.SetOffsets(offsetCodes);
    bench.CaptureCalibrationFrame({.voltDivs = {kOffsetVoltDiv, kOffsetVoltDiv}, .level = kOutOfTheWayLevel});
    return {TrimmedMean(bench.Codes(0).subspan(kFirstSample, kSampleCount)),
            TrimmedMean(bench.Codes(1).subspan(kFirstSample, kSampleCount))};
}

/// The straight line through the first and the last reading of an offset converter that are not clipped.
class OffsetFit
{
public:
    void Add(int code, double mean)
    {
        constexpr double kLargestUnclippedMean = 500;
        if (std::abs(mean) > kLargestUnclippedMean)
            return;
        m_last = {code, mean};
        m_first = m_first.value_or(m_last);
    }

    /// Converter codes per sample code.
    double Slope() const
    {
        if (!m_first || m_last.mean == m_first->mean)
            throw CalibrationFailure();
        return (m_last.code - m_first->code) / (m_last.mean - m_first->mean);
    }

    double ZeroCode() const
    {
        const double slope = Slope();
        const double code = m_first->code - m_first->mean * slope;
        if (code < kLowestOffsetCode || code > kHighestOffsetCode)
            throw CalibrationFailure();
        return code;
    }

private:
    struct Reading
    {
        int code = 0;
        double mean = 0;
    };

    std::optional<Reading> m_first;
    Reading m_last;
};

/// Closes in on the zero of one channel: by the slope while it is far, then in single codes until the mean changes
/// sign.
class OffsetRefinement
{
public:
    explicit OffsetRefinement(const OffsetFit& fit) : m_code(fit.ZeroCode()), m_slope(fit.Slope()) {}

    std::int32_t Code() const { return static_cast<std::int32_t>(m_code); }
    bool IsDone() const { return m_done; }

    void Follow(double mean)
    {
        constexpr double kNearZero = 0.5;
        const bool isNear = std::abs(mean) < kNearZero;
        const int towardZero = (mean > 0) == (m_slope > 0) ? -1 : 1;
        m_done = m_done || (isNear && m_lastSingleStep == -towardZero);
        if (m_done)
            return;
        if (isNear)
            m_lastSingleStep = towardZero;
        m_code += isNear ? towardZero : -m_slope * mean;
        if (m_code < 0 || m_code > kMaxDacCode)
            throw CalibrationFailure();
    }

private:
    double m_code;
    double m_slope;
    int m_lastSingleStep = 0;
    bool m_done = false;
};

PerInput<std::int32_t> AdjustOffsetIterate(CalibrationBench& bench, PerInput<OffsetRefinement> inputs)
{
    constexpr int kMostRounds = 200; // a signal at the input would keep the search going for ever
    for (int round = 0; round < kMostRounds; ++round)
    {
        const PerInput<std::int32_t> codes{inputs[0].Code(), inputs[1].Code()};
        const PerInput<double> means = MeansAt(bench, codes);
        inputs[0].Follow(means[0]);
        inputs[1].Follow(means[1]);
        if (std::ranges::all_of(inputs, &OffsetRefinement::IsDone))
            return codes;
    }
    throw CalibrationFailure();
}

bool TriggersAt(CalibrationBench& bench, const CalibrationShot& shot)
{
    constexpr int kFramesPerProbe = 5;
    bool triggered = false;
    for (int frame = 0; frame < kFramesPerProbe; ++frame)
        triggered |= bench.CaptureCalibrationFrame(shot);
    bench.PauseBriefly();
    return triggered;
}

/// Walks from `shot.level` until the signal begins to trigger, turning round with half the step at each change.
int FindEdge(CalibrationBench& bench, CalibrationShot shot, int step)
{
    for (bool triggered = false; shot.level >= 0 && shot.level <= kMaxDacCode; shot.level += step)
    {
        if (TriggersAt(bench, shot) == triggered)
            continue;
        if (std::abs(step) == 1)
            break;
        triggered = !triggered;
        step /= -2;
    }
    return std::clamp(shot.level, 0, kMaxDacCode);
}

} // namespace

PerInput<std::int32_t> FindOffsetCodes(CalibrationBench& bench)
{
    bench.SetAttenuators({kOffsetVoltDiv, kOffsetVoltDiv});
    PerInput<OffsetFit> fits;
    for (int code = kLowestOffsetCode; code <= kHighestOffsetCode; code += kOffsetCodeStep)
    {
        const PerInput<double> means = MeansAt(bench, {code, code});
        fits[0].Add(code, means[0]);
        fits[1].Add(code, means[1]);
    }
    return AdjustOffsetIterate(bench, {OffsetRefinement(fits[0]), OffsetRefinement(fits[1])});
}

ComparatorSpan SearchDacThreshold(CalibrationBench& bench, int source, std::int32_t voltDiv)
{
    constexpr int kFirstStep = 64;
    const auto from = [&](int level) {
        return CalibrationShot{.voltDivs = {voltDiv, voltDiv}, .source = source, .level = level};
    };
    const ComparatorSpan span{FindEdge(bench, from(0), kFirstStep), FindEdge(bench, from(kMaxDacCode), -kFirstStep)};
    if (span.upper <= span.lower)
        throw CalibrationFailure();
    return span;
}

} // namespace kiv
