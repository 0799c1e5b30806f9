// The short texts in which the screen, the remote commands and the reports show times, scales and levels.
#pragma once

#include <cstdint>
#include <string>

namespace kiv
{

struct Instrument;

/// The time `to - from` (picoseconds) with at most three decimals and no blank: "0", "999ps", "1.5ns", "-2ms".
std::string FormatTimeCompact(std::int64_t from, std::int64_t to);

/// How far a channel's ground lies above the centre, in divisions: "CH1 Offset 1.50 Scale". Channels count from 0;
/// empty for a channel of an absent unit.
std::string FormatOffsetScale(const Instrument& instrument, int channel);

/// A level at a channel's probe tip, in volts or, for a current probe, in amperes: "1.20 V", "1.67 A".
std::string FormatChannelLevel(const Instrument& instrument, int channel, std::int64_t tipMicrovolts);

/// A channel's trigger level A (`level` 0) or B (any other), measured from its offset at the probe tip: "1.20 V".
/// Empty for a channel of an absent unit.
std::string FormatTriggerLevel(const Instrument& instrument, int level, int channel);

/// A channel's volts or amperes per division at the probe tip: "CH2  200mV". Empty for a channel outside 0..11.
std::string FormatChannelScale(const Instrument& instrument, int channel);

/// The time per division of the view: "M 5ns", "M 2.5us", "M 2S".
std::string FormatTimeDivReadout(const Instrument& instrument);

/// A value of the math channel, given in millionths of its unit, with that unit: "1.500 mV", "2.000 W".
std::string FormatValueUnit(const Instrument& instrument, std::int64_t value);

/// The math channel's value per division: "Math: 2 V".
std::string FormatMathScale(const Instrument& instrument);

} // namespace kiv
