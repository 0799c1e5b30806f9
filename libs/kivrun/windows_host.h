// What the simulator needs of Windows: the rig that KIV_RIG names, and messages to the program's window.
#pragma once

#include "kivrun/core/rig_file.h"

#include <string_view>

namespace kiv::sim
{

/// Made on first use; it lasts until the process ends.
RigFile& ProcessRig();

void ShowRigError(std::string_view message);

} // namespace kiv::sim
