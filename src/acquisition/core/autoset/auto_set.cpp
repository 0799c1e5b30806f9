#include "acquisition/core/autoset/auto_set.h"

#include "acquisition/core/autoset/meter_search.h"
#include "acquisition/core/autoset/probing_search.h"
#include "acquisition/core/autoset/trials.h"
#include "acquisition/core/defaults.h"
#include "acquisition/core/inputs.h"
#include "base/arithmetic.h"
#include "instrument/instrument.h"
#include "instrument/layout.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

namespace kiv
{
namespace
{

void UsePlainEdgeTrigger(Instrument& instrument)
{
    const TriggerRecord plain;
    TriggerRecord& trigger = instrument.KvTrig;
    trigger.flags = plain.flags;
    trigger.source = plain.source;
    trigger.mode = plain.mode;
    trigger.type = plain.type;
    trigger.filter = plain.filter;
    trigger.holdOffOn = plain.holdOffOn;
    trigger.holdOffTicks = plain.holdOffTicks;
    trigger.delayPs = plain.delayPs;
    trigger.positionPs = plain.positionPs;
    instrument.timeBase.iNewTrPos = 0;
    instrument.run.m_iSinglePhase = SinglePhase::None;
}

void KeepCursorColumns(Instrument& instrument, std::int64_t oldTimeDiv)
{
    for (std::int64_t& time : instrument.cursors.i64CsrTime)
        time = MulDiv(time, oldTimeDiv, instrument.timeBase.i64TimeDiv);
}

void Search(const AcquisitionLinks& links, Trials& trials)
{
    Instrument& instrument = links.instrument;
    const std::int64_t oldTimeDiv = instrument.timeBase.i64TimeDiv;
    if (instrument.devices.IsOnBoardCal())
        SearchWithMeters(links, trials);
    else
        SearchByProbing(instrument, trials);
    KeepCursorColumns(instrument, oldTimeDiv);
}

/// In Stop no frame would follow, and the screen would show the last trial at scales that it was not taken with.
void TakeFrameToShow(Instrument& instrument, Trials& trials)
{
    const TriggerMode mode = std::exchange(instrument.KvTrig.mode, TriggerMode::Auto);
    try
    {
        trials.TakeFrame();
        instrument.run.RequestMeasurement();
    }
    catch (const Aborted&)
    {
        // The last trial stays on the screen.
    }
    instrument.KvTrig.mode = mode;
}

} // namespace

void PrepareAutoSet(const AcquisitionLinks& links)
{
    Instrument& instrument = links.instrument;
    const bool onBoardCal = instrument.devices.IsOnBoardCal();
    instrument.roll.m_fRollMode = false;
    instrument.acquire.iTrCapture = AcquireMode::Sample;
    instrument.KvTrig.equivalentTime = 0;
    instrument.display.iPersistence = 0;
    instrument.display.m_iEnvCount2 = 0;
    instrument.display.fSinX = onBoardCal;
    instrument.math.iMath = MathFunction::Off;
    instrument.spectrum.m_iFftSrc = 0;
    instrument.channels.iCurCh = 0;
    SetViewMode(instrument, links.shell, Selection::Channel(0));

    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        instrument.channels.iChFlag[channel] = 0;
        instrument.channels.iBwLimit[channel] = kFullBandwidth;
    }
    ApplyRelays(instrument, links.hardware, 0);

    if (onBoardCal)
        UsePlainEdgeTrigger(instrument);
    if (std::exchange(instrument.view.m_fZoom, false))
        ComputeLayout(instrument.layout, false);
    instrument.display.skinChanged = true;
    links.hardware.KivStop();
}

void AutoSet(const AcquisitionLinks& links, Arming& arming, const Worker& thread)
{
    Instrument& instrument = links.instrument;
    const bool toDefaults = instrument.autoSet.m_iAutoSetKind == AutoSetKind::Default;
    Trials trials(links, arming, thread);
    if (toDefaults)
        ResetToDefaults(links, true);
    else
        Search(links, trials);
    trials.SendScales();
    if (instrument.run.m_fStopped)
        TakeFrameToShow(instrument, trials);

    const bool hint = !toDefaults && instrument.autoSet.fAutoSetMsg;
    instrument.view.m_fViewChanged = true;
    instrument.autoSet.m_fAutoSetRunning = false;
    links.shell.Post(UM_SET_MODE, kShownPage, true);
    links.shell.Post(UM_START_ACQUISITION);
    if (hint)
        links.host.ShowUndoHint();
}

} // namespace kiv
