// The SPI decode page's and trigger dialog's own rules.
#pragma once

#include "hwapi/decode_bus_fields.h"

#include <string>

namespace kiv
{

struct Instrument;

inline constexpr int kSpiThresholdHighestMv = 5000;
inline constexpr std::int64_t kSpiDefaultThresholdUv = 1'600'000;
inline constexpr int kSpiPageMinWordBits = 4;
inline constexpr int kSpiPageMaxWordBits = 39;
inline constexpr int kSpiTriggerMaxWordBits = 31;
inline constexpr int kSpiDefaultWordBits = 8;
/// The trigger compares the low 16 bits of a word.
inline constexpr int kSpiComparedBits = 16;
inline constexpr std::int32_t kSpiDefaultGuardCode = 24;
inline constexpr std::int32_t kSpiHighestGuardCode = 2'097'144;

/// Puts the lines on channels that the instrument has, apart from each other where it can: on one unit clock and
/// MOSI on its two channels and two wires; thresholds within 0..5 V; lists' indexes within their lists.
void RepairSpiPage(SpiDecodeFields& page, int channelCount);
void SetSpiPageDefaults(SpiDecodeFields& page, int channelCount);
/// Clock and MOSI on the trigger's two channels at levels A and B. At the page's creation also the trigger's
/// wiring, edge, bit order, word size and guard time.
void FollowSpiTrigger(const Instrument& instrument, SpiDecodeFields& page, bool alsoTheFormat);

/// The word size that a trigger's 0 stands for.
int SpiTriggerWordBits(const SpiTrigger& trigger);
/// The last word position that a frame of 2048 bits leaves for sixteen words.
int SpiLastDataPosition(int wordBits);

/// A guard time as shown: the number in its unit (0 ns .. 3 s).
struct ShownGuard
{
    double number;
    int unit;
};
ShownGuard ShowSpiGuard(std::int32_t code);
std::int32_t SpiGuardCode(double number, int unit);
std::string_view SpiGuardUnitName(int unit);

} // namespace kiv
