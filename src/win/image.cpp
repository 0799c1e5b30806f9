#include "win/image.h"

#include "win/com.h"

#include <algorithm>
#include <gdiplus.h>
#include <optional>
#include <shlwapi.h>
#include <unordered_map>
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

std::optional<CLSID> FindImageEncoderClsid(std::string_view mimeType)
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

/// The pixels as indexes into a palette of the 256 most frequent colours; another colour takes the nearest of them.
/// The GIF encoder takes nothing else.
class IndexedPicture
{
public:
    IndexedPicture(std::span<const uint32_t> pixels, Size size) : m_stride((size.cx + 3) & ~3)
    {
        std::unordered_map<uint32_t, int> counts;
        for (const uint32_t pixel : pixels)
            ++counts[pixel & kColourBits];
        std::vector<std::pair<int, uint32_t>> byCount;
        for (const auto& [colour, count] : counts)
            byCount.emplace_back(-count, colour);
        std::ranges::sort(byCount);
        byCount.resize(std::min<std::size_t>(byCount.size(), kColours));

        m_palette.resize(sizeof(Gdiplus::ColorPalette) + kColours * sizeof(Gdiplus::ARGB));
        auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(m_palette.data());
        palette->Count = static_cast<UINT>(byCount.size());
        std::unordered_map<uint32_t, BYTE> indexOf;
        for (std::size_t index = 0; index < byCount.size(); ++index)
        {
            palette->Entries[index] = kOpaque | byCount[index].second;
            indexOf[byCount[index].second] = static_cast<BYTE>(index);
        }

        m_indexes.resize(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(size.cy));
        for (int y = 0; y < size.cy; ++y)
        {
            for (int x = 0; x < size.cx; ++x)
            {
                const uint32_t colour = pixels[static_cast<std::size_t>(y * size.cx + x)] & kColourBits;
                auto found = indexOf.find(colour);
                if (found == indexOf.end())
                    found = indexOf.emplace(colour, Nearest(*palette, colour)).first;
                m_indexes[static_cast<std::size_t>(y * m_stride + x)] = found->second;
            }
        }
        m_bitmap.emplace(size.cx, size.cy, m_stride, PixelFormat8bppIndexed, m_indexes.data());
        m_bitmap->SetPalette(palette);
    }

    Gdiplus::Bitmap& Bitmap() { return *m_bitmap; }

private:
    static constexpr uint32_t kColourBits = 0xFFFFFF;
    static constexpr uint32_t kOpaque = 0xFF000000;
    static constexpr std::size_t kColours = 256;

    static BYTE Nearest(const Gdiplus::ColorPalette& palette, uint32_t colour)
    {
        const auto distance = [colour](uint32_t entry) {
            int sum = 0;
            for (const int shift : {0, 8, 16})
            {
                const int difference = int((entry >> shift) & 0xFF) - int((colour >> shift) & 0xFF);
                sum += difference * difference;
            }
            return sum;
        };
        const std::span entries(palette.Entries, palette.Count);
        return static_cast<BYTE>(std::ranges::min_element(entries, {}, distance) - entries.begin());
    }

    int m_stride;
    std::vector<BYTE> m_indexes;
    std::vector<std::uint8_t> m_palette;
    std::optional<Gdiplus::Bitmap> m_bitmap;
};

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
    const auto encoder = FindImageEncoderClsid(mimeType);
    const auto stream = MemoryStream();
    if (!encoder || !stream || !picture.IsValid())
        return std::nullopt;

    const Size size = picture.GetSize();
    if (mimeType == "image/gif")
    {
        IndexedPicture indexed(picture.Pixels(), size);
        if (indexed.Bitmap().Save(stream.get(), &*encoder, nullptr) != Gdiplus::Ok)
            return std::nullopt;
        return ContentsOf(*stream);
    }

    // GDI leaves the alpha bytes undefined, so the encoders get plain 24-bit colour.
    Gdiplus::Bitmap drawn(size.cx, size.cy, Stride(size), PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(picture.Pixels().data()));
    const std::unique_ptr<Gdiplus::Bitmap> opaque(drawn.Clone(0, 0, size.cx, size.cy, PixelFormat24bppRGB));
    if (!opaque || opaque->Save(stream.get(), &*encoder, nullptr) != Gdiplus::Ok)
        return std::nullopt;
    return ContentsOf(*stream);
}

} // namespace kiv::win
