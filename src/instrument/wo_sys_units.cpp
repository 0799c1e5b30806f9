// woSys's values with units. These texts are the same in every language.
#include "instrument/wo_sys.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/text.h"

#include <span>

namespace kiv
{
namespace
{

/// Each is a thousand times the one before it.
constexpr std::string_view kFrequencyUnits[] = {"mHz", "Hz", "KHz", "MHz", "GHz"};
constexpr std::string_view kTimeUnits[] = {"ps", "ns", "us", "ms", "S"};
constexpr std::string_view kVoltageUnits[] = {"uV", "mV", "V", "KV"};
constexpr std::string_view kCurrentUnits[] = {"uA", "mA", "A"};

constexpr int kDefaultMicrovoltsPerAmpere = 100'000;
constexpr std::int64_t kMicroamperesPerAmpere = 1'000'000;

/// The magnitude of a value in the largest unit that it reaches.
class Quantity
{
public:
    Quantity(std::int64_t value, std::span<const std::string_view> units)
        : m_magnitude(SaturateCast<std::int64_t>(Magnitude(value))), m_unit(units.front())
    {
        for (const std::string_view unit : units.subspan(1))
        {
            if (m_magnitude < PowerOfTen(m_decimals + 3))
                break;
            m_decimals += 3;
            m_unit = unit;
        }
    }

    /// How many decimals show the value exactly.
    int ExactDecimals() const { return m_decimals; }
    bool IsWhole() const { return m_magnitude % PowerOfTen(m_decimals) == 0; }

    /// The value times 10^`decimals`.
    std::int64_t Shifted(int decimals, Rounding rounding = Rounding::TowardZero) const
    {
        return MulDiv(m_magnitude, PowerOfTen(decimals), PowerOfTen(m_decimals), rounding);
    }

    std::string WholePart() const { return Format("%I64d", Shifted(0)); }

    /// Rounded in integers, halves upward: 3.125 is "3.13", and no binary fraction tips a digit.
    std::string Rounded(int decimals) const
    {
        const std::int64_t shifted = Shifted(decimals, Rounding::Nearest);
        if (decimals == 0)
            return Format("%I64d", shifted);
        return Format("%I64d.%0*I64d", shifted / PowerOfTen(decimals), decimals, shifted % PowerOfTen(decimals));
    }

    std::string WithUnit(std::string_view number) const { return Format("%s %s", number, m_unit); }

private:
    std::int64_t m_magnitude;
    int m_decimals = 0;
    std::string_view m_unit;
};

std::string WithSignOf(std::int64_t value, const std::string& text)
{
    return value < 0 ? "-" + text : text;
}

std::string TimeNumber(const Quantity& time, int decimals)
{
    if (time.IsWhole())
        return time.WholePart();
    if (decimals == woSys::kToNanoseconds)
    {
        const int toNanoseconds = time.ExactDecimals() - 3;
        return toNanoseconds == 0 ? time.WholePart() : time.Rounded(toNanoseconds);
    }
    if (decimals < 0)
        return time.Rounded(2);
    const std::string number = time.Rounded(std::min(decimals, time.ExactDecimals()));
    return decimals == 0 ? number : std::string(TrimRight(TrimRight(number, "0"), "."));
}

std::string CurrentText(std::int64_t microvolts, int microvoltsPerAmpere, bool fixedDecimals)
{
    const int sensitivity = microvoltsPerAmpere > 0 ? microvoltsPerAmpere : kDefaultMicrovoltsPerAmpere;
    const std::int64_t microamperes = MulDiv(microvolts, kMicroamperesPerAmpere, sensitivity);
    const Quantity current(microamperes, kCurrentUnits);
    return microamperes == 0 ? "0 A" : current.WithUnit(fixedDecimals ? current.Rounded(2) : current.WholePart());
}

std::string VoltageText(std::int64_t microvolts, bool fixedDecimals)
{
    const Quantity voltage(microvolts, kVoltageUnits);
    const bool whole = voltage.ExactDecimals() == 0 || (voltage.IsWhole() && !fixedDecimals);
    return microvolts == 0 ? "0 V" : voltage.WithUnit(whole ? voltage.WholePart() : voltage.Rounded(2));
}

} // namespace

std::string woSys::FormatFrequency(std::int64_t millihertz)
{
    if (millihertz == 0)
        return "--- Hz";
    const Quantity frequency(millihertz, kFrequencyUnits);
    if (frequency.Shifted(2) % 100 == 0)
        return frequency.WithUnit(frequency.WholePart());
    return frequency.WithUnit(frequency.Rounded(frequency.Shifted(3) % 100 == 0 ? 1 : 2));
}

std::string woSys::FormatTime(std::int64_t picoseconds, int decimals)
{
    if (picoseconds == 0)
        return "0 ns";
    const Quantity time(picoseconds, kTimeUnits);
    return WithSignOf(picoseconds, time.WithUnit(TimeNumber(time, decimals)));
}

std::string woSys::FormatVoltage(std::int64_t microvolts, bool asCurrent, int microvoltsPerAmpere, bool fixedDecimals)
{
    return WithSignOf(microvolts, asCurrent ? CurrentText(microvolts, microvoltsPerAmpere, fixedDecimals)
                                            : VoltageText(microvolts, fixedDecimals));
}

} // namespace kiv
