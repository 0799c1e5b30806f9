// Where a reference waveform's points lie on the screen. The mask is built and frames are judged on this same grid.
#pragma once

#include "base/geometry.h"
#include "instrument/references.h"

#include <cstdint>
#include <optional>

namespace kiv
{

/// The points of a reference that its own view shows. The first of them is put at the screen's left edge.
struct MaskWindow
{
    std::int64_t firstIndex = 0;
    std::int64_t firstPs = 0;
    std::int64_t lastPs = 0; ///< Included.
};

/// Nothing when the view shows no point of the reference.
std::optional<MaskWindow> MaskWindowOf(const RefSlot& reference);

/// The client row of a voltage at the reference's scale and ground, on the waveform grid `wave`.
std::int64_t ReferenceRow(const RefSlot& reference, const Rect& wave, std::int64_t microvolts);

} // namespace kiv
