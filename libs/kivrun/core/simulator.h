// The hardware library itself: demo generators, or the units of a rig. KivRun.dll is a shell around one Simulator,
// and native tests use it directly:
//
//     sim::Simulator hardware("[unit]\n ch1 = sine frequency=1kHz amplitude=2V");
#pragma once

#include "hwapi/hardware_library.h"
#include "kivrun/core/capture.h"
#include "kivrun/core/demo_generator.h"
#include "kivrun/core/roll_stream.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::sim
{

/// How the library reaches the world. The functions are called on the caller's thread, and any may be empty.
struct Host
{
    std::function<void(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam)> post;
    /// Tells the window that the device with this handle is gone.
    std::function<void(WindowHandle window, std::intptr_t device)> deviceRemoved;
    /// Receives each call that changes something, as "KivRelay(0, 16, 1)". It must not call the library.
    /// Without it the lines are kept for Simulator::Calls.
    std::function<void(std::string_view line)> log;
};

class Simulator final : public HardwareLibrary
{
public:
    /// An empty text gives demo mode; a malformed one throws RigError. By default no call waits for real time.
    explicit Simulator(std::string_view rigText = {}, double speed = Clock::kInstant, Host host = {});
    Simulator(const Rig& rig, double speed, Host host);

    /// Takes over the signals, probes and events of a changed rig; the units stay. Throws RigError.
    void SetRig(std::string_view rigText);
    void PressRunStop(int unit);
    void Unplug(int unit);
    Clock& GetClock() { return m_clock; }

    /// The latest 10,000 or more lines of the call log.
    std::vector<std::string> Calls() const;
    void ClearCalls();
    /// What the library has been sent.
    Settings CurrentSettings() const;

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

private:
    using Lock = std::unique_lock<std::mutex>;

    /// Locks, and brings the capture up to the present.
    Lock Enter();
    /// The same for a call that is logged.
    Lock Enter(const std::string& logLine);
    void Log(const std::string& line);
    /// Null for a unit that is absent or unplugged.
    Unit* FindUnit(int unit);
    bool IsStackWhole() const;
    bool IsDemo() const { return m_stack.front().GetFamily() == Family::Demo; }
    void ConnectDemoGenerators(Picoseconds time);
    void UnplugPlace(int place);

    // simulator_settings.cpp
    bool SetValue(SettingCode code, std::intptr_t value);
    bool SetData(SettingCode code, std::intptr_t value, void* data);
    void SetTrigger(TriggerRecord record);
    void ExchangeOffsets(bool readBack, PerChannel<std::int32_t>& offsetsUv);
    bool SetStackOrder(std::span<const DeviceRecord> records);

    // simulator_info.cpp
    bool Answer(int unit, InfoSelector selector, void* data);
    bool Calibrate(int unit, const CalibrationRequest& request);
    bool RunVoltmeter(int unit, const DvmRequest& request);
    void Post(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) const;

    const Host m_host;
    Clock m_clock;

    /// Guards all below. Never held while waiting, while a frame is sampled, or while a window is told something.
    mutable std::mutex m_mutex;
    Stack m_stack;
    bool m_stackCable;
    Settings m_settings;
    std::array<DemoGenerator, kChannelsPerUnit> m_generators;
    Capture m_capture;
    std::optional<RollStream> m_stream;
    Noise m_voltmeterNoise{0};
    WindowHandle m_window = 0;
    std::vector<std::string> m_calls;
};

/// The made-up system handle of the unit at a place in the rig.
constexpr std::intptr_t DeviceHandleOf(int place)
{
    return 0x4B00 + 4 * place;
}

} // namespace kiv::sim
