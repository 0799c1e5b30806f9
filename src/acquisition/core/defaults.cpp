#include "acquisition/core/defaults.h"

#include <algorithm>
#include <mutex>

#include "acquisition/core/inputs.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/settings.h"
#include "instrument/shell.h"

namespace kiv
{
namespace
{

constexpr std::int64_t kOnBoardTimeDiv = 50'000'000;  // 2 us per division
constexpr std::int64_t kSoftwareTimeDiv = 20'000'000; // 5 us per division

/// Gives the named members of `settings` the values that they have in a new object.
template <typename Settings, typename... Members>
void Reset(Settings& settings, Members Settings::*... members)
{
    const Settings defaults;
    ((settings.*members = defaults.*members), ...);
}

void ResetDisplay(Instrument& instrument)
{
    Reset(instrument.cursors, &Cursors::iCursorMode, &Cursors::iCursorFunc, &Cursors::iVertUnit, &Cursors::iHorzUnit);
    Reset(instrument.spectrum, &SpectrumState::iFFTType, &SpectrumState::iFFTWindow);
    Reset(instrument.math, &MathState::iMath, &MathState::iMathSrcA, &MathState::iMathSrcB);
    Reset(instrument.measure, &MeasureState::iMeasureFunc, &MeasureState::iMeasure, &MeasureState::iMeasureTag);
    Reset(instrument.panel, &PanelState::iFlowFunc, &PanelState::iFuncUtlStart, &PanelState::iFuncDspStart);
    Reset(instrument.decode, &DecodeState::iCurDecode, &DecodeState::Decode);
    Reset(instrument.display, &DisplayState::iDrawType, &DisplayState::fQuickDraw, &DisplayState::fSinX,
          &DisplayState::iPersistenceSrc, &DisplayState::iPersistence, &DisplayState::fShowCapCnt,
          &DisplayState::m_fTimeBarEnable, &DisplayState::m_iTimeBarGnd);
    instrument.display.m_fHintDisplayEnable = false;
}

void ResetAcquireSettings(Instrument& instrument)
{
    AcquireSettings& acquire = instrument.acquire;
    Reset(acquire, &AcquireSettings::iTrCapture, &AcquireSettings::iHwBits, &AcquireSettings::iAverageSrc,
          &AcquireSettings::iAverage, &AcquireSettings::iEnvelopeSrc, &AcquireSettings::iEnvelope);
    for (std::size_t generator = 0; generator < acquire.KvDemo.size(); ++generator)
    {
        const std::int32_t duty = acquire.KvDemo[generator].dutyPercent;
        acquire.KvDemo[generator] = kDefaultDemoGenerators[generator];
        acquire.KvDemo[generator].dutyPercent = duty;
    }
    instrument.channels.iChFlag = {};
    instrument.roll.fAutoRoll = false;
    instrument.timeBase.iNewTrPos = 0;
}

void ResetUnits(Instrument& instrument, HardwareLibrary& hardware)
{
    const std::int32_t windowSize = instrument.layout.iWinSize;
    ResetDeviceSettings(instrument, hardware);
    instrument.layout.iWinSize = windowSize;

    instrument.KvTrig.recordLength = DefaultTriggerRecord(instrument.devices.IsOnBoardCal()).recordLength;
    instrument.KvTrig.filter = TriggerFilter::None;
    SpreadGrounds(instrument);
    // The scale setters act on what is selected.
    instrument.view.m_iSelect = Selection::Channel(instrument.channels.iCurCh);
}

} // namespace

void ResetToDefaults(const AcquisitionLinks& links, bool withNames)
{
    Instrument& instrument = links.instrument;
    {
        const std::scoped_lock armingLock(instrument.armingLock);
        const std::scoped_lock drawingLock(instrument.m_hDrawSem);
        if (withNames)
            Reset(instrument.channels, &ChannelSettings::iChColor, &ChannelSettings::saLabelName);
        ResetDisplay(instrument);
        ResetAcquireSettings(instrument);
        ResetUnits(instrument, links.hardware);
    }

    if (instrument.devices.m_fDemo)
        SendDemoGenerators(links.hardware, instrument.acquire.KvDemo);
    SendOffsets(links.hardware, instrument.channels.iuvVofs);
    if (!instrument.roll.m_fRollMode)
        ApplyRelays(instrument, links.hardware);
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        links.controls.ResendChannel(channel);

    // Stored first: the setter keeps the old time base when the last frame was sampled too slowly for the new one.
    TimeBase& timeBase = instrument.timeBase;
    timeBase.i64TimeDiv = instrument.devices.IsOnBoardCal() ? kOnBoardTimeDiv : kSoftwareTimeDiv;
    timeBase.i64BakTimeDiv = timeBase.i64TimeDiv;
    SendTimeDiv(links.hardware, timeBase.i64TimeDiv);
    links.controls.SetTimeDiv(timeBase.i64TimeDiv);
    instrument.run.RequestRearm();
    links.shell.Post(UM_SET_MODE, kShownPage, true);
}

void SpreadGrounds(Instrument& instrument)
{
    constexpr std::array kGrounds{8000, 4000, 10'000, 6000, 12'000, 2000};
    const int count = std::min<int>(instrument.devices.ChannelCount(), kGrounds.size());
    std::copy_n(kGrounds.begin(), count, instrument.channels.iGnd.begin());
}

} // namespace kiv
