// The setup file (".set"): the current setup and perhaps the stored slots, as lines of text that other computers and
// later versions read.
#pragma once

#include "files/core/setup/setup_record.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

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

/// Takes each block of a file as it ends, fitted to this instrument.
using SetupBlockSink = std::function<void(const SetupBlock& block)>;

/// Hands `take` the blocks of a file in the order of the file. Each block begins from the settings in force when it
/// begins, so what `take` applies of one block reaches those after it. False, before any block is handed over, for a
/// file of another kind, one that is cut short, or one that is not text.
[[nodiscard]] bool ReadSetupText(std::string_view text, const Instrument& current, const SetupBlockSink& take);

} // namespace kiv
