// What the front panel does with setups and waveform files.

#include "app/kiv_dlg.h"

namespace kiv
{

void PanelWiring::RecallSetup(int /*slot*/) {}

void PanelWiring::SaveSetupSlot(int /*slot*/) {}

void PanelWiring::DeleteSetupSlot(int /*slot*/) {}

void PanelWiring::SendInstrumentLine(int /*slot*/) {}

void PanelWiring::ExportSetupFile(const std::filesystem::path& /*file*/, SetupFileScope /*scope*/) {}

void PanelWiring::ImportSetupFile(const std::filesystem::path& /*file*/, SetupFileScope /*scope*/) {}

void PanelWiring::LoadKivFile() {}

} // namespace kiv
