#include "analysis/core/measure/engine.h"

#include "analysis/core/measure/routines.h"
#include "analysis/core/measure/value_texts.h"
#include "instrument/wo_sys.h"

#include <algorithm>
#include <cmath>

namespace kiv
{
namespace
{

constexpr double kNanosecondsPerSecond = 1e9;
constexpr double kMicrovoltsPerVolt = 1e6;

void Enable(MeasSlot& slot, bool enable, bool statistics, int depth)
{
    slot.enabled = enable;
    if (statistics)
    {
        slot.statistics.StartAveraging(depth);
    }
    else
    {
        slot.statistics.StopAveraging();
    }
}

void ForgetLastPass(MeasChannelRecord& record)
{
    record.shape = {};
    for (MeasSlot& slot : record.slots)
    {
        slot.bValid = false;
        slot.iPosA = record.iGateStart;
        slot.iPosB = record.iGateEnd;
    }
}

void Analyse(ChannelPass& pass, bool multiPeriod)
{
    if (!AnalyseLevels(pass))
    {
        return;
    }
    AnalyseEdges(pass);
    if (multiPeriod)
    {
        CheckPeriodMulti(pass);
    }
    else
    {
        CheckPeriod(pass);
    }
    AnalyseCycleMean(pass);
}

void RunRoutines(ChannelPass& pass)
{
    for (const MeasRoutine& routine : Routines())
    {
        const MeasSlot& slot = pass.record[routine.type];
        if (slot.enabled && !slot.bValid && routine.measure != nullptr)
        {
            routine.measure(pass);
        }
    }
}

double ToStorageUnit(const ChannelPass& pass, RawUnit unit, double raw)
{
    const ProbeScale& scale = pass.scale;
    switch (unit)
    {
    case RawUnit::Level:
        return scale.InOwnUnit(scale.Microvolts(raw / pass.x.UnitsPerCode()));
    case RawUnit::Difference:
        return scale.InOwnUnit(raw / pass.x.UnitsPerCode() * scale.MicrovoltsPerCode());
    case RawUnit::Microvolts:
        return scale.InOwnUnit(raw);
    case RawUnit::Samples:
        return raw * kNanosecondsPerSecond / pass.samplesPerSecond;
    default:
        return raw;
    }
}

void ScaleAndAccumulate(ChannelPass& pass, bool multiPeriod)
{
    pass.record.inAmperes = pass.scale.currentProbe;
    for (const MeasRoutine& routine : Routines())
    {
        MeasSlot& slot = pass.record[routine.type];
        if (!slot.bValid)
        {
            continue;
        }
        const bool staysInSamples = multiPeriod && routine.rawUnit == RawUnit::Samples;
        slot.dCurrent = staysInSamples ? slot.dRaw : ToStorageUnit(pass, routine.rawUnit, slot.dRaw);
        slot.bValid = std::isfinite(slot.dCurrent); // a frame from a file may have any calibration
        if (slot.bValid)
        {
            slot.statistics.Add(slot.dCurrent);
        }
    }
}

/// In the slot's storage unit.
std::optional<double> Read(const MeasSlot& slot, MeasStatistic statistic)
{
    if (!slot.bValid)
    {
        return std::nullopt;
    }
    switch (statistic)
    {
    case MeasStatistic::Current:
        return slot.dCurrent;
    case MeasStatistic::Maximum:
        return slot.statistics.Max();
    case MeasStatistic::Minimum:
        return slot.statistics.Min();
    case MeasStatistic::Average:
        return slot.statistics.IsAveraging() ? std::optional(slot.statistics.Average()) : std::nullopt;
    case MeasStatistic::StdDev:
        return slot.statistics.StdDev();
    case MeasStatistic::Raw:
        return slot.dRaw;
    case MeasStatistic::Count:
        return slot.statistics.Count();
    }
    return std::nullopt;
}

} // namespace

bool YbMeasurement::SetChannelCount(int count)
{
    if (count < 0 || count > kMaxChannels)
    {
        return false;
    }
    m_records.assign(static_cast<std::size_t>(count), {});
    return true;
}

bool YbMeasurement::EnableStatistics(bool enable, bool statistics)
{
    for (MeasChannelRecord& record : m_records)
    {
        for (MeasSlot& slot : record.slots)
        {
            Enable(slot, enable, statistics, record.iHistoryDepth);
        }
    }
    return !m_records.empty();
}

bool YbMeasurement::EnableSlot(int channel, MeasType type, bool enable, bool statistics)
{
    const std::span records = Addressed(channel);
    for (MeasChannelRecord& record : records)
    {
        Enable(record[type], enable, statistics, record.iHistoryDepth);
    }
    return !records.empty();
}

bool YbMeasurement::SetHistoryDepth(int channel, int depth)
{
    const std::span records = Addressed(channel);
    for (MeasChannelRecord& record : records)
    {
        record.iHistoryDepth = depth;
        for (MeasSlot& slot : record.slots)
        {
            Enable(slot, slot.enabled, slot.statistics.IsAveraging(), depth);
        }
    }
    return !records.empty();
}

void YbMeasurement::ResetStatistics()
{
    for (MeasChannelRecord& record : m_records)
    {
        for (MeasSlot& slot : record.slots)
        {
            slot.statistics.Reset();
        }
    }
}

bool YbMeasurement::SetGate(int channel, int start, int end)
{
    if (start < 0)
    {
        return false;
    }
    const std::span records = Addressed(channel);
    for (MeasChannelRecord& record : records)
    {
        record.iGateStart = start;
        record.iGateEnd = end;
        ForgetLastPass(record);
    }
    return !records.empty();
}

bool YbMeasurement::SetThresholds(double low, double high, int channel)
{
    constexpr double kHighestThreshold = 100;
    if (!(0 <= low && low <= high && high <= kHighestThreshold))
    {
        return false;
    }
    const std::span records = Addressed(channel);
    for (MeasChannelRecord& record : records)
    {
        record.dLowRef = low;
        record.dHighRef = high;
    }
    return !records.empty();
}

bool YbMeasurement::SetPartner(int channel, int partner)
{
    if (Find(channel) == nullptr || Find(partner) == nullptr)
    {
        return false;
    }
    m_records[channel].iPartner = partner;
    return true;
}

bool YbMeasurement::Calculate(const MeasFrame& frame, int step, bool multiPeriod)
{
    std::ranges::for_each(m_records, ForgetLastPass);
    if (m_records.empty() || step < 1 || m_records.front().iGateEnd < std::int64_t{m_records.front().iGateStart} + step)
    {
        return false;
    }
    SetPartner(0, 1);
    SetPartner(1, 0);

    PerChannel<std::optional<ChannelPass>> passes;
    const auto forEachPass = [&passes](auto action) {
        for (std::optional<ChannelPass>& pass : passes)
        {
            if (pass)
            {
                action(*pass);
            }
        }
    };
    for (std::size_t channel = 0; channel < m_records.size(); ++channel)
    {
        if (const std::optional<ChannelPass> pass = BeginPass(frame, channel, step))
        {
            passes[channel].emplace(*pass);
        }
    }

    // Every channel is analysed before any routine runs, since the delays look at two channels.
    forEachPass([&](ChannelPass& pass) {
        const int partner = pass.record.iPartner;
        if (partner != MeasChannelRecord::kNoPartner && passes[partner])
        {
            pass.partner = &*passes[partner];
        }
        Analyse(pass, multiPeriod);
    });
    forEachPass(RunRoutines);
    forEachPass([multiPeriod](ChannelPass& pass) { ScaleAndAccumulate(pass, multiPeriod); });
    return true;
}

std::optional<ChannelPass> YbMeasurement::BeginPass(const MeasFrame& frame, std::size_t channel, int step)
{
    MeasChannelRecord& record = m_records[channel];
    const MeasChannelRecord& gated = record.iGateStart >= 0 ? record : m_records.front();
    const auto& [samples, scale] = frame.channels[channel];
    const SampleRange gate{gated.iGateStart, std::clamp(gated.iGateEnd, 0, samples.Count())};
    if (gate.start < 0 || gate.Length() < step)
    {
        return std::nullopt;
    }
    return ChannelPass{record, samples, scale, gate, step, frame.converterBits, frame.samplesPerSecond};
}

std::string YbMeasurement::GetValueText(int channel, MeasType type, MeasStatistic statistic) const
{
    const MeasChannelRecord* record = Find(channel);
    if (record == nullptr)
    {
        return std::string(kNoMeasValue);
    }
    if (statistic == MeasStatistic::Count)
    {
        return FormatCount((*record)[type].statistics.Count());
    }
    const std::optional<double> value = Read((*record)[type], statistic);
    return value ? FormatMeasValue(GetUnitKind(type), *value, record->inAmperes) : std::string(kNoMeasValue);
}

std::optional<double> YbMeasurement::GetValue(int channel, MeasType type, MeasStatistic statistic) const
{
    const MeasChannelRecord* record = Find(channel);
    const std::optional<double> value = record != nullptr ? Read((*record)[type], statistic) : std::nullopt;
    if (!value || statistic == MeasStatistic::Count)
    {
        return value;
    }
    switch (GetUnitKind(type))
    {
    case MeasUnitKind::Volt:
        return *value / kMicrovoltsPerVolt;
    case MeasUnitKind::Time:
        return *value / kNanosecondsPerSecond;
    default:
        return value;
    }
}

std::optional<SampleRange> YbMeasurement::GetFeatureRange(int channel, MeasType type) const
{
    const MeasChannelRecord* record = Find(channel);
    if (record == nullptr || !(*record)[type].bValid)
    {
        return std::nullopt;
    }
    return SampleRange{(*record)[type].iPosA, (*record)[type].iPosB};
}

std::optional<SampleRange> YbMeasurement::GetPeriodRange(int channel) const
{
    const MeasChannelRecord* record = Find(channel);
    return record != nullptr && record->shape.bPeriodFound ? std::optional(record->shape.period) : std::nullopt;
}

int YbMeasurement::GetClipFlags(int channel) const
{
    const MeasChannelRecord* record = Find(channel);
    return record != nullptr ? record->shape.iClipFlags : 0;
}

MeasUnitKind YbMeasurement::GetUnitKind(MeasType type)
{
    switch (RoutineOf(type).rawUnit)
    {
    case RawUnit::Samples:
        return MeasUnitKind::Time;
    case RawUnit::Hertz:
        return MeasUnitKind::Frequency;
    case RawUnit::Percent:
        return MeasUnitKind::Percent;
    case RawUnit::Degrees:
        return MeasUnitKind::Degree;
    default:
        return MeasUnitKind::Volt;
    }
}

std::string YbMeasurement::GetTypeName(MeasType type)
{
    return std::string(woSys::LoadText(static_cast<TextId>(kFirstMeasureId + static_cast<int>(type))));
}

std::span<MeasChannelRecord> YbMeasurement::Addressed(int channel)
{
    if (channel == kEveryChannel)
    {
        return m_records;
    }
    return Find(channel) != nullptr ? std::span(&m_records[channel], 1) : std::span<MeasChannelRecord>();
}

const MeasChannelRecord* YbMeasurement::Find(int channel) const
{
    return channel >= 0 && channel < std::ssize(m_records) ? &m_records[channel] : nullptr;
}

} // namespace kiv
