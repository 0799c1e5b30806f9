// A hardware library that records what it is told and never delivers a frame; for one thread. Tests that need frames
// use the simulator of libs/kivrun.
#pragma once

#include "hwapi/hardware_library.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kiv::test
{

class FakeHardware : public HardwareLibrary
{
public:
    std::vector<SettingCode> settings;
    std::vector<std::pair<int, InfoSelector>> queries; // with the unit
    std::vector<std::array<int, 4>> thresholds;        // unit, which, kind, value
    std::vector<std::array<int, 3>> relays;            // unit, relay, value
    TriggerRecord sentTrigger;
    int captures = 0;
    int stops = 0;
    int forcedTriggers = 0;
    int temperature = 0; // sixteenths of a degree

    int KivHwInfo(int unit, InfoSelector selector, void*) override
    {
        queries.emplace_back(unit, selector);
        return 1;
    }
    int KivSetting(SettingCode code, std::intptr_t, void* data) override
    {
        settings.push_back(code);
        if (code == SettingCode::Trigger)
            sentTrigger = *static_cast<const TriggerRecord*>(data);
        if (code == SettingCode::AdjustSampleRate)
        {
            std::int64_t& rate = *static_cast<std::int64_t*>(data);
            rate = std::clamp<std::int64_t>(rate, 1, 500'000'000);
        }
        return 1;
    }
    int KivThreshold(int unit, int which, int kind, int value) override
    {
        thresholds.push_back({unit, which, kind, value});
        return 1;
    }
    int KivRelay(int unit, Relay relay, int value) override
    {
        relays.push_back({unit, static_cast<int>(relay), value});
        return 1;
    }
    int KivCapture(bool) override { return ++captures; }
    void KivStop() override { ++stops; }
    void KivForceTrig() override { ++forcedTriggers; }

    int KivInit() override { return 1; }
    void KivShutdown() override {}
    bool KivHasHw() override { return false; }
    ModelCode KivGetID(int) override { return ModelCode::Demo; }
    void KivReleaseMore(int) override {}
    UnitStatus KivGetHwPara(int) override { return {}; }
    bool KivRead(AcqParamBlock&, int, int) override { return false; }
    void KivFlyMode(int, bool) override {}
    int KivGetFlyData(int, std::span<std::uint8_t>) override { return 0; }
    int KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes>) override { return 0; }
    void KivLed(int, int) override {}
    void KivClearHotKey(int) override {}
    void KivForceHotKey(int) override {}
    int KivTemperature() override { return temperature; }
    int KivWriteEEP(int, const DeviceRecord&) override { return 1; }
};

} // namespace kiv::test
