// The steps that measure one channel, and the table that says which of them gives which measurement.
// A step that cannot measure leaves its slots invalid.
#pragma once

#include "analysis/core/measure/pass.h"
#include "analysis/core/measure/types.h"

#include <span>

namespace kiv
{

// The analysis, which runs in this order for every channel before any routine.

/// Max., Min. and Mean; for a flat signal also High, Low and Mid. Returns whether the signal has a usable swing.
bool AnalyseLevels(ChannelPass& pass);
/// High, Low, Mid, Vpp and Amplitude, from the histogram of the samples.
void AnalyseEdges(ChannelPass& pass);
/// Looks for whole pulses and for the first whole period.
void CheckPeriod(ChannelPass& pass);
/// Stands in for CheckPeriod: Frequency, Period and the jitter from every period in the gate.
void CheckPeriodMulti(ChannelPass& pass);
/// Cyc. Mean, once a period has been found.
void AnalyseCycleMean(ChannelPass& pass);

// The routines. Times are in samples.

/// Frequency and Period.
void MeasPeriod(ChannelPass& pass);
/// Both duties and both widths.
void MeasPulse(ChannelPass& pass);
void MeasRms(ChannelPass& pass);
void MeasCycleRms(ChannelPass& pass);
/// The rise and fall times also record where the edge lies; preshoots, delays and phase build on that.
void MeasRiseTime(ChannelPass& pass);
void MeasFallTime(ChannelPass& pass);
void MeasOvershootPos(ChannelPass& pass);
void MeasOvershootNeg(ChannelPass& pass);
void MeasPreshootRise(ChannelPass& pass);
void MeasPreshootFall(ChannelPass& pass);
void MeasRiseDelay(ChannelPass& pass);
void MeasFallDelay(ChannelPass& pass);
void MeasPhase(ChannelPass& pass);

/// The unit of a slot's raw result.
enum class RawUnit
{
    Level,      ///< Sample units.
    Difference, ///< Sample units between two levels.
    Microvolts,
    Samples,
    Hertz,
    Percent,
    Degrees,
};

struct MeasRoutine
{
    MeasType type;
    RawUnit rawUnit;
    void (*measure)(ChannelPass&); ///< Null when the analysis gives the value.
};

/// In the order of MeasType.
std::span<const MeasRoutine> Routines();
const MeasRoutine& RoutineOf(MeasType type);

} // namespace kiv
