// Typed forms of the hardware library's KivSetting, KivHwInfo and KivThreshold calls.
#pragma once

#include "hwapi/hardware_library.h"

#include <algorithm>
#include <cstdint>

namespace kiv
{

/// For the codes that take a value and no data.
inline void SendValue(HardwareLibrary& library, SettingCode code, std::intptr_t value)
{
    library.KivSetting(code, value, nullptr);
}

/// For the few calls that carry a number in place of the data pointer.
inline void* InPlaceOfData(std::intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

inline void SendTrigger(HardwareLibrary& library, TriggerRecord record)
{
    library.KivSetting(SettingCode::Trigger, 0, &record);
}

inline void SendDemoGenerators(HardwareLibrary& library, std::array<DemoGenBlock, 2> generators)
{
    library.KivSetting(SettingCode::DemoGenerator, 0, &generators[0]);
    library.KivSetting(SettingCode::DemoGenerator, 1, &generators[1]);
}

inline void SendTimeDiv(HardwareLibrary& library, std::int64_t timeDiv)
{
    library.KivSetting(SettingCode::TimeDiv, 0, &timeDiv);
}

inline void SendSampleRate(HardwareLibrary& library, std::int64_t samplesPerSecond)
{
    library.KivSetting(SettingCode::SampleRate, 0, &samplesPerSecond);
}

inline void SendVoltDivs(HardwareLibrary& library, int channelCount, const PerChannel<std::int32_t>& voltDivMv)
{
    ChannelValues record{channelCount, voltDivMv};
    library.KivSetting(SettingCode::VoltDivs, 0, &record);
}

inline void SendGrounds(HardwareLibrary& library, int channelCount, const PerChannel<std::int32_t>& ground)
{
    ChannelValues record{channelCount, ground};
    library.KivSetting(SettingCode::Grounds, 0, &record);
}

inline void SendProbes(HardwareLibrary& library, PerChannel<std::int32_t> factors)
{
    library.KivSetting(SettingCode::Probes, 0, factors.data());
}

inline void SendVideoLine(HardwareLibrary& library, VideoLineBlock block)
{
    library.KivSetting(SettingCode::VideoLine, 0, &block);
}

inline void SendOffsets(HardwareLibrary& library, PerChannel<std::int32_t> offsetsUv)
{
    library.KivSetting(SettingCode::Offsets, 0, offsetsUv.data());
}

/// Reads back the offsets, which the library has limited to what each channel's range allows.
inline void ReadOffsets(HardwareLibrary& library, PerChannel<std::int32_t>& offsetsUv)
{
    library.KivSetting(SettingCode::Offsets, 1, offsetsUv.data());
}

/// The highest rate up to `wanted` that an on-board unit offers with the channels that `trigger` has on.
inline std::int64_t AdjustSampleRate(HardwareLibrary& library, const TriggerRecord& trigger, std::int64_t wanted)
{
    library.KivSetting(SettingCode::AdjustSampleRate, static_cast<std::intptr_t>(trigger.flags), &wanted);
    return wanted;
}

/// Sets a converter of a unit that is calibrated by software.
inline void SendDac(HardwareLibrary& library, int unit, Dac dac, int code)
{
    library.KivThreshold(unit, static_cast<int>(dac), kDacKind, code);
}

/// Asks for the record of type T that a selector fills; it keeps its defaults when the library fails.
template <typename T>
T QueryInfo(HardwareLibrary& library, int unit, InfoSelector selector)
{
    T info{};
    library.KivHwInfo(unit, selector, &info);
    return info;
}

inline int QueryUnitCount(HardwareLibrary& library)
{
    return std::clamp(QueryInfo<std::int32_t>(library, 0, InfoSelector::UnitCount), 0, kMaxUnits);
}

inline DeviceRecord QueryDevice(HardwareLibrary& library, int unit)
{
    return QueryInfo<DeviceRecord>(library, unit, InfoSelector::Device);
}

inline MonitorReadings QueryMonitor(HardwareLibrary& library, int unit)
{
    return QueryInfo<MonitorReadings>(library, unit, InfoSelector::Monitor);
}

} // namespace kiv
