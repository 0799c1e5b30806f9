#include "report/automation_guard.h"

#include "base/format.h"
#include "instrument/shell.h"
#include "report/unattended_automation.h"
#include "win/window_ref.h"

namespace kiv
{
namespace
{

void Show(const std::string& text, std::string_view caption)
{
    if (Shell* const shell = UnattendedAutomation::Current())
        shell->ShowNotice(text, BoxStyle::Ok | BoxStyle::SetForeground, caption);
    else // no owner: the wrappers run on a report's worker thread, which has no window
        win::WindowRef().ShowMessage(text, caption, MB_OK | MB_SETFOREGROUND);
}

} // namespace

void ShowAutomationError(const win::AutomationError& error)
{
    if (error.kind == win::AutomationError::Kind::Dispatch)
        Show(Format("COleDispatchException. SCODE: %08lx, Description: \"%s\".", error.errorCode, error.description),
             "COleDispatchException");
    else
        Show(Format("COleException. SCODE: %08lx.", static_cast<unsigned long>(error.status)), "COleException");
}

void ShowGeneralException()
{
    Show("General Exception!", "Exception");
}

} // namespace kiv
