// The analysis commands: reference recall, pass/fail, calibration, math and the spectrum.

#include "remote/core/command_families.h"
#include "remote/core/remote_commands.h"

namespace kiv
{
namespace
{

constexpr std::array<RemoteCmdEntry, 0> kPassFailTable{};
static_assert(IsWellOrdered(kPassFailTable));
constexpr std::array<RemoteCmdEntry, 0> kCalTable{};
static_assert(IsWellOrdered(kCalTable));
constexpr std::array<RemoteCmdEntry, 0> kMathTable{};
static_assert(IsWellOrdered(kMathTable));
constexpr std::array<RemoteCmdEntry, 0> kFftTable{};
static_assert(IsWellOrdered(kFftTable));

} // namespace

KIV_REMOTE_HANDLER(CmdRecall) {}

KIV_REMOTE_HANDLER(DispatchPassFail)
{
    DispatchSubTable(kPassFailTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchCal)
{
    DispatchSubTable(kCalTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchMath)
{
    DispatchSubTable(kMathTable, SubLength::Own, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchFft)
{
    DispatchSubTable(kFftTable, SubLength::Own, remote, command, reply, length, data);
}

} // namespace kiv
