// The spectrum of one channel as the screen shows it: transformed, scrolled, zoomed and read under the pointer.
#pragma once

#include "display/core/columns.h"
#include "display/core/math_trace.h"
#include "instrument/view_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kiv
{

class SharedFft;
struct Instrument;

/// Keeps the spectrum of the last frame, so that scrolling and the pointer do not transform it again.
class SpectrumTrace
{
public:
    /// Transforms the source channel of the frame unless that is done already. True when the number of points has
    /// changed, so that the scroll bar must follow. Hold the drawing lock.
    bool Update(const Instrument& instrument, SharedFft& fft);

    Polyline Points(const Instrument& instrument) const;
    /// The levels of the last transform, two entries for each bin.
    std::span<const double> Levels() const { return m_levels; }

    /// The frequency and level at a column of the grid; nothing beyond the end of the spectrum.
    std::optional<PointerReadout> ReadoutAt(const Instrument& instrument, int x) const;

private:
    struct Request
    {
        bool operator==(const Request&) const = default;

        std::uint32_t frameSerial = 0;
        Converter input;
        FftType type = FftType::Linear;
        int window = 0;
    };

    int Size() const { return static_cast<int>(m_levels.size()); }
    int FirstShown(const Instrument& instrument) const;

    std::optional<Request> m_madeFor;
    std::vector<double> m_levels; ///< Two entries for each bin.
};

} // namespace kiv
