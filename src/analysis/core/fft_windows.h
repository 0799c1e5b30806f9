// The window functions of the spectrum.
#pragma once

#include <span>

namespace kiv
{

/// In the order of the stored setting and of the names in the string table.
enum class FftWindow
{
    Rectangular, ///< Passes the middle half of the record only.
    Blackman,
    Hann,
    Hamming,
    Harris,
    Triangular,
    Cosine,
    Lanczos,
    Gaussian,
};

/// Fills `weights`, which must hold at least two values, with the window of that length.
void FillWindow(FftWindow window, std::span<double> weights);

} // namespace kiv
