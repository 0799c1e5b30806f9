#include "panel/core/dialogs/scaled_field.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"

#include <algorithm>

namespace kiv
{

void ScaledField::NextUnit()
{
    if (++m_unit == m_units.end())
        m_unit = m_units.begin();
}

void ScaledField::ChooseUnitFor(std::int64_t value)
{
    m_unit = std::ranges::min_element(m_units, {}, &FieldUnit::powerOfTen);
    for (auto unit = m_units.begin(); unit != m_units.end(); ++unit)
    {
        if (unit->powerOfTen > m_unit->powerOfTen && value / PowerOfTen(unit->powerOfTen) != 0)
            m_unit = unit;
    }
}

std::string ScaledField::Text(std::int64_t value) const
{
    const auto one = static_cast<std::uint64_t>(PowerOfTen(m_unit->powerOfTen));
    const std::string text =
        Format("%s%u.%0*u", value < 0 ? "-" : "", Magnitude(value) / one, m_unit->powerOfTen, Magnitude(value) % one);
    return std::string(TrimRight(TrimRight(text, "0"), "."));
}

std::int64_t ScaledField::Read(std::string_view text) const
{
    return LeadingScaled(text, m_unit->powerOfTen);
}

std::int64_t SteppedRange::Fit(std::int64_t value) const
{
    return Contains(value) ? value / step * step : std::clamp(value, minimum, maximum);
}

std::string FormatEngNumber(const ScaledField& field, std::int32_t value, int extraDigits)
{
    if (value < 0)
        return {};
    const std::int64_t lastDigit = PowerOfTen(std::max(field.Unit().powerOfTen - extraDigits, 0));
    return field.Text(MulDiv(value, 1, lastDigit, Rounding::Nearest) * lastDigit);
}

std::int32_t ParseEngNumber(const ScaledField& field, std::string_view text)
{
    return SaturateCast<std::int32_t>(field.Read(text));
}

} // namespace kiv
