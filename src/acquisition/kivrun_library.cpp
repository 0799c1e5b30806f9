#include "acquisition/kivrun_library.h"

#include "hwapi/kivrun_exports.h"

namespace kiv
{
namespace
{

constexpr int kReserved = 0;

} // namespace

int KivRunLibrary::KivInit()
{
    return ::KivInit();
}

void KivRunLibrary::KivShutdown()
{
    ::KivShutdown();
}

bool KivRunLibrary::KivHasHw()
{
    return ::KivHasHw(kReserved) != 0;
}

ModelCode KivRunLibrary::KivGetID(int unit)
{
    return static_cast<ModelCode>(::KivGetID(unit));
}

void KivRunLibrary::KivReleaseMore(int unitCount)
{
    ::KivReleaseMore(unitCount);
}

int KivRunLibrary::KivHwInfo(int unit, InfoSelector selector, void* data)
{
    return ::KivHwInfo(unit, static_cast<int>(selector), data);
}

int KivRunLibrary::KivSetting(SettingCode code, std::intptr_t value, void* data)
{
    return ::KivSetting(static_cast<int>(code), value, data);
}

int KivRunLibrary::KivThreshold(int unit, int which, int kind, int value)
{
    return ::KivThreshold(unit, which, kind, value);
}

int KivRunLibrary::KivRelay(int unit, Relay relay, int value)
{
    return ::KivRelay(unit, static_cast<int>(relay), value);
}

int KivRunLibrary::KivCapture(bool afterAutoFrame)
{
    return ::KivCapture(afterAutoFrame, kReserved);
}

void KivRunLibrary::KivStop()
{
    ::KivStop();
}

void KivRunLibrary::KivForceTrig()
{
    ::KivForceTrig(kReserved);
}

UnitStatus KivRunLibrary::KivGetHwPara(int unit)
{
    UnitStatus words;
    ::KivGetHwPara(unit, kReserved, &words.busy, kReserved, &words.status);
    return words;
}

bool KivRunLibrary::KivRead(AcqParamBlock& block, int flags, int interpolation)
{
    return ::KivRead(&block, flags, interpolation) != 0;
}

void KivRunLibrary::KivFlyMode(int unit, bool on)
{
    ::KivFlyMode(unit, on);
}

int KivRunLibrary::KivGetFlyData(int unit, std::span<std::uint8_t> buffer)
{
    return ::KivGetFlyData(unit, buffer.data(), static_cast<int>(buffer.size()));
}

int KivRunLibrary::KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes> buffer)
{
    return ::KivGetDemoFlyData(buffer.data());
}

void KivRunLibrary::KivLed(int unit, int pattern)
{
    ::KivLed(unit, pattern);
}

void KivRunLibrary::KivClearHotKey(int unit)
{
    ::KivClearHotKey(unit);
}

void KivRunLibrary::KivForceHotKey(int unit)
{
    ::KivForceHotKey(unit);
}

int KivRunLibrary::KivTemperature()
{
    return ::KivTemperature(kReserved);
}

int KivRunLibrary::KivWriteEEP(int unit, const DeviceRecord& record)
{
    return ::KivWriteEEP(unit, &record);
}

} // namespace kiv
