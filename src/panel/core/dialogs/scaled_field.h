// A number that is typed and shown in one of several decimal units, and the range that it is kept in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

/// Stands for 10^powerOfTen of the quantity's smallest unit.
struct FieldUnit
{
    std::string_view name;
    int powerOfTen;
};

// In the order in which the unit button steps through them.
inline constexpr std::array<FieldUnit, 4> kPicosecondUnits{{{"S", 12}, {"ms", 9}, {"us", 6}, {"ns", 3}}};
inline constexpr std::array<FieldUnit, 3> kMicrovoltUnits{{{"V", 6}, {"mV", 3}, {"uV", 0}}};
inline constexpr std::array<FieldUnit, 2> kMillivoltUnits{{{"V", 3}, {"mV", 0}}};
inline constexpr std::array<FieldUnit, 3> kHertzUnits{{{"Hz", 0}, {"KHz", 3}, {"MHz", 6}}};

class ScaledField
{
public:
    explicit ScaledField(std::span<const FieldUnit> units) : m_units(units), m_unit(units.begin()) {}

    const FieldUnit& Unit() const { return *m_unit; }
    void NextUnit();
    /// The largest unit of which the value holds at least one; the smallest if there is none.
    void ChooseUnitFor(std::int64_t value);

    /// Exact, without trailing zeros: "1.02", "-0.25", "3".
    std::string Text(std::int64_t value) const;
    /// The number that the text starts with, or 0; cut toward zero and saturated.
    std::int64_t Read(std::string_view text) const;

private:
    std::span<const FieldUnit> m_units;
    std::span<const FieldUnit>::iterator m_unit;
};

struct SteppedRange
{
    bool Contains(std::int64_t value) const { return value >= minimum && value <= maximum; }
    /// The nearer limit for a value outside, else the value cut to a multiple of the step.
    std::int64_t Fit(std::int64_t value) const;

    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t step;
};

/// The value in the field's unit, rounded to `extraDigits` significant digits beyond the whole part; empty if negative.
std::string FormatEngNumber(const ScaledField& field, std::int32_t value, int extraDigits);
/// `ScaledField::Read`, saturated at 32 bits.
std::int32_t ParseEngNumber(const ScaledField& field, std::string_view text);

} // namespace kiv
