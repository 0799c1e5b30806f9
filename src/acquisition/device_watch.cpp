#include "acquisition/device_watch.h"

#include "hwapi/hardware_calls.h"

#include <dbt.h>

#include <utility>

namespace kiv
{

bool DeviceWatch::RegisterDeviceNotifications(win::WindowRef window, HardwareLibrary& hardware, int unitCount)
{
    if (std::exchange(m_fDevNotifyOn, true))
        return std::ssize(m_notifications) == unitCount;

    for (int unit = 0; unit < unitCount; ++unit)
    {
        DEV_BROADCAST_HANDLE filter{.dbch_size = sizeof filter, .dbch_devicetype = DBT_DEVTYP_HANDLE};
        filter.dbch_handle = QueryInfo<HANDLE>(hardware, unit, InfoSelector::DeviceHandle);
        const HDEVNOTIFY notification = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        if (notification == nullptr)
            return false;
        m_notifications.emplace_back(notification);
    }
    return true;
}

bool DeviceWatch::ReportsUnit(const win::Message& deviceChange)
{
    const bool cameOrWent = deviceChange.wParam == DBT_DEVICEARRIVAL || deviceChange.wParam == DBT_DEVICEREMOVECOMPLETE;
    return cameOrWent && deviceChange.lParam != 0 &&
           deviceChange.Data<DEV_BROADCAST_HDR>().dbch_devicetype == DBT_DEVTYP_HANDLE;
}

} // namespace kiv
