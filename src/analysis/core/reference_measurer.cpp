#include "analysis/core/reference_measurer.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "instrument/wo_sys.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

constexpr const char* kNoValue = "----";
constexpr const char* kNoDuty = "----. %";
constexpr std::int64_t kNoPeriodPs = -1;
constexpr std::int64_t kMillihertzTimesPs = PowerOfTen(15);

std::span<const std::int64_t> ValuesOf(const RefSlot& reference)
{
    if (reference.Period <= 0)
    {
        return {};
    }
    const std::int64_t count = SaturatingSub(reference.End, reference.Start) / reference.Period;
    return std::span(reference.Data).first(std::min(SaturateCast<std::size_t>(count), reference.Data.size()));
}

double RmsOfValues(std::span<const std::int64_t> values)
{
    double sumOfSquares = 0;
    for (const std::int64_t value : values)
    {
        sumOfSquares += static_cast<double>(value) * static_cast<double>(value);
    }
    return std::sqrt(sumOfSquares / static_cast<double>(values.size()));
}

std::string TimeText(std::int64_t picoseconds)
{
    return woSys::FormatTime(picoseconds, 2);
}

std::string WidthText(std::optional<std::int64_t> picoseconds)
{
    return picoseconds ? TimeText(*picoseconds) : kNoValue;
}

} // namespace

ReferenceMeasurer::ReferenceMeasurer(const RefSlot& reference, AcquireMode mode)
    : m_reference(reference), m_mode(mode), m_values(ValuesOf(reference))
{
}

std::string ReferenceMeasurer::Text(MeasType type)
{
    switch (type)
    {
    case MeasType::Frequency:
        return FrequencyText();
    case MeasType::Period:
        return TimeText(PerCyclePs(Cycles().Samples()).value_or(kNoPeriodPs));
    case MeasType::PositiveDuty:
        return DutyText(Cycles().highSamples);
    case MeasType::NegativeDuty:
        return DutyText(Cycles().lowSamples);
    case MeasType::PositiveWidth:
        return WidthText(PerCyclePs(Cycles().highSamples));
    case MeasType::NegativeWidth:
        return WidthText(PerCyclePs(Cycles().lowSamples));
    default:
        const std::optional<std::int64_t> microvolts = Microvolts(type);
        return microvolts ? woSys::FormatVoltage(*microvolts, false, 0, true) : kNoValue;
    }
}

std::optional<std::int64_t> ReferenceMeasurer::Microvolts(MeasType type)
{
    if (m_values.empty())
    {
        return std::nullopt;
    }
    switch (type)
    {
    case MeasType::Max:
        return GetExtremes().max;
    case MeasType::Min:
        return GetExtremes().min;
    case MeasType::Vpp:
        return SaturatingSub(GetExtremes().max, GetExtremes().min);
    case MeasType::Mean:
        return SaturatingAdd(GetExtremes().max, GetExtremes().min) / 2;
    case MeasType::Vrms:
        return SaturateCast<std::int64_t>(RmsOfValues(m_values));
    case MeasType::High:
        return StoredLevel(m_reference.Vhigh);
    case MeasType::Low:
        return StoredLevel(m_reference.Vlow);
    case MeasType::Amplitude:
        return StoredLevel(m_reference.Vamp);
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> ReferenceMeasurer::StoredLevel(std::int64_t microvolts) const
{
    // A file without these levels leaves all three at 0.
    const bool stored = m_reference.Vhigh != 0 || m_reference.Vlow != 0 || m_reference.Vamp != 0;
    return stored ? std::optional(microvolts) : std::nullopt;
}

std::string ReferenceMeasurer::FrequencyText()
{
    const std::int64_t durationPs = SaturatingMul(m_reference.Period, Cycles().Samples());
    return woSys::FormatFrequency(MulDiv(Cycles().halfCycles / 2, kMillihertzTimesPs, durationPs));
}

std::string ReferenceMeasurer::DutyText(std::int64_t samples)
{
    if (Cycles().halfCycles == 0)
    {
        return kNoDuty;
    }
    const std::int64_t hundredths = MulDiv(samples, 10'000, Cycles().Samples(), Rounding::Nearest);
    return Format("%d.%02d %%", hundredths / 100, hundredths % 100);
}

std::optional<std::int64_t> ReferenceMeasurer::PerCyclePs(std::int64_t samples)
{
    const int cycles = Cycles().halfCycles / 2;
    return cycles > 0 ? std::optional(MulDiv(m_reference.Period, samples, cycles)) : std::nullopt;
}

const ReferenceMeasurer::Extremes& ReferenceMeasurer::GetExtremes()
{
    if (!m_extremes)
    {
        const auto [min, max] = std::ranges::minmax(m_values);
        m_extremes = {min, max};
    }
    return *m_extremes;
}

const LevelCrossings& ReferenceMeasurer::Cycles()
{
    if (!m_cycles)
    {
        m_cycles = m_values.empty() ? LevelCrossings{}
                                    : CountLevelCrossings(GetExtremes().max, GetExtremes().min, m_values, m_mode);
    }
    return *m_cycles;
}

} // namespace kiv
