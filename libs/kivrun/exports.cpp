// The exports of KivRun.dll. Each hands its call to the one simulator of the process.
#define KIVRUN_EXPORTS
#include "hwapi/kivrun_exports.h"

#include "kivrun/windows_host.h"

using namespace kiv;

namespace
{

HardwareLibrary& Library()
{
    return sim::ProcessRig().GetSimulator();
}

} // namespace

int KivInit()
{
    sim::RigFile& rig = sim::ProcessRig();
    if (!rig.StartError().empty())
        sim::ShowRigError(rig.StartError());
    rig.StartWatching();
    return Library().KivInit();
}

int KivShutdown()
{
    sim::ProcessRig().StopWatching();
    Library().KivShutdown();
    return 1;
}

int KivHasHw(int)
{
    return Library().KivHasHw();
}

int KivGetID(int unit)
{
    return static_cast<int>(Library().KivGetID(unit));
}

int KivReleaseMore(int unitCount)
{
    Library().KivReleaseMore(unitCount);
    return 1;
}

int KivHwInfo(int unit, int selector, void* data)
{
    return Library().KivHwInfo(unit, static_cast<InfoSelector>(selector), data);
}

int KivSetting(int code, std::intptr_t value, void* data)
{
    return Library().KivSetting(static_cast<SettingCode>(code), value, data);
}

int KivThreshold(int unit, int which, int kind, int value)
{
    return Library().KivThreshold(unit, which, kind, value);
}

int KivRelay(int unit, int mask, int value)
{
    return Library().KivRelay(unit, static_cast<Relay>(mask), value);
}

int KivCapture(int afterAutoFrame, int)
{
    // A probe that was moved before this call must be in this frame, not in one a tenth of a second later.
    sim::ProcessRig().Refresh();
    return Library().KivCapture(afterAutoFrame != 0);
}

int KivStop()
{
    Library().KivStop();
    return 1;
}

int KivForceTrig(int)
{
    Library().KivForceTrig();
    return 1;
}

int KivGetHwPara(int unit, int, std::uint32_t* busy, int, std::uint32_t* status)
{
    const UnitStatus words = Library().KivGetHwPara(unit);
    if (busy != nullptr)
        *busy = words.busy;
    if (status != nullptr)
        *status = words.status;
    return 1;
}

int KivRead(AcqParamBlock* block, int flags, int interpolation)
{
    return block != nullptr && Library().KivRead(*block, flags, interpolation);
}

int KivFlyMode(int unit, int on)
{
    Library().KivFlyMode(unit, on != 0);
    return 1;
}

int KivGetFlyData(int unit, void* buffer, int size)
{
    if (buffer == nullptr || size < 0)
        return 0;
    return Library().KivGetFlyData(unit, {static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(size)});
}

int KivGetDemoFlyData(void* buffer)
{
    if (buffer == nullptr)
        return 0;
    return Library().KivGetDemoFlyData(std::span<std::uint8_t, roll_record::kSequencedBytes>(
        static_cast<std::uint8_t*>(buffer), roll_record::kSequencedBytes));
}

int KivLed(int unit, int pattern)
{
    Library().KivLed(unit, pattern);
    return 1;
}

int KivClearHotKey(int unit)
{
    Library().KivClearHotKey(unit);
    return 1;
}

int KivForceHotKey(int unit)
{
    Library().KivForceHotKey(unit);
    return 1;
}

int KivTemperature(int)
{
    return Library().KivTemperature();
}

int KivWriteEEP(int unit, const DeviceRecord* record)
{
    return record != nullptr && Library().KivWriteEEP(unit, *record);
}
