// The 22 functions that KivRun.dll exports, cdecl and undecorated. HardwareLibrary documents them; the arguments
// named `reserved` are always 0. The program binds them by name: decltype(&KivInit) is the type of an entry point.
#pragma once

#include "hwapi/acq_param_block.h"
#include "hwapi/device_record.h"

#include <cstdint>

#if defined(_WIN32) && defined(KIVRUN_EXPORTS)
#define KIVRUN_API __declspec(dllexport)
#else
#define KIVRUN_API
#endif

extern "C"
{

    KIVRUN_API int KivInit();
    KIVRUN_API int KivShutdown();
    KIVRUN_API int KivHasHw(int reserved);
    KIVRUN_API int KivGetID(int unit);
    KIVRUN_API int KivReleaseMore(int unitCount);
    KIVRUN_API int KivHwInfo(int unit, int selector, void* data);
    KIVRUN_API int KivSetting(int code, std::intptr_t value, void* data);
    KIVRUN_API int KivThreshold(int unit, int which, int kind, int value);
    KIVRUN_API int KivRelay(int unit, int mask, int value);
    KIVRUN_API int KivCapture(int afterAutoFrame, int reserved);
    KIVRUN_API int KivStop();
    KIVRUN_API int KivForceTrig(int reserved);
    KIVRUN_API int KivGetHwPara(int unit, int reserved1, std::uint32_t* busy, int reserved2, std::uint32_t* status);
    KIVRUN_API int KivRead(kiv::AcqParamBlock* block, int flags, int interpolation);
    KIVRUN_API int KivFlyMode(int unit, int on);
    KIVRUN_API int KivGetFlyData(int unit, void* buffer, int size);
    KIVRUN_API int KivGetDemoFlyData(void* buffer);
    KIVRUN_API int KivLed(int unit, int pattern);
    KIVRUN_API int KivClearHotKey(int unit);
    KIVRUN_API int KivForceHotKey(int unit);
    KIVRUN_API int KivTemperature(int reserved);
    KIVRUN_API int KivWriteEEP(int unit, const kiv::DeviceRecord* record);
}
