// The shapes of the mouse pointer over the main window, by their role.
#pragma once

namespace kiv
{

/// The values are resource ids. The build draws each from the picture of the same name in resources/art/cursors.svg.
enum class PointerShape
{
    Arrow = 0,          ///< The system's.
    Hand = 116,         ///< Keys and side-panel items.
    Knob = 273,         ///< A knob: the left button turns it one way, the right button the other.
    Wheel = 263,        ///< A side-panel item that the wheel adjusts.
    Sizing = 125,       ///< The size grip.
    Grab = 203,         ///< Over the thumb.
    Grabbing = 144,     ///< While the thumb or the waveform is dragged.
    Waveform = 187,     ///< Over the grid.
    Marker = 119,       ///< Reference, math, spectrum and time-scale markers.
    TriggerTime = 114,  ///< The trigger position marker.
    TriggerLevel = 113, ///< The trigger level markers.
    TimeCursor = 127,
    VoltCursor = 126,

    /// A channel's ground marker. These two exist in each of the 16 base colours; see ChannelPointer.
    ChannelHover = 600,
    ChannelDrag = 620,
};

/// ChannelHover or ChannelDrag in the colour of a colour-table entry; the plain Marker beyond the base colours.
constexpr PointerShape ChannelPointer(PointerShape shape, int colourEntry)
{
    constexpr int kBaseColours = 16;
    if (colourEntry < 0 || colourEntry >= kBaseColours)
        return PointerShape::Marker;
    return static_cast<PointerShape>(static_cast<int>(shape) + colourEntry);
}

} // namespace kiv
