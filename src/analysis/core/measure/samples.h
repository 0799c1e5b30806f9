// The samples that one channel is measured on, whichever of the two widths they have. The measurements are written
// once against this class; a scan chooses the width once and then runs a tight loop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kiv
{

/// The sample indexes [start, end).
struct SampleRange
{
    int start = -1;
    int end = -1;

    [[nodiscard]] constexpr int Length() const { return end - start; }
    /// How many samples a scan of this range visits when it takes every step-th one.
    [[nodiscard]] constexpr int Visited(int step) const { return (Length() + step - 1) / step; }

    friend constexpr bool operator==(SampleRange, SampleRange) = default;
};

/// A view of converter codes (16 bits) or of interpolated "wide" values (32 bits, thousandths of a code). Levels are
/// in the view's own sample unit. Indexes and ranges must lie inside the view.
class MeasSamples
{
public:
    static constexpr int kWideUnitsPerCode = 1000;

    MeasSamples() = default;
    explicit MeasSamples(std::span<const std::int16_t> codes) : m_codes(codes) {}
    explicit MeasSamples(std::span<const std::int32_t> wide) : m_wide(wide) {}

    [[nodiscard]] bool IsWide() const { return !m_wide.empty(); }
    [[nodiscard]] int UnitsPerCode() const { return IsWide() ? kWideUnitsPerCode : 1; }
    [[nodiscard]] int Count() const { return static_cast<int>(IsWide() ? m_wide.size() : m_codes.size()); }

    [[nodiscard]] std::int64_t operator[](int index) const
    {
        const auto at = static_cast<std::size_t>(index);
        return IsWide() ? m_wide[at] : m_codes[at];
    }

    /// Calls `isLast(index, value)` for every step-th sample until it answers true, and returns that sample's index.
    template <class Predicate>
    std::optional<int> Find(SampleRange range, int step, Predicate isLast) const
    {
        return IsWide() ? FindIn(m_wide.data(), range, step, isLast) : FindIn(m_codes.data(), range, step, isLast);
    }

    /// Calls `visit(value)` for every step-th sample.
    template <class Visitor>
    void ForEach(SampleRange range, int step, Visitor visit) const
    {
        Find(range, step, [&visit](int /*index*/, std::int64_t value) {
            visit(value);
            return false;
        });
    }

private:
    template <class Sample, class Predicate>
    static std::optional<int> FindIn(const Sample* samples, SampleRange range, int step, Predicate& isLast)
    {
        for (int index = range.start; index < range.end; index += step)
        {
            if (isLast(index, std::int64_t{samples[index]}))
            {
                return index;
            }
        }
        return std::nullopt;
    }

    std::span<const std::int16_t> m_codes;
    std::span<const std::int32_t> m_wide;
};

} // namespace kiv
