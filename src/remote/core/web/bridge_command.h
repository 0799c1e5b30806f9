// The command texts that a remote viewer sends through the CGI bridge: "KIV=" and fields separated by '+'.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kiv::web
{

/// The most bytes of a command that the bridge reads.
inline constexpr std::size_t kMaxCommandBytes = 32;

struct BridgeCommand
{
    int number = -1; ///< -1 when the text holds nothing after "KIV="
    std::vector<std::int64_t> arguments;
    bool wellFormed = true; ///< false when a field is not a number or an argument is missing
};

/// Empty when the text is not for the bridge. Reads at most kMaxCommandBytes bytes and stops at a NUL.
std::optional<BridgeCommand> ParseBridgeCommand(std::string_view text);

/// The arguments that each command needs: 0 n, 1 d, 2 b, 3 c level, 4 p, 5 b, 6, 7 item flag, 8 i value.
int ArgumentCount(int command);

} // namespace kiv::web
