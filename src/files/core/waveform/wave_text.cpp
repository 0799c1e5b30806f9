#include "files/core/waveform/wave_text.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/local_time.h"
#include "files/core/block_writer.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/view_geometry.h"

#include <algorithm>
#include <mutex>
#include <variant>

namespace kiv
{
namespace
{

constexpr std::string_view kHeader = "Zorva Technology Inc. KIVW V1.02;\r\n";
constexpr std::int64_t kFewestPeriodsBetweenCursors = 10;

// The key lines, in the order in which they are written.
struct WaveTextKeys
{
    int channel = 0; // from 0
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t period = 1;
    std::int64_t trigPos = 0;
    std::int64_t trigOfs = 0;
};

void AppendKey(std::string& out, std::string_view key, std::int64_t value)
{
    out += key;
    out += '=';
    AppendInt(out, value);
    out += ";\r\n";
}

void AppendHeader(std::string& out, const Instrument& instrument, const WaveTextKeys& keys)
{
    const ChannelSettings& channels = instrument.channels;
    out += kHeader;
    AppendKey(out, "Channel", keys.channel + 1);
    AppendKey(out, "Time", static_cast<std::int32_t>(SecondsNow()));
    out += "TimeUnit=ps;\r\nVoltUnit=uV;\r\n";
    AppendKey(out, "Start", keys.start);
    AppendKey(out, "End", keys.end);
    AppendKey(out, "Period", keys.period);
    AppendKey(out, "Ground", channels.iGnd[keys.channel]);
    AppendKey(out, "TimeDiv", instrument.timeBase.i64TimeDiv);
    AppendKey(out, "VoltDiv", std::int64_t{channels.imvVoltDiv[keys.channel]} * channels.iProbe[keys.channel]);
    AppendKey(out, "TrigPos", keys.trigPos);
    AppendKey(out, "TrigOfs", keys.trigOfs);
    out += "Data=";
}

// Writes `count` values of `valueAt`, each line after the first beginning with `indent`.
template <typename ValueAt>
bool WriteValues(const std::filesystem::path& path, std::string header, std::int64_t count, std::string_view indent,
                 ValueAt valueAt)
{
    BlockWriter writer(path);
    std::string& out = writer.Buffer();
    out = std::move(header);
    for (std::int64_t index = 0; index < count; ++index)
    {
        if (index != 0)
        {
            out += ",\r\n";
            out += indent;
        }
        AppendInt(out, valueAt(index));
        if (!writer.Continue())
            return false;
    }
    out += ";\r\n";
    return writer.Commit();
}

struct Span
{
    std::int64_t start;
    std::int64_t end;
};

// The range in picoseconds from the trigger, or why it cannot be saved.
std::variant<Span, WaveSaveResult> RangeOf(const Instrument& instrument, const FrameView& frame, WaveRange range,
                                           std::int64_t lo, std::int64_t hi)
{
    const AcqParamBlock& block = frame.Block();
    const std::int64_t period = frame.SamplePeriod();
    const std::int64_t trigger = block.triggerIndex;
    switch (range)
    {
    case WaveRange::Screen:
        return Span{PixelToTime(instrument, 0), PixelToTime(instrument, instrument.layout.Columns())};
    case WaveRange::Cursors: {
        const auto [first, second] = std::minmax(instrument.cursors.i64CsrTime[0], instrument.cursors.i64CsrTime[1]);
        if (second - first < kFewestPeriodsBetweenCursors * period)
            return WaveSaveResult::RangeTooSmall;
        return Span{first, second};
    }
    case WaveRange::AroundTrigger: {
        const std::int64_t start = -std::int64_t{block.RecordLength()} / 2 * period;
        return Span{start, -start};
    }
    case WaveRange::Record:
        break;
    }
    return Span{(lo - trigger) * period, (hi - trigger) * period};
}

} // namespace

WaveSaveResult SaveWaveTextFile(const Instrument& instrument, const std::filesystem::path& path, int channel,
                                WaveRange range)
{
    const std::scoped_lock drawing(instrument.m_hDrawSem);
    const FrameView frame = LiveFrameView(instrument);
    const std::span<const std::int16_t> samples = frame.Samples(channel);
    if (!instrument.devices.HasChannel(channel) || !frame.HasData(channel) || samples.empty())
        return WaveSaveResult::NoChannel;

    const AcqParamBlock& block = frame.Block();
    const std::int64_t period = frame.SamplePeriod();
    const std::int64_t length = std::clamp<std::int64_t>(block.RecordLength(), 0, block.sampleCount);
    const std::int64_t lo = (block.sampleCount - length) / 2;
    const std::int64_t hi = std::min<std::int64_t>(lo + length, static_cast<std::int64_t>(samples.size()));

    const auto found = RangeOf(instrument, frame, range, lo, hi);
    if (const auto* refusal = std::get_if<WaveSaveResult>(&found))
        return *refusal;
    const auto [start, end] = std::get<Span>(found);
    const std::int64_t first = start / period + block.triggerIndex;
    const std::int64_t last = end / period + block.triggerIndex; // not written
    if (first < lo || last > hi || first > last)
        return WaveSaveResult::OverRange;

    WaveTextKeys keys{channel, start, end, period, block.timeOffsetPs, block.triggerOffsetPs[UnitOf(channel)]};
    std::string header;
    AppendHeader(header, instrument, keys);
    const ChannelCalibration calibration = CalibrationOf(instrument, channel);
    const auto valueAt = [&](std::int64_t index) {
        const double code = samples[static_cast<std::size_t>(first + index)];
        // The offset is taken out in millivolts, as older files have it: references stay on the live trace.
        const double probe = calibration.probe;
        return SaturateCast<std::int64_t>(calibration.Millivolts(code) * probe * 1000 -
                                          probe * calibration.offsetVolts * 1000);
    };
    return WriteValues(path, std::move(header), last - first, "", valueAt) ? WaveSaveResult::Saved
                                                                           : WaveSaveResult::NotWritten;
}

bool WriteWholeRecord(const Instrument& instrument, const std::filesystem::path& path, int channel)
{
    const std::optional<RecordReader> reader = RecordReader::Open(instrument, channel);
    if (!reader)
        return false;
    const RecordTiming& timing = reader->Timing();
    const WaveTextKeys keys{channel,
                            timing.m_i64RecStart,
                            timing.m_i64RecEnd,
                            timing.m_i64RecPeriod,
                            timing.m_i64RecTrigPos,
                            timing.m_i64RecTrigOfs};
    std::string header;
    AppendHeader(header, instrument, keys);
    return WriteValues(path, std::move(header), reader->Count(), "     ",
                       [&](std::int64_t index) { return (*reader)[index]; });
}

} // namespace kiv
