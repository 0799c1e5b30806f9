#include "kivrun/core/signal.h"

#include "kivrun/core/noise.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kiv::sim
{

Signal::Signal()
{
    static const auto silence = std::make_shared<const Waveform>(std::array{Corner{0, 0}});
    waveform = silence;
}

Signal::Signal(std::span<const Corner> corners, double periodSeconds)
    : waveform(std::make_shared<const Waveform>(corners)), periodPs(periodSeconds * kSecond)
{
}

Picoseconds Signal::NextTimeAt(Phase phase, Picoseconds time) const
{
    return time + std::llround(ToPeriods(phase - PhaseAt(time)) * periodPs);
}

Signal DcSignal(double mv)
{
    return {std::array{Corner{0, mv}}, 1e-3};
}

Signal SineSignal(double hertz, Levels levels)
{
    // With so many corners the lines stay within a fifth of a 16-bit code of the curve.
    constexpr int kCorners = 1024;
    std::vector<Corner> corners;
    for (int i = 0; i < kCorners; ++i)
    {
        const double position = static_cast<double>(i) / kCorners;
        const double height = (1 + std::sin(2 * std::numbers::pi * position)) / 2;
        corners.push_back({position, std::lerp(levels.lowMv, levels.highMv, height)});
    }
    return {corners, 1 / hertz};
}

Signal TriangleSignal(double hertz, Levels levels)
{
    return {std::array{Corner{0.25, levels.highMv}, Corner{0.75, levels.lowMv}}, 1 / hertz};
}

Signal SquareSignal(double hertz, Levels levels, double duty, double riseSeconds)
{
    if (duty <= 0 || duty >= 1)
        return DcSignal(duty <= 0 ? levels.lowMv : levels.highMv);
    return StepListSignal(std::array{Step{0, levels.highMv}, Step{duty / hertz, levels.lowMv}}, 1 / hertz, riseSeconds);
}

Signal NoiseSignal(double meanMv, double rmsMv, double valuesPerSecond)
{
    // The lines between independent values have two thirds of their variance.
    const double scale = rmsMv * std::sqrt(1.5);
    std::vector<double> values;
    for (const float value : NormalValues())
        values.push_back(meanMv + scale * value);
    return SampleListSignal(values, valuesPerSecond);
}

Signal CompensationSignal()
{
    return SquareSignal(1000, {0, 3250}, 0.5, 20e-9);
}

Signal SampleListSignal(std::span<const double> mv, double samplesPerSecond)
{
    const auto count = static_cast<double>(mv.size());
    std::vector<Corner> corners;
    for (const double value : mv)
        corners.push_back({static_cast<double>(corners.size()) / count, value});
    return {corners, count / samplesPerSecond};
}

Signal EdgeListSignal(const EdgeList& list)
{
    std::vector<Step> steps;
    steps.reserve(list.edgeSeconds.size() + 1);
    for (const double seconds : list.edgeSeconds)
        steps.push_back({seconds, steps.size() % 2 == 0 ? list.activeMv : list.idleMv});
    if (steps.empty() || steps.size() % 2 != 0)
        steps.push_back({list.periodSeconds, list.idleMv});
    return StepListSignal(steps, list.periodSeconds, list.riseSeconds);
}

Signal StepListSignal(std::span<const Step> steps, double periodSeconds, double riseSeconds)
{
    // Short of a half, so that the corners of neighbouring edges never meet.
    constexpr double kWidestShareOfGap = 0.45;

    std::vector<Corner> corners;
    const auto addCorner = [&](double seconds, double mv) {
        const double periods = seconds / periodSeconds;
        corners.push_back({periods - std::floor(periods), mv});
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        const Step before = i > 0 ? steps[i - 1] : Step{steps.back().seconds - periodSeconds, steps.back().mv};
        const double next = i + 1 < steps.size() ? steps[i + 1].seconds : steps.front().seconds + periodSeconds;
        const double gap = std::min(step.seconds - before.seconds, next - step.seconds);
        const double halfRise = std::min(riseSeconds / 2, gap * kWidestShareOfGap);
        addCorner(step.seconds - halfRise, before.mv);
        addCorner(step.seconds + halfRise, step.mv);
    }
    std::ranges::stable_sort(corners, {}, &Corner::position);
    return {corners, periodSeconds};
}

} // namespace kiv::sim
