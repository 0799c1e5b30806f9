// The artwork of the main window: the skin's images, the side-panel pictures and the mouse pointers.
#pragma once

#include "display/core/pointer_shape.h"
#include "display/core/skin_layout.h"
#include "instrument/panel_picture.h"
#include "widgets/bitmap_resource.h"

#include <map>

namespace kiv
{

/// The images of one window size. The strips are opaque and have a column for each KeyLook.
struct SkinImages
{
    CGdiPlusBitmapResource background;
    CGdiPlusBitmapResource pressedBackground; ///< With every key and side-panel item pressed.
    CGdiPlusBitmapResource channelStrip;      ///< A row for each channel.
    CGdiPlusBitmapResource logo;              ///< Goes over the background's top-left corner.
    CGdiPlusBitmapResource mathStrip;
    CGdiPlusBitmapResource fftStrip;
    CTransBmp thumb;
    CGdiPlusBitmapResource plainAutoSet; ///< Two columns: normal and pressed.
};

/// Decodes each image when it is first asked for, so GDI+ must be running. What cannot be loaded stays empty.
class Skin
{
public:
    /// The images of a window size of 2..7, valid until another size is asked for.
    const SkinImages& LoadButtonImages(int winSize);

    /// Draw it with DrawScaled and kTallPictureArea or kShortPictureArea.
    const CGdiPlusBitmapResource& Picture(PanelPicture picture);

private:
    int m_loadedSize = 0;
    SkinImages m_images;
    std::map<PanelPicture, CGdiPlusBitmapResource> m_pictures;
};

/// The window's shape at a size of 2..7: opaque black (0xFF000000) on white.
CGdiPlusBitmapResource LoadOutline(int winSize);

/// The system owns the handle.
HCURSOR LoadPointer(PointerShape shape);

} // namespace kiv
