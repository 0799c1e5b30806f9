#include "analysis/core/tolerance_field.h"

#include "base/arithmetic.h"
#include "base/parse.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

constexpr std::array<std::string_view, 5> kTimeUnits{"ps", "ns", "us", "ms", "s"};
constexpr std::array<std::string_view, 4> kVoltageUnits{"uV", "mV", "V", "kV"};
constexpr int kDigitsPerUnit = 3;
constexpr std::int64_t kUnitRatio = PowerOfTen(kDigitsPerUnit);

constexpr int kDefaultSteps = 5;
/// Eight divisions of 1000 µV for each mV per division, in 500 steps.
constexpr std::int64_t kStepMicrovoltsPerMvDiv = 16;

} // namespace

ToleranceField::ToleranceField(std::span<const std::string_view> units, StepOf stepOf, int maxSteps)
    : m_units(units), m_stepOf(stepOf), m_maxSteps(maxSteps)
{
}

ToleranceField ToleranceField::ForTime()
{
    const StepOf picoseconds = [](const RefSlot& reference) { return reference.Period; };
    return {kTimeUnits, picoseconds, PassFailState::kMaxTimeTolerance};
}

ToleranceField ToleranceField::ForVoltage()
{
    const StepOf microvolts = [](const RefSlot& reference) { return reference.FileVoltDiv * kStepMicrovoltsPerMvDiv; };
    return {kVoltageUnits, microvolts, PassFailState::kMaxVoltTolerance};
}

void ToleranceField::SetReference(const RefSlot& reference)
{
    m_step = std::max<std::int64_t>(m_stepOf(reference), 1);
}

std::string ToleranceField::Show(int steps)
{
    std::int64_t value = SaturatingMul(steps >= 1 && steps <= m_maxSteps ? steps : kDefaultSteps, m_step);
    for (m_unit = 0; value % kUnitRatio == 0 && m_unit + 1 < m_units.size(); ++m_unit)
    {
        value /= kUnitRatio;
    }
    return std::to_string(value);
}

int ToleranceField::Read(std::string_view text) const
{
    const int steps = SaturateCast<int>(LeadingDouble(text) / StepInUnit() + 0.5);
    return steps < 0 || steps > m_maxSteps ? 1 : steps;
}

double ToleranceField::StepInUnit() const
{
    return static_cast<double>(m_step) / static_cast<double>(PowerOfTen(kDigitsPerUnit * static_cast<int>(m_unit)));
}

} // namespace kiv
