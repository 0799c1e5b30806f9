// The way of a signal from the probe tip to converter codes.
#pragma once

#include "kivrun/core/noise.h"
#include "kivrun/core/signal.h"

#include <cstdint>
#include <span>

namespace kiv::sim
{

/// A signal behind its probe, coupling, offset and bandwidth limit.
struct FrontEnd
{
    Signal signal;
    double gain = 1;
    double shiftMv = 0;
    double smoothingPs = 0; ///< the bandwidth limit, as the width of a moving mean

    double ToInput(double tipMv) const { return tipMv * gain + shiftMv; }
    Range Extremes() const;
    /// Where the input passes a level. A comparator sees the signal before the bandwidth limit.
    std::vector<Crossing> Crossings(double inputMv) const;
};

/// Turns millivolts at the input into codes: (mv - baseMv) / mvPerCode + zeroCode.
struct Converter
{
    double mvPerCode = 1;
    double zeroCode = 0;
    double baseMv = 0;
    int limit = 32768;     ///< the codes are -limit .. limit - step
    int step = 1;          ///< the distance of two neighbouring codes
    double noiseCodes = 0; ///< RMS

    /// A code as the converter itself counts it, from 0 up.
    int ToRaw(int code) const { return (code + limit) / step; }
    /// The raw code of a voltage, without noise.
    int RawAt(double mv) const;
};

enum class Sampling
{
    Plain,
    Peaks, ///< the lowest and the highest value of every two sample periods, in turn
    Means, ///< the mean of each sample period, with codes in between the converter's own
};

/// When the samples are taken.
struct SampleTimes
{
    long double firstPs;
    double periodPs;
    std::int64_t earlierSamples = 0; ///< of the same stream, which is sampled piece by piece
};

struct Channel
{
    FrontEnd frontEnd;
    Converter converter;

    void Sample(SampleTimes times, Sampling sampling, Noise& noise, std::span<std::int16_t> codes) const;
};

} // namespace kiv::sim
