// The Open and Save As dialogs of the front panel.
#pragma once

#include "panel/core/panel_host.h"
#include "win/window_ref.h"

namespace kiv
{

/// Empty when the user cancels. Logger files are looked for in `loggerFolder`, unless that is empty.
std::optional<std::filesystem::path> AskPanelFile(win::WindowRef owner, PanelFile file,
                                                  const std::filesystem::path& loggerFolder);

} // namespace kiv
