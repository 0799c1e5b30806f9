// The automatic-measurement engine: measures every channel of a frame and keeps statistics from frame to frame.
#pragma once

#include "analysis/core/measure/frame.h"
#include "analysis/core/measure/record.h"
#include "analysis/core/measure/types.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kiv
{

struct ChannelPass;

/// Use: SetChannelCount, EnableStatistics, then per frame SetGate and Calculate, then any number of reads.
/// Channels count from 0. An operation that answers false has changed nothing. The engine has no lock, and it keeps no
/// pointer into a frame.
class YbMeasurement
{
public:
    static constexpr int kEveryChannel = -1;

    /// Starts over with 0 to 12 channels, every slot disabled.
    bool SetChannelCount(int count);

    /// Switches every slot on or off. With `statistics`, averaging starts afresh.
    bool EnableStatistics(bool enable, bool statistics);
    bool EnableSlot(int channel, MeasType type, bool enable, bool statistics);
    bool DisableAll() { return EnableStatistics(false, false); }
    /// How many of the latest values average and deviation cover; below 1, all since the reset.
    bool SetHistoryDepth(int channel, int depth);
    void ResetStatistics();

    /// The samples [start, end) that the following passes measure, as far as the frame has them.
    bool SetGate(int channel, int start, int end);
    /// The levels between which rise and fall times run, as fractions of the amplitude.
    bool SetThresholds(double low, double high, int channel = kEveryChannel);
    /// The channel that delays and phase refer to. Channels 0 and 1 always refer to each other.
    bool SetPartner(int channel, int partner);

    /// Measures every step-th sample of the gates and adds the results to the statistics. False, with no value left
    /// valid, when the first channel's gate is shorter than a step. With `multiPeriod`, Frequency and Period cover all
    /// periods of the gate, the jitter is measured, and times stay in samples.
    bool Calculate(const MeasFrame& frame, int step, bool multiPeriod = false);

    /// With its unit, or "---" when the last pass gave no value.
    [[nodiscard]] std::string GetValueText(int channel, MeasType type,
                                           MeasStatistic statistic = MeasStatistic::Current) const;
    /// In volts or amperes, seconds, hertz, percent or degrees.
    [[nodiscard]] std::optional<double> GetValue(int channel, MeasType type,
                                                 MeasStatistic statistic = MeasStatistic::Current) const;
    /// The samples at which the last pass found the measured feature.
    [[nodiscard]] std::optional<SampleRange> GetFeatureRange(int channel, MeasType type) const;
    [[nodiscard]] std::optional<SampleRange> GetPeriodRange(int channel) const;
    /// SignalShape::kClippedHigh and kClippedLow.
    [[nodiscard]] int GetClipFlags(int channel) const;

    [[nodiscard]] static MeasUnitKind GetUnitKind(MeasType type);
    /// In the current language; empty for the jitter.
    [[nodiscard]] static std::string GetTypeName(MeasType type);

private:
    /// One record, all for kEveryChannel, or none for a channel that does not exist.
    std::span<MeasChannelRecord> Addressed(int channel);
    [[nodiscard]] const MeasChannelRecord* Find(int channel) const;
    [[nodiscard]] std::optional<ChannelPass> BeginPass(const MeasFrame& frame, std::size_t channel, int step);

    std::vector<MeasChannelRecord> m_records;
};

} // namespace kiv
