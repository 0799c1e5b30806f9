#include "panel/core/roll_switch.h"

#include "instrument/frame_view.h"
#include "panel/core/setting_steps.h"

namespace kiv
{
namespace
{

constexpr std::int32_t kOnBoardRollLength = 10'000;
constexpr std::int32_t kOtherRollLength = 2000;
constexpr std::int64_t kNeverRolled = -1;

void DropDerivedTraces(Instrument& instrument)
{
    instrument.display.fSinX = false;
    instrument.math.iMath = MathFunction::Off;
    instrument.spectrum.m_iFftSrc = 0;
    instrument.references.m_iRefState.fill(RefState::Empty);
    if (!instrument.view.m_iSelect.IsChannel())
        instrument.view.m_iSelect = Selection::Channel(instrument.channels.iCurCh);
}

void UseRollLength(Instrument& instrument)
{
    const std::int32_t length = instrument.devices.IsOnBoardCal() ? kOnBoardRollLength : kOtherRollLength;
    instrument.KvTrig.recordLength = length;
    instrument.timeBase.m_i64RateFactor = length / 100;
}

// Without automatic roll mode, rolling has a time base of its own.
void SwitchTimeBase(const PanelContext& panel, std::int64_t timeDiv)
{
    panel.instrument.timeBase.i64TimeDiv = timeDiv;
    StepViewTimeBase(panel, Step::To(timeDiv));
}

void ShowChange(const PanelContext& panel)
{
    panel.RebuildPage();
    panel.instrument.display.skinChanged = true;
    panel.Repaint();
}

} // namespace

void RollSwitch::Enter(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (m_triggered)
        return;
    {
        const std::scoped_lock arming(instrument.armingLock);
        const std::scoped_lock drawing(instrument.m_hDrawSem);
        m_triggered = Remember(instrument);
        DropDerivedTraces(instrument);
        UseRollLength(instrument);
    }
    if (!instrument.roll.fAutoRoll)
    {
        TimeBase& timeBase = instrument.timeBase;
        timeBase.i64BakTimeDiv = timeBase.i64TimeDiv;
        if (timeBase.m_i64RollTimeDiv == kNeverRolled)
            timeBase.m_i64RollTimeDiv = timeBase.i64TimeDiv;
        SwitchTimeBase(panel, timeBase.m_i64RollTimeDiv);
    }
    ShowChange(panel);
}

void RollSwitch::Leave(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    if (!m_triggered)
        return;
    const bool wasStopped = m_triggered->m_iRunStateSaved == RunState::Stop;
    Restore(instrument, *m_triggered);
    m_triggered.reset();

    if (!instrument.roll.fAutoRoll)
    {
        instrument.timeBase.m_i64RollTimeDiv = instrument.timeBase.i64TimeDiv;
        SwitchTimeBase(panel, instrument.timeBase.i64BakTimeDiv);
    }
    if (wasStopped || instrument.run.IsInStop())
    {
        if (!panel.host.capture.IsCaptureThreadAlive())
            panel.shell.Post(UM_START_ACQUISITION);
        instrument.run.m_fRunStopRequest = true;
    }
    ShowChange(panel);
}

RollSwitch::TriggeredSettings RollSwitch::Remember(const Instrument& instrument)
{
    return {.m_AcqParamSaved = LiveFrameView(instrument).Block(),
            .m_iRunStateSaved = instrument.run.m_iRunState,
            .m_iRecordLengthSaved = instrument.KvTrig.recordLength,
            .m_fSinXSaved = instrument.display.fSinX,
            .fftZoomNum = instrument.spectrum.m_iFftZoomNum,
            .fftZoomDen = instrument.spectrum.m_iFftZoomDen};
}

void RollSwitch::Restore(Instrument& instrument, const TriggeredSettings& saved)
{
    const std::scoped_lock arming(instrument.armingLock);
    const std::scoped_lock drawing(instrument.m_hDrawSem);

    // The buffers may have been replaced in the meantime.
    instrument.frame.AdoptDescription(saved.m_AcqParamSaved);
    instrument.frame.MarkChanged();

    instrument.spectrum.m_iFftZoomNum = saved.fftZoomNum;
    instrument.spectrum.m_iFftZoomDen = saved.fftZoomDen;
    instrument.KvTrig.recordLength = saved.m_iRecordLengthSaved;
    instrument.display.fSinX = saved.m_fSinXSaved;
}

} // namespace kiv
