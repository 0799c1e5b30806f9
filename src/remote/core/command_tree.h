// The remote command set is a tree of keyword tables. A command is matched by prefix, in table order, and the first
// entry whose keyword begins it wins; what follows the keyword is left to the handler. So a query stands before its
// setter ("MODE?" before "MODE"), and a longer keyword before a shorter one that begins it ("MEASTAG" before "MEAS").
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv
{

class RemoteCommands;
struct AcqParamBlock;

/// Every handler and sub-dispatcher. `command` is the handler's own upper-cased copy. Reached through the top table
/// it is the whole command and `length` is that of the matched keyword; through a sub-table it begins with the
/// sub-keyword, and `length` is given by the table's SubLength (the "CH" table passes the argument text and the
/// 0-based channel instead). `data` is the frame the command reports on: the LOCK snapshot or a copy of the live
/// block. A handler answers through RemoteCommands::SendRemoteReply, as often as it likes; `reply` is an empty
/// string on entry that nobody reads afterwards.
using RemoteCmdHandler = void (*)(RemoteCommands& remote, std::string command, std::string& reply, int length,
                                  const AcqParamBlock& data);

struct RemoteCmdEntry
{
    std::string_view keyword; ///< upper case, at most 31 characters
    RemoteCmdHandler handler;
};

using CommandTable = std::span<const RemoteCmdEntry>;

inline constexpr std::size_t kLongestKeyword = 31;

/// For a static_assert beside every table: keywords are non-empty upper case of at most 31 characters, and no entry
/// is hidden by an earlier one whose keyword begins it.
template <std::size_t N>
consteval bool IsWellOrdered(const std::array<RemoteCmdEntry, N>& table)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        const std::string_view keyword = table[i].keyword;
        if (keyword.empty() || keyword.size() > kLongestKeyword)
            return false;
        for (const char c : keyword)
        {
            if (c >= 'a' && c <= 'z')
                return false;
        }
        for (std::size_t earlier = 0; earlier < i; ++earlier)
        {
            if (keyword.starts_with(table[earlier].keyword))
                return false;
        }
    }
    return true;
}

/// The first entry whose keyword begins `command`. A command shorter than a keyword does not match it.
std::optional<std::size_t> MatchCommandEntry(CommandTable table, std::string_view command);

/// Calls the entry's handler with the other four arguments.
void InvokeCommandEntry(CommandTable table, std::size_t index, RemoteCommands& remote, std::string command,
                        std::string& reply, int length, const AcqParamBlock& data);

/// Matches `command` in the top table and runs the entry. False when nothing matched: the command is dropped.
bool DispatchTopTable(RemoteCommands& remote, std::string command, std::string& reply, const AcqParamBlock& data);

/// The length that a sub-table hands its handlers.
enum class SubLength
{
    Enclosing, ///< that of the keyword through which the table was reached ("HOR:" gives 4)
    Own,       ///< that of the entry's own keyword ("FUNC" gives 4)
};

/// The plain sub-dispatcher: removes the `length` characters of the enclosing keyword, matches the rest in `table`
/// and calls the entry with the rest. False when nothing matched.
bool DispatchSubTable(CommandTable table, SubLength rule, RemoteCommands& remote, std::string_view command,
                      std::string& reply, int length, const AcqParamBlock& data);

/// The same, storing the matched entry's index in RemoteCommands::m_iRemoteSubIndex first ("POSITION1" gives 0 and
/// "POSITION2" 1).
bool DispatchIndexedSubTable(CommandTable table, SubLength rule, RemoteCommands& remote, std::string_view command,
                             std::string& reply, int length, const AcqParamBlock& data);

/// "CH": reads the channel number after "CH"; unless it names a channel present the command is dropped. Removes
/// "CH", the digits and the character after them, matches the rest, and passes the text after the matched keyword
/// and one more character, with the 0-based channel in place of a length.
bool DispatchChannelTable(CommandTable table, RemoteCommands& remote, std::string_view command, std::string& reply,
                          const AcqParamBlock& data);

/// "MEAS" and "MEASTAG": removes the keyword, reads a slot number 1..`slotCount` and skips its digits and one colon;
/// stores the 0-based slot in m_iRemoteSubIndex and matches the rest with SubLength::Own.
bool DispatchSlotTable(CommandTable table, int slotCount, RemoteCommands& remote, std::string_view command,
                       std::string& reply, int length, const AcqParamBlock& data);

} // namespace kiv
