// What is on the screen, as pixels and as screenshot files.
#pragma once

#include "win/gdi.h"
#include "win/window_ref.h"

#include <filesystem>
#include <vector>

namespace kiv::test
{

/// A window's client area as the screen shows it at this moment.
class Picture
{
public:
    explicit Picture(win::WindowRef window);

    Colour At(Point point) const;
    int Count(Colour colour, const Rect& area) const;
    /// The smallest rectangle around that colour's pixels within `area`; empty when there are none.
    Rect BoundsOf(Colour colour, const Rect& area) const;
    bool Differs(const Picture& other, const Rect& area) const;

private:
    std::vector<Point> Find(Colour colour, const Rect& area) const;

    Size m_size;
    std::vector<uint32_t> m_pixels;
};

/// Writes a window, or the whole screen, to SUITE.TEST-NAME.png in the ScreenshotFolder().
std::filesystem::path SaveScreenshot(std::string_view name, win::WindowRef window = {});

} // namespace kiv::test
