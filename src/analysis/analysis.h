// Measurement and analysis as the main window holds them: the three engines and the windows that go with them.
#pragma once

#include "analysis/core/measurements.h"
#include "analysis/core/pass_fail.h"
#include "analysis/core/shared_fft.h"
#include "base/geometry.h"
#include "hwapi/hardware_records.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kiv
{

class DvmDlg;

/// The operations here belong to the user-interface thread; the engines say for themselves who may call them.
class Analysis
{
public:
    /// `colourTable` is what the channels' colour settings index.
    Analysis(Instrument& instrument, Shell& shell, HardwareLibrary& hardware, FailedFrameStore& failedFrames,
             std::span<const Colour> colourTable);
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;
    ~Analysis();

    /// Measures the marked area and shows the table until the user closes it.
    void ShowAreaMeasurement();

    /// Lets the user set up a pass/fail test, and returns whether it is to start. The mask is shown meanwhile.
    bool RunPassFailDialog();

    /// Shows or hides the voltmeter, and returns whether it was visible before.
    bool ShowVoltmeter(bool visible);
    void ToggleVoltmeter();
    /// UM_DVM_UPDATE, with its two parameters.
    void OnDvmUpdate(int channel, std::intptr_t action);

    Measurements measurements;
    SharedFft fft;
    PassFailTest passFail;

private:
    [[nodiscard]] bool IsVoltmeterVisible() const;
    [[nodiscard]] PerChannel<Colour> ChannelColours() const;

    Instrument& m_instrument;
    Shell& m_shell;
    HardwareLibrary& m_hardware;
    std::span<const Colour> m_colourTable;
    std::unique_ptr<DvmDlg> m_pDvmWnd; ///< Null until it is first shown.
    DvmReadings m_dvmReadings;         ///< The hardware library writes it between a request and its answer.
};

} // namespace kiv
