// The scans that read every converter code of a long stretch, written for the processor's vector registers. A record
// of 64,000,000 codes passes through each of them in about the time that copying it takes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kiv
{

/// What one pass over codes finds: their sum, the sum of their squares, and their extremes within a range.
struct CodeTotals
{
    std::int64_t sum = 0;
    std::uint64_t squares = 0;           ///< Exact as long as the true sum fits, which it does for 2^31 codes.
    std::optional<std::int16_t> highest; ///< Of the codes at or below the range's top; none if no code is.
    std::optional<std::int16_t> lowest;  ///< Of the codes at or above the range's bottom.
};

/// Extremes count only codes in [bottom, top]; sums count every code.
CodeTotals TotalCodes(std::span<const std::int16_t> codes, std::int64_t bottom, std::int64_t top);

/// How many codes lie above `threshold`.
int CountAbove(std::span<const std::int16_t> codes, std::int64_t threshold);

/// Whether the eight codes from `group` on are all alike.
inline bool AreAlike(const std::int16_t* group)
{
#if defined(__SSE2__)
    constexpr int kAllBytes = 0xFFFF;
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(codes, _mm_set1_epi16(group[0]))) == kAllBytes;
#else
    bool alike = true;
    for (int k = 1; k < 8; ++k)
    {
        alike &= group[k] == group[0];
    }
    return alike;
#endif
}

/// Calls `count(code, times)` for runs of equal codes, in order; a run of one code may be reported in pieces. Noisy
/// codes cost one call each, steady ones far less.
template <class Count>
void CountRuns(std::span<const std::int16_t> codes, Count count)
{
    constexpr std::size_t kGroup = 8;
    std::size_t at = 0;
    for (; at + kGroup <= codes.size(); at += kGroup)
    {
        if (AreAlike(&codes[at]))
        {
            count(codes[at], static_cast<int>(kGroup));
            continue;
        }
        for (std::size_t k = 0; k < kGroup; ++k)
        {
            count(codes[at + k], 1);
        }
    }
    for (; at < codes.size(); ++at)
    {
        count(codes[at], 1);
    }
}

} // namespace kiv
