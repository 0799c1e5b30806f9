// The hardware library as the program really has it: the exports of KivRun.dll.
#pragma once

#include "hwapi/hardware_library.h"

namespace kiv
{

/// The program imports the library, so it is loaded before any of this runs.
class KivRunLibrary final : public HardwareLibrary
{
public:
    int KivInit() override;
    void KivShutdown() override;
    bool KivHasHw() override;
    ModelCode KivGetID(int unit) override;
    void KivReleaseMore(int unitCount) override;
    int KivHwInfo(int unit, InfoSelector selector, void* data) override;
    int KivSetting(SettingCode code, std::intptr_t value, void* data) override;
    int KivThreshold(int unit, int which, int kind, int value) override;
    int KivRelay(int unit, Relay relay, int value) override;
    int KivCapture(bool afterAutoFrame) override;
    void KivStop() override;
    void KivForceTrig() override;
    UnitStatus KivGetHwPara(int unit) override;
    bool KivRead(AcqParamBlock& block, int flags, int interpolation) override;
    void KivFlyMode(int unit, bool on) override;
    int KivGetFlyData(int unit, std::span<std::uint8_t> buffer) override;
    int KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes> buffer) override;
    void KivLed(int unit, int pattern) override;
    void KivClearHotKey(int unit) override;
    void KivForceHotKey(int unit) override;
    int KivTemperature() override;
    int KivWriteEEP(int unit, const DeviceRecord& record) override;
};

} // namespace kiv
