// The measurements of a reference waveform: a simpler set than a live channel's, taken over all of its values.
#pragma once

#include "analysis/core/level_crossings.h"
#include "analysis/core/measure/types.h"
#include "instrument/references.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kiv
{

/// Scans the values only for the types that are asked for. The reference must outlive it.
class ReferenceMeasurer
{
public:
    ReferenceMeasurer(const RefSlot& reference, AcquireMode mode);

    /// The value with its unit, or dashes when the reference has no such value.
    std::string Text(MeasType type);

private:
    struct Extremes
    {
        std::int64_t min;
        std::int64_t max;
    };

    std::optional<std::int64_t> Microvolts(MeasType type);
    [[nodiscard]] std::optional<std::int64_t> StoredLevel(std::int64_t microvolts) const;
    std::string FrequencyText();
    std::string DutyText(std::int64_t samples);
    /// The mean duration per cycle of so many samples.
    std::optional<std::int64_t> PerCyclePs(std::int64_t samples);

    const Extremes& GetExtremes();
    /// Without a whole cycle, all of its counts are 0.
    const LevelCrossings& Cycles();

    const RefSlot& m_reference;
    AcquireMode m_mode;
    std::span<const std::int64_t> m_values;
    std::optional<Extremes> m_extremes;
    std::optional<LevelCrossings> m_cycles;
};

} // namespace kiv
