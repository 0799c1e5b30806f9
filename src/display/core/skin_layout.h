// Where the skin's controls are at each window size. The numbers come from resources/art/layout.toml, as the images do.
#pragma once

#include "base/geometry.h"
#include "instrument/messages.h"

#include <array>

namespace kiv
{

/// A key or knob that posts a command when it is pressed.
struct SkinButton
{
    Rect area;
    Command command;
    bool isKnob;
};

/// The resource ids of one size's images.
struct SkinImageIds
{
    int background;
    int pressedBackground;
    int channelStrip;
    int logo;
    int mathStrip;
    int fftStrip;
    int outline;
    int thumb;
    int plainAutoSet; ///< The AutoSet key without its drop-down, normal and pressed.
};

/// The columns of the channel, Math and FFT strips.
enum class KeyLook
{
    Normal,
    Unavailable,
    Selected,
    Pressed,
    PressedSelected
};
inline constexpr int kKeyLookCount = 5;

/// In client pixels; the right and bottom edges lie outside. A strip's cell is as large as its button's rectangle.
struct SkinLayout
{
    Size size;
    SkinImageIds images;
    std::array<SkinButton, 21> buttons;
    std::array<Rect, 12> channelButtons;
    Rect mathButton;
    Rect fftButton;
    Rect timeZoomButton; ///< a right click takes one step to less time per division
    Rect voltZoomButton; ///< and this one to fewer volts per division

    /// The rectangle of the button that posts `command`; empty if there is none.
    Rect AreaOf(Command command) const;

    /// The button under the point, or null.
    const SkinButton* ButtonAt(Point point) const;
};

/// For a window size of 2..7; others get the nearest.
const SkinLayout& SkinLayoutFor(int winSize);

} // namespace kiv
