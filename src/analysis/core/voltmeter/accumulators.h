// From the sums that the unit's voltmeter hardware keeps to voltages and frequencies.
#pragma once

#include "analysis/core/measure/frame.h"
#include "hwapi/hardware_records.h"

#include <cstdint>
#include <optional>

namespace kiv
{

/// Microvolts at the probe tip, or microamperes where the scale is that of a current probe.
struct DvmVoltages
{
    double mean = 0;
    double acRms = 0;
    double rms = 0;
};

/// The sums of any number of readings.
class DvmSums
{
public:
    void Add(const DvmReadings& readings);

    /// Nothing when no sample was summed. `adcBits` is the converter word of the frame.
    [[nodiscard]] std::optional<DvmVoltages> Voltages(int adcBits, const ProbeScale& scale) const;
    /// Nothing when the counter saw no whole period.
    [[nodiscard]] std::optional<double> SignalHertz(int adcBits) const;

private:
    std::int64_t m_samples = 0;
    std::uint64_t m_codes = 0;
    std::uint64_t m_squaredCodes = 0;
    std::int64_t m_periods = 0;
    std::int64_t m_ticks = 0;
};

/// The voltages of a single reading, in microvolts even behind a current probe; zeros when it holds no samples.
DvmVoltages DvmCalcFromAccumulators(const DvmReadings& readings, int adcBits, ProbeScale scale);

} // namespace kiv
