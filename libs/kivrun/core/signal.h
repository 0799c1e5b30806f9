// A waveform played in a loop, and the shapes that rigs and the demo generators are made of.
#pragma once

#include "kivrun/core/clock.h"
#include "kivrun/core/waveform.h"

#include <memory>
#include <span>

namespace kiv::sim
{

/// Cheap to copy. Every signal is at the start of its period at time 0, so signals of equal period keep in step.
struct Signal
{
    /// No signal: 0 V.
    Signal();
    Signal(std::span<const Corner> corners, double periodSeconds);

    Phase PhaseAt(long double timePs) const { return ToPhase(timePs / periodPs); }
    /// The first time from `time` on at which the signal is at `phase`.
    Picoseconds NextTimeAt(Phase phase, Picoseconds time) const;

    std::shared_ptr<const Waveform> waveform;
    double periodPs = kMillisecond;
    double noiseMv = 0; ///< RMS; added to the samples, unseen by the trigger
};

/// The two levels between which a signal moves.
struct Levels
{
    double lowMv;
    double highMv;

    static Levels Around(double middleMv, double peakToPeakMv)
    {
        return {middleMv - peakToPeakMv / 2, middleMv + peakToPeakMv / 2};
    }
};

inline constexpr double kDefaultRiseSeconds = 5e-9;

Signal DcSignal(double mv);
/// The periodic shapes start where they rise through their middle. `duty` is 0..1.
Signal SineSignal(double hertz, Levels levels);
Signal TriangleSignal(double hertz, Levels levels);
Signal SquareSignal(double hertz, Levels levels, double duty = 0.5, double riseSeconds = kDefaultRiseSeconds);
/// Normally distributed values, `valuesPerSecond` of them, that the trigger can see.
Signal NoiseSignal(double meanMv, double rmsMv, double valuesPerSecond);
/// The probe-compensation output of a unit: 0 to 3.25 V at 1 kHz.
Signal CompensationSignal();
/// Values (at least one) at equal distances, joined by straight lines.
Signal SampleListSignal(std::span<const double> mv, double samplesPerSecond);

/// A line that starts at `idleMv` and changes between it and `activeMv` at the given times, which ascend and lie
/// within the period. After an odd number of edges it returns at the end of the period.
struct EdgeList
{
    double idleMv = 0;
    double activeMv = 0;
    std::vector<double> edgeSeconds;
    double periodSeconds = 0;
    double riseSeconds = kDefaultRiseSeconds;
};
Signal EdgeListSignal(const EdgeList& list);

/// A change to any level, for lines with more than two.
struct Step
{
    double seconds;
    double mv;
};
/// Steps (at least one) in ascending time within the period; before the first, the line has the level of the last.
/// Each edge is centred on its time, and is steeper than `riseSeconds` where its neighbours leave no room.
Signal StepListSignal(std::span<const Step> steps, double periodSeconds, double riseSeconds = kDefaultRiseSeconds);

} // namespace kiv::sim
