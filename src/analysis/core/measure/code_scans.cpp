#include "analysis/core/measure/code_scans.h"

#include <algorithm>
#include <limits>

namespace kiv
{
namespace
{

constexpr std::int16_t kLeastCode = std::numeric_limits<std::int16_t>::min();
constexpr std::int16_t kGreatestCode = std::numeric_limits<std::int16_t>::max();

/// The plain form, for the tail of a stretch and for processors without vector registers.
void AddPlainly(CodeTotals& totals, std::span<const std::int16_t> codes, std::int64_t bottom, std::int64_t top)
{
    for (const std::int16_t code : codes)
    {
        totals.sum += code;
        totals.squares += static_cast<std::uint64_t>(std::int64_t{code} * code);
        if (code <= top && (!totals.highest || code > *totals.highest))
        {
            totals.highest = code;
        }
        if (code >= bottom && (!totals.lowest || code < *totals.lowest))
        {
            totals.lowest = code;
        }
    }
}

#if defined(__SSE2__)

/// Eight codes at a time. Each lane's sums of pairs stay exact in 32 bits for this many groups: a pair of codes sums to
/// at most 2^16 in magnitude, and a pair of squares to at most 2^31, which the squares' lanes take as unsigned.
constexpr std::size_t kGroupsPerFlush = 1 << 14;
constexpr std::size_t kGroup = 8;

std::int64_t LaneTotal(__m128i lanes)
{
    alignas(16) std::int32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return std::int64_t{values[0]} + values[1] + values[2] + values[3];
}

std::uint64_t WideLaneTotal(__m128i lanes)
{
    alignas(16) std::uint64_t values[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return values[0] + values[1];
}

/// The totals of the whole groups of eight codes; returns how many codes they hold. `Bounded` when some codes may lie
/// outside [bottom, top] and must be kept from the extremes.
template <bool Bounded>
std::size_t AddInLanes(CodeTotals& totals, std::span<const std::int16_t> codes, std::int16_t bottom, std::int16_t top)
{
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i below = _mm_set1_epi16(bottom);
    const __m128i above = _mm_set1_epi16(top);
    __m128i highest = _mm_set1_epi16(kLeastCode);
    __m128i lowest = _mm_set1_epi16(kGreatestCode);
    __m128i squares = zero;
    const std::size_t groups = codes.size() / kGroup;
    for (std::size_t first = 0; first < groups; first += kGroupsPerFlush)
    {
        __m128i sums = zero;
        __m128i pairSquares = zero;
        const std::size_t last = std::min(groups, first + kGroupsPerFlush);
        for (std::size_t group = first; group < last; ++group)
        {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&codes[group * kGroup]));
            sums = _mm_add_epi32(sums, _mm_madd_epi16(values, ones));
            const __m128i squared = _mm_madd_epi16(values, values);
            squares = _mm_add_epi64(squares, _mm_unpacklo_epi32(squared, zero));
            pairSquares = _mm_add_epi64(pairSquares, _mm_unpackhi_epi32(squared, zero));
            if constexpr (Bounded)
            {
                // A code outside the range stands in as the least or the greatest, which changes no extreme.
                const __m128i tooHigh = _mm_cmpgt_epi16(values, above);
                const __m128i tooLow = _mm_cmplt_epi16(values, below);
                highest = _mm_max_epi16(highest, _mm_or_si128(_mm_andnot_si128(tooHigh, values),
                                                              _mm_and_si128(tooHigh, _mm_set1_epi16(kLeastCode))));
                lowest = _mm_min_epi16(lowest, _mm_or_si128(_mm_andnot_si128(tooLow, values),
                                                            _mm_and_si128(tooLow, _mm_set1_epi16(kGreatestCode))));
            }
            else
            {
                highest = _mm_max_epi16(highest, values);
                lowest = _mm_min_epi16(lowest, values);
            }
        }
        totals.sum += LaneTotal(sums);
        squares = _mm_add_epi64(squares, pairSquares);
    }
    totals.squares += WideLaneTotal(squares);

    alignas(16) std::int16_t highs[kGroup];
    alignas(16) std::int16_t lows[kGroup];
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), highest);
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), lowest);
    const std::size_t done = groups * kGroup;
    const std::int16_t high = *std::max_element(std::begin(highs), std::end(highs));
    const std::int16_t low = *std::min_element(std::begin(lows), std::end(lows));
    if (Bounded && (high == kLeastCode || low == kGreatestCode))
    {
        // A stand-in, or a true extreme of the same value: only the codes themselves can tell.
        CodeTotals extremes;
        AddPlainly(extremes, codes.first(done), bottom, top);
        totals.highest = extremes.highest;
        totals.lowest = extremes.lowest;
    }
    else if (done > 0)
    {
        totals.highest = high;
        totals.lowest = low;
    }
    return done;
}

#endif

} // namespace

CodeTotals TotalCodes(std::span<const std::int16_t> codes, std::int64_t bottom, std::int64_t top)
{
    CodeTotals totals;
    std::size_t done = 0;
#if defined(__SSE2__)
    if (bottom <= kLeastCode && top >= kGreatestCode)
    {
        done = AddInLanes<false>(totals, codes, kLeastCode, kGreatestCode);
    }
    else if (kLeastCode <= bottom && bottom <= top && top <= kGreatestCode)
    {
        done = AddInLanes<true>(totals, codes, static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(top));
    }
#endif
    AddPlainly(totals, codes.subspan(done), bottom, top);
    return totals;
}

int CountAbove(std::span<const std::int16_t> codes, std::int64_t threshold)
{
    if (threshold >= kGreatestCode)
    {
        return 0;
    }
    if (threshold < kLeastCode)
    {
        return static_cast<int>(codes.size());
    }
    const auto level = static_cast<std::int16_t>(threshold);
    std::size_t at = 0;
    int above = 0;
#if defined(__SSE2__)
    // Each lane counts down by one for a code above, and is emptied before it can wrap.
    constexpr std::size_t kCountingGroupsPerFlush = 1 << 15;
    const __m128i levels = _mm_set1_epi16(level);
    const std::size_t groups = codes.size() / 8;
    for (std::size_t first = 0; first < groups; first += kCountingGroupsPerFlush)
    {
        __m128i counts = _mm_setzero_si128();
        const std::size_t last = std::min(groups, first + kCountingGroupsPerFlush);
        for (std::size_t group = first; group < last; ++group)
        {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&codes[group * 8]));
            counts = _mm_sub_epi16(counts, _mm_cmpgt_epi16(values, levels));
        }
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
        for (const std::uint16_t lane : lanes)
        {
            above += lane;
        }
    }
    at = groups * 8;
#endif
    for (; at < codes.size(); ++at)
    {
        above += codes[at] > level ? 1 : 0;
    }
    return above;
}

} // namespace kiv
