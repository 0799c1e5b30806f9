#include "acquisition/core/calibration/calibration.h"

#include "acquisition/core/calibration/progress.h"
#include "acquisition/core/calibration/report.h"
#include "acquisition/core/calibration/software_calibration.h"
#include "acquisition/core/inputs.h"
#include "base/file.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/wo_sys.h"

#include <mutex>

namespace kiv
{
namespace
{

void CalibrateOnBoard(const AcquisitionLinks& links, const Worker& thread, ProgressDisplay& progress)
{
    progress.Prompt(TextId::OnBoardCalibrationSteps);
    progress.BeginStep(woSys::LoadText(TextId::Calibration));
    if (links.instrument.engineering.m_fEngineering)
    {
        links.hardware.KivHwInfo(0, InfoSelector::CalibrateInternal, nullptr);
        return;
    }
    CalibrationRequest request{static_cast<WindowHandle>(links.shell.WindowHandle()), &thread.StopFlag()};
    if (links.hardware.KivHwInfo(0, InfoSelector::Calibrate, &request) == 0 && !thread.StopRequested())
        links.shell.ShowMessage("Calibration Error", BoxStyle::Error, "Information");
}

void Store(Instrument& instrument, const CalibrationResult& result)
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    CalibrationState& calibration = instrument.calibration;
    calibration.tables[0] = result.table;
    for (int input = 0; input < kChannelsPerUnit; ++input)
    {
        const ComparatorSpan& reference = result.comparatorAt500[input];
        calibration.iCalThres[input] = reference.lower;
        calibration.iCalThres[2 + input] = result.comparatorAt1000[input].lower;
        calibration.iCalThres[4 + input] = result.comparatorAt2000[input].lower;
        calibration.iCalThres[6 + input] = reference.upper - reference.lower;
        calibration.iDacOfs[input] = result.offsetCodes[input];
    }
    calibration.m_fCalibrated = true;
}

/// Steps the attenuators back to the user's ranges, and everything else to the user's settings.
void RestoreUnit(const AcquisitionLinks& links, CalibrationBench& bench)
{
    Instrument& instrument = links.instrument;
    const auto& voltDivs = instrument.channels.imvVoltDiv;
    bench.SetOffsets({instrument.calibration.iDacOfs[0], instrument.calibration.iDacOfs[1]});
    bench.SetAttenuators({voltDivs[0], voltDivs[1]});
    try
    {
        bench.Settle({{1000, voltDivs[1]}, {voltDivs[0], voltDivs[1]}}, false);
    }
    catch (const Aborted&)
    {
        // The first frames of the capture do the same.
    }
    catch (const CalibrationFailure&)
    {
    }
    ApplyRelays(instrument, links.hardware, 0);
    SendValue(links.hardware, SettingCode::Decimation, instrument.timeBase.iSecBlock);
    ApplyVoltDivs(instrument, links.hardware);
    ApplyTriggerLevel(instrument, links.hardware);
}

void CalibrateBySoftware(const AcquisitionLinks& links, const Worker& thread, ProgressDisplay& progress)
{
    Instrument& instrument = links.instrument;
    if (!instrument.calibration.m_fCalibRemote)
        progress.Prompt(TextId::SoftwareCalibrationSteps);

    CalibrationBench bench(instrument, links.hardware, thread);
    try
    {
        const CalibrationResult result = MeasureCalibration(bench, progress);
        // The results count even when their report cannot be written.
        std::ignore = WriteWholeFile(instrument.files.g_szDataFolder / "Calibrate.Log", CalibrationReport(result));
        Store(instrument, result);
    }
    catch (const Aborted&)
    {
        // The user knows.
    }
    catch (const CalibrationFailure&)
    {
        if (!thread.StopRequested())
            links.shell.ShowMessage("Calibration Error!", BoxStyle::Error);
    }
    progress.Complete();
    RestoreUnit(links, bench);
}

} // namespace

void Calibrate(const AcquisitionLinks& links, const Worker& thread)
{
    {
        ProgressDisplay progress(links.instrument, links.shell, thread);
        if (links.instrument.devices.IsOnBoardCal())
            CalibrateOnBoard(links, thread, progress);
        else
            CalibrateBySoftware(links, thread, progress);
    }
    ForgetCalibrationRequest(links);
    links.shell.Post(UM_START_ACQUISITION);
}

void ForgetCalibrationRequest(const AcquisitionLinks& links)
{
    CalibrationState& calibration = links.instrument.calibration;
    calibration.m_fCalibrating = false;
    calibration.m_fCalibRemote = false;
    calibration.m_fCalibRunning = false;
    links.shell.Post(UM_SET_MODE, static_cast<std::intptr_t>(PanelPage::Utility), true);
}

} // namespace kiv
