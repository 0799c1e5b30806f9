#include "win/gdi.h"

#include <cstddef>

namespace kiv::win
{
namespace
{

const POINT* AsNative(std::span<const Point> points)
{
    static_assert(sizeof(Point) == sizeof(POINT) && offsetof(Point, y) == offsetof(POINT, y));
    return reinterpret_cast<const POINT*>(points.data());
}

} // namespace

Pen MakePen(Colour colour, int width, int style)
{
    return Pen(CreatePen(style, width, colour));
}

Brush MakeBrush(Colour colour)
{
    return Brush(CreateSolidBrush(colour));
}

Font MakeFont(std::string_view face, int height, int weight, int width)
{
    return Font(CreateFontW(height, width, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, ToWide(face).c_str()));
}

Region MakeRegion(const Rect& area)
{
    return Region(CreateRectRgn(area.left, area.top, area.right, area.bottom));
}

Bitmap MakeBitmap(Size size, std::span<uint32_t>* pixels)
{
    const BITMAPINFO format{.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                          .biWidth = size.cx,
                                          .biHeight = -size.cy,
                                          .biPlanes = 1,
                                          .biBitCount = 32,
                                          .biCompression = BI_RGB}};
    void* memory = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &memory, nullptr, 0));
    if (pixels)
        *pixels = {static_cast<uint32_t*>(memory), bitmap ? static_cast<size_t>(size.cx) * size.cy : 0};
    return bitmap;
}

Size SizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {int(info.bmWidth), int(info.bmHeight)};
}

Colour SystemColour(int index)
{
    return GetSysColor(index);
}

void Dc::Fill(const Rect& area, Colour colour) const
{
    SetDCBrushColor(m_dc, colour);
    Fill(area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Dc::Fill(const Rect& area, HBRUSH brush) const
{
    const RECT native = ToNative(area);
    FillRect(m_dc, &native, brush);
}

void Dc::Frame(const Rect& area, Colour topLeft, Colour bottomRight) const
{
    Fill({area.left, area.top, area.right - 1, area.top + 1}, topLeft);
    Fill({area.left, area.top, area.left + 1, area.bottom - 1}, topLeft);
    Fill({area.right - 1, area.top, area.right, area.bottom}, bottomRight);
    Fill({area.left, area.bottom - 1, area.right, area.bottom}, bottomRight);
}

void Dc::Line(Point from, Point to) const
{
    MoveToEx(m_dc, from.x, from.y, nullptr);
    LineTo(m_dc, to.x, to.y);
}

void Dc::Polyline(std::span<const Point> points) const
{
    ::Polyline(m_dc, AsNative(points), static_cast<int>(points.size()));
}

void Dc::Polygon(std::span<const Point> points) const
{
    ::Polygon(m_dc, AsNative(points), static_cast<int>(points.size()));
}

void Dc::Rectangle(const Rect& area) const
{
    ::Rectangle(m_dc, area.left, area.top, area.right, area.bottom);
}

void Dc::UseTextColour(Colour colour) const
{
    SetTextColor(m_dc, colour);
    SetBkMode(m_dc, TRANSPARENT);
}

void Dc::Text(Point at, std::string_view text) const
{
    const std::wstring wide = ToWide(text);
    TextOutW(m_dc, at.x, at.y, wide.data(), static_cast<int>(wide.size()));
}

void Dc::Text(const Rect& area, std::string_view text, UINT format) const
{
    const std::wstring wide = ToWide(text);
    RECT native = ToNative(area);
    DrawTextW(m_dc, wide.data(), static_cast<int>(wide.size()), &native, format | DT_NOPREFIX);
}

Size Dc::TextSize(std::string_view text) const
{
    const std::wstring wide = ToWide(text);
    SIZE size{};
    GetTextExtentPoint32W(m_dc, wide.data(), static_cast<int>(wide.size()), &size);
    return {int(size.cx), int(size.cy)};
}

void Dc::Copy(const Rect& area, HDC source, Point from, DWORD operation) const
{
    BitBlt(m_dc, area.left, area.top, area.Width(), area.Height(), source, from.x, from.y, operation);
}

void Dc::Draw(HBITMAP bitmap, Point at) const
{
    const OwnedDc source(CreateCompatibleDC(nullptr));
    const Selected selected(source, bitmap);
    const Size size = SizeOf(bitmap);
    Copy({at.x, at.y, at.x + size.cx, at.y + size.cy}, source);
}

void Dc::Blend(HBITMAP bitmap, const Rect& area) const
{
    constexpr BLENDFUNCTION kPerPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const OwnedDc source(CreateCompatibleDC(nullptr));
    const Selected selected(source, bitmap);
    const Size size = SizeOf(bitmap);
    AlphaBlend(m_dc, area.left, area.top, area.Width(), area.Height(), source, 0, 0, size.cx, size.cy, kPerPixel);
}

void Dc::Clip(const Rect& area) const
{
    IntersectClipRect(m_dc, area.left, area.top, area.right, area.bottom);
}

Surface::Surface(Size size)
    : m_size(size), m_bitmap(MakeBitmap(size, &m_pixels)), m_context(CreateCompatibleDC(nullptr))
{
    m_dc = m_context;
    SelectObject(m_dc, m_bitmap);
}

std::span<uint32_t> Surface::Pixels() const
{
    GdiFlush();
    return m_pixels;
}

} // namespace kiv::win
