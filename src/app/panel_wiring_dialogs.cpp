// The dialogs that the side panel opens.

#include "app/kiv_dlg.h"
#include "bus/bus_trigger_dialog.h"
#include "bus/decode.h"
#include "files/logger_dialog.h"
#include "files/save_load.h"
#include "panel/dialogs/kiv_config.h"
#include "panel/dialogs/pd_info.h"
#include "panel/dialogs/trig_launch.h"
#include "panel/dialogs/trigger_times.h"
#include "panel/dialogs/value_dialogs.h"
#include "panel/dialogs/video.h"
#include "remote/web/tcpip_dialog.h"

namespace kiv
{

bool PanelWiring::Run(PanelDialog dialog)
{
    Instrument& instrument = m_main.m_instrument;
    switch (dialog)
    {
    case PanelDialog::DelayTrig:
        return Accepted(DelayTrig(Context()));
    case PanelDialog::HoldOff:
        return Accepted(HoldOff(Context()));
    case PanelDialog::Offset:
        return Accepted(Offset(instrument));
    case PanelDialog::VoltageProbe:
        return Accepted(VoltageProbe(instrument.channels));
    case PanelDialog::CurrentProbe:
        return Accepted(CurrentProbe(instrument.channels));
    case PanelDialog::TrigLaunch:
        return Accepted(TrigLaunch(instrument.triggerOptions));
    case PanelDialog::PdInfo:
        return Accepted(PdInfo(Context()));
    case PanelDialog::KivConfig:
        return Accepted(KivConfig(Context()));
    case PanelDialog::PassFail:
        return m_main.m_analysis.RunPassFailDialog();

    case PanelDialog::BusTrigger:
        return RunBusTriggerDialog({instrument, m_main.m_bus}, m_main);
    case PanelDialog::Decode:
        return Accepted(Decode({instrument, m_main.m_bus}));

    case PanelDialog::HotKey:
        return m_main.m_pointer.RunHotKeyDialog();

    case PanelDialog::Logger:
        return Accepted(Logger(instrument.logger, instrument.roll.m_fRollMode, instrument.KvTrig.mode));
    case PanelDialog::SaveLoad:
        return Accepted(SaveLoad(m_main.m_files.links, m_main.m_files.pause));

    case PanelDialog::Tcpip:
        return Accepted(Tcpip(instrument.remote));
    }
    return false;
}

bool PanelWiring::Accepted(win::Dialog&& dialog) const
{
    return dialog.DoModal(m_main) == IDOK;
}

std::optional<TimeComparison> PanelWiring::RunPulseWidth(std::optional<TimeComparison> comparison)
{
    PulseWidth dialog(m_main.m_instrument, comparison);
    return dialog.DoModal(m_main) == IDOK ? std::optional(dialog.Comparison()) : std::nullopt;
}

std::optional<VideoLineBlock> PanelWiring::RunVideo()
{
    if (!Accepted(Video(Context())))
        return std::nullopt;
    return VideoLineBlockOf(m_main.m_instrument.triggerOptions);
}

std::optional<std::int32_t> PanelWiring::AskFrequency(std::int32_t hertz)
{
    return Accepted(CSetFreq(hertz)) ? std::optional(hertz) : std::nullopt;
}

std::optional<std::int32_t> PanelWiring::AskVoltage(std::int32_t millivolts)
{
    return Accepted(CSetVolt(millivolts)) ? std::optional(millivolts) : std::nullopt;
}

} // namespace kiv
