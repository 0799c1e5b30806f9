#include "acquisition/core/calibration/software_calibration.h"

#include "acquisition/core/calibration/progress.h"
#include "acquisition/core/calibration/sample_levels.h"
#include "instrument/wo_sys.h"

#include <algorithm>

namespace kiv
{
namespace
{

// The gains are measured at these rates and at three ranges, each of which stands for those next to it.
constexpr std::array<std::int64_t, 4> kGainRates{10'000'000, 20'000'000, 40'000'000, 100'000'000};
constexpr std::int32_t kFineRange = 50;
constexpr std::int32_t kMiddleRange = 500;
constexpr std::int32_t kCoarseRange = 1000;

constexpr int kProgressPerZeroEntry = 4;
constexpr int kProgressPerGain = 6;

CalibrationCondition ConditionOf(const CalibrationShot& shot)
{
    if (shot.alone)
        return shot.source == 0 ? CalibrationCondition::FirstAlone : CalibrationCondition::SecondAlone;
    return shot.source == 0 ? CalibrationCondition::FirstIsSource : CalibrationCondition::SecondIsSource;
}

/// The gain code with which the compensation signal, behind a probe of that factor, reads as large as it is.
double GainCodeOf(std::span<const std::int16_t> codes, std::int32_t voltDiv, int probe)
{
    constexpr double kCompensationUv = 3'250'000;
    constexpr double kGainAtCodeZero = 24; // microvolts per code and millivolt per division
    constexpr double kLargestDeviation = 1.5;
    constexpr std::size_t kMargin = 16;

    const auto levels = SampleHistogramStats(codes.subspan(kMargin, codes.size() - 2 * kMargin));
    if (!levels)
        throw CalibrationFailure();
    // Anything far from the nominal gain is a probe in the wrong position, not the unit's tolerance.
    const double gain = kCompensationUv / (probe * voltDiv) / (levels->high - levels->low);
    if (gain > kGainAtCodeZero * kLargestDeviation || gain < kGainAtCodeZero / kLargestDeviation)
        throw CalibrationFailure();
    return (gain - kGainAtCodeZero) * 10;
}

class SoftwareCalibration
{
public:
    SoftwareCalibration(CalibrationBench& bench, ProgressDisplay& progress) : m_bench(bench), m_progress(progress) {}

    CalibrationResult Run()
    {
        m_bench.QuietenInputs();
        AdjustOffsets();
        for (int range = 0; range < VoltDivCount(); ++range)
            MeasureZeroLevels(range);

        m_progress.Prompt(TextId::SwitchProbesToX1);
        m_bench.Settle({{1000, 1000}, {500, 1000}, {500, 500}}, false);
        m_result.comparatorAt500 = MeasureGains(kMiddleRange, 1);
        m_bench.Settle({{1000, 500}, {1000, 1000}}, true);
        m_result.comparatorAt1000 = MeasureGains(kCoarseRange, 1);

        m_progress.Prompt(TextId::SwitchProbesToX10);
        m_bench.Settle({{1000, 50}, {50, 50}}, true);
        m_result.comparatorAt50 = MeasureGains(kFineRange, 10);

        SpreadGains();
        m_result.measuringTime = m_progress.MeasuringTime();
        return m_result;
    }

private:
    CalibrationEntry& EntryAt(std::int32_t voltDiv, std::int64_t rate)
    {
        return m_result.table[IndexOfVoltDiv(voltDiv)][IndexOfRate(rate)];
    }

    /// Calls `measure` with `shot` in each of the four conditions.
    template <typename Measure>
    static void ForEveryCondition(CalibrationShot shot, Measure measure)
    {
        for (const bool alone : {false, true})
        {
            shot.alone = alone;
            for (shot.source = 0; shot.source < kChannelsPerUnit; ++shot.source)
                measure(shot);
        }
    }

    void AdjustOffsets()
    {
        m_progress.BeginStep(woSys::LoadText(TextId::OffsetAdjust));
        m_result.offsetCodes = FindOffsetCodes(m_bench);
        m_progress.EndStep();
    }

