// The samples that one channel is measured on, whichever of the two widths they have. The measurements are written
// once against this class; a scan chooses the width once and then runs a tight loop.
#pragma once

#include <algorithm>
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
    /// The converter codes of the range; empty on the wide path.
    [[nodiscard]] std::span<const std::int16_t> Codes(SampleRange range) const
    {
        return IsWide() ? std::span<const std::int16_t>() : m_codes.subspan(range.start, range.Length());
    }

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
        if (IsWide())
        {
            ForEachIn(m_wide.data(), range, step, visit);
        }
        else
        {
            ForEachIn(m_codes.data(), range, step, visit);
        }
    }

    /// The lowest and the highest of a run of samples.
    struct Bounds
    {
        std::int64_t lowest;
        std::int64_t highest;

        [[nodiscard]] constexpr Bounds With(std::int64_t value) const
        {
            return {std::min(lowest, value), std::max(highest, value)};
        }
        /// Of the values multiplied by `sign`, which is 1 or -1.
        [[nodiscard]] constexpr Bounds Times(std::int64_t sign) const
        {
            return sign > 0 ? *this : Bounds{-highest, -lowest};
        }
        /// Whether every value lies on one side of `level`, so that none meets or crosses it.
        [[nodiscard]] constexpr bool Avoid(std::int64_t level) const { return lowest > level || highest < level; }
    };

    /// Find() with a step of 1 that passes over quiet stretches. Each block of samples is first offered to
    /// `isQuiet(bounds, last)`, which may answer true only if `isLast` would answer false for every sample in the
    /// block; it then also takes on what those calls would have changed, given the last value of the block.
    template <class Quiet, class Predicate>
    std::optional<int> FindPastQuiet(SampleRange range, Quiet isQuiet, Predicate isLast) const
    {
        return IsWide() ? FindPastQuietIn(m_wide.data(), range, 1, isQuiet, isLast)
                        : FindPastQuietIn(m_codes.data(), range, 1, isQuiet, isLast);
    }

    /// FindPastQuiet() from the end of the range back to its start. The last value of a block is its first sample.
    template <class Quiet, class Predicate>
    std::optional<int> FindBackPastQuiet(SampleRange range, Quiet isQuiet, Predicate isLast) const
    {
        return IsWide() ? FindPastQuietIn(m_wide.data(), range, -1, isQuiet, isLast)
                        : FindPastQuietIn(m_codes.data(), range, -1, isQuiet, isLast);
    }

private:
    /// Long enough that a quiet block costs little more than reading it, short enough that a busy one is seldom
    /// read twice.
    static constexpr int kQuietBlock = 256;

    template <class Sample, class Visitor>
    static void ForEachIn(const Sample* samples, SampleRange range, int step, Visitor& visit)
    {
        if (step == 1)
        {
            for (const Sample* at = samples + range.start; at != samples + range.end; ++at)
            {
                visit(std::int64_t{*at});
            }
            return;
        }
        for (int index = range.start; index < range.end; index += step)
        {
            visit(std::int64_t{samples[index]});
        }
    }

    /// `direction` is 1 to go forward, -1 to go back.
    template <class Sample, class Quiet, class Predicate>
    static std::optional<int> FindPastQuietIn(const Sample* samples, SampleRange range, int direction, Quiet& isQuiet,
                                              Predicate& isLast)
    {
        const bool back = direction < 0;
        int index = back ? range.end - 1 : range.start;
        const auto left = [&] { return back ? index - range.start + 1 : range.end - index; };
        while (left() > 0)
        {
            if (left() >= kQuietBlock)
            {
                const Sample* block = samples + (back ? index - kQuietBlock + 1 : index);
                Sample lowest = block[0];
                Sample highest = lowest;
                for (int at = 0; at < kQuietBlock; ++at) // written so that the compiler vectorises it
                {
                    lowest = block[at] < lowest ? block[at] : lowest;
                    highest = block[at] > highest ? block[at] : highest;
                }
                const Sample last = back ? block[0] : block[kQuietBlock - 1];
                if (isQuiet(Bounds{lowest, highest}, std::int64_t{last}))
                {
                    index += direction * kQuietBlock;
                    continue;
                }
            }
            for (int count = std::min(left(), kQuietBlock); count > 0; --count, index += direction)
            {
                if (isLast(index, std::int64_t{samples[index]}))
                {
                    return index;
                }
            }
        }
        return std::nullopt;
    }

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
