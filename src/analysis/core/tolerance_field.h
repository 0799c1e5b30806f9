// A pass/fail tolerance as the user types it: a number and a unit. It is stored as a count of whole steps.
#pragma once

#include "instrument/references.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

class ToleranceField
{
public:
    /// One step is the reference's sample period.
    static ToleranceField ForTime();
    /// One step is 1/500 of the screen height at the scale with which the reference was loaded.
    static ToleranceField ForVoltage();

    /// The reference that gives the size of a step. The unit stays.
    void SetReference(const RefSlot& reference);

    /// Chooses the largest unit in which `steps` is a whole number, and returns that number. A count of 0 or out of
    /// range shows the default.
    std::string Show(int steps);
    /// The nearest count to a number typed in the present unit; 1 when that is out of range.
    [[nodiscard]] int Read(std::string_view text) const;

    [[nodiscard]] std::string_view Unit() const { return m_units[m_unit]; }
    /// After the largest unit comes the smallest again.
    void NextUnit() { m_unit = (m_unit + 1) % m_units.size(); }
    /// One step in the present unit.
    [[nodiscard]] double StepInUnit() const;

private:
    using StepOf = std::int64_t (*)(const RefSlot&);

    ToleranceField(std::span<const std::string_view> units, StepOf stepOf, int maxSteps);

    std::span<const std::string_view> m_units; ///< Each a thousand times the one before.
    StepOf m_stepOf;
    int m_maxSteps;
    std::int64_t m_step = 1; ///< In the smallest unit.
    std::size_t m_unit = 0;
};

} // namespace kiv