    void MeasureZeroLevels(int range)
    {
        m_progress.BeginStep(woSys::LoadTextFormat1(TextId::VoltageCalibration, range));
        const std::int32_t voltDiv = VoltDivAt(range);
        if (range == 0)
            m_bench.Settle({{voltDiv, kMiddleRange}, {voltDiv, voltDiv}}, false);
        else
            m_bench.Settle({{voltDiv, VoltDivAt(range - 1)}}, true);

        // The highest rate comes second, when the range has had time to settle.
        auto rates = kRateClasses;
        std::swap(rates[0], rates[1]);
        for (const std::int64_t rate : rates)
        {
            ForEveryCondition({.voltDivs = {voltDiv, voltDiv}, .rate = rate},
                              [this](const CalibrationShot& shot) { MeasureZeroLevel(shot); });
            m_progress.Advance(kProgressPerZeroEntry);
        }
        m_progress.EndStep();
    }

    void MeasureZeroLevel(const CalibrationShot& shot)
    {
        if (shot.alone)
            m_bench.CaptureCalibrationFrame(shot); // while the converter is switched over
        m_bench.CaptureCalibrationFrame(shot);
        EntryAt(shot.voltDivs[0], shot.rate)[ConditionOf(shot)].offset = {TrimmedMean(m_bench.Codes(0)),
                                                                          TrimmedMean(m_bench.Codes(1))};
    }

    PerInput<ComparatorSpan> FindComparatorSpans(std::int32_t voltDiv)
    {
        return {SearchDacThreshold(m_bench, 0, voltDiv), SearchDacThreshold(m_bench, 1, voltDiv)};
    }

    PerInput<ComparatorSpan> MeasureGains(std::int32_t voltDiv, int probe)
    {
        constexpr int kAveragedFrames = 16;
        m_progress.BeginStep(woSys::LoadTextFormat1(TextId::AccuracyAdjust, m_gainPasses++));
        if (voltDiv == kCoarseRange)
            m_result.comparatorAt2000 = FindComparatorSpans(2 * kCoarseRange);
        const PerInput<ComparatorSpan> spans = FindComparatorSpans(voltDiv);

        for (const std::int64_t rate : kGainRates)
        {
            ForEveryCondition(
                {.voltDivs = {voltDiv, voltDiv}, .rate = rate, .hurry = false}, [&](CalibrationShot shot) {
                    shot.level = spans[shot.source].Middle();
                    m_bench.CaptureAveraged(shot, kAveragedFrames);
                    EntryAt(voltDiv, rate)[ConditionOf(shot)].gainCode = {GainCodeOf(m_bench.Codes(0), voltDiv, probe),
                                                                          GainCodeOf(m_bench.Codes(1), voltDiv, probe)};
                    m_progress.Advance(kProgressPerGain);
                });
        }
        m_progress.EndStep();
        return spans;
    }

    void SpreadGains()
    {
        for (const std::int32_t voltDiv : kVoltDivs)
        {
            const std::int32_t measuredRange =
                voltDiv >= kCoarseRange ? kCoarseRange : (voltDiv > kFineRange ? kMiddleRange : kFineRange);
            for (const std::int64_t rate : kRateClasses)
            {
                const CalibrationEntry measured = EntryAt(measuredRange, *std::ranges::lower_bound(kGainRates, rate));
                auto& groups = EntryAt(voltDiv, rate).groups;
                for (std::size_t condition = 0; condition < groups.size(); ++condition)
                    groups[condition].gainCode = measured.groups[condition].gainCode;
            }
        }
    }

    CalibrationBench& m_bench;
    ProgressDisplay& m_progress;
    CalibrationResult m_result;
    int m_gainPasses = 0;
};

} // namespace

CalibrationResult MeasureCalibration(CalibrationBench& bench, ProgressDisplay& progress)
{
    return SoftwareCalibration(bench, progress).Run();
}

} // namespace kiv
