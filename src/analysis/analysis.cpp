#include "analysis/analysis.h"

#include "analysis/area_window.h"
#include "analysis/pass_fail_dialog.h"
#include "analysis/voltmeter_window.h"
#include "hwapi/hardware_library.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <utility>
#include <vector>

namespace kiv
{
namespace
{

win::WindowRef MainWindow(const Shell& shell)
{
    return reinterpret_cast<HWND>(shell.WindowHandle());
}

} // namespace

Analysis::Analysis(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, FailedFrameStore& failedFrames,
                   std::span<const Colour> colourTable)
    : measurements(instrument, shell, hardware), fft(instrument.spectrum), passFail(instrument, shell, failedFrames),
      m_instrument(instrument), m_shell(shell), m_hardware(hardware), m_colourTable(colourTable)
{
}

Analysis::~Analysis() = default;

void Analysis::ShowAreaMeasurement()
{
    AreaMeas(MeasureArea(m_instrument)).DoModal(MainWindow(m_shell));
}

bool Analysis::RunPassFailDialog()
{
    std::vector<int> targets;
    for (int slot = 0; slot < kRefSlotCount; ++slot)
    {
        if (IsConformable(m_instrument, slot))
        {
            targets.push_back(slot);
        }
    }
    if (targets.empty())
    {
        m_shell.ShowMessage("No conformable reference waveform.(It must be same sampling rate.)");
        return false;
    }
    return PassFail(m_instrument, m_shell, std::move(targets)).DoModal(MainWindow(m_shell)) == IDOK;
}

bool Analysis::ShowVoltmeter(bool visible)
{
    const bool wasVisible = IsVoltmeterVisible();
    if (visible && !m_pDvmWnd)
    {
        m_pDvmWnd = std::make_unique<DvmDlg>(m_shell, m_instrument.devices.ChannelCount(), ChannelColours());
        m_pDvmWnd->Create(MainWindow(m_shell));
        m_pDvmWnd->CentreOn(MainWindow(m_shell));
    }
    if (m_pDvmWnd)
    {
        m_pDvmWnd->Show(visible);
    }
    return wasVisible;
}

void Analysis::ToggleVoltmeter()
{
    ShowVoltmeter(!IsVoltmeterVisible());
}

void Analysis::OnDvmUpdate(int channel, std::intptr_t action)
{
    if (!m_pDvmWnd || !m_instrument.devices.HasChannel(channel))
    {
        return;
    }
    if (action == kDvmRequest)
    {
        DvmRequest request{&m_shell, &m_dvmReadings, channel};
        m_hardware.KivHwInfo(UnitOf(channel), InfoSelector::Voltmeter, &request);
    }
    else if (action == kDvmAnswer)
    {
        const AcqParamBlock block = [this] {
            const std::lock_guard drawing(m_instrument.m_hDrawSem);
            return LiveFrameView(m_instrument).Block();
        }();
        m_pDvmWnd->UpdateReadings(channel, m_dvmReadings, block, ChannelColours());
    }
}

bool Analysis::IsVoltmeterVisible() const
{
    return m_pDvmWnd && m_pDvmWnd->IsVisible();
}

PerChannel<Colour> Analysis::ChannelColours() const
{
    PerChannel<Colour> colours{};
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        const auto entry = static_cast<std::size_t>(m_instrument.channels.iChColor[channel]);
        colours[channel] = entry < m_colourTable.size() ? m_colourTable[entry] : kWhite;
    }
    return colours;
}

} // namespace kiv
