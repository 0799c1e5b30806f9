#include "analysis/core/voltmeter/accumulators.h"

#include "hwapi/trigger_record.h"
#include "instrument/scales.h"

#include <cmath>

namespace kiv
{
namespace
{

/// The hardware sums unsigned converter codes, while the calibration is that of the frame's signed codes.
struct RawCodes
{
    double middle;
    double frameCodesPerRaw;
};

RawCodes RawCodesOf(int adcBits)
{
    switch (adcBits)
    {
    case 8:
        return {128, 16};
    case 12:
    case 14:
    case 15:
    case 16:
        return {std::ldexp(1, adcBits - 1), 1};
    default:
        return {0, std::exp2(16.0 - adcBits)};
    }
}

} // namespace

void DvmSums::Add(const DvmReadings& readings)
{
    m_samples += std::int64_t{readings.sampleCount} * DvmReadings::kSamplesPerCount;
    m_codes += readings.CodeSum();
    m_squaredCodes += readings.SquaredCodeSum();
    if (readings.signalCounter.ticks != 0)
    {
        m_ticks += readings.signalCounter.ticks;
        m_periods += std::int64_t{readings.signalCounter.edges} - 1;
    }
}

std::optional<DvmVoltages> DvmSums::Voltages(int adcBits, const ProbeScale& scale) const
{
    if (m_samples <= 0)
    {
        return std::nullopt;
    }
    const RawCodes raw = RawCodesOf(adcBits);
    const double meanRaw = static_cast<double>(m_codes) / static_cast<double>(m_samples);
    const double variance = static_cast<double>(m_squaredCodes) / static_cast<double>(m_samples) - meanRaw * meanRaw;
    const double deviationCodes = std::sqrt(std::abs(variance)) * raw.frameCodesPerRaw;

    const double mean = scale.InOwnUnit(scale.Microvolts((meanRaw - raw.middle) * raw.frameCodesPerRaw));
    const double acRms = std::abs(scale.InOwnUnit(deviationCodes * scale.MicrovoltsPerCode()));
    return DvmVoltages{mean, acRms, std::hypot(mean, acRms)};
}

std::optional<double> DvmSums::SignalHertz(int adcBits) const
{
    if (m_periods <= 0 || m_ticks <= 0)
    {
        return std::nullopt;
    }
    const double durationPs = static_cast<double>(m_ticks) * static_cast<double>(ClockTickPs(adcBits));
    return static_cast<double>(m_periods) * kPicosecondsPerSecond / durationPs;
}

DvmVoltages DvmCalcFromAccumulators(const DvmReadings& readings, int adcBits, ProbeScale scale)
{
    DvmSums sums;
    sums.Add(readings);
    scale.currentProbe = false;
    return sums.Voltages(adcBits, scale).value_or(DvmVoltages{});
}

} // namespace kiv
