// The setup file (".set"): the current setup and perhaps the stored slots, as lines of text that other computers and
// later versions read.
#pragma once

#include "files/core/setup/setup_record.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

inline constexpr std::int32_t kCurrentSetupNumber = -1;

/// One block of a setup file: the current setup (kCurrentSetupNumber) or that of a slot.
struct SetupBlock
{
    std::int32_t number = kCurrentSetupNumber;
    SetupRecord setup;
};

/// "a, b, c;\r\n"
void JoinIntList(std::string& out, std::span<const std::int32_t> values);
void JoinInt64List(std::string& out, std::span<const std::int64_t> values);

/// The whole file, whose lists hold the first `channelCount` channels.
[[nodiscard]] std::string WriteSetupText(std::span<const SetupBlock> blocks, int channelCount);

/// The blocks of a file, each begun from the settings in force and fitted to this instrument, in the order of the
/// file. Nothing for a file of another kind, one that is cut short, or one that is not text.
[[nodiscard]] std::optional<std::vector<SetupBlock>> ReadSetupText(std::string_view text, const Instrument& current);

} // namespace kiv
