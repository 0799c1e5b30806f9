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
#include <mutex>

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
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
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
    return HasTriggerAtSixteenth(instrument) ? 48
                                             : std::max(LiveFrameView(instrument).Block().sampleCount, 0) / 512 * 6;
}

ScreenWindow WindowOf(const Instrument& instrument)
{
    const int sampleCount = LiveFrameView(instrument).Block().sampleCount;
    const std::int64_t period = instrument.timeBase.m_i64SamplePeriod;
    const int centre = sampleCount / (HasTriggerAtSixteenth(instrument) ? 16 : 2);
    const int guard = GuardSamples(instrument);
    const TimeWindow edges = WithMargins(instrument, ScreenEdges(instrument));

    // A window that begins before the record moves to its start and keeps its length.
    ScreenWindow window;
    window.triggerIndex = centre;
    window.firstSample = std::max(guard, SaturateCast<int>(SaturatingAdd(edges.start / period, centre)));
    window.startPs = SaturatingMul(std::int64_t{window.firstSample} - centre, period);
    window.endPs = SaturatingAdd(window.startPs, SaturatingSub(edges.end, edges.start));
    const std::int64_t last = SaturatingAdd(window.endPs / period, std::int64_t{centre} + 2);
    window.lastSample = std::min(SaturateCast<int>(last), sampleCount - guard);
    return window;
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

    // The capture thread and the painting both come here, one at a time, as the interpolator keeps the kernel of the
    // last factor. It is not thread-local: where thread-local storage is emulated, as in the Windows builds, a thread
    // that ends frees that storage before it destroys the objects in it, which would then free whatever it held.
    static std::mutex shared;
    static SincInterpolator interpolator;
    std::array<double, kScreens * kInterpolatedSpan> output{};
    {
        const std::scoped_lock lock(shared);
        interpolator.SincUpsample(std::span(input).first(kScreens * perScreen), output, factor);
    }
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
    FrameState& frame = instrument.frame;
    const ScreenWindow window = WindowOf(instrument);
    frame.PlaceScreenWindow(window);

    const int factor = InterpolationFactor(instrument);
    if (factor == 0)
    {
        frame.HideInterpolated();
        return;
    }
    frame.ShowInterpolated(factor, kInterpolatedFirst, kInterpolatedFirst + kInterpolatedSpan);
    if (!fill)
        return;
    const FrameView view = LiveFrameView(instrument);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (IsChannelDrawn(instrument, channel))
            Interpolate(view.Samples(channel), window.firstSample, factor, frame.m_pInterp[channel]);
    }
}

} // namespace kiv
