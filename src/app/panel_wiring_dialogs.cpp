// The dialogs that the side panel opens.

#include "app/kiv_dlg.h"

namespace kiv
{

bool PanelWiring::Run(PanelDialog dialog)
{
    switch (dialog)
    {
    case PanelDialog::PassFail:
        return m_main.m_analysis.RunPassFailDialog();

    case PanelDialog::BusTrigger:
    case PanelDialog::Decode:
        return false;

    case PanelDialog::DelayTrig:
    case PanelDialog::HoldOff:
    case PanelDialog::Offset:
    case PanelDialog::VoltageProbe:
    case PanelDialog::CurrentProbe:
    case PanelDialog::TrigLaunch:
    case PanelDialog::PdInfo:
    case PanelDialog::HotKey:
    case PanelDialog::KivConfig:
        return false;

    case PanelDialog::Logger:
    case PanelDialog::SaveLoad:
        return false;

    case PanelDialog::Tcpip:
        return false;
    }
    return false;
}

std::optional<TimeComparison> PanelWiring::RunPulseWidth(std::optional<TimeComparison> /*comparison*/)
{
    return std::nullopt;
}

std::optional<VideoLineBlock> PanelWiring::RunVideo()
{
    return std::nullopt;
}

std::optional<std::int32_t> PanelWiring::AskFrequency(std::int32_t /*hertz*/)
{
    return std::nullopt;
}

std::optional<std::int32_t> PanelWiring::AskVoltage(std::int32_t /*millivolts*/)
{
    return std::nullopt;
}

} // namespace kiv
