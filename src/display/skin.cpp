#include "display/skin.h"

namespace kiv
{

const SkinImages& Skin::LoadButtonImages(int winSize)
{
    if (winSize != m_loadedSize)
    {
        const SkinImageIds& ids = SkinLayoutFor(winSize).images;
        m_images.background.Load(ids.background);
        m_images.pressedBackground.Load(ids.pressedBackground);
        m_images.channelStrip.Load(ids.channelStrip);
        m_images.logo.Load(ids.logo);
        m_images.mathStrip.Load(ids.mathStrip);
        m_images.fftStrip.Load(ids.fftStrip);
        m_images.thumb = CTransBmp(ids.thumb);
        m_images.plainAutoSet.Load(ids.plainAutoSet);
        m_loadedSize = winSize;
    }
    return m_images;
}

const CGdiPlusBitmapResource& Skin::Picture(PanelPicture picture)
{
    return m_pictures.try_emplace(picture, static_cast<int>(picture)).first->second;
}

CGdiPlusBitmapResource LoadOutline(int winSize)
{
    return CGdiPlusBitmapResource(SkinLayoutFor(winSize).images.outline);
}

HCURSOR LoadPointer(PointerShape shape)
{
    const HCURSOR ours = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(static_cast<int>(shape)));
    return ours != nullptr ? ours : LoadCursorW(nullptr, IDC_ARROW);
}

} // namespace kiv
