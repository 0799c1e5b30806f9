// The blocks that a bridge program sends the main window with WM_COPYDATA, and the answers that it reads back from
// the window's user-data word. Bridge programs rely on every number here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kiv
{

/// The `dwData` of a block to the main window.
enum class CopyDataKind : std::uintptr_t
{
    Command = 0,       ///< the command text, ended by a NUL
    Register = 2,      ///< the first 4 bytes are the client's window handle
    Unregister = 3,    ///< no data
    Identify = 4,      ///< no data; the answer is left in the user-data word
    ProgramFolder = 5, ///< no data; the folder is left in control 1152, and 1152 in the user-data word
};

/// What kind 4 leaves in the user-data word.
enum class IdentifyAnswer : std::int32_t
{
    NoClient = 0x4B49'5630,      ///< "KIV0": nobody is registered
    MonitorClient = 0x4B49'5631, ///< "KIV1": the registered client's parent is titled kMonitorClientTitle
    OtherClient = 0x4B49'5632,   ///< "KIV2": someone else is registered
};

/// What kind 5 leaves in the user-data word, the id of the control that holds the folder.
inline constexpr std::int32_t kProgramFolderAnswer = 1152;

/// The title of the parent of the bridge program's own client window.
inline constexpr std::string_view kMonitorClientTitle = "YbVisaMonitor";
/// The longest parent title that is read, NUL included.
inline constexpr std::size_t kParentTitleBytes = 128;

IdentifyAnswer Identify(bool hasClient, std::string_view parentTitle);

/// The text of a command block: up to its NUL, or all of it when it has none.
std::string_view CommandText(std::span<const std::byte> data);

/// The window handle of a register block, as the 32 bits that window handles carry; nothing for a shorter block.
std::optional<std::uint32_t> RegisteredHandle(std::span<const std::byte> data);

} // namespace kiv
