// The digital voltmeter without its window: sums the unit's readings and turns them into the texts of four rows.
#pragma once

#include "analysis/core/voltmeter/accumulators.h"
#include "hwapi/acq_param_block.h"

#include <array>
#include <optional>
#include <string>

namespace kiv
{

/// What one row of the voltmeter shows.
struct DvmValue
{
    static constexpr std::size_t kCharacters = 6;

    friend bool operator==(const DvmValue&, const DvmValue&) = default;

    std::string digits = std::string(kCharacters, '-'); ///< Digits, points and minus signs.
    std::string unit;
};

/// From top to bottom: AC RMS, total RMS, mean, frequency.
using DvmValues = std::array<DvmValue, 4>;

class Voltmeter
{
public:
    static constexpr int kRequestPeriodMs = 100;
    static constexpr int kRequestsPerReading = 5;

    /// Counts a request to the unit.
    void NoteRequest() { ++m_requests; }

    /// Takes the unit's answer, and returns whether Values() has changed. A change of channel or calibration blanks
    /// the rows and discards what was summed, this answer included.
    bool UpdateReadings(int channel, const DvmReadings& readings, const AcqParamBlock& block);

    [[nodiscard]] const DvmValues& Values() const { return m_values; }
    /// The channel that the values belong to.
    [[nodiscard]] int Channel() const { return m_source.channel; }

private:
    struct Source
    {
        int channel = 0;
        int ground = 0;
        int adcBits = 0;
        ProbeScale scale;

        friend bool operator==(const Source&, const Source&) = default;
    };

    void ShowSums();

    Source m_source;
    int m_requests = 0;
    DvmSums m_sums;
    DvmValues m_values{{{.unit = "V"}, {.unit = "V"}, {.unit = "V"}, {.unit = "Hz"}}};
};

} // namespace kiv
