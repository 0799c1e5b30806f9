// What the measurement engine keeps per channel: the results of the last pass and the statistics of each measurement.
#pragma once

#include "analysis/core/measure/samples.h"
#include "analysis/core/measure/statistics.h"
#include "analysis/core/measure/types.h"

#include <array>
#include <cstdint>

namespace kiv
{

/// One measurement of one channel.
struct MeasSlot
{
    bool enabled = false; ///< Its routine runs.
    bool bValid = false;  ///< It holds a value of the last pass.
    int iPosA = -1;       ///< The measured feature begins here; at the gate's start unless a routine narrows it.
    int iPosB = -1;       ///< The measured feature ends here.
    double dRaw = 0;      ///< The result in the routine's own unit.
    double dCurrent = 0;  ///< The result in the storage unit of its MeasUnitKind.
    MeasStatistics statistics;

    void Set(double raw)
    {
        dRaw = raw;
        bValid = true;
    }

    void Set(double raw, SampleRange feature)
    {
        Set(raw);
        iPosA = feature.start;
        iPosB = feature.end;
    }
};

/// What the analysis of one pass found out about a channel's signal. Levels are in sample units.
struct SignalShape
{
    static constexpr int kClippedHigh = 1;
    static constexpr int kClippedLow = 2;

    bool bFlat = true; ///< There is no usable swing.
    std::int64_t max = 0;
    std::int64_t min = 0;
    std::int64_t mean = 0;
    std::int64_t iTopCode = 0;  ///< The most populated level above the mean.
    std::int64_t iBaseCode = 0; ///< The most populated level below the mean.
    int iClipFlags = 0;

    bool bRisingSeen = false;  ///< A whole positive pulse lies in the gate.
    bool bFallingSeen = false; ///< A whole negative pulse lies in the gate.
    bool bPeriodFound = false;
    SampleRange period; ///< The first whole period, when one was found.

    [[nodiscard]] std::int64_t Amplitude() const { return iTopCode - iBaseCode; }
};

struct MeasChannelRecord
{
    static constexpr int kNoPartner = -1;
    static constexpr int kDefaultHistoryDepth = 100;

    double dLowRef = 0.1; ///< Rise and fall times run between these two fractions of the amplitude.
    double dHighRef = 0.9;
    int iGateStart = -1;       ///< The stretch to measure; negative until it is set.
    int iGateEnd = -1;         ///< Exclusive.
    int iPartner = kNoPartner; ///< The channel that delays and phase refer to.
    int iHistoryDepth = kDefaultHistoryDepth;
    bool inAmperes = false; ///< The last pass measured behind a current probe.
    SignalShape shape;
    std::array<MeasSlot, kMeasSlots> slots;

    MeasSlot& operator[](MeasType type) { return slots[static_cast<std::size_t>(type)]; }
    const MeasSlot& operator[](MeasType type) const { return slots[static_cast<std::size_t>(type)]; }
};

} // namespace kiv
