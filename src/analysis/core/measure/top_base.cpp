// The top and base levels of a signal: the levels it dwells on, which overshoot and spikes do not move.
#include "analysis/core/measure/routines.h"

#include "analysis/core/measure/code_scans.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace kiv
{
namespace
{

constexpr int kSmallHistogram = 4096;
constexpr int kLargeHistogram = 65536;
constexpr int kSmallHistogramBits = 12;
constexpr int kHighestUnclippedBin = 4079;
constexpr int kLowestUnclippedBin = 16;

/// A bin with less than this share of the samples is no clear peak.
constexpr double kClearPeakShare = 0.05;
/// The search gives up on a better peak after more than this many occupied bins.
constexpr int kPatienceBins = 5;

/// Maps sample values to bins one code wide.
class BinScale
{
public:
    explicit BinScale(const ChannelPass& pass) : m_wide(pass.x.IsWide()), m_unitsPerCode(pass.x.UnitsPerCode())
    {
        const SignalShape& shape = pass.record.shape;
        const bool fitsSmall = Code(shape.max) < kSmallHistogram / 2 && Code(shape.min) >= -kSmallHistogram / 2;
        m_size = fitsSmall && pass.converterBits <= kSmallHistogramBits ? kSmallHistogram : kLargeHistogram;
    }

    [[nodiscard]] int Size() const { return m_size; }
    [[nodiscard]] int Bin(std::int64_t value) const
    {
        return static_cast<int>(std::clamp<std::int64_t>(Code(value) + m_size / 2, 0, m_size - 1));
    }
    /// Bin() of a converter code, which needs no clamping: the large histogram spans every 16-bit code, and the small
    /// one is chosen only for a converter whose extremes it spans.
    [[nodiscard]] std::size_t CodeBin(std::int64_t code) const { return static_cast<std::size_t>(code + m_size / 2); }
    [[nodiscard]] std::int64_t Level(int bin) const { return Distance(bin - m_size / 2); }
    [[nodiscard]] std::int64_t Distance(int bins) const { return std::int64_t{bins} * m_unitsPerCode; }

private:
    [[nodiscard]] std::int64_t Code(std::int64_t value) const
    {
        return m_wide ? value / MeasSamples::kWideUnitsPerCode : value;
    }

    bool m_wide;
    int m_unitsPerCode;
    int m_size = 0;
};

struct OccupiedBin
{
    int bin;
    int count;
};

/// The histogram's non-empty bins in ascending order.
std::vector<OccupiedBin> Histogram(const ChannelPass& pass, BinScale scale)
{
    // Neighbouring samples mostly fall into one bin. Counting them in turn into separate tables spares each count
    // from waiting for the one before it. A cache line between the tables keeps a count in one from looking to the
    // processor as if it might be the same as that in the next.
    constexpr std::size_t kTables = 4;
    constexpr std::size_t kGap = 16;
    const auto size = static_cast<std::size_t>(scale.Size());
    const std::size_t stride = size + kGap;
    std::vector<int> counts(stride * kTables);
    std::size_t table = 0;
    const auto countInto = [&](auto binOf) {
        pass.x.ForEach(pass.gate, pass.step, [&](std::int64_t value) {
            ++counts[table + binOf(value)];
            table += stride;
            table = table == counts.size() ? 0 : table;
        });
    };
    if (pass.x.IsWide())
    {
        countInto([scale](std::int64_t value) { return static_cast<std::size_t>(scale.Bin(value)); });
    }
    else if (pass.step == 1)
    {
        // A steady stretch is counted a group of codes at a time.
        CountRuns(pass.x.Codes(pass.gate), [&](std::int16_t code, int times) {
            counts[table + scale.CodeBin(code)] += times;
            table += stride;
            table = table == counts.size() ? 0 : table;
        });
    }
    else
    {
        countInto([scale](std::int64_t code) { return scale.CodeBin(code); });
    }

    std::vector<OccupiedBin> occupied;
    for (std::size_t bin = 0; bin < size; ++bin)
    {
        int count = 0;
        for (std::size_t first = 0; first < counts.size(); first += stride)
        {
            count += counts[first + bin];
        }
        if (count > 0)
        {
            occupied.push_back({static_cast<int>(bin), count});
        }
    }
    return occupied;
}

/// The most populated bin, not looking far beyond the first clear peak.
OccupiedBin StrongestBin(std::span<const OccupiedBin> side, int clearPeak)
{
    OccupiedBin strongest = side.front();
    int binsSincePeak = 0;
    for (const OccupiedBin& next : side.subspan(1))
    {
        if (next.count > strongest.count)
        {
            strongest = next;
            binsSincePeak = 0;
        }
        else if (strongest.count > clearPeak && ++binsSincePeak > kPatienceBins)
        {
            break;
        }
    }
    return strongest;
}

/// For a spread histogram without a clear peak, as of a sine: the first local peak among the `outerBins`.
std::optional<OccupiedBin> OutermostPeak(std::span<const OccupiedBin> inward, std::size_t outerBins)
{
    const auto peak = std::ranges::adjacent_find(inward, std::ranges::greater{}, &OccupiedBin::count);
    const std::span<const OccupiedBin> beyond(inward.begin(), peak);
    if (beyond.size() >= outerBins || peak == inward.end())
    {
        return std::nullopt;
    }
    // A signal in step with the sample clock fills its bins evenly. One sample more or less, which depends on where
    // the gate ends, makes no peak in such a plateau: the level is the plateau's outer end.
    const bool plateau = std::ssize(beyond) > kPatienceBins && beyond.front().count >= peak->count - 1;
    return plateau ? beyond.front() : *peak;
}

/// The level on one side of the mean. `inward` lists all occupied bins, starting from that side's outer end.
int DwellBin(std::span<const OccupiedBin> inward, int meanBin, Slope side, int clearPeak)
{
    const auto reachesMean = [=](OccupiedBin next) { return Sign(side) * (next.bin - meanBin) <= 0; };
    const std::span<const OccupiedBin> outer(inward.begin(), std::ranges::find_if(inward, reachesMean));
    if (outer.empty())
    {
        return meanBin;
    }

    const OccupiedBin strongest = StrongestBin(outer, clearPeak);
    const bool spread = strongest.count < clearPeak && std::ssize(outer) > kPatienceBins;
    return spread ? OutermostPeak(inward, outer.size()).value_or(strongest).bin : strongest.bin;
}

} // namespace

void AnalyseEdges(ChannelPass& pass)
{
    MeasChannelRecord& record = pass.record;
    SignalShape& shape = record.shape;
    const BinScale scale(pass);
    const int meanBin = scale.Bin(shape.mean);
    const int maxBin = scale.Bin(shape.max);
    const int minBin = scale.Bin(shape.min);
    const int samples = pass.gate.Length() / pass.step;
    const auto clearPeak = static_cast<int>(samples * kClearPeakShare);

    std::vector<OccupiedBin> bins = Histogram(pass, scale);
    const int base = DwellBin(bins, meanBin, Slope::Falling, clearPeak);
    std::ranges::reverse(bins);
    const int top = DwellBin(bins, meanBin, Slope::Rising, clearPeak);

    shape.iTopCode = scale.Level(top);
    shape.iBaseCode = scale.Level(base);
    shape.mean = scale.Level(meanBin);
    shape.iClipFlags = (maxBin > kHighestUnclippedBin ? SignalShape::kClippedHigh : 0) |
                       (minBin < kLowestUnclippedBin ? SignalShape::kClippedLow : 0);

    record[MeasType::High].Set(static_cast<double>(shape.iTopCode));
    record[MeasType::Low].Set(static_cast<double>(shape.iBaseCode));
    record[MeasType::Mid].Set(static_cast<double>(scale.Level((top + base) / 2)));
    record[MeasType::Amplitude].Set(static_cast<double>(shape.Amplitude()));
    record[MeasType::Vpp].Set(static_cast<double>(scale.Distance(maxBin - minBin)));
}

} // namespace kiv
