// Picture files, through GDI+: decoding the embedded artwork and encoding a surface.
#pragma once

#include "win/gdi.h"

#include <optional>
#include <string>
#include <string_view>

namespace kiv::win
{

/// Keeps GDI+ running for its life. The functions below need one to exist.
class GdiPlus
{
public:
    GdiPlus();
    GdiPlus(const GdiPlus&) = delete;
    GdiPlus& operator=(const GdiPlus&) = delete;
    ~GdiPlus();

private:
    ULONG_PTR m_gdiplusToken = 0;
};

/// The contents of a picture file as a bitmap with premultiplied alpha; null when they are not a picture.
Bitmap DecodeImage(std::string_view file);

/// The contents of a picture file of that type ("image/png", "image/jpeg", "image/bmp", "image/gif", "image/tiff").
std::optional<std::string> EncodeImage(const Surface& picture, std::string_view mimeType);

} // namespace kiv::win
