// A PNG picture from the program's resources, ready to be drawn.
#pragma once

#include "win/gdi.h"

#include <cstdint>
#include <span>

namespace kiv
{

/// An empty one draws nothing. Loading needs GDI+ running; drawing does not. For the user-interface thread.
class CGdiPlusBitmapResource
{
public:
    CGdiPlusBitmapResource() = default;
    explicit CGdiPlusBitmapResource(int resourceId) { Load(resourceId); }

    /// Replaces the picture. False, leaving it empty, if the resource is missing or is no picture.
    bool Load(int resourceId);
    void Empty();

    bool IsLoaded() const { return m_bitmap != nullptr; }
    Size GetSize() const { return m_size; }

    /// Rows from the top, each pixel 0xAARRGGBB with premultiplied alpha.
    std::span<const std::uint32_t> Pixels() const { return m_pixels; }

    /// Draws the picture, or a part of it, pixel for pixel over what is there.
    void Draw(HDC dc, Point at) const { Draw(dc, at, Rect::At({}, m_size)); }
    void Draw(HDC dc, Point at, const Rect& part) const;

    /// Draws the picture, or a part of it, smoothly scaled to `area`. Repeating the last scale costs no more than Draw.
    void DrawScaled(HDC dc, const Rect& area) const { DrawScaled(dc, area, Rect::At({}, m_size)); }
    void DrawScaled(HDC dc, const Rect& area, const Rect& part) const;

protected:
    std::span<std::uint32_t> m_pixels;

private:
    struct ScaledCopy
    {
        Rect part;
        Size size;
        win::Bitmap bitmap;
    };

    win::Bitmap m_bitmap;
    Size m_size;
    mutable ScaledCopy m_scaled;
};

/// A picture in which the colour of the top-left pixel is transparent.
class CTransBmp : private CGdiPlusBitmapResource
{
public:
    CTransBmp() = default;
    explicit CTransBmp(int resourceId) : CGdiPlusBitmapResource(resourceId) { CreateMask(); }

    int GetWidth() const { return GetSize().cx; }
    int GetHeight() const { return GetSize().cy; }

    /// Fills `area` from the part of the picture that starts at `from`.
    void DrawTransparent(HDC dc, const Rect& area, Point from) const
    {
        Draw(dc, area.TopLeft(), Rect::At(from, area.Extent()));
    }

private:
    void CreateMask();
};

} // namespace kiv
