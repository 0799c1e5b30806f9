// The system's number of lines for one notch of the wheel.
#pragma once

#include <windows.h>

namespace kiv
{

/// Makes a notch one line for its life. The setting is system-wide, so the user's own is put back afterwards.
class OneLinePerNotch
{
public:
    OneLinePerNotch()
    {
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &m_usersLines, 0);
        Set(1);
    }
    OneLinePerNotch(const OneLinePerNotch&) = delete;
    OneLinePerNotch& operator=(const OneLinePerNotch&) = delete;
    ~OneLinePerNotch() { Set(m_usersLines); }

private:
    // A second copy of the program finds 1 and so leaves the restoring to the first.
    void Set(UINT lines) const
    {
        if (m_usersLines != 1)
            SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
    }

    UINT m_usersLines = 1;
};

} // namespace kiv
