// The mouse wheel on the main window: it changes what lies under the pointer, and zooms around it over the grid.
#pragma once

#include "panel/core/panel_context.h"

#include <cstdint>

namespace kiv
{

/// Turning the wheel briskly one way makes each notch count for more.
class WheelAccelerator
{
public:
    static constexpr int kMaxLevel = 150;

    /// Gives the level for a turn of `notches` at `nowMs`, and remembers it for the next.
    int Update(int notches, std::uint32_t nowMs);

private:
    std::uint32_t m_lastMs = 0;
    int m_lastNotches = 0;
    int m_level = 0;
};

/// The state of a wheel event as the window gives it.
struct WheelTurn
{
    int delta = 0; ///< 120 per notch; positive away from the user
    bool ctrl = false;
    bool shift = false;
    Point point{}; ///< client coordinates
    std::uint32_t nowMs = 0;
};

class WheelInput
{
public:
    explicit WheelInput(const PanelContext& panel) : m_panel(panel) {}

    /// Does nothing while the auto-set runs; the window leaves out turns during a message box itself.
    void OnWheelAt(const WheelTurn& turn);

private:
    bool StepMarkerScale(const WheelTurn& turn);
    bool OnPage(const WheelTurn& turn);
    bool OnTriggerPage(const WheelTurn& turn, int item);
    bool OnTriggerTiming(const WheelTurn& turn, int item);
    bool OnDisplayOffset(const WheelTurn& turn);
    void ZoomAtPointer(const WheelTurn& turn);

    const PanelContext& m_panel;
    WheelAccelerator m_triggerAccelerator;
    WheelAccelerator m_offsetAccelerator;
};

/// The wheel's notches: a delta below one notch counts none.
constexpr int NotchesOf(int delta)
{
    constexpr int kDeltaPerNotch = 120;
    return delta / kDeltaPerNotch;
}

} // namespace kiv
