#include "system/harness/picture.h"

#include "base/format.h"
#include "base/text.h"
#include "system/harness/input.h"
#include "system/harness/installation.h"
#include "win/image.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace kiv::test
{
namespace
{

void CopyFromScreen(const win::Surface& surface, Point from)
{
    surface.Copy(Rect::At({}, surface.GetSize()), win::ClientDc(nullptr), from);
}

// Wine passes a window's drawing on to the screen a little after it has happened.
void AwaitPainting(win::WindowRef window)
{
    for (int round = 0; round < 5; ++round)
        Settle(window);
}

} // namespace

Picture::Picture(win::WindowRef window) : m_size(window.ClientRect().Extent())
{
    const win::Surface surface(m_size);
    CopyFromScreen(surface, window.ToScreen({}));
    const auto pixels = surface.Pixels();
    m_pixels.assign(pixels.begin(), pixels.end());
}

Colour Picture::At(Point point) const
{
    const auto pixel = static_cast<int>(m_pixels.at(static_cast<size_t>(point.y * m_size.cx + point.x)));
    return Rgb(pixel >> 16, pixel >> 8, pixel);
}

std::vector<Point> Picture::Find(Colour colour, const Rect& area) const
{
    const Rect within = area.Intersection(Rect::At({}, m_size));
    std::vector<Point> found;
    for (int y = within.top; y < within.bottom; ++y)
    {
        for (int x = within.left; x < within.right; ++x)
        {
            if (At({x, y}) == colour)
                found.push_back({x, y});
        }
    }
    return found;
}

int Picture::Count(Colour colour, const Rect& area) const
{
    return static_cast<int>(Find(colour, area).size());
}

Rect Picture::BoundsOf(Colour colour, const Rect& area) const
{
    Rect bounds;
    for (const Point point : Find(colour, area))
        bounds = bounds.Union(Rect::At(point, {1, 1}));
    return bounds;
}

bool Picture::Differs(const Picture& other, const Rect& area) const
{
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
        {
            if (At({x, y}) != other.At({x, y}))
                return true;
        }
    }
    return false;
}

std::filesystem::path SaveScreenshot(std::string_view name, win::WindowRef window)
{
    if (window)
        AwaitPainting(window);
    const Rect area = (window ? window : win::WindowRef(GetDesktopWindow())).ScreenRect();
    const win::Surface surface(area.Extent());
    CopyFromScreen(surface, area.TopLeft());

    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path fileName =
        ReplaceAll(Format("%s.%s-%s.png", test.test_suite_name(), test.name(), name), "/", "-");
    const auto file = ScreenshotFolder() / fileName;
    // A screenshot is evidence, not a result: a busy machine that fails to encode or write one fails no test.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (const auto png = win::EncodeImage(surface, "image/png"); png && KeepFile(fileName, *png))
            return file;
    }
    std::fprintf(stderr, "Could not save the screenshot %s\n", file.string().c_str());
    return file;
}

} // namespace kiv::test
