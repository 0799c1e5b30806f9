// The application: what the whole process shares, around one modal run of the main window.
#pragma once

namespace kiv
{

class CKivApp
{
public:
    /// Returns the process's exit code once the main window has closed.
    static int InitInstance();
};

} // namespace kiv
