// What the front panel does with setups and waveform files.

#include "app/kiv_dlg.h"
#include "files/instrument_port.h"

namespace kiv
{

void PanelWiring::RecallSetup(int slot)
{
    m_main.m_files.setups.RecallSetup(slot);
}

void PanelWiring::SaveSetupSlot(int slot)
{
    m_main.m_files.setups.SaveSetupSlot(slot);
}

void PanelWiring::DeleteSetupSlot(int slot)
{
    m_main.m_files.setups.DeleteSetupSlot(slot);
}

void PanelWiring::SendInstrumentLine(int slot)
{
    constexpr int kInstrumentPort = 1;
    const std::string command = m_main.m_files.setups.InstrumentCommand(slot);
    if (!command.empty())
        SendInstrumentCommand(kInstrumentPort, command);
}

void PanelWiring::ExportSetupFile(const std::filesystem::path& file, SetupFileScope scope)
{
    m_main.m_files.setups.ExportSetupFile(file,
                                          scope == SetupFileScope::All ? SetupScope::WithSlots : SetupScope::Current);
}

void PanelWiring::ImportSetupFile(const std::filesystem::path& file, SetupFileScope scope)
{
    m_main.m_files.setups.ImportSetupFile(file,
                                          scope == SetupFileScope::All ? SetupScope::WithSlots : SetupScope::Current);
}

void PanelWiring::LoadKivFile()
{
    m_main.m_files.review.LoadKivFile();
}

} // namespace kiv
