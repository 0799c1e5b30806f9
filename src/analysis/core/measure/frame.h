// What the measurement engine needs to know of a frame. It points at the samples and copies none.
#pragma once

#include "analysis/core/measure/samples.h"
#include "hwapi/acq_param_block.h"
#include "hwapi/channels.h"
#include "instrument/frame_view.h"

namespace kiv
{

/// How a channel's codes become microvolts at the probe tip, or microamperes behind a current probe.
struct ProbeScale
{
    /// The calibration with which the frame was taken.
    static ProbeScale Of(const AcqParamBlock& block, int channel);

    [[nodiscard]] double Microvolts(double code) const { return calibration.TipMicrovolts(code); }
    [[nodiscard]] double MicrovoltsPerCode() const { return calibration.gainMv * 1e3 * calibration.probe; }
    /// Microamperes behind a current probe; otherwise the microvolts as they are.
    [[nodiscard]] double InOwnUnit(double microvolts) const
    {
        return currentProbe ? microvolts / microvoltsPerAmpere * 1e6 : microvolts;
    }

    friend bool operator==(const ProbeScale&, const ProbeScale&) = default;

    ChannelCalibration calibration;
    bool currentProbe = false;
    int microvoltsPerAmpere = 0;
};

struct MeasFrame
{
    /// On the wide path, the interpolated values that span the screen: what the screen shows is measured.
    static SampleRange WideGate(const AcqParamBlock& block);

    /// The interpolated values while the screen shows those, else the converter codes.
    static MeasFrame Of(const AcqParamBlock& block);
    /// The converter codes, whatever the screen shows.
    static MeasFrame OfCodes(const AcqParamBlock& block);

    struct Channel
    {
        MeasSamples samples; ///< Empty for a channel that is not measured.
        ProbeScale scale;
    };

    PerChannel<Channel> channels;
    double samplesPerSecond = 0; ///< Of these samples, so with the interpolation factor on the wide path.
    int converterBits = 0;
};

} // namespace kiv
