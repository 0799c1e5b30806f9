// The measurement commands: the "MEASUREMENT:" table and its slot tables.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kMeasTable{};
static_assert(IsWellOrdered(kMeasTable));

} // namespace

KIV_REMOTE_HANDLER(DispatchMeas)
{
    DispatchSubTable(kMeasTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace kiv
