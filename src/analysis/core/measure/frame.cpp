#include "analysis/core/measure/frame.h"

#include "instrument/channel_settings.h"
#include "instrument/frame_state.h"

namespace kiv
{
namespace
{

constexpr std::size_t kWideValues = std::tuple_size_v<InterpolatedValues>;

bool HasSamples(const AcqParamBlock& block, int channel)
{
    return !block.IsChannelOff(channel) && !IsPairedAway(block.adcBits, channel);
}

} // namespace

ProbeScale ProbeScale::Of(const AcqParamBlock& block, int channel)
{
    return {.calibration = FrameView(block, kMaxChannels, false).Calibration(channel),
            .currentProbe = static_cast<ProbeType>(block.probeType[channel]) == ProbeType::Current,
            .microvoltsPerAmpere = block.probeCurrent[channel]};
}

MeasFrame MeasFrame::OfCodes(const AcqParamBlock& block)
{
    MeasFrame frame;
    frame.samplesPerSecond = static_cast<double>(block.sampleRate);
    frame.converterBits = block.resolutionBits;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        frame.channels[channel].scale = ProbeScale::Of(block, channel);
        if (HasSamples(block, channel))
        {
            frame.channels[channel].samples = MeasSamples(block.Samples(channel));
        }
    }
    return frame;
}

MeasFrame MeasFrame::Of(const AcqParamBlock& block)
{
    MeasFrame frame = OfCodes(block);
    if (!block.IsInterpolated())
    {
        return frame;
    }
    frame.samplesPerSecond *= block.interpFactor;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        const std::int32_t* values = block.interpolated[channel];
        const bool measured = HasSamples(block, channel) && values != nullptr;
        frame.channels[channel].samples = measured ? MeasSamples(std::span(values, kWideValues)) : MeasSamples();
    }
    return frame;
}

} // namespace kiv
