// The handlers of the "TRIGGER:A:" table that the trigger method commands provide.
#pragma once

#include "remote/core/command_families.h"

namespace kiv
{

KIV_REMOTE_HANDLER(CmdTrigAMethodQuery);
KIV_REMOTE_HANDLER(CmdTrigAMethodEdge);
KIV_REMOTE_HANDLER(CmdTrigAMethodVideo);
KIV_REMOTE_HANDLER(CmdTrigAMethodWidth);
KIV_REMOTE_HANDLER(CmdTrigAMethodRunt);
KIV_REMOTE_HANDLER(CmdTrigAMethodPattern);
KIV_REMOTE_HANDLER(CmdTrigAMethodState);
KIV_REMOTE_HANDLER(CmdTrigAMethodTimeout);
KIV_REMOTE_HANDLER(CmdTrigAMethodWindow);

} // namespace kiv
