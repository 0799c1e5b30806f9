// How the companion programs reach the web server: the main window of the process that started them.
#pragma once

#include <windows.h>

namespace kiv::cgi
{

/// The private messages of the main window that the programs send.
inline constexpr UINT kWebActionMessage = WM_USER + 0x0A;  ///< wParam the action, lParam its argument
inline constexpr UINT kCgiCommandMessage = WM_USER + 0x19; ///< wParam standard output, lParam standard input

/// The top-level window titled "KIV TCP/IP Server" of the parent process; null when there is none. Another copy
/// of the program that serves as well is never addressed.
HWND FindServerWindow();

} // namespace kiv::cgi
