// The cursor bars as remote commands place and read them: the horizontal pair as levels of a channel, the vertical
// pair as times, points or sample values of a frame.
#pragma once

#include "hwapi/acq_param_block.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

struct Instrument;

/// The level of horizontal bar 0 or 1 on a channel, in microvolts at the probe tip.
std::int64_t HBarMicrovolts(const Instrument& instrument, int channel, int bar);

/// A level as the bar queries answer it: in volts (amperes behind a current probe) or in IRE.
std::string HBarLevelText(const Instrument& instrument, int channel, std::int64_t microvolts);

/// The bar position that reads back as the level in `word`, a lower-case number with an optional unit: "250mv",
/// "1.5a", "20ire". Nothing for a channel whose scale is unknown.
std::optional<std::int32_t> HBarPosition(const Instrument& instrument, int channel, std::string_view word);

/// What a vertical bar query answers. `kind` is the second word of the argument: "points", "value", "time" or
/// anything else for the bar's unit. `data` is the frame the command reports on.
std::string VBarQuery(const Instrument& instrument, const AcqParamBlock& data, int channel, int bar,
                      std::string_view kind);

/// The bar time, in picoseconds from the middle of the record, that `word` names: "12points", "5ms", "1.5khz".
/// Nothing while the frame has no sample rate and the word needs one.
std::optional<std::int64_t> VBarTime(const Instrument& instrument, const AcqParamBlock& data, int channel,
                                     std::string_view word);

/// "Data Not Ready": the frame lacks what a vertical bar query needs.
inline constexpr std::string_view kDataNotReady = "Data Not Ready";

/// The difference of the two vertical bars as a time, or as a frequency in that unit.
std::string VBarDeltaText(const Instrument& instrument);

/// Moves bar `bar` to `position`, and the other bar by as much when `track`.
void MoveBar(std::array<std::int64_t, 2>& bars, int bar, std::int64_t position, bool track);
void MoveBar(std::array<std::int32_t, 2>& bars, int bar, std::int32_t position, bool track);

} // namespace kiv
