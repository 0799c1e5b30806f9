// KivHwInfo: what the units tell, and the two jobs that it starts.
#include "base/format.h"
#include "kivrun/core/meters.h"
#include "kivrun/core/simulator.h"

namespace kiv::sim
{
namespace
{

constexpr std::int32_t kMillisecondsPerMiB = 26;

template <typename T>
bool Fill(void* data, const T& answer)
{
    *static_cast<T*>(data) = answer;
    return true;
}

} // namespace

int Simulator::KivHwInfo(int unit, InfoSelector selector, void* data)
{
    switch (selector)
    {
    case InfoSelector::Calibrate:
    case InfoSelector::CalibrateInternal:
    case InfoSelector::RestoreFactoryCalibration:
    case InfoSelector::ShowTemperature: {
        Lock lock = Enter(Format("KivHwInfo(%d, %d)", unit, selector));
        if (FindUnit(unit) == nullptr)
            return 0;
        lock.unlock();
        if (selector == InfoSelector::CalibrateInternal)
            return Calibrate(unit, {});
        if (selector == InfoSelector::Calibrate)
            return data != nullptr && Calibrate(unit, *static_cast<const CalibrationRequest*>(data));
        return 1;
    }
    case InfoSelector::Voltmeter:
        return data != nullptr && RunVoltmeter(unit, *static_cast<const DvmRequest*>(data));
    default: {
        const Lock lock = Enter();
        return data != nullptr && FindUnit(unit) != nullptr && Answer(unit, selector, data);
    }
    }
}

bool Simulator::Answer(int unit, InfoSelector selector, void* data)
{
    DeviceRecord record = m_stack[unit].Record();
    record.stackPosition = unit;

    switch (selector)
    {
    case InfoSelector::Device:
    case InfoSelector::ProductInfo:
        return Fill(data, record);
    case InfoSelector::UnitCount:
        return Fill<std::int32_t>(data, IsDemo() ? 0 : static_cast<std::int32_t>(m_stack.size()));
    case InfoSelector::DeviceHandle:
        return !IsDemo() && Fill(data, DeviceHandleOf(m_stack[unit].Place()));
    case InfoSelector::TransferTime:
        return Fill<std::int32_t>(data, IsDemo() ? 0 : kMillisecondsPerMiB);
    case InfoSelector::FrameCounter:
        return Fill<std::int32_t>(data, m_capture.FrameCount());
    case InfoSelector::CalibrationTime:
        return Fill(data, CalibrationTimeQuery{.time = record.calibrationTime});
    case InfoSelector::Monitor:
        return Fill(data, ReadMonitor(m_stack, unit, m_settings));
    case InfoSelector::RollCalibration:
        return Fill(data, RollScaleOf(m_stack, m_settings));
    case InfoSelector::RollBlock:
        DescribeChannels(m_stack, m_settings, *static_cast<AcqParamBlock*>(data));
        return true;
    default:
        return false;
    }
}

/// A simulated unit is always calibrated, so the run only takes its time. An abort is no failure.
bool Simulator::Calibrate(int unit, const CalibrationRequest& request)
{
    constexpr int kSetProgress = 2;
    constexpr int kProgressRange = 1000;
    constexpr int kSteps = 50;
    constexpr Picoseconds kStepTime = 60 * kMillisecond;

    for (int step = 1; step <= kSteps; ++step)
    {
        if (request.stop != nullptr && *request.stop)
            return true;
        const Picoseconds end = m_clock.Now() + kStepTime;
        while (m_clock.Now() < end)
            m_clock.WaitBriefly(end);
        Post(request.window, kProgressMessage, kSetProgress, step * kProgressRange / kSteps);
    }
    const Lock lock = Enter();
    const Unit* found = FindUnit(unit);
    return found != nullptr && found->GetFamily() == Family::OnBoard && !found->Setup().calibrationFails;
}

bool Simulator::RunVoltmeter(int unit, const DvmRequest& request)
{
    Lock lock = Enter();
    // Auto-set names the first unit for the channels of all, so the channel decides.
    const Unit* found = request.channel >= 0 ? FindUnit(UnitOf(request.channel)) : nullptr;
    if (FindUnit(unit) == nullptr || found == nullptr || found->GetFamily() != Family::OnBoard ||
        request.readings == nullptr)
        return false;
    *request.readings = ReadVoltmeter(m_stack, request.channel, m_settings, m_voltmeterNoise);
    const WindowHandle window = m_window;
    lock.unlock();
    Post(window, kDvmUpdateMessage, request.channel, 0);
    return true;
}

void Simulator::Post(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) const
{
    if (m_host.post)
        m_host.post(window, message, wParam, lParam);
}

} // namespace kiv::sim
