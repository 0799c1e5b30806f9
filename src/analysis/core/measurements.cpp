#include "analysis/core/measurements.h"

#include "analysis/core/measure/value_texts.h"
#include "analysis/core/reference_measurer.h"
#include "base/arithmetic.h"
#include "base/format.h"
#include "hwapi/hardware_calls.h"
#include "instrument/frame_view.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"
#include "instrument/shell.h"

#include <algorithm>
#include <optional>

namespace kiv
{
namespace
{

struct StatisticColumn
{
    std::string_view title;
    MeasStatistic statistic;
};

constexpr std::array<StatisticColumn, 5> kStatisticColumns{{
    {"Current", MeasStatistic::Current},
    {"Max.", MeasStatistic::Maximum},
    {"Min.", MeasStatistic::Minimum},
    {"Avg.", MeasStatistic::Average},
    {"StDev", MeasStatistic::StdDev},
}};

bool MeasuresChannel(MeasListEntry entry)
{
    return !entry.IsEmpty() && !entry.IsReference();
}

/// Gives each entry of both lists the text that `textOf` has for it; the others keep theirs.
template <class TextOf>
void UpdateComputedTexts(MeasureState& measure, TextOf textOf)
{
    const auto update = [&](const MeasList& list, auto ReadoutTexts::* texts) {
        for (std::size_t row = 0; row < list.size(); ++row)
        {
            if (std::optional<std::string> text = textOf(list[row]))
            {
                measure.computed.Update([&](ReadoutTexts& computed) { (computed.*texts)[row] = std::move(*text); });
            }
        }
    };
    update(measure.iMeasure, &ReadoutTexts::m_strMeasure);
    update(measure.iMeasureTag, &ReadoutTexts::m_strMeasureTag);
}

bool IsShown(const Instrument& instrument, int channel)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    const bool firstUnitOnly = block.IsDelayedFrame() && !instrument.devices.IsOnBoardCal();
    return instrument.KvTrig.IsChannelOn(channel) && block.trigger.IsChannelOn(channel) &&
           (!firstUnitOnly || UnitOf(channel) == 0);
}

} // namespace

Measurements::Measurements(Instrument& instrument, Shell& shell, HardwareLibrary& hardware)
    : m_instrument(instrument), m_shell(shell), m_hardware(hardware)
{
    Configure();
}

void Measurements::Configure(bool withStatistics)
{
    const std::lock_guard lock(m_engineLock);
    m_Measure.SetChannelCount(m_instrument.devices.ChannelCount());
    m_Measure.EnableStatistics(true, withStatistics);
}

void Measurements::UpdateMeasurements()
{
    if (m_instrument.roll.m_fRollMode)
    {
        return;
    }
    const std::unique_lock drawing(m_instrument.m_hDrawSem, std::try_to_lock);
    if (!drawing)
    {
        m_instrument.run.RequestMeasurement();
        return;
    }
    const AcqParamBlock& block = LiveFrameView(m_instrument).Block();
    const int step = ScreenMeasureStep(m_instrument);
    if (!block.HasFrame() || step > block.RecordLength())
    {
        return;
    }
    if (m_instrument.engineering.m_fEngineering)
    {
        ReadMonitor();
    }
    if (block.firstSample < block.lastSample)
    {
        MeasureFrame(step);
        PublishTexts();
    }
}

void Measurements::OnNewDataTimer()
{
    if (m_instrument.run.m_lNewFrames.exchange(0) == 0)
    {
        return;
    }
    if (m_instrument.run.m_lMeasRefresh.exchange(0) != 0)
    {
        UpdateMeasurements();
    }
    m_shell.Post(UM_COMMIT_MEASURE_TEXT);
}

void Measurements::MeasureFrame(int step)
{
    const AcqParamBlock& block = LiveFrameView(m_instrument).Block();
    const SampleRange recorded = RecordedRange(m_instrument);
    const SampleRange visible{std::max({block.firstSample, recorded.start, 0}),
                              std::min(block.lastSample, recorded.end)};
    const SampleRange gate = block.IsInterpolated() ? MeasFrame::kWideGate : visible;

    const std::lock_guard lock(m_engineLock);
    m_Measure.SetGate(YbMeasurement::kEveryChannel, gate.start, gate.end);
    m_Measure.Calculate(MeasFrame::Of(block), block.IsInterpolated() ? 1 : step);
}

void Measurements::ReadMonitor()
{
    // The monitor reports unsigned 8-bit codes.
    constexpr int kMiddle = 128;
    constexpr int kFrameCodesPerStep = 16;

    const MonitorReadings readings = QueryMonitor(m_hardware, 0);
    std::array<double, 2 * kChannelsPerUnit> millivolts{};
    for (int channel = 0; channel < kChannelsPerUnit; ++channel)
    {
        const ChannelCalibration calibration = LiveFrameView(m_instrument).Calibration(channel);
        const auto convert = [&](double code) { return calibration.Millivolts((code - kMiddle) * kFrameCodesPerStep); };
        millivolts[channel] = convert(readings.inputs[channel].maximum);
        millivolts[kChannelsPerUnit + channel] = convert(readings.inputs[channel].minimum);
    }
    m_instrument.engineering.m_dEngMonitor.Set(millivolts);
}

