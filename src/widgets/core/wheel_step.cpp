#include "widgets/core/wheel_step.h"

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

int PointIndex(std::string_view text)
{
    return static_cast<int>(std::min(text.find('.'), text.size()));
}

double WeightOfDigitBefore(int caretOffset)
{
    // Just right of the point, the caret still steps the units.
    return std::pow(10.0, caretOffset > 0 ? 1 - caretOffset : -caretOffset);
}

double SlowDownNearZero(double value, double step)
{
    const auto reachesZero = [value](double by) { return value > 0 ? value + by <= 0 : value + by >= 0; };
    if (std::abs(value) <= 1 || !reachesZero(step))
        return step;
    return step / (reachesZero(step / 10) ? 100 : 10);
}

double OnGrid(double step, double minimumStep)
{
    if (minimumStep <= 0 || step == 0)
        return step;
    return std::copysign(std::max(1.0, std::round(std::abs(step) / minimumStep)) * minimumStep, step);
}

} // namespace

SteppedNumber StepAtCaret(std::string_view text, int caret, int notches, double minimumStep)
{
    constexpr int kDecimalsWithoutPoint = 6;
    const int point = PointIndex(text);
    const int length = static_cast<int>(text.size());
    const int decimals = point < length ? length - point - 1 : kDecimalsWithoutPoint;
    const int caretOffset = caret - point;

    const double value = LeadingDouble(text);
    const double stepped =
        value + OnGrid(SlowDownNearZero(value, notches * WeightOfDigitBefore(caretOffset)), minimumStep);

    std::string result = Format("%.*f", decimals, value * stepped < 0 ? 0.0 : stepped);
    if (Contains(result, "."))
        result.resize(TrimRight(result, "0").size());
    const int newCaret = std::clamp(PointIndex(result) + caretOffset, 0, static_cast<int>(result.size()));
    return {result, newCaret};
}

} // namespace kiv
