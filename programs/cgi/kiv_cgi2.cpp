// The command relay: hands the remote viewer's request to the main window, which reads the command from this
// program's standard input and writes the answer into its standard output.

#include "server_window.h"

int main()
{
    if (const HWND server = kiv::cgi::FindServerWindow())
        SendMessageW(server, kiv::cgi::kCgiCommandMessage, reinterpret_cast<WPARAM>(GetStdHandle(STD_OUTPUT_HANDLE)),
                     reinterpret_cast<LPARAM>(GetStdHandle(STD_INPUT_HANDLE)));
    return 0;
}
