// The channel commands: the "CH" table, reached as "CH", the channel number and a colon.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kChannelTable{};
static_assert(IsWellOrdered(kChannelTable));

} // namespace

KIV_REMOTE_HANDLER(DispatchChannel)
{
    DispatchChannelTable(kChannelTable, remote, command, reply, data);
}

} // namespace kiv
