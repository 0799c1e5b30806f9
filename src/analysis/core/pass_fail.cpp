#include "analysis/core/pass_fail.h"

#include "analysis/core/pass_fail_window.h"
#include "base/arithmetic.h"
#include "base/format.h"
#include "instrument/conversion.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

namespace kiv
{
namespace
{

/// How far the screen moves the live trace to align its trigger with the reference's, in columns.
int LiveTraceShift(const Instrument& instrument, const RefSlot& reference)
{
    const std::int64_t liveOffsetPs =
        LiveFrameView(instrument).Block().triggerOffsetPs[UnitOf(instrument.passFail.m_iPassFailCh)];
    return TimeToPixelRounded(instrument, SaturatingSub(liveOffsetPs, reference.TrigOfs));
}

bool StaysInsideMask(const Instrument& instrument, const RefSlot& reference, const MaskWindow& window,
                     const RecordReader& record, const PassFailColumnLimits& limits)
{
    const Rect& wave = instrument.layout.m_rcWave;
    const ColumnScale columns = MakeColumnScale(instrument, reference.TimeDiv, limits.horzPosPs);
    const std::int64_t firstColumn = std::int64_t{wave.left} + LiveTraceShift(instrument, reference);
    const std::int64_t lastPoint = SaturatingSub(window.lastPs, window.firstPs) / reference.Period;

    for (std::int64_t point = 0; point <= lastPoint && point < record.Count() - window.firstIndex; ++point)
    {
        const std::int64_t x = firstColumn + columns.ToPixel(point * reference.Period);
        const bool onScreen = x >= wave.left && x < wave.right;
        if (onScreen && limits.Rejects(x, ReferenceRow(reference, wave, record[window.firstIndex + point])))
        {
            return false;
        }
    }
    return true;
}

/// Run/Stop is a toggle: pressed for a capture that ends by itself with this frame, it would start the next one.
bool StopsByItself(const Instrument& instrument)
{
    const bool singleShotEnds =
        instrument.KvTrig.mode == TriggerMode::Single && instrument.run.m_iSinglePhase == SinglePhase::LastFrame;
    return singleShotEnds || instrument.run.m_fStopped;
}

std::string ContinueQuestion(Verdict verdict)
{
    return Format("Testing %s !\r\n\r\n  Push Yes button to continue testing.\r\n  Push No button to stop testing.",
                  verdict == Verdict::Pass ? "Pass" : "Fail");
}

} // namespace

PassFailTest::PassFailTest(Instrument& instrument, Shell& shell, FailedFrameStore& store)
    : m_instrument(instrument), m_shell(shell), m_store(store)
{
}

void PassFailTest::SetLimits(const PassFailColumnLimits& limits)
{
    m_limits.Set(std::make_shared<const PassFailColumnLimits>(limits));
}

Verdict PassFailTest::EvaluatePassFail()
{
    const PassFailState& settings = m_instrument.passFail;
    const Verdict verdict = settings.m_fPassFailOn ? Judge() : Verdict::NotTested;
    if (verdict != Verdict::NotTested)
    {
        Act(verdict == Verdict::Pass ? settings.iPassType : settings.iFailType, verdict);
    }
    return verdict;
}

Verdict PassFailTest::Judge() const
{
    const std::shared_ptr<const PassFailColumnLimits> limits = m_limits.Get();
    const int slot = m_instrument.passFail.m_iPassFailRef;
    const int channel = m_instrument.passFail.m_iPassFailCh;

    const std::lock_guard drawing(m_instrument.m_hDrawSem);
    const bool captured = m_instrument.KvTrig.IsChannelOn(channel) && LiveFrameView(m_instrument).HasData(channel);
    if (!limits || !captured || !IsConformable(m_instrument, slot) || !m_instrument.references.HasValues(slot))
    {
        return Verdict::NotTested;
    }
    const RefSlot& reference = m_instrument.references.slots[slot];
    const std::optional<MaskWindow> window = MaskWindowOf(reference);
    const std::optional<RecordReader> record = RecordReader::Open(m_instrument, channel);
    if (!window || !record)
    {
        return Verdict::NotTested;
    }
    return StaysInsideMask(m_instrument, reference, *window, *record, *limits) ? Verdict::Pass : Verdict::Fail;
}

void PassFailTest::Act(PassFailAction action, Verdict verdict)
{
    switch (action)
    {
    case PassFailAction::None:
        break;
    case PassFailAction::Stop:
        if (!StopsByItself(m_instrument))
        {
            m_instrument.run.m_fRunStopRequest = true;
        }
        break;
    case PassFailAction::Beep:
        m_shell.Beep();
        break;
    case PassFailAction::ShowMessage:
        if (m_shell.ShowMessage(ContinueQuestion(verdict), BoxStyle::YesNo, "Pass/Fail Testing") == BoxAnswer::No)
        {
            m_instrument.passFail.m_fPassFailOn = false;
        }
        break;
    case PassFailAction::SaveWaveform:
        if (verdict == Verdict::Fail)
        {
            m_store.SaveFailedFrame(m_instrument.passFail.m_iPassFailCh);
        }
        break;
    }
}

bool IsConformable(const Instrument& instrument, int slot)
{
    const References& references = instrument.references;
    return references.m_iRefState[slot] != RefState::Empty &&
           references.slots[slot].FileTimeDiv == instrument.timeBase.i64TimeDiv;
}

} // namespace kiv
