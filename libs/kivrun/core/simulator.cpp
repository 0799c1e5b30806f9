#include "kivrun/core/simulator.h"

#include "base/format.h"

#include <cmath>

namespace kiv::sim
{
namespace
{

constexpr std::size_t kCallsKept = 10'000;

Stack MakeStack(const Rig& rig)
{
    Stack stack;
    for (const RigUnit& unit : rig.units)
    {
        if (unit.plugged)
            stack.emplace_back(unit, static_cast<int>(&unit - rig.units.data()));
    }
    if (stack.empty())
    {
        const RigInput direct{.probeGain = 1};
        stack.emplace_back(RigUnit{.model = ModelCode::Demo, .id = "Demo", .inputs = {direct, direct}}, 0);
    }
    return stack;
}

} // namespace

Simulator::Simulator(std::string_view rigText, double speed, Host host)
    : Simulator(ParseRig(rigText), speed, std::move(host))
{
}

Simulator::Simulator(const Rig& rig, double speed, Host host)
    : m_host(std::move(host)), m_clock(speed), m_stack(MakeStack(rig)), m_stackCable(rig.stackCable),
      m_generators{DemoGenerator(kDefaultDemoGenerators[0]), DemoGenerator(kDefaultDemoGenerators[1])}
{
    ConnectDemoGenerators(0);
}

Simulator::Lock Simulator::Enter()
{
    Lock lock(m_mutex);
    m_capture.Advance(m_stack, m_settings, m_clock.Now());
    return lock;
}

Simulator::Lock Simulator::Enter(const std::string& logLine)
{
    Lock lock = Enter();
    Log(logLine);
    return lock;
}

void Simulator::Log(const std::string& line)
{
    if (m_host.log)
    {
        m_host.log(line);
        return;
    }
    if (m_calls.size() == 2 * kCallsKept)
        m_calls.erase(m_calls.begin(), m_calls.begin() + kCallsKept);
    m_calls.push_back(line);
}

Unit* Simulator::FindUnit(int unit)
{
    const bool present = unit >= 0 && unit < std::ssize(m_stack) && m_stack[unit].Setup().plugged;
    return present ? &m_stack[unit] : nullptr;
}

bool Simulator::IsStackWhole() const
{
    return std::ranges::all_of(m_stack, [](const Unit& unit) { return unit.Setup().plugged; });
}

void Simulator::ConnectDemoGenerators(Picoseconds time)
{
    if (!IsDemo())
        return;
    for (int input = 0; input < kChannelsPerUnit; ++input)
        m_stack.front().Connect(input, m_generators[input].SignalAt(time));
}

// ---- What happens on the bench ----

void Simulator::SetRig(std::string_view rigText)
{
    const Rig rig = ParseRig(rigText);
    {
        const Lock lock = Enter("rig changed");
        if (IsDemo())
            return;
        m_stackCable = rig.stackCable;
        for (Unit& unit : m_stack)
        {
            if (unit.Place() < std::ssize(rig.units))
                unit.Rewire(rig.units[unit.Place()]);
        }
    }
    for (int place = 0; place < std::ssize(rig.units); ++place)
    {
        if (!rig.units[place].plugged)
            UnplugPlace(place);
    }
}

void Simulator::PressRunStop(int unit)
{
    const Lock lock = Enter();
    m_stack.at(unit).LatchKey(true);
}

void Simulator::Unplug(int unit)
{
    Lock lock = Enter();
    const int place = m_stack.at(unit).Place();
    lock.unlock();
    UnplugPlace(place);
}

void Simulator::UnplugPlace(int place)
{
    Lock lock = Enter();
    const auto unit = std::ranges::find(m_stack, place, &Unit::Place);
    if (unit == m_stack.end() || !unit->Setup().plugged)
        return;
    unit->Unplug();
    const WindowHandle window = m_window;
    lock.unlock();
    if (m_host.deviceRemoved)
        m_host.deviceRemoved(window, DeviceHandleOf(place));
}

std::vector<std::string> Simulator::Calls() const
{
    const Lock lock(m_mutex);
    return m_calls;
}

void Simulator::ClearCalls()
{
    const Lock lock(m_mutex);
    m_calls.clear();
}

Settings Simulator::CurrentSettings() const
{
    const Lock lock(m_mutex);
    return m_settings;
}

// ---- Units ----

int Simulator::KivInit()
{
    const Lock lock = Enter("KivInit()");
    return 1;
}

void Simulator::KivShutdown()
{
    const Lock lock = Enter("KivShutdown()");
    m_capture.Stop();
    m_stream.reset();
    m_window = 0;
}

bool Simulator::KivHasHw()
{
    const Lock lock = Enter();
    return !IsDemo();
}

ModelCode Simulator::KivGetID(int unit)
{
    const Lock lock = Enter();
    const Unit* found = FindUnit(unit);
    return found != nullptr ? found->Setup().model : ModelCode::Demo;
}

void Simulator::KivReleaseMore(int unitCount)
{
    const Lock lock = Enter(Format("KivReleaseMore(%d)", unitCount));
    if (unitCount >= 1 && unitCount < std::ssize(m_stack))
        m_stack.erase(m_stack.begin() + unitCount, m_stack.end());
}

int Simulator::KivThreshold(int unit, int which, int kind, int value)
{
    const Lock lock = Enter(Format("KivThreshold(%d, %d, %d, %d)", unit, which, kind, value));
    Unit* found = FindUnit(unit);
    return found != nullptr && found->SetThreshold(which, kind, value);
}

int Simulator::KivRelay(int unit, Relay relay, int value)
{
    const Lock lock = Enter(Format("KivRelay(%d, %d, %d)", unit, relay, value));
    Unit* found = FindUnit(unit);
    if (found != nullptr)
        found->SetRelay(relay, value);
    return found != nullptr;
}

void Simulator::KivLed(int unit, int pattern)
{
    const Lock lock = Enter(Format("KivLed(%d, %d)", unit, pattern));
}

void Simulator::KivClearHotKey(int unit)
{
    const Lock lock = Enter(Format("KivClearHotKey(%d)", unit));
    if (Unit* found = FindUnit(unit))
        found->LatchKey(false);
}

void Simulator::KivForceHotKey(int unit)
{
    const Lock lock = Enter(Format("KivForceHotKey(%d)", unit));
    if (Unit* found = FindUnit(unit))
        found->LatchKey(true);
}

int Simulator::KivTemperature()
{
    constexpr double kColdDegrees = 25;
    constexpr double kWarmDegrees = 42;
    constexpr double kWarmUpPs = 600.0 * kSecond;
    const double warmth = 1 - std::exp(-static_cast<double>(m_clock.Now()) / kWarmUpPs);
    return static_cast<int>(std::lerp(kColdDegrees, kWarmDegrees, warmth) * kTemperatureStepsPerDegree);
}

int Simulator::KivWriteEEP(int unit, const DeviceRecord& record)
{
    const Lock lock = Enter(Format("KivWriteEEP(%d)", unit));
    Unit* found = FindUnit(unit);
    if (found != nullptr)
        found->SetRecord(record);
    return found != nullptr;
}

// ---- Captures ----

int Simulator::KivCapture(bool afterAutoFrame)
{
    const Lock lock = Enter(Format("KivCapture(%d)", afterAutoFrame));
    const Picoseconds now = m_clock.Now();
    ConnectDemoGenerators(now);
    m_capture.Arm(m_stack, m_settings, afterAutoFrame, now);
    // Also with a unit unplugged: the program would take a failure for a lack of memory.
    return 1;
}

void Simulator::KivStop()
{
    const Lock lock = Enter("KivStop()");
    m_capture.Stop();
}

void Simulator::KivForceTrig()
{
    const Lock lock = Enter("KivForceTrig()");
    m_capture.Force();
}

UnitStatus Simulator::KivGetHwPara(int unit)
{
    Lock lock = Enter();
    // The program polls without a pause, all units in turn; the first one's answer sets the pace.
    if (unit == 0)
    {
        const bool idle = m_capture.IsIdle() || !IsStackWhole() || !m_stackCable;
        const Picoseconds until = idle ? m_clock.Now() + kMillisecond : m_capture.ExpectedEnd();
        lock.unlock();
        m_clock.WaitBriefly(until);
        lock = Enter();
    }

    const Unit* found = FindUnit(unit);
    if (found == nullptr)
        return {};
    UnitStatus status = m_capture.Status(found->GetFamily());
    if (!m_stackCable && unit != m_settings.trigger.SourceUnit())
        status = {UnitStatus::kBusy, UnitStatus::kStarted | UnitStatus::kArmed}; // The trigger never arrives here.
    if (found->IsKeyLatched())
        status.status |= UnitStatus::kRunStopKey;
    return status;
}

bool Simulator::KivRead(AcqParamBlock& block, int flags, int /*interpolation*/)
{
    Lock lock = Enter(Format("KivRead(%d)", flags));
    std::optional<Frame> frame = m_capture.TakeFrame();
    if (!frame || !IsStackWhole())
        return false;
    if (IsDemo())
        frame->jitterPs = {m_generators[0].JitterPs(), m_generators[1].JitterPs()};
    lock.unlock();

    ReadFrame(*frame, flags == kReadHighResolution, block);
    return true;
}

// ---- The roll stream ----

void Simulator::KivFlyMode(int unit, bool on)
{
    const Lock lock = Enter(Format("KivFlyMode(%d, %d)", unit, on));
    if (unit != 0)
        return;
    m_stream.reset();
    if (on)
    {
        m_capture.Stop();
        m_stream.emplace(m_settings.sampleRate, m_clock.Now());
    }
}

int Simulator::KivGetFlyData(int unit, std::span<std::uint8_t> buffer)
{
    Lock lock = Enter();
    const auto isStreaming = [&] { return m_stream && unit == 0 && FindUnit(0) != nullptr; };
    const Picoseconds until = isStreaming() ? m_stream->NextSampleTime() : m_clock.Now() + kSecond;
    lock.unlock();
    m_clock.WaitBriefly(until);

    lock = Enter();
    return isStreaming() ? m_stream->Fetch(m_stack, m_settings, m_clock.Now(), buffer) : 0;
}

int Simulator::KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes> buffer)
{
    return KivGetFlyData(0, buffer);
}

} // namespace kiv::sim
