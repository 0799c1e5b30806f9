// The automatic measurements, their units, and the statistics that can be read of each.
#pragma once

#include "instrument/readouts.h"

#include <optional>

namespace kiv
{

/// The order is that of the names in the string table and of the entries in stored measurement lists. A pass also runs
/// the routines in this order, so a type may build on the ones before it.
enum class MeasType
{
    Frequency,
    Period,
    Max,
    Min,
    High,
    Low,
    Vpp,
    Amplitude,
    Vrms,
    Mean,
    PositiveDuty,
    NegativeDuty,
    PositiveWidth,
    NegativeWidth,
    RiseTime,
    FallTime,
    PositiveOvershoot,
    NegativeOvershoot,
    Mid,
    CycleVrms,
    CycleMean,
    RiseDelay,
    FallDelay,
    RisePreshoot,
    FallPreshoot,
    Phase,
    PeriodJitter, ///< Has no name, and a value only in the multi-period mode.
};

inline constexpr int kNamedMeasTypes = 26;
inline constexpr int kMeasSlots = 27;

/// The type that an index (0..26) or a string id (2500..2526) stands for.
constexpr std::optional<MeasType> ToMeasType(int indexOrId)
{
    const int index = indexOrId >= kFirstMeasureId ? indexOrId - kFirstMeasureId : indexOrId;
    if (index < 0 || index >= kMeasSlots)
    {
        return std::nullopt;
    }
    return static_cast<MeasType>(index);
}

enum class MeasUnitKind
{
    Volt,      ///< Kept in microvolts, or in microamperes behind a current probe.
    Frequency, ///< Kept in hertz.
    Time,      ///< Kept in nanoseconds.
    Percent,
    Degree,
};

enum class MeasStatistic
{
    Current,
    Maximum,
    Minimum,
    Average,
    StdDev,
    Raw, ///< The routine's own result, still in samples or sample units.
    Count,
};

} // namespace kiv
