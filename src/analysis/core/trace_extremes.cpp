#include "analysis/core/trace_extremes.h"

#include "base/arithmetic.h"
#include "instrument/conversion.h"
#include "instrument/instrument.h"

#include <algorithm>

namespace kiv
{
namespace
{

/// Without on-board calibration, about 1.2 % at either end of the buffer holds no settled samples.
std::span<const std::int16_t> SettledPart(std::span<const std::int16_t> samples)
{
    const std::size_t margin = samples.size() / 512 * 6;
    return samples.subspan(margin, std::min(samples.size() - 2 * margin + 1, samples.size() - margin));
}

/// As the trace is drawn: with the present scale and the inversion.
ChannelCalibration SoftwareCalibration(const Instrument& instrument, int channel)
{
    const std::int32_t voltDiv = instrument.channels.imvVoltDiv[channel];
    const double gain = GetCalGain(instrument, channel, voltDiv);
    return {.zeroCode = GetCalOffset(instrument, channel, voltDiv),
            .gainMv = instrument.KvTrig.IsInverted(channel) ? -gain : gain};
}

} // namespace

std::optional<TraceMinMax> GetTraceMinMax(const Instrument& instrument, int channel)
{
    const FrameView frame = LiveFrameView(instrument);
    const bool onBoard = frame.IsOnBoardCal();
    const std::span<const std::int16_t> samples = frame.Samples(channel);
    if (samples.empty() || (!onBoard && !instrument.KvTrig.IsChannelOn(channel)))
    {
        return std::nullopt;
    }
    if (!onBoard && instrument.channels.IsGrounded(channel))
    {
        return TraceMinMax{};
    }

    const ChannelCalibration calibration =
        onBoard ? frame.Calibration(channel) : SoftwareCalibration(instrument, channel);
    const auto microvolts = [&](double code) {
        return SaturateCast<std::int64_t>(calibration.Millivolts(code) * instrument.channels.iProbe[channel] * 1e3);
    };
    const auto [lowest, highest] = std::ranges::minmax(onBoard ? samples : SettledPart(samples));
    const auto [min, max] = std::minmax({microvolts(lowest), microvolts(highest)});
    return TraceMinMax{max, min, microvolts((lowest + highest) / 2.0)};
}

} // namespace kiv
