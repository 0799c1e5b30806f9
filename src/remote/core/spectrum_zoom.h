// The spectrum's horizontal scale and frequency marker as remote commands read and set them, in millihertz.
#pragma once

#include "instrument/view_state.h"

#include <cstdint>
#include <string_view>

namespace kiv
{

/// What the frequencies on the screen depend on.
struct SpectrumView
{
    int widthPixels = 0; ///< right - left of the grid
    int fftSize = 0;     ///< points of the transform
    std::int64_t sampleRate = 0;
};

/// The most the horizontal zoom counts may reach, as the panel's steps keep them.
inline constexpr int kMostFftZoomDen = 256;
inline constexpr int kMostFftZoomNum = 64;

/// "1.5KHZ", "200HZ", "3" (hertz); the dispatcher has upper-cased the text.
std::int64_t FrequencyArgumentMillihertz(std::string_view argument);

/// The frequency per division; 0 without a frame.
std::int64_t HorizontalScaleMillihertz(const SpectrumState& spectrum, const SpectrumView& view);

/// Zooms in powers of two until the scale lies between `millihertz` and twice that, or a zoom count reaches its
/// limit. A zero or negative frequency changes nothing.
void ZoomToScale(SpectrumState& spectrum, const SpectrumView& view, std::int64_t millihertz);

/// The frequency under the marker; 0 without a frame.
std::int64_t MarkerMillihertz(const SpectrumState& spectrum, const SpectrumView& view);

/// Moves the marker to the frequency; false, changing nothing, for one outside 0 .. half the sample rate.
bool PlaceMarker(SpectrumState& spectrum, const SpectrumView& view, std::int64_t millihertz);

} // namespace kiv
