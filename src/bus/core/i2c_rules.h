// The I2C decode page's and trigger dialog's own rules.
#pragma once

#include "hwapi/decode_bus_fields.h"

namespace kiv
{

struct Instrument;

inline constexpr int kI2cThresholdHighestMv = 5000;
inline constexpr std::int64_t kI2cDefaultThresholdUv = 1'600'000;

/// Sources that name no channel become CH1, and SDA moves off SCL's channel; a threshold outside 0..5 V becomes
/// 1.6 V; an address mode or format that no control offers becomes the first.
void RepairI2cPage(I2cDecodeFields& page, int channelCount);
/// After one source was chosen, the other: off the chosen channel, to CH2 when that is CH1 and to CH1 otherwise.
std::int32_t SeparatedI2cSource(std::int32_t chosen, std::int32_t other);

/// SCL on the trigger's source A and SDA on the other channel of that unit, at levels A and B; the trigger's address
/// width too.
void FollowI2cTrigger(const Instrument& instrument, I2cDecodeFields& page);
/// The other way: source A on SCL's channel, source B on the other channel of its unit.
void CopyI2cToTrigger(Instrument& instrument, const I2cDecodeFields& page);

/// The entries of the trigger dialog's "Trigger On" list.
enum class I2cTriggerOn
{
    Start,
    Restart,
    Stop,
    MissingAck,
    Address,
    Data,
    AddressAndData,
};
inline constexpr int kI2cTriggerOnChoices = 7;

I2cTriggerOn I2cTriggerOnOf(const I2cTrigger& trigger);
void SetI2cTriggerOn(I2cTrigger& trigger, I2cTriggerOn on);
bool MatchesAddress(I2cTriggerOn on);
bool MatchesData(I2cTriggerOn on);

/// 7, 8 or 10; a width that no button offers counts as 7.
int I2cAddressBits(I2cAddressWidth width);
/// A 10-bit address cannot be read or written at once: "either" becomes read.
void RepairI2cDirection(I2cTrigger& trigger);
/// The fixed offset as typed; the stored position is the offset plus one, at most 255.
std::int32_t I2cDataPosition(std::string_view offsetText);

} // namespace kiv
