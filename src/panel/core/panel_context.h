// Everything that an action of the front panel works with, and the few steps that most of them share.
#pragma once

#include "hwapi/hardware_library.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "panel/core/panel_host.h"

#include <string_view>
#include <thread>

namespace kiv
{

struct PanelContext
{
    bool IsOnUiThread() const { return std::this_thread::get_id() == uiThread; }

    /// Marks the window for painting and, on the user-interface thread, paints it. A worker never waits for that.
    void Repaint() const;

    /// Rebuilds the page shown; with a page, only when that is the one.
    void RebuildPage() const;
    void RebuildIfShown(PanelPage page) const;

    /// Makes the current channel the selected trace.
    void SelectCurrentChannel() const;

    /// As a remote viewer, repeats an action on the server.
    void Mirror(std::string_view request) const;

    /// Ends a press of the pointer whose release a list or a dialog has swallowed.
    void EndPress() const;

    Instrument& instrument;
    Shell& shell;
    HardwareLibrary& hardware;
    PanelHost host;
    std::thread::id uiThread = std::this_thread::get_id();
};

} // namespace kiv
