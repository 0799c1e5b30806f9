#include "display/core/screen_window.h"

#include "base/arithmetic.h"
#include "display/core/shown_channels.h"
#include "display/core/sinc.h"
#include "instrument/sample_rate.h"
#include "instrument/scales.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kiv
{
namespace
{

struct TimeWindow
{
    std::int64_t start = 0;
    std::int64_t end = 0;
};

bool IsChannelViewSelected(const Instrument& instrument)
{
    return instrument.view.m_iSelect.IsChannel() || instrument.view.m_iSelect.IsMath();
}

TimeWindow ScreenEdges(const Instrument& instrument)
{
    const std::int64_t position = ChannelViewPosition(instrument);
    return {PixelToTime(instrument, 0, {}, position),
            PixelToTime(instrument, instrument.layout.Columns(), {}, position)};
}

/// The trace is drawn shifted by the trigger offset, so samples from beyond the edges come into view.
TimeWindow WithMargins(const Instrument& instrument, TimeWindow edges)
{
    const AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    if (instrument.devices.IsOnBoardCal())
    {
        const std::int64_t margin = PeriodOfRate(block.sampleRate);
        const std::int64_t shift = block.triggerOffsetPs[0] / period * period;
        return {SaturatingSub(edges.start - margin, shift), SaturatingSub(edges.end + margin, shift)};
    }
    constexpr std::int64_t kFastestRealTimeRate = 100'000'000;
    const std::int64_t margin = (block.sampleRate > kFastestRealTimeRate ? 64 : 8) * period;
    return {edges.start - margin, edges.end + margin};
}

/// The samples at either end of the buffers that are not part of the record.
int GuardSamples(const Instrument& instrument)
{
    if (instrument.devices.IsOnBoardCal())
        return 12;
    return HasTriggerAtSixteenth(instrument) ? 48 : std::max(instrument.frame.m_AcqBlock.sampleCount, 0) / 512 * 6;
}

void PlaceWindow(Instrument& instrument)
{
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const int centre = block.sampleCount / (HasTriggerAtSixteenth(instrument) ? 16 : 2);
    const int guard = GuardSamples(instrument);
    const TimeWindow window = WithMargins(instrument, ScreenEdges(instrument));

    // A window that begins before the record moves to its start and keeps its length.
    block.triggerIndex = centre;
    block.firstSample = std::max(guard, SaturateCast<int>(SaturatingAdd(window.start / period, centre)));
    block.windowStartPs = SaturatingMul(std::int64_t{block.firstSample} - centre, period);
    block.windowEndPs = SaturatingAdd(block.windowStartPs, SaturatingSub(window.end, window.start));
    const std::int64_t last = SaturatingAdd(block.windowEndPs / period, std::int64_t{centre} + 2);
    block.lastSample = std::min(SaturateCast<int>(last), block.sampleCount - guard);
}

/// Upsamples three screens, the visible one in the middle, so that the kernel's ramps lie out of sight.
void Interpolate(std::span<const std::int16_t> codes, int firstSample, int factor, InterpolatedValues& values)
{
    constexpr int kScreens = 3;
    constexpr double kThousandths = 1000;
    const int perScreen = kInterpolatedSpan / factor;

    std::array<std::int16_t, kScreens * kInterpolatedSpan> input{};
    for (int i = 0; i < kScreens * perScreen; ++i)
    {
        const std::int64_t index = std::int64_t{firstSample} - perScreen + i;
        input[i] = codes[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, std::ssize(codes) - 1))];
    }

    // The capture thread and the painting both come here.
    thread_local SincInterpolator interpolator;
    std::array<double, kScreens * kInterpolatedSpan> output{};
    interpolator.SincUpsample(std::span(input).first(kScreens * perScreen), output, factor);
    for (int i = 0; i < kInterpolatedCount; ++i)
        values[i] =
            static_cast<std::int32_t>(std::lround(kThousandths * output[kInterpolatedSpan - kInterpolatedFirst + i]));
}

} // namespace

std::int64_t ChannelViewPosition(const Instrument& instrument)
{
    return IsChannelViewSelected(instrument) ? instrument.view.m_i64HorzPos : instrument.view.m_i64SavedPos.channel;
}

std::int64_t SamplesAcrossScreen(const Instrument& instrument)
{
    return GetScreenSpan(instrument, Of::View) / instrument.timeBase.m_i64SamplePeriod;
}

int InterpolationFactor(const Instrument& instrument)
{
    const std::int64_t samples = SamplesAcrossScreen(instrument);
    const bool fits = samples > 0 && samples < kInterpolatedSpan && kInterpolatedSpan % samples == 0;
    const bool wanted = instrument.devices.IsOnBoardCal() && instrument.display.fSinX;
    return fits && wanted ? kInterpolatedSpan / static_cast<int>(samples) : 0;
}

void ComputeScreenWindow(Instrument& instrument, bool fill)
{
    PlaceWindow(instrument);

    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    const int factor = InterpolationFactor(instrument);
    if (factor == 0)
    {
        block.viewFlags &= ~AcqParamBlock::kInterpolated;
        return;
    }
    block.viewFlags |= AcqParamBlock::kInterpolated;
    block.interpFirst = kInterpolatedFirst;
    block.interpLast = kInterpolatedFirst + kInterpolatedSpan;
    block.interpFactor = factor;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        InterpolatedValues& values = instrument.frame.m_pInterp[channel];
        block.interpolated[channel] = values.data();
        if (fill && IsChannelDrawn(instrument, channel))
            Interpolate(block.Samples(channel), block.firstSample, factor, values);
    }
}

} // namespace kiv
