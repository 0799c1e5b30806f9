// Notices when a unit is unplugged.
#pragma once

#include <vector>

#include "win/handle.h"
#include "win/window.h"

namespace kiv
{

class HardwareLibrary;

/// Has Windows send WM_DEVICECHANGE for the units for as long as it lives.
class DeviceWatch
{
public:
    /// Does nothing the second time. False at the first unit that cannot be watched.
    bool RegisterDeviceNotifications(win::WindowRef window, HardwareLibrary& hardware, int unitCount);
    void Unregister() { m_notifications.clear(); }

    /// Whether a WM_DEVICECHANGE says that a watched unit has gone or come back; either way its handle is void.
    static bool ReportsUnit(const win::Message& deviceChange);

private:
    static void Close(HDEVNOTIFY notification) { UnregisterDeviceNotification(notification); }

    bool m_fDevNotifyOn = false;
    std::vector<win::Owned<HDEVNOTIFY, Close>> m_notifications;
};

} // namespace kiv
