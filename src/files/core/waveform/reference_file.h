// Reads a waveform text file (".kivw") into a reference slot.
#pragma once

#include "files/core/links.h"
#include "instrument/references.h"

#include <istream>

namespace kiv
{

/// Nothing when the text is foreign, cut short or cannot be drawn. The channel, time, ground and scales that it does
/// not name are those of `previous`.
[[nodiscard]] std::optional<RefSlot> ReadWaveText(std::istream& file, const RefSlot& previous = {});

enum class ReferenceLoadResult
{
    Loaded,
    Missing,
    Refused, ///< also for a slot outside 0..3
};

/// Fills the slot, measures it and makes it the active one, without a word to the user. A failure leaves the slot as
/// it was. User-interface thread.
[[nodiscard]] ReferenceLoadResult LoadReferenceFile(const FileLinks& links, int slot,
                                                    const std::filesystem::path& path);

void ClearReference(Instrument& instrument, int slot);

} // namespace kiv
