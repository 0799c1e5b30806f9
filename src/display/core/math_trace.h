// The math channel. It is computed from the channels' screen points, so it has the resolution of the screen.
#pragma once

#include "display/core/columns.h"
#include "instrument/view_state.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv
{

struct Instrument;

/// The value under the pointer: its text and its place on the trace.
struct PointerReadout
{
    std::string text;
    Point marker;
};

struct MathTrace
{
    /// The stretches over which the function is defined.
    std::vector<Polyline> pieces;
    std::optional<PointerReadout> readout;
};

/// The math channel is a trace over time, with a scale and a ground of its own.
constexpr bool HasMathScale(MathFunction function)
{
    return function != MathFunction::Off && function != MathFunction::Xy;
}

/// Applies the selected function to the screen traces of its sources; a source that is not drawn is empty and leaves
/// the result empty. `pointer` is the pointer's place while it is over the grid.
MathTrace ComputeMath(const Instrument& instrument, const Trace& a, const Trace& b, std::optional<Point> pointer);

} // namespace kiv
