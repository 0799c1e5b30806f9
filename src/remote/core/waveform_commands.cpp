// The waveform transfer commands: the source channel, the ready flag, the preamble and the sample block.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kWfmPreTable{};
static_assert(IsWellOrdered(kWfmPreTable));

} // namespace

KIV_REMOTE_HANDLER(CmdWaveformQuery) {}

KIV_REMOTE_HANDLER(CmdDataSourceCh) {}

KIV_REMOTE_HANDLER(CmdWfmReadyQuery) {}

KIV_REMOTE_HANDLER(DispatchWfmPre)
{
    DispatchSubTable(kWfmPreTable, SubLength::Enclosing, remote, command, reply, length, data);
}

} // namespace kiv