void Measurements::PublishTexts()
{
    UpdateComputedTexts(m_instrument.measure, [this](MeasListEntry entry) -> std::optional<std::string> {
        if (!MeasuresChannel(entry))
        {
            return std::nullopt;
        }
        const std::optional<MeasType> type = ToMeasType(entry.Id());
        return type ? GetValueText(entry.Source(), *type) : std::string(kNoMeasValue);
    });
}

void Measurements::MeasureRef(int slot)
{
    MeasureState& measure = m_instrument.measure;
    ReferenceMeasurer measurer(m_instrument.references.slots[slot], m_instrument.acquire.iTrCapture);
    UpdateComputedTexts(measure, [&](MeasListEntry entry) -> std::optional<std::string> {
        const std::optional<MeasType> type = ToMeasType(entry.Id());
        if (entry.IsEmpty() || !entry.IsReference() || entry.Source() != slot || !type)
        {
            return std::nullopt;
        }
        return measurer.Text(*type);
    });
    m_iMeasureDone = measure.iMeasure;
    m_iMeasureTagDone = measure.iMeasureTag;
    ++m_instrument.run.m_lNewFrames; // has the texts shown even in Stop
}

bool Measurements::ListsChangedSinceMeasureRef() const
{
    return m_instrument.measure.iMeasure != m_iMeasureDone || m_instrument.measure.iMeasureTag != m_iMeasureTagDone;
}

void Measurements::ResetStatistics()
{
    const std::lock_guard lock(m_engineLock);
    m_Measure.ResetStatistics();
}

std::string Measurements::GetValueText(int channel, MeasType type) const
{
    const std::lock_guard lock(m_engineLock);
    return m_Measure.GetValueText(channel, type);
}

TextTable Measurements::StatisticsTable() const
{
    TextTable table{.titles = {"Measurement Type"}, .rows = {}};
    for (const StatisticColumn& column : kStatisticColumns)
    {
        table.titles.emplace_back(column.title);
    }

    const std::lock_guard lock(m_engineLock);
    for (const MeasListEntry entry : m_instrument.measure.iMeasure)
    {
        TextTable::Row& row = table.rows.emplace_back();
        const std::optional<MeasType> type = ToMeasType(entry.Id());
        if (!MeasuresChannel(entry) || !type)
        {
            continue;
        }
        row.push_back(Format("CH%d %s", entry.Source() + 1, YbMeasurement::GetTypeName(*type)));
        for (const StatisticColumn& column : kStatisticColumns)
        {
            row.push_back(m_Measure.GetValueText(entry.Source(), *type, column.statistic));
        }
    }
    return table;
}

int ScreenMeasureStep(const Instrument& instrument)
{
    constexpr double kTenScreensPs = 1e16; // at a time base of 1
    constexpr double kVisitsPerTenColumns = 97;

    const auto periodPs = static_cast<double>(LiveFrameView(instrument).SamplePeriod());
    const double samplesPerTenColumns =
        kTenScreensPs / static_cast<double>(instrument.timeBase.i64TimeDiv) / instrument.layout.Columns() / periodPs;
    return SaturateCast<int>(samplesPerTenColumns / kVisitsPerTenColumns) | 1;
}

SampleRange RecordedRange(const Instrument& instrument)
{
    const AcqParamBlock& block = LiveFrameView(instrument).Block();
    if (block.IsDelayedFrame())
    {
        return {0, block.sampleCount - 1};
    }
    const int shift = SaturateCast<int>(block.triggerOffsetPs[0] / instrument.timeBase.m_i64SamplePeriod);
    const std::int64_t middle = std::int64_t{block.sampleCount} / 2 + 1 - shift;
    const int half = block.RecordLength() / 2;
    return {SaturateCast<int>(middle - half), SaturateCast<int>(middle + half)};
}

TextTable MeasureArea(const Instrument& instrument)
{
    YbMeasurement engine;
    engine.SetChannelCount(instrument.devices.ChannelCount());
    engine.EnableStatistics(true, false);
    engine.SetGate(YbMeasurement::kEveryChannel, std::max(instrument.view.m_iAreaStart, 0), instrument.view.m_iAreaEnd);

    const std::lock_guard drawing(instrument.m_hDrawSem);
    engine.Calculate(MeasFrame::OfCodes(LiveFrameView(instrument).Block()), 1);

    TextTable table{.titles = {"Measure"}, .rows = {}};
    for (int type = 0; type < kNamedMeasTypes; ++type)
    {
        table.rows.push_back({YbMeasurement::GetTypeName(static_cast<MeasType>(type))});
    }
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (!IsShown(instrument, channel))
        {
            continue;
        }
        table.titles.push_back(Format("CH%d", channel + 1));
        for (int type = 0; type < kNamedMeasTypes; ++type)
        {
            table.rows[type].push_back(engine.GetValueText(channel, static_cast<MeasType>(type)));
        }
    }
    return table;
}

} // namespace kiv
