#include "widgets/core/resample.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

/// The source pixels under one target pixel along one axis. Lengths are in 1 / targetLength of a source pixel.
class Footprint
{
public:
    Footprint(int index, int sourceLength, int targetLength)
        : m_begin(index * sourceLength), m_end(m_begin + sourceLength), m_pixel(targetLength)
    {
    }

    int First() const { return m_begin / m_pixel; }
    int Last() const { return (m_end - 1) / m_pixel; }
    int Overlap(int pixel) const { return std::min(m_end, (pixel + 1) * m_pixel) - std::max(m_begin, pixel * m_pixel); }

private:
    int m_begin;
    int m_end;
    int m_pixel;
};

class WeightedMean
{
public:
    void Add(std::uint32_t pixel, std::uint64_t weight)
    {
        for (std::size_t i = 0; i < m_sums.size(); ++i)
            m_sums[i] += (pixel >> 8 * i & 0xFF) * weight;
        m_weight += weight;
    }

    std::uint32_t Pixel() const
    {
        std::uint32_t pixel = 0;
        for (std::size_t i = 0; i < m_sums.size(); ++i)
            pixel |= static_cast<std::uint32_t>((m_sums[i] + m_weight / 2) / m_weight) << 8 * i;
        return pixel;
    }

private:
    std::array<std::uint64_t, 4> m_sums{};
    std::uint64_t m_weight = 0;
};

} // namespace

void Resample(std::span<const std::uint32_t> source, int sourceWidth, const Rect& part, std::span<std::uint32_t> target,
              Size targetSize)
{
    for (int y = 0; y < targetSize.cy; ++y)
    {
        const Footprint rows(y, part.Height(), targetSize.cy);
        for (int x = 0; x < targetSize.cx; ++x)
        {
            const Footprint columns(x, part.Width(), targetSize.cx);
            WeightedMean mean;
            for (int row = rows.First(); row <= rows.Last(); ++row)
            {
                const auto line = source.subspan((part.top + row) * sourceWidth + part.left);
                for (int column = columns.First(); column <= columns.Last(); ++column)
                    mean.Add(line[column], rows.Overlap(row) * columns.Overlap(column));
            }
            target[y * targetSize.cx + x] = mean.Pixel();
        }
    }
}

} // namespace kiv
