#include "widgets/bitmap_resource.h"

#include "widgets/core/resample.h"
#include "win/image.h"
#include "win/system.h"

#include <algorithm>
#include <cstdlib>

namespace kiv
{
namespace
{

std::span<std::uint32_t> PixelsOf(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {static_cast<std::uint32_t*>(info.bmBits), static_cast<std::size_t>(info.bmWidth * info.bmHeight)};
}

/// A printer's context is scaled, so it has more pixels in the area than the area's numbers say.
Size SizeInDevicePixels(HDC dc, const Rect& area)
{
    POINT corners[] = {{area.left, area.top}, {area.right, area.bottom}};
    LPtoDP(dc, corners, 2);
    return {std::abs(static_cast<int>(corners[1].x - corners[0].x)),
            std::abs(static_cast<int>(corners[1].y - corners[0].y))};
}

void BlendPart(HDC dc, const Rect& area, HBITMAP bitmap, const Rect& part)
{
    constexpr BLENDFUNCTION kOver{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const win::OwnedDc source(CreateCompatibleDC(nullptr));
    const win::Selected selected(source, bitmap);
    AlphaBlend(dc, area.left, area.top, area.Width(), area.Height(), source, part.left, part.top, part.Width(),
               part.Height(), kOver);
}

} // namespace

bool CGdiPlusBitmapResource::Load(int resourceId)
{
    Empty();
    if (const std::string_view file = win::ResourceBytes(resourceId); !file.empty())
        m_bitmap = win::DecodeImage(file);
    if (IsLoaded())
    {
        m_size = win::SizeOf(m_bitmap);
        m_pixels = PixelsOf(m_bitmap);
    }
    return IsLoaded();
}

void CGdiPlusBitmapResource::Empty()
{
    *this = {};
}

void CGdiPlusBitmapResource::Draw(HDC dc, Point at, const Rect& part) const
{
    const Rect present = part.Intersection(Rect::At({}, m_size));
    if (!present.IsEmpty())
        BlendPart(dc, present.Moved(at.x - part.left, at.y - part.top), m_bitmap, present);
}

void CGdiPlusBitmapResource::DrawScaled(HDC dc, const Rect& area, const Rect& part) const
{
    const Rect present = part.Intersection(Rect::At({}, m_size));
    if (present.IsEmpty() || area.IsEmpty())
        return;
    // A short picture in a tall area keeps its proportions.
    const Rect covered = Rect::At(area.TopLeft(), {area.Width() * present.Width() / part.Width(),
                                                   area.Height() * present.Height() / part.Height()});
    const Size size = SizeInDevicePixels(dc, covered);
    if (m_scaled.part != present || m_scaled.size != size)
    {
        std::span<std::uint32_t> pixels;
        m_scaled = {present, size, win::MakeBitmap(size, &pixels)};
        if (m_scaled.bitmap)
            Resample(m_pixels, m_size.cx, present, pixels, size);
    }
    if (m_scaled.bitmap)
        BlendPart(dc, covered, m_scaled.bitmap, Rect::At({}, size));
}

void CTransBmp::CreateMask()
{
    constexpr std::uint32_t kTransparent = 0;
    if (!m_pixels.empty())
        std::ranges::replace(m_pixels, std::uint32_t{m_pixels.front()}, kTransparent);
}

} // namespace kiv
