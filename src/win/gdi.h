// Drawing: owners for GDI objects, a view of a device context, and the contexts that we own.
#pragma once

#include "base/geometry.h"
#include "win/convert.h"
#include "win/handle.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kiv::win
{

namespace closers
{
inline void GdiObject(HGDIOBJ object)
{
    DeleteObject(object);
}
inline void Context(HDC dc)
{
    DeleteDC(dc);
}
} // namespace closers

using Pen = Owned<HPEN, closers::GdiObject>;
using Brush = Owned<HBRUSH, closers::GdiObject>;
using Font = Owned<HFONT, closers::GdiObject>;
using Bitmap = Owned<HBITMAP, closers::GdiObject>;
using Region = Owned<HRGN, closers::GdiObject>;
/// A context from `CreateDC` or `CreateCompatibleDC`.
using OwnedDc = Owned<HDC, closers::Context>;

Pen MakePen(Colour colour, int width = 1, int style = PS_SOLID);
Brush MakeBrush(Colour colour);
/// `height` as Windows takes it: positive for the cell, negative for the characters. A `width` of 0 is the natural one.
Font MakeFont(std::string_view face, int height, int weight = FW_NORMAL, int width = 0);
Region MakeRegion(const Rect& area);
/// A blank top-down bitmap of 32 bits a pixel (0xAARRGGBB); `pixels`, if given, receives its memory.
Bitmap MakeBitmap(Size size, std::span<uint32_t>* pixels = nullptr);
Size SizeOf(HBITMAP bitmap);
Colour SystemColour(int index);

/// A device context that someone else owns. It converts to HDC for the calls that are not wrapped.
class Dc
{
public:
    Dc(HDC dc = nullptr) : m_dc(dc) {}
    operator HDC() const { return m_dc; }

    void Fill(const Rect& area, Colour colour) const;
    void Fill(const Rect& area, HBRUSH brush) const;
    /// A border of one pixel just inside `area`, in one colour or in two for a raised or sunken look.
    void Frame(const Rect& area, Colour colour) const { Frame(area, colour, colour); }
    void Frame(const Rect& area, Colour topLeft, Colour bottomRight) const;

    /// These draw with the selected pen and brush.
    void Line(Point from, Point to) const;
    void Polyline(std::span<const Point> points) const;
    void Polygon(std::span<const Point> points) const;
    void Rectangle(const Rect& area) const;

    /// Sets the colour of text and makes its background transparent.
    void UseTextColour(Colour colour) const;
    void Text(Point at, std::string_view text) const;
    /// `format` is a set of DT_ flags; an ampersand is always drawn as itself.
    void Text(const Rect& area, std::string_view text, UINT format) const;
    Size TextSize(std::string_view text) const;

    /// Copies the part of `source` that starts at `from` into `area`.
    void Copy(const Rect& area, HDC source, Point from = {}, DWORD operation = SRCCOPY) const;
    /// Draws the whole bitmap with its top-left corner at `at`.
    void Draw(HBITMAP bitmap, Point at) const;
    /// Draws a bitmap with premultiplied alpha over what is there, stretched to `area`.
    void Blend(HBITMAP bitmap, const Rect& area) const;
    /// Narrows the clip to `area`; a `SavedDc` widens it again.
    void Clip(const Rect& area) const;

protected:
    HDC m_dc;
};

/// Selects a pen, brush, font or bitmap for the scope.
class Selected
{
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() { SelectObject(m_dc, m_previous); }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

/// Restores a context's whole state (clip, modes, colours, selections) at the end of the scope.
class SavedDc
{
public:
    explicit SavedDc(HDC dc) : m_dc(dc), m_level(SaveDC(dc)) {}
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() { RestoreDC(m_dc, m_level); }

private:
    HDC m_dc;
    int m_level;
};

/// The client area of a window, or with a null window the screen, for drawing outside WM_PAINT.
class ClientDc : public Dc
{
public:
    explicit ClientDc(HWND window) : Dc(GetDC(window)), m_window(window) {}
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;
    ~ClientDc() { ReleaseDC(m_window, m_dc); }

private:
    HWND m_window;
};

/// The context of one WM_PAINT.
class PaintDc : public Dc
{
public:
    explicit PaintDc(HWND window) : m_window(window) { m_dc = BeginPaint(window, &m_paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    ~PaintDc() { EndPaint(m_window, &m_paint); }

    Rect DirtyArea() const { return FromNative(m_paint.rcPaint); }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

/// An off-screen picture of 32 bits a pixel with a context to draw on it.
class Surface : public Dc
{
public:
    explicit Surface(Size size);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    /// False when there was no memory for it.
    bool IsValid() const { return m_context != nullptr && m_bitmap != nullptr; }
    Size GetSize() const { return m_size; }
    /// Rows from the top, each pixel 0xAARRGGBB, with all drawing so far finished.
    std::span<uint32_t> Pixels() const;

private:
    Size m_size;
    std::span<uint32_t> m_pixels;
    Bitmap m_bitmap;
    OwnedDc m_context; // after the bitmap, so that it lets go of the bitmap first
};

} // namespace kiv::win
