#include "panel/core/acquisition_settings.h"

#include "hwapi/hardware_calls.h"
#include "instrument/sample_rate.h"

namespace kiv
{

bool IsEquivalentTimePossible(const Instrument& instrument)
{
    constexpr std::int64_t kOneMicrosecondPerDivision = 100'000'000;
    constexpr std::int64_t kHalfMicrosecondPerDivision = 200'000'000;

    const std::int64_t timeDiv = instrument.timeBase.i64TimeDiv;
    if (instrument.devices.IsOnBoardCal())
        return timeDiv >= kOneMicrosecondPerDivision;
    const TriggerRecord& trigger = instrument.KvTrig;
    return timeDiv >= kHalfMicrosecondPerDivision && trigger.mode == TriggerMode::Auto &&
           trigger.type != TriggerType::Video;
}

std::int64_t QualifierStepPs(const Instrument& instrument)
{
    const std::int64_t step = ClockTickPs(instrument.acquire.iHwBits) / 4;
    return instrument.acquire.iHwBits <= 12 && IsHighRateSingleChannel(instrument) ? step / 2 : step;
}

void SendAcquisitionSettings(const PanelContext& panel)
{
    Instrument& instrument = panel.instrument;
    const std::scoped_lock arming(instrument.armingLock);

    instrument.KvTrig.equivalentTime = instrument.acquire.iTrCapture == AcquireMode::Equivalent &&
                                       !instrument.devices.m_fDemo && IsEquivalentTimePossible(instrument);
    UpdateDecimation(instrument, panel.shell);

    SendValue(panel.hardware, SettingCode::Decimation, instrument.timeBase.iSecBlock);
    SendValue(panel.hardware, SettingCode::AcquisitionWord, instrument.timeBase.m_iAcqWord);
    SendTrigger(panel.hardware, instrument.KvTrig);
}

} // namespace kiv
