#include "remote/core/measure_all.h"

#include "analysis/core/measure/engine.h"
#include "analysis/core/measurements.h"
#include "base/arithmetic.h"
#include "base/text.h"
#include "display/core/screen_window.h"
#include "display/core/sinc.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace kiv
{
namespace
{

/// A short range is interpolated to this many values, as the screen is.
constexpr int kUpsampledSpan = kInterpolatedSpan;
constexpr int kUpsampledMiddle = kInterpolatedSpan;
constexpr int kMostUpsampledSamples = 200;

struct Gate
{
    int first = 0;
    int last = 0;
    int step = 1;
};

Gate CursorGate(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const std::int64_t correction = block.triggerOffsetPs[UnitOf(channel)];
    const auto index = [&](std::int64_t timePs) {
        const double fromMiddle =
            static_cast<double>(SaturatingSub(timePs, correction)) * static_cast<double>(block.sampleRate) / 1e12;
        const int last = std::max(block.sampleCount - 1, 0);
        return std::clamp(SaturateCast<int>(fromMiddle + block.sampleCount / 2), 0, last);
    };
    const int a = index(instrument.cursors.i64CsrTime[0]);
    const int b = index(instrument.cursors.i64CsrTime[1]);
    return {std::min(a, b), std::max(a, b), 1};
}

Gate ChooseGate(const Instrument& instrument, int channel, MeasureRange range, int screenStep)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    switch (range)
    {
    case MeasureRange::Waveform: {
        const SampleRange recorded = RecordedRange(instrument);
        return {std::max(recorded.start, 0), std::min(recorded.end, block.sampleCount - 1), 1};
    }
    case MeasureRange::Cursors:
        return CursorGate(instrument, channel);
    case MeasureRange::Screen:
        break;
    }
    return {block.firstSample, block.lastSample, screenStep};
}

/// Interpolates a short range into `values` around their middle, as the screen does, and points the copy of the
/// block at them. Gives the gate on the values.
Gate Upsample(AcqParamBlock& copy, int channel, const Gate& gate, std::vector<std::int32_t>& values)
{
    int span = gate.last - gate.first;
    while (span < kUpsampledSpan && kUpsampledSpan % span != 0)
        ++span;
    const int factor = kUpsampledSpan / span;

    const std::span<const std::int16_t> codes = copy.Samples(channel);
    std::vector<std::int16_t> input(static_cast<std::size_t>(3 * span));
    for (int i = 0; i < 3 * span; ++i)
    {
        const std::int64_t index = std::int64_t{gate.first} - span + i;
        input[i] = codes[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, std::ssize(codes) - 1))];
    }
    std::vector<double> output(input.size() * factor);
    SincInterpolator interpolator;
    interpolator.SincUpsample(input, output, factor);

    values.assign(kInterpolatedCount, 0);
    for (int i = 0; i < kInterpolatedCount; ++i)
    {
        const std::size_t at = static_cast<std::size_t>(kInterpolatedFirst) + static_cast<std::size_t>(i);
        values[i] = at < output.size() ? static_cast<std::int32_t>(std::lround(1000 * output[at])) : 0;
    }

    const int upsampled = (gate.last - gate.first) * factor;
    copy.interpolated[channel] = values.data();
    copy.viewFlags |= AcqParamBlock::kInterpolated;
    copy.interpFirst = kUpsampledMiddle - upsampled / 2;
    copy.interpLast = kUpsampledMiddle + upsampled / 2;
    copy.interpFactor = factor;
    return {copy.interpFirst, copy.interpLast, 1};
}

void PairWithNeighbour(YbMeasurement& engine, int channel)
{
    const int neighbour = channel % 2 == 1 ? channel - 1 : channel + 1;
    engine.SetPartner(channel, neighbour);
    engine.SetPartner(neighbour, channel);
}

} // namespace

MeasureRange MeasureRangeOf(std::string_view argument)
{
    argument = TrimLeft(argument);
    if (StartsWithNoCase(argument, "WAVEFORM"))
        return MeasureRange::Waveform;
    if (StartsWithNoCase(argument, "CURSOR"))
        return MeasureRange::Cursors;
    return MeasureRange::Screen;
}

std::string MeasureAll(const Instrument& instrument, int channel, MeasureRange range)
{
    const std::lock_guard drawing(instrument.m_hDrawSem);
    const FrameView frame = LiveFrameView(instrument);
    const AcqParamBlock& block = frame.Block();
    if (instrument.logger.m_fLogLoaded || !block.HasFrame())
        return "Waveform Invalid";

    const int screenStep = ScreenMeasureStep(instrument);
    Gate gate = ChooseGate(instrument, channel, range, screenStep);
    if (screenStep > block.RecordLength())
        return "Waveform Depth Error";

    AcqParamBlock copy = block;
    std::vector<std::int32_t> upsampled;
    const bool shortRange = gate.last - gate.first > 0 && gate.last - gate.first <= kMostUpsampledSamples;
    if (instrument.display.fSinX && shortRange && !frame.Samples(channel).empty())
        gate = Upsample(copy, channel, gate, upsampled);
    else if (range == MeasureRange::Screen && block.IsInterpolated())
        gate = {MeasFrame::kWideGate.start, MeasFrame::kWideGate.end, 1}; // the screen's own interpolated values
    else
        copy.viewFlags &= ~AcqParamBlock::kInterpolated;

    YbMeasurement engine;
    engine.SetChannelCount(instrument.devices.ChannelCount());
    engine.EnableStatistics(true, false);
    PairWithNeighbour(engine, channel);
    engine.SetGate(YbMeasurement::kEveryChannel, gate.first, gate.last);
    engine.Calculate(MeasFrame::Of(copy), gate.step);

    std::string reply;
    for (int type = 0; type < kMeasSlots; ++type)
    {
        if (type > 0)
            reply += ',';
        reply += engine.GetValueText(channel, static_cast<MeasType>(type));
    }
    return reply;
}

} // namespace kiv
