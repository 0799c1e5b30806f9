#include "remote/core/spectrum_zoom.h"

#include "base/arithmetic.h"
#include "base/parse.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

// Half the sample rate, in millihertz per hertz of rate.
constexpr std::int64_t kNyquistMillihertz = 500;

} // namespace

std::int64_t FrequencyArgumentMillihertz(std::string_view argument)
{
    double millihertz = LeadingDouble(argument) * 1000;
    const std::size_t unit = argument.find("HZ");
    if (unit != std::string_view::npos && unit > 0)
    {
        switch (argument[unit - 1])
        {
        case 'G':
            millihertz *= 1e9;
            break;
        case 'M':
            millihertz *= 1e6;
            break;
        case 'K':
            millihertz *= 1e3;
            break;
        default:
            break;
        }
    }
    return SaturateCast<std::int64_t>(millihertz);
}

std::int64_t HorizontalScaleMillihertz(const SpectrumState& spectrum, const SpectrumView& view)
{
    if (view.fftSize <= 0 || spectrum.m_iFftZoomNum <= 0)
        return 0;
    // The wider the zoom denominator, the more hertz per division.
    const std::int64_t pixels = std::int64_t{view.widthPixels} * spectrum.m_iFftZoomDen * 2 / spectrum.m_iFftZoomNum;
    return MulDiv(SaturatingMul(pixels, view.sampleRate), kNyquistMillihertz, view.fftSize);
}

void ZoomToScale(SpectrumState& spectrum, const SpectrumView& view, std::int64_t millihertz)
{
    std::int64_t scale = HorizontalScaleMillihertz(spectrum, view);
    if (scale <= 0 || millihertz <= 0)
        return;
    int& wider = spectrum.m_iFftZoomDen;
    int& narrower = spectrum.m_iFftZoomNum;
    while (scale < millihertz)
    {
        if (narrower > 1)
            narrower /= 2;
        else if (wider < kMostFftZoomDen)
            wider *= 2;
        else
            break;
        scale = SaturatingMul(scale, 2);
    }
    while (scale > SaturatingMul(millihertz, 2))
    {
        if (wider > 1)
            wider /= 2;
        else if (narrower < kMostFftZoomNum)
            narrower *= 2;
        else
            break;
        scale /= 2;
    }
}

std::int64_t MarkerMillihertz(const SpectrumState& spectrum, const SpectrumView& view)
{
    const std::int64_t columns = std::int64_t{view.widthPixels} + 1;
    if (view.fftSize <= 0)
        return 0;
    const std::int64_t bin = std::int64_t{spectrum.m_iFftMarkerX} * view.fftSize / columns;
    return bin == 0 ? 0 : MulDiv(SaturatingMul(bin, view.sampleRate), kNyquistMillihertz, view.fftSize);
}

bool PlaceMarker(SpectrumState& spectrum, const SpectrumView& view, std::int64_t millihertz)
{
    if (view.sampleRate <= 0 || view.fftSize <= 0 || millihertz < 0 ||
        millihertz > SaturatingMul(view.sampleRate, kNyquistMillihertz))
        return false;
    const std::int64_t bin = MulDiv(millihertz, view.fftSize, SaturatingMul(kNyquistMillihertz, view.sampleRate));
    const std::int64_t columns = std::int64_t{view.widthPixels} + 1;
    spectrum.m_iFftMarkerX = SaturateCast<int>(std::max<std::int64_t>((bin + 2) * columns / view.fftSize, 0));
    return true;
}

} // namespace kiv
