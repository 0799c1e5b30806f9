#include "acquisition/core/review.h"

#include <mutex>

#include "acquisition/core/arming.h"
#include "acquisition/core/inputs.h"
#include "base/arithmetic.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/shell.h"

namespace kiv
{
namespace
{

/// The two longest records need all the memory of a single unit, the very longest with one channel off.
void OfferLongRecords(Instrument& instrument)
{
    constexpr int kLongest = 9;
    TimeBase& timeBase = instrument.timeBase;
    const int units = instrument.devices.m_iDevCount;
    if (units > 1)
    {
        timeBase.m_iRecLenCount = units == 2 ? 8 : 7;
        return;
    }
    const bool eightBits = instrument.acquire.iHwBits == 8;
    timeBase.m_iRecLenChoice[kLongest] = eightBits ? 128'000'000 : 64'000'000;
    timeBase.m_iRecLenChoice[kLongest - 1] = timeBase.m_iRecLenChoice[kLongest] / 2;
    if (eightBits)
        timeBase.m_iRecLenCount = IsHighRateSingleChannel(instrument, 0) ? kLongest + 1 : kLongest;
}

void RestoreRecordLength(Instrument& instrument)
{
    TimeBase& timeBase = instrument.timeBase;
    std::int32_t fallback = instrument.review.m_SavedTrig.recordLength;
    if (instrument.devices.IsOnBoardCal() && timeBase.m_iRecLenCount != 1)
    {
        OfferLongRecords(instrument);
        fallback = DefaultTriggerRecord(true).recordLength;
    }
    if (!timeBase.OffersRecordLength(instrument.KvTrig.recordLength))
        instrument.KvTrig.recordLength = fallback;
}

/// Settings that name a channel which only the file had.
void ForgetMissingChannels(Instrument& instrument)
{
    const auto keepPresent = [&](auto& channel) {
        if (!instrument.devices.HasChannel(channel))
            channel = 0;
    };
    keepPresent(instrument.channels.iCurCh);
    keepPresent(instrument.math.iMathSrcA);
    keepPresent(instrument.math.iMathSrcB);
    keepPresent(instrument.passFail.m_iPassFailCh);
    if (instrument.spectrum.IsOn() && !instrument.devices.HasChannel(instrument.spectrum.SourceChannel()))
        instrument.spectrum.m_iFftSrc = 0;

    Selection& selection = instrument.view.m_iSelect;
    if (selection.IsChannel() || (selection.IsSpectrum() && !instrument.spectrum.IsOn()))
        selection = Selection::Channel(instrument.channels.iCurCh);
}

void DropFrame(Instrument& instrument)
{
    FrameState& frame = instrument.frame;
    frame.m_fFrameValid = false;
    frame.buffers.Release();
    AttachSampleBuffers(instrument);
    frame.m_AcqBlock.viewFlags = 0;
    frame.m_AcqBlock.triggerOffsetPs = {};
    frame.MarkChanged();
}

} // namespace

bool RestoreLiveSettings(Instrument& instrument)
{
    const std::scoped_lock armingLock(instrument.armingLock);
    const std::scoped_lock drawingLock(instrument.m_hDrawSem);
    ReviewState& review = instrument.review;
    if (!review.m_bReviewSaved.exchange(false))
        return false;

    Devices& devices = instrument.devices;
    devices.m_iDevCount = review.m_iSavedDevCount;
    devices.m_fOnBoardCal[0] = review.m_fSavedOnBoardCal;
    instrument.timeBase.i64TimeDiv = review.m_i64SavedTimeDiv;
    if (!devices.m_fHiResCapable)
        instrument.acquire.iHwBits = 8;

    CheckLoadedTrigger(instrument.KvTrig, devices.Limits());
    RestoreRecordLength(instrument);
    ForgetMissingChannels(instrument);
    DropFrame(instrument);
    instrument.run.m_iSinglePhase =
        instrument.KvTrig.mode == TriggerMode::Single ? SinglePhase::LastFrame : SinglePhase::None;
    return true;
}

void ApplyHardwareChange(const AcquisitionLinks& links, Arming& arming)
{
    Instrument& instrument = links.instrument;
    if (!RestoreLiveSettings(instrument))
        return;

    links.consumers.OnChannelCountChanged();
    UpdateTriggerPosition(instrument, links.hardware, links.shell, Of::View);
    links.controls.SendAcquireSettings();
    // The file brought its own vertical settings.
    SendTimeDiv(links.hardware, instrument.timeBase.i64TimeDiv);
    SendGrounds(links.hardware, instrument.devices.ChannelCount(), instrument.channels.iGnd);
    ApplyVoltDivs(instrument, links.hardware);
    ApplyTriggerLevel(instrument, links.hardware);
    arming.ArmCapture(true, true);

    if (!instrument.passFail.m_fPassFailOn)
        links.shell.Post(UM_SET_MODE, static_cast<std::intptr_t>(PanelPage::Trigger));
}

} // namespace kiv
