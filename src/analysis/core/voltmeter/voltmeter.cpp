#include "analysis/core/voltmeter/voltmeter.h"

#include "base/format.h"

#include <cmath>
#include <string_view>

namespace kiv
{
namespace
{

using Prefixes = std::array<std::string_view, 4>;

constexpr Prefixes kFromMicro{"u", "m", "", "K"};
constexpr Prefixes kFromOne{"", "K", "M", "G"};
constexpr double kPrefixStep = 1000;

/// The value with the first prefix that brings it below 1000; dashes when there is no such prefix, or no value.
DvmValue Present(std::optional<double> value, const Prefixes& prefixes, std::string_view unit)
{
    if (!value)
    {
        return {.unit = Format("%s%s", prefixes.front(), unit)};
    }
    double scaled = *value;
    for (const std::string_view prefix : prefixes)
    {
        if (std::abs(scaled) < kPrefixStep)
        {
            return {Format("%.5f", scaled).substr(0, DvmValue::kCharacters), Format("%s%s", prefix, unit)};
        }
        scaled /= kPrefixStep;
    }
    return {.unit = Format("%s%s", prefixes.back(), unit)};
}

bool HoldsData(const DvmReadings& readings)
{
    const auto counted = [](DvmReadings::Counter counter) { return counter.ticks != 0 || counter.edges != 0; };
    return readings.sampleCount != 0 || readings.CodeSum() != 0 || readings.SquaredCodeSum() != 0 ||
           counted(readings.signalCounter) || counted(readings.triggerCounter);
}

} // namespace

bool Voltmeter::UpdateReadings(int channel, const DvmReadings& readings, const AcqParamBlock& block)
{
    const Source source{channel, block.ground[channel], block.adcBits, ProbeScale::Of(block, channel)};
    if (source != m_source)
    {
        *this = {};
        m_source = source;
        return true;
    }
    if (!HoldsData(readings))
    {
        return false;
    }
    m_sums.Add(readings);
    if (m_requests < kRequestsPerReading)
    {
        return false;
    }
    ShowSums();
    m_requests = 0;
    m_sums = {};
    return true;
}

void Voltmeter::ShowSums()
{
    const std::optional<DvmVoltages> voltages = m_sums.Voltages(m_source.adcBits, m_source.scale);
    const auto row = [&](double DvmVoltages::* field) {
        const std::optional<double> value = voltages ? std::optional((*voltages).*field) : std::nullopt;
        return Present(value, kFromMicro, m_source.scale.currentProbe ? "A" : "V");
    };
    m_values = {row(&DvmVoltages::acRms), row(&DvmVoltages::rms), row(&DvmVoltages::mean),
                Present(m_sums.SignalHertz(m_source.adcBits), kFromOne, "Hz")};
}

} // namespace kiv
