// The cursor and display commands: the "CURSOR:" table with its bar tables, and the "DISPLAY:" table.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kDisplayTable{};
static_assert(IsWellOrdered(kDisplayTable));

constexpr std::array<RemoteCmdEntry, 0> kCursorTable{};
static_assert(IsWellOrdered(kCursorTable));

} // namespace

KIV_REMOTE_HANDLER(DispatchDisplay)
{
    DispatchSubTable(kDisplayTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchCursor)
{
    DispatchSubTable(kCursorTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace kiv
