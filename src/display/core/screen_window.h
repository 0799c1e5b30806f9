// Decides which samples of the frame fall on the screen, and interpolates them when they are few.
#pragma once

#include <cstdint>

namespace kiv
{

struct Instrument;

/// An interpolated frame holds `kInterpolatedCount` values per channel (codes x 1000). The screen spans
/// `kInterpolatedSpan` of them, from `kInterpolatedFirst` on.
constexpr int kInterpolatedCount = 900;
constexpr int kInterpolatedFirst = 200;
constexpr int kInterpolatedSpan = 400;

/// The horizontal position of the channel traces in picoseconds, also while a reference or the spectrum is selected.
std::int64_t ChannelViewPosition(const Instrument& instrument);

/// How many sample periods the screen spans.
std::int64_t SamplesAcrossScreen(const Instrument& instrument);

/// The factor by which the present view is upsampled; 0 when it is drawn from the samples themselves.
int InterpolationFactor(const Instrument& instrument);

/// Writes the screen window (first, last and trigger sample, start and end time) into the frame's parameter block.
/// When the view is interpolated it marks the frame so and, with `fill`, refills the interpolated values.
/// Any thread may call it while it holds the drawing lock.
void ComputeScreenWindow(Instrument& instrument, bool fill);

} // namespace kiv
