// Runs the Office wrappers' automation calls and shows their failures in the three boxes that users know.
#pragma once

#include "win/automation.h"

#include <string>

namespace kiv
{

/// The box for a failed automation call; `general` when the failure is not one of automation.
void ShowAutomationError(const win::AutomationError& error);
void ShowGeneralException();

/// Runs `calls` and gives true, or shows why they failed and gives false.
template <class Calls>
bool Guarded(Calls&& calls)
{
    try
    {
        calls();
        return true;
    }
    catch (const win::AutomationError& error)
    {
        ShowAutomationError(error);
    }
    catch (...)
    {
        // Whatever else an in-process server or the calls themselves let escape.
        ShowGeneralException();
    }
    return false;
}

} // namespace kiv
