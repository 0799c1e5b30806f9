#include "acquisition/core/autoset/meter_search.h"

#include "acquisition/core/autoset/bus_setup.h"
#include "acquisition/core/autoset/pulse_scan.h"
#include "acquisition/core/autoset/trials.h"
#include "acquisition/core/defaults.h"
#include "analysis/core/voltmeter/accumulators.h"
#include "base/arithmetic.h"
#include "hwapi/hardware_calls.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace kiv
{
namespace
{

using namespace std::chrono_literals;

constexpr std::int64_t kSearchTimeDiv = 50'000'000;  // 2 us per division
constexpr std::int64_t kNoSignalTimeDiv = 5'000'000; // 20 us per division
constexpr int kPrimingFrames = 16;
constexpr int kFramesBeforeMonitor = 2; ///< until the monitor has seen the new settings

/// Millivolts at the input.
struct Extremes
{
    double minimum = 0;
    double maximum = 0;

    double Middle() const { return (minimum + maximum) / 2; }
    double Swing() const { return maximum - minimum; }
};

class MeterSearch
{
public:
    MeterSearch(const AcquisitionLinks& links, Trials& trials)
        : m_instrument(links.instrument), m_hardware(links.hardware), m_trials(trials)
    {
    }

    void Run()
    {
        CentreChannels();
        TakeFrames(kPrimingFrames);
        FindRanges();
        FindLevels();
        FindTimeDiv();
        SpreadGrounds(m_instrument);
        m_trials.SendScales();
        TriggerSignal signal = FindSource();
        if (NeedsRestLevel(m_instrument.autoSet.m_iAutoSetKind) && signal.bitRate)
            FindRestLevel(signal);
        SetUpTrigger(m_instrument, signal);
    }

private:
    void TakeFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            m_trials.TakeFrame(true);
    }

    void CentreChannels()
    {
        ChannelSettings& channels = m_instrument.channels;
        std::fill_n(channels.iGnd.begin(), m_instrument.devices.ChannelCount(), kScreenCentre);
        std::fill_n(channels.iuvVofs.begin(), m_instrument.devices.ChannelCount(), 0);
        SendOffsets(m_hardware, channels.iuvVofs);
        m_instrument.KvTrig.recordLength = DefaultTriggerRecord(true).recordLength;
        m_trials.SetTimeDiv(kSearchTimeDiv);
    }

    /// A clipped signal reads larger with each coarser range. One that has twice read the same fits with room to spare.
    void FindRanges()
    {
        constexpr int kStableStepsNeeded = 2;
        constexpr double kStableChange = 0.2;

        PerChannel<int> stableSteps{};
        PerChannel<double> lastRms{};
        for (const std::int32_t voltDiv : kVoltDivs | std::views::reverse)
        {
            auto searching = std::views::iota(0, m_instrument.devices.ChannelCount()) |
                             std::views::filter([&](int channel) { return stableSteps[channel] < kStableStepsNeeded; });
            if (searching.empty())
                return;
            for (const int channel : searching)
                m_trials.SetVoltDiv(channel, voltDiv);
            TakeFrames(1);
            for (const int channel : searching)
            {
                const double rms = ReadRms(channel);
                if (std::abs(rms - lastRms[channel]) < kStableChange * lastRms[channel])
                    ++stableSteps[channel];
                lastRms[channel] = rms;
            }
        }
    }

    double ReadRms(int channel)
    {
        constexpr int kReadings = 2; // the first still holds sums from the range before
        DvmRequest request{.readings = &m_readings, .channel = channel};
        for (int reading = 0; reading < kReadings; ++reading)
        {
            m_hardware.KivHwInfo(0, InfoSelector::Voltmeter, &request);
            m_trials.Pause(50ms);
        }
        const AcqParamBlock& frame = m_instrument.frame.m_AcqBlock;
        return DvmCalcFromAccumulators(m_readings, m_instrument.acquire.iHwBits, ProbeScale::Of(frame, channel)).rms;
    }

    void FindLevels()
    {
        constexpr int kAttempts = 3;
        constexpr int kFlatSwingCodes = 10;
        const auto hasSignal = [](MonitorReadings::Extremes raw) {
            return raw.maximum - raw.minimum > kFlatSwingCodes;
        };

        TakeFrames(kFramesBeforeMonitor);
        MonitorReadings monitor;
        for (int attempt = 0; attempt < kAttempts && !std::ranges::all_of(monitor.inputs, hasSignal); ++attempt)
        {
            TakeFrames(1);
            monitor = QueryMonitor(m_hardware, 0);
        }

        ChannelSettings& channels = m_instrument.channels;
        for (int channel = 0; channel < kChannelsPerUnit; ++channel)
        {
            const MonitorReadings::Extremes& raw = monitor.inputs[channel];
            m_extremes[channel] = {MillivoltsOfRaw(channel, raw.minimum), MillivoltsOfRaw(channel, raw.maximum)};
            channels.i64VoltThres[channel] = SaturateCast<std::int64_t>(m_extremes[channel].Middle() * 1000);
            channels.i64VoltThresB[channel] = channels.i64VoltThres[channel];
        }
        m_trials.SendLevels();
    }

    double MillivoltsOfRaw(int channel, std::int32_t raw) const
    {
        constexpr int kCodesPer8BitStep = 16;
        const int bits = m_instrument.acquire.iHwBits;
        const int code = (raw - (1 << (bits - 1))) * (bits == 8 ? kCodesPer8BitStep : 1);
        return LiveFrameView(m_instrument).Calibration(channel).Millivolts(code);
    }

    void FindTimeDiv()
    {
        constexpr std::int64_t kTimeDivPerWord = 2000;
        TakeFrames(kFramesBeforeMonitor);
        m_trials.Pause(20ms);
        const std::int64_t wanted = QueryMonitor(m_hardware, 0).frequencyWord * kTimeDivPerWord;

        const TimeDivTable& table = ActiveTimeDivTable(m_instrument);
        const auto fitting = std::ranges::lower_bound(table, wanted, std::greater{});
        m_trials.SetTimeDiv(fitting == table.begin() || fitting == table.end() ? kNoSignalTimeDiv : *fitting);
    }

    /// The first channel with a signal that triggers; else the first, with nothing known about it.
    TriggerSignal FindSource()
    {
        constexpr int kAttempts = 2;
        for (int channel = 0; channel < kChannelsPerUnit; ++channel)
        {
            m_trials.SetSource(channel);
            for (int attempt = 0; attempt < kAttempts; ++attempt)
            {
                if (const auto signal = Examine(m_trials.TakeFrame(), channel))
                    return *signal;
            }
        }
        return {};
    }

    std::optional<TriggerSignal> Examine(const AcqParamBlock& frame, int channel) const
    {
        constexpr double kSmallestSwingMv = 20;
        if (frame.IsAutoTriggered() || m_extremes[channel].Swing() <= kSmallestSwingMv)
            return std::nullopt;

        const PulseScan scan = Scan(frame, channel);
        if (!scan.HasBothLevels())
            return std::nullopt;
        const std::int64_t bitRate = std::max<std::int64_t>(frame.sampleRate / scan.shortestRun, 1);
        return TriggerSignal{.channel = channel, .bitRate = SaturateCast<int>(bitRate), .idlesLow = scan.IdlesLow()};
    }

    PulseScan Scan(const AcqParamBlock& frame, int channel) const
    {
        constexpr double kHysteresisShare = 0.2;
        const Extremes& extremes = m_extremes[channel];
        const ChannelCalibration calibration = LiveFrameView(m_instrument).Calibration(channel);
        return ScanPulses(frame.Samples(channel), calibration.CodeOf(extremes.Middle()),
                          extremes.Swing() * kHysteresisShare / calibration.gainMv);
    }

    /// A frame at the time base of the signal's own rhythm holds a few characters, and text without a pause does not
    /// show where the line rests: either level may hold its longest run. Frames ever longer are searched for a pause,
    /// which the scan at the bit rate's time base could only guess at. The time base is set anew afterwards.
    void FindRestLevel(TriggerSignal& signal)
    {
        // A UART character holds its start bit, nine data bits and a parity bit at one level at most, and a CAN
        // frame even fewer: what lasts longer is a pause.
        constexpr std::int64_t kBusiestRunBits = 12;
        constexpr std::int64_t kLongestSearchBits = 4096;
        constexpr std::int64_t kLongestFramePs = 100 * kPicosecondsPerSecond / 1000; // a slow line is not waited for
        constexpr std::int64_t kFewestSamplesPerBit = 2;

        const std::int64_t bitPs = PeriodOfRate(*signal.bitRate);
        const TimeDivTable& table = ActiveTimeDivTable(m_instrument);
        auto timeDiv =
            std::ranges::find_if(table, [&](std::int64_t t) { return t < m_instrument.timeBase.i64TimeDiv; });
        for (; timeDiv != table.end() && SpanFromTimeBase(*timeDiv) <= kLongestFramePs; ++timeDiv)
        {
            m_trials.SetTimeDiv(*timeDiv);
            const AcqParamBlock& frame = m_trials.TakeFrame(true);
            const std::int64_t samplesPerBit = bitPs / PeriodOfRate(frame.sampleRate);
            if (samplesPerBit < kFewestSamplesPerBit)
                return;
            const std::int64_t busiestRun = kBusiestRunBits * samplesPerBit + samplesPerBit / 2;
            if (const auto pausesLow = Scan(frame, signal.channel).PausesLow(busiestRun))
            {
                signal.idlesLow = *pausesLow;
                return;
            }
            if (SpanFromTimeBase(*timeDiv) >= kLongestSearchBits * bitPs)
                return;
        }
    }

    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    Trials& m_trials;
    DvmReadings m_readings;
    std::array<Extremes, kChannelsPerUnit> m_extremes;
};

} // namespace

void SearchWithMeters(const AcquisitionLinks& links, Trials& trials)
{
    links.host.SuspendVoltmeter(true);
    try
    {
        MeterSearch(links, trials).Run();
    }
    catch (const Aborted&)
    {
        // Every step leaves settings that can be worked with.
    }
    links.shell.Post(UM_SHOW_REPORT);
    links.host.SuspendVoltmeter(false);
}

} // namespace kiv
