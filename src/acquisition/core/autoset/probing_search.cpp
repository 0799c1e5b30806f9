#include "acquisition/core/autoset/probing_search.h"

#include "acquisition/core/autoset/trials.h"
#include "acquisition/core/calibration/sample_levels.h"
#include "analysis/core/level_crossings.h"
#include "base/arithmetic.h"
#include "instrument/instrument.h"

#include <algorithm>
#include <optional>

namespace kiv
{
namespace
{

constexpr std::int64_t kRangeSearchTimeDiv = 20'000; // 5 ms per division
constexpr int kFlatSwingCodes = 16;

// The search for the time base, as indexes into its table, and the half cycles that a screen should show.
constexpr int kFirstTimeDivTried = 4;     // 50 ns per division
constexpr int kLastTimeDivTried = 17;     // 1 ms
constexpr int kSlowestForFastSignals = 7; // 500 ns
constexpr int kFewestHalfCycles = 5;
constexpr int kMostHalfCycles = 20;

struct Extremes
{
    int minimum = 0;
    int maximum = 0;

    int Swing() const { return maximum - minimum; }
};

/// The search for one channel.
class ChannelProbe
{
public:
    ChannelProbe(Instrument& instrument, Trials& trials, int channel)
        : m_instrument(instrument), m_trials(trials), m_frame(instrument.frame.m_AcqBlock), m_channel(channel)
    {
    }

    /// The time base for the channel's signal, with its range and trigger level set; or nothing, with both as before.
    std::optional<std::int64_t> Run()
    {
        ChannelSettings& channels = m_instrument.channels;
        const std::int64_t oldLevel = channels.i64VoltThres[m_channel];
        const std::int32_t oldVoltDiv = channels.imvVoltDiv[m_channel];
        try
        {
            m_trials.SetSource(m_channel);
            if (const auto timeDiv = FindRange() ? FindTimeDiv() : std::nullopt)
                return timeDiv;
        }
        catch (const Aborted&)
        {
            // As without a signal; the next channel's first frame is aborted in turn.
        }
        channels.i64VoltThres[m_channel] = oldLevel;
        channels.imvVoltDiv[m_channel] = oldVoltDiv;
        return std::nullopt;
    }

private:
    bool FindRange()
    {
        m_trials.SetTimeDiv(kRangeSearchTimeDiv);
        for (int range = 0; range < VoltDivCount(); ++range)
        {
            m_trials.SetVoltDiv(m_channel, VoltDivAt(range));
            m_trials.TakeFrame(true); // while the attenuator settles
            const Extremes extremes = ProbeMinMax();
            TriggerBetween(extremes);
            if (FillsScreen(extremes, VoltDivAt(range)))
                return true;
            if (extremes.Swing() < kFlatSwingCodes && range + 3 < VoltDivCount())
                range += 2;
        }
        return false;
    }

    std::optional<std::int64_t> FindTimeDiv()
    {
        const TimeDivTable& table = ActiveTimeDivTable(m_instrument);
        for (int index = kFirstTimeDivTried; index <= kLastTimeDivTried; ++index)
        {
            m_trials.SetTimeDiv(table[index]);
            const Extremes extremes = ProbeMinMax();
            if (m_frame.IsAutoTriggered())
                continue;
            const int halfCycles =
                CountLevelCrossings(extremes.maximum, extremes.minimum, Codes(), m_instrument.acquire.iTrCapture)
                    .halfCycles;

            // At its highest sample rate the unit records more than the screen shows.
            const std::int64_t frameTimeDiv = std::min(table[index], m_frame.sampleRate / 2);
            if (halfCycles > kMostHalfCycles && index == kFirstTimeDivTried)
                return TimeDivOfFastSignal(frameTimeDiv * halfCycles);
            if (halfCycles >= kFewestHalfCycles && halfCycles <= kMostHalfCycles)
                return *std::ranges::lower_bound(table, frameTimeDiv, std::greater{});
        }
        return std::nullopt;
    }

    /// `halfCycleRate` divided by a time base is the number of half cycles on its screen.
    std::int64_t TimeDivOfFastSignal(std::int64_t halfCycleRate) const
    {
        const TimeDivTable& table = ActiveTimeDivTable(m_instrument);
        int index = kSlowestForFastSignals;
        while (index > 0 && halfCycleRate / table[index] > kMostHalfCycles)
            --index;
        return table[index];
    }

    Extremes ProbeMinMax()
    {
        m_trials.TakeFrame();
        const auto [minimum, maximum] = std::ranges::minmax(Codes());
        return {minimum, maximum};
    }

    std::span<const std::int16_t> Codes() const { return Trimmed(m_frame.Samples(m_channel)); }

    void TriggerBetween(Extremes extremes)
    {
        const int middle = (extremes.maximum + extremes.minimum) / 2;
        const double millivolts = (middle - m_frame.zeroCode[m_channel]) * m_frame.gainMv[m_channel];
        const int sign = m_instrument.KvTrig.IsInverted(m_channel) ? -1 : 1;
        m_instrument.channels.i64VoltThres[m_channel] = SaturateCast<std::int64_t>(sign * millivolts * 1000);
        m_trials.SendLevels();
    }

    bool FillsScreen(Extremes extremes, std::int32_t voltDiv) const
    {
        constexpr double kFewestDemoDivisions = 1.5;
        constexpr int kTwoDivisionsInCodes = 80;
        if (m_instrument.devices.m_fDemo)
            return extremes.Swing() * m_frame.gainMv[m_channel] > kFewestDemoDivisions * voltDiv;
        // The two finest ranges only magnify the codes of the one before them.
        if (voltDiv > 5)
            return extremes.Swing() > kTwoDivisionsInCodes;
        return extremes.Swing() > (voltDiv == 5 ? kTwoDivisionsInCodes / 2 : kFlatSwingCodes);
    }

    Instrument& m_instrument;
    Trials& m_trials;
    const AcqParamBlock& m_frame;
    int m_channel;
};

/// An edge trigger in Auto mode on the standard record with both channels on, whatever the user has set up.
TriggerRecord ProbingRecord(const TriggerRecord& user)
{
    TriggerRecord record = DefaultTriggerRecord(false);
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
        record.SetInverted(channel, user.IsInverted(channel));
    return record;
}

} // namespace

void SearchByProbing(Instrument& instrument, Trials& trials)
{
    TimeBase& timeBase = instrument.timeBase;
    const TriggerRecord userRecord = std::exchange(instrument.KvTrig, ProbingRecord(instrument.KvTrig));
    const AcquireMode userMode = std::exchange(instrument.acquire.iTrCapture, AcquireMode::PeakDetect);
    const std::int32_t userPosition = std::exchange(timeBase.iNewTrPos, 0);
    const std::int64_t userTimeDiv = timeBase.i64TimeDiv;

    const std::array found{ChannelProbe(instrument, trials, 0).Run(), ChannelProbe(instrument, trials, 1).Run()};

    instrument.KvTrig = userRecord;
    instrument.acquire.iTrCapture = userMode;
    timeBase.iNewTrPos = userPosition;
    const bool firstWasSource = userRecord.SourceA() == TriggerInput::First;
    const int source = found[1] && !(found[0] && firstWasSource) ? 1 : 0;
    timeBase.i64TimeDiv = found[source].value_or(userTimeDiv);
    if (found[source])
        instrument.KvTrig.SetSourceChannel(source);
}

} // namespace kiv
