// The PROFIBUS trigger dialog's own rules: the telegram formats and what their fields hold.
#pragma once

#include "hwapi/bus_trigger_records.h"

#include <array>
#include <span>
#include <string_view>

namespace kiv
{

inline constexpr int kProfibusFieldEdits = 18;
inline constexpr int kProfibusIdleChoices = 32;
inline constexpr std::int32_t kProfibusDefaultRate = 9600;

struct ProfibusField
{
    enum class Kind
    {
        Header,
        DataUnit, ///< eight edits, one per data byte
        Fixed,    ///< shown, not edited
    };
    std::string_view label;
    Kind kind;
    int headerPosition = -1; ///< DA 0, SA 1, FC 2, DSAP 3, SSAP 4
    std::string_view fixedText = {};
};

struct ProfibusTelegram
{
    std::string_view name;
    int code;
    std::span<const ProfibusField> fields;
};

/// In the order of the ProfibusFormat codes.
std::span<const ProfibusTelegram> ProfibusTelegrams();
/// The edits that a format's fields take.
int ProfibusEditCount(const ProfibusTelegram& format);
int ProfibusHeaderCount(const ProfibusTelegram& format);

/// Spaces removed, a number, scaled by the letter before "Hz" (or the last one): G, K or k, M.
std::int32_t ReadProfibusRate(std::string_view text);
void SetProfibusTriggerDefaults(ProfibusTrigger& trigger);

} // namespace kiv
