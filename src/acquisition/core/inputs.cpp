#include "acquisition/core/inputs.h"

#include <mutex>

#include "base/arithmetic.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

namespace kiv
{
namespace
{

void SendOnBoardLevel(HardwareLibrary& hardware, int comparator, int channel, std::int64_t microvolts)
{
    hardware.KivThreshold(UnitOf(channel), comparator, InputOf(channel), SaturateCast<int>(microvolts / 1000));
}

void ApplyOnBoardLevels(const Instrument& instrument, HardwareLibrary& hardware)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const ChannelSettings& channels = instrument.channels;
    const int source = trigger.SourceChannel();
    SendOnBoardLevel(hardware, 0, source, channels.i64VoltThres[source]);

    if (LevelsOf(trigger.type).secondLevelA)
        SendOnBoardLevel(hardware, 1, source, channels.i64VoltThresB[source]);
    else if (trigger.SourceA() == trigger.SourceB() && trigger.SourceA() != TriggerInput::External)
        SendOnBoardLevel(hardware, 1, source, channels.i64VoltThres[source]);
    else
        SendOnBoardLevel(hardware, 1, trigger.SourceBChannel(), channels.i64VoltThresB[trigger.SourceBChannel()]);
}

/// The ranges that share an amplifier setting share the comparator's zero.
int RangeClassOf(std::int32_t voltDiv)
{
    switch (voltDiv)
    {
    case 10'000:
    case 5000:
    case 500:
    case 50:
        return 0;
    case 2000:
    case 200:
    case 20:
        return 2;
    default:
        return 1;
    }
}

int ComparatorCode(const Instrument& instrument, int channel)
{
    // The comparator was calibrated with the compensation signal, at 500 mV per division.
    constexpr double kCalibrationSwingMv = 3250;
    constexpr double kCalibrationRangeMv = 500;
    constexpr int kFirstSwingEntry = 6;
    // The ranges of 5 and 2 mV magnify that of 10 mV behind the comparator.
    constexpr std::int32_t kFinestAnalogRangeMv = 10;

    const auto& calibration = instrument.calibration.iCalThres;
    const std::int32_t voltDiv = instrument.channels.imvVoltDiv[channel];
    const double zero = calibration[kChannelsPerUnit * RangeClassOf(voltDiv) + InputOf(channel)];
    const double swing = calibration[kFirstSwingEntry + InputOf(channel)];
    const double levelMv = static_cast<double>(instrument.channels.i64VoltThres[channel]) / 1000;
    const double amplification = kCalibrationRangeMv / std::max(voltDiv, kFinestAnalogRangeMv);
    return SaturateCast<int>(zero + swing * levelMv / kCalibrationSwingMv * amplification);
}

/// Cycling through every range leaves the latching relays in a known position.
void ExerciseAttenuators(const Instrument& instrument, HardwareLibrary& hardware, int unit)
{
    for (const std::int32_t voltDiv : kVoltDivs)
    {
        hardware.KivRelay(unit, Relay::Attenuator1, voltDiv);
        hardware.KivRelay(unit, Relay::Attenuator2, voltDiv);
    }
    hardware.KivRelay(unit, Relay::Attenuator1, instrument.channels.imvVoltDiv[ChannelOf(unit, 0)]);
    hardware.KivRelay(unit, Relay::Attenuator2, instrument.channels.imvVoltDiv[ChannelOf(unit, 1)]);
}

} // namespace

void ApplyTriggerLevel(Instrument& instrument, HardwareLibrary& hardware)
{
    const std::scoped_lock lock(instrument.armingLock);
    TriggerRecord& trigger = instrument.KvTrig;
    const int source = trigger.SourceChannel();
    trigger.levelUv = instrument.channels.i64VoltThres[source];

    if (instrument.devices.m_fOnBoardCal[UnitOf(source)])
        ApplyOnBoardLevels(instrument, hardware);
    else if (instrument.devices.m_fDemo)
        SendTrigger(hardware, trigger); // the generators have no comparator
    else if (!instrument.roll.m_fRollMode)
        SendComparator(instrument, hardware, UnitOf(source), ComparatorCode(instrument, source));
}

void SendComparator(const Instrument& instrument, HardwareLibrary& hardware, int unit, int code)
{
    SendDac(hardware, unit, Dac::Comparator, code);
    if (instrument.devices.IsVariant())
        SendDac(hardware, unit, Dac::SecondComparator, code);
}

void ApplyRelays(const Instrument& instrument, HardwareLibrary& hardware, int unit)
{
    const ChannelSettings& channels = instrument.channels;
    for (const int channel : {ChannelOf(unit, 0), ChannelOf(unit, 1)})
    {
        hardware.KivRelay(unit, CouplingRelay(channel), channels.CouplingOf(channel) != Coupling::Ac);
        hardware.KivRelay(unit, BandwidthRelay(channel), channels.iBwLimit[channel]);
    }
}

void ApplyRelays(const Instrument& instrument, HardwareLibrary& hardware)
{
    for (int unit = 0; unit < instrument.devices.m_iDevCount; ++unit)
        ApplyRelays(instrument, hardware, unit);
}

void ApplyVoltDivs(Instrument& instrument, HardwareLibrary& hardware)
{
    SendVoltDivs(hardware, instrument.devices.ChannelCount(), instrument.channels.imvVoltDiv);
    if (instrument.devices.IsOnBoardCal())
        ReadOffsets(hardware, instrument.channels.iuvVofs);
}

void SetUpInputs(const AcquisitionLinks& links)
{
    Instrument& instrument = links.instrument;
    HardwareLibrary& hardware = links.hardware;
    const Devices& devices = instrument.devices;
    ApplyRelays(instrument, hardware);
    links.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    if (devices.m_fDemo)
        return;

    // The ranges go first, since they decide how large an offset may be.
    SendVoltDivs(hardware, devices.ChannelCount(), instrument.channels.imvVoltDiv);
    SendGrounds(hardware, devices.ChannelCount(), instrument.channels.iGnd);
    SendOffsets(hardware, instrument.channels.iuvVofs);
    ApplyVoltDivs(instrument, hardware);
    for (int unit = 0; unit < devices.m_iDevCount; ++unit)
    {
        if (devices.m_fOnBoardCal[unit])
        {
            // How the unit's generators behave while it calibrates itself, as chosen in the display options.
            GeneratorCommand generator{.method = instrument.acquire.iAwgMethod};
            hardware.KivSetting(SettingCode::GeneratorMethod, unit, &generator);
        }
        else
        {
            SendDac(hardware, unit, Dac::Offset1, instrument.calibration.iDacOfs[ChannelOf(unit, 0)]);
            SendDac(hardware, unit, Dac::Offset2, instrument.calibration.iDacOfs[ChannelOf(unit, 1)]);
        }
        hardware.KivRelay(unit, Relay::Auxiliary1, 0);
        hardware.KivRelay(unit, Relay::Auxiliary2, 0);
        ExerciseAttenuators(instrument, hardware, unit);
    }
}

} // namespace kiv
