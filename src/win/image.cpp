#include "win/image.h"

#include "win/com.h"

#include <gdiplus.h>
#include <shlwapi.h>
#include <vector>

namespace kiv::win
{
namespace
{

ComPtr<IStream> MemoryStream(std::string_view contents = {})
{
    return ComPtr<IStream>(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(contents.data()), static_cast<UINT>(contents.size())));
}

std::optional<std::string> ContentsOf(IStream& stream)
{
    STATSTG status{};
    if (FAILED(stream.Stat(&status, STATFLAG_NONAME)) || FAILED(stream.Seek({}, STREAM_SEEK_SET, nullptr)))
        return std::nullopt;
    std::string contents(status.cbSize.LowPart, '\0');
    if (FAILED(stream.Read(contents.data(), status.cbSize.LowPart, nullptr)))
        return std::nullopt;
    return contents;
}

std::optional<CLSID> FindEncoder(std::string_view mimeType)
{
    UINT count = 0;
    UINT bytes = 0;
    Gdiplus::GetImageEncodersSize(&count, &bytes);
    // The descriptions are followed by the texts that they point to.
    std::vector<Gdiplus::ImageCodecInfo> encoders(bytes / sizeof(Gdiplus::ImageCodecInfo) + 1);
    if (Gdiplus::GetImageEncoders(count, bytes, encoders.data()) != Gdiplus::Ok)
        return std::nullopt;
    for (const auto& encoder : std::span(encoders).first(count))
    {
        if (FromWide(encoder.MimeType) == mimeType)
            return encoder.Clsid;
    }
    return std::nullopt;
}

constexpr int Stride(Size size)
{
    return size.cx * int(sizeof(uint32_t));
}

} // namespace

GdiPlus::GdiPlus()
{
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

GdiPlus::~GdiPlus()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

Bitmap DecodeImage(std::string_view file)
{
    const auto stream = MemoryStream(file);
    Gdiplus::Bitmap image(stream.get());
    if (image.GetLastStatus() != Gdiplus::Ok)
        return {};

    const Size size{int(image.GetWidth()), int(image.GetHeight())};
    std::span<uint32_t> pixels;
    Bitmap bitmap = MakeBitmap(size, &pixels);
    Gdiplus::BitmapData target{UINT(size.cx), UINT(size.cy), Stride(size), PixelFormat32bppPARGB, pixels.data()};
    const Gdiplus::Rect whole(0, 0, size.cx, size.cy);
    constexpr UINT kIntoOurMemory = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
    if (!bitmap || image.LockBits(&whole, kIntoOurMemory, PixelFormat32bppPARGB, &target) != Gdiplus::Ok)
        return {};
    image.UnlockBits(&target);
    return bitmap;
}

std::optional<std::string> EncodeImage(const Surface& picture, std::string_view mimeType)
{
    const auto encoder = FindEncoder(mimeType);
    const auto stream = MemoryStream();
    if (!encoder || !stream || !picture.IsValid())
        return std::nullopt;

    // GDI leaves the alpha bytes undefined, so the encoders get plain 24-bit colour.
    const Size size = picture.GetSize();
    Gdiplus::Bitmap drawn(size.cx, size.cy, Stride(size), PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(picture.Pixels().data()));
    const std::unique_ptr<Gdiplus::Bitmap> opaque(drawn.Clone(0, 0, size.cx, size.cy, PixelFormat24bppRGB));
    if (!opaque || opaque->Save(stream.get(), &*encoder, nullptr) != Gdiplus::Ok)
        return std::nullopt;
    return ContentsOf(*stream);
}

} // namespace kiv::win
