#include "display/core/spectrum_trace.h"

#include "analysis/core/shared_fft.h"
#include "base/format.h"
#include "display/core/row_scale.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/wo_sys.h"

#include <algorithm>

namespace kiv
{
namespace
{

/// The middle of the source channel's buffer, a power of two long, in millivolts at the probe tip. Of an interleaved
/// frame only the channel's own converter is taken: its samples are evenly spaced at the frame's rate.
Converter InputOf(const Instrument& instrument)
{
    const int channel = instrument.spectrum.SourceChannel();
    if (!instrument.devices.HasChannel(channel))
        return {};
    const FrameView frame = LiveFrameView(instrument);
    const AcqParamBlock& block = frame.Block();
    const std::span<const std::int16_t> codes = frame.Samples(channel);
    const auto count =
        static_cast<std::size_t>(std::min(MyFFT::FloorPow2(static_cast<int>(codes.size())), SharedFft::kCapacity));

    const int voltDiv = block.voltDivMv[channel];
    const int probe = instrument.devices.m_fDemo ? 1 : instrument.channels.iProbe[channel];
    return {codes.subspan(codes.size() / 2 - count / 2, count), GetCalOffset(instrument, channel, voltDiv),
            GetCalGain(instrument, channel, voltDiv) * probe, GetCalVoltOffset(instrument, channel) * probe};
}

int RowOf(const Instrument& instrument, double level)
{
    // What the grid's height stands for at a scale factor of 1.
    constexpr double kMillivoltsPerScreen = 128'000;
    constexpr double kDecibelsPerScreen = 6400;

    const SpectrumState& spectrum = instrument.spectrum;
    const Rect& grid = instrument.layout.m_rcWave;
    const bool linear = spectrum.iFFTType == FftType::Linear;
    const int baseline =
        grid.bottom - (linear ? 1 : 0) - static_cast<int>(MulDiv(grid.Height(), spectrum.Baseline(), kScreenUnits));
    const double perScreen = (linear ? kMillivoltsPerScreen : kDecibelsPerScreen) / spectrum.m_dFftScale;
    return RowScale{baseline, grid.Height(), perScreen}.TruncatedRow(level);
}

std::string LevelText(FftType type, double level)
{
    if (type != FftType::Linear)
        return Format("P:%.2f %s", level, type == FftType::DbV ? "dBV" : "dBm");
    return level <= 1000 ? Format("V:%.2f mV", level) : Format("V:%.2f V", level / 1000);
}

} // namespace

bool SpectrumTrace::Update(const Instrument& instrument, SharedFft& fft)
{
    const SpectrumState& spectrum = instrument.spectrum;
    const Request request{instrument.frame.serial, InputOf(instrument), spectrum.iFFTType, spectrum.iFFTWindow};
    if (m_madeFor == request)
        return false;
    m_madeFor = request;

    const Converter& input = request.input;
    const int sizeBefore = Size();
    std::ranges::transform(input.codes, fft.Input().begin(), [&](std::int16_t code) { return input.Millivolts(code); });
    m_levels.resize(input.codes.size());
    if (!fft.Compute(m_levels))
        m_levels.clear();
    return Size() != sizeBefore;
}

int SpectrumTrace::FirstShown(const Instrument& instrument) const
{
    const ViewState& view = instrument.view;
    const int thumbLeft = view.m_iSelect.IsSpectrum() ? view.m_rcThumb.left : view.m_iFftBarLeft;
    const std::int64_t first = MulDiv(thumbLeft - view.m_rcThumbRange.left, Size(), ColumnsOf(view.m_rcThumbRange));
    return std::clamp(SaturateCast<int>(first), 0, std::max(Size() - 1, 0));
}

Polyline SpectrumTrace::Points(const Instrument& instrument) const
{
    const SpectrumState& spectrum = instrument.spectrum;
    const Rect& grid = instrument.layout.m_rcWave;
    const int first = FirstShown(instrument);

    Polyline points;
    for (int i = first; i < Size() && (points.empty() || points.back().x <= grid.right); ++i)
    {
        const int column = (i - first) * spectrum.m_iFftZoomNum / 2 / spectrum.m_iFftZoomDen;
        points.push_back({grid.left + column, RowOf(instrument, m_levels[i])});
    }
    return points;
}

std::optional<PointerReadout> SpectrumTrace::ReadoutAt(const Instrument& instrument, int x) const
{
    const SpectrumState& spectrum = instrument.spectrum;
    const int column = x - instrument.layout.m_rcWave.left;
    const int index = FirstShown(instrument) + column * spectrum.m_iFftZoomDen * 2 / spectrum.m_iFftZoomNum;
    if (index < 0 || index >= Size())
        return std::nullopt;

    // The entries reach from 0 to half the sample rate.
    const std::int64_t millihertz =
        MulDiv(std::int64_t{index} * 500, LiveFrameView(instrument).Block().sampleRate, Size());
    const double level = m_levels[index];
    return PointerReadout{
        Format("\r\n\r\nF:%s\r\n%s", woSys::FormatFrequency(millihertz), LevelText(spectrum.iFFTType, level)),
        {x, RowOf(instrument, level)}};
}

} // namespace kiv
