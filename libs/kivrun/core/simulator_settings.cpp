// KivSetting. What the program sends is limited here, so that the rest of the library can rely on it.
#include "base/arithmetic.h"
#include "base/format.h"
#include "kivrun/core/simulator.h"

namespace kiv::sim
{
namespace
{

constexpr std::int64_t kHighestSampleRate = 1'000'000'000;

void TakeValues(const ChannelValues& sent, std::int32_t lowest, std::int32_t highest, PerChannel<std::int32_t>& values)
{
    for (int ch = 0; ch < std::min(sent.count, kMaxChannels); ++ch)
        values[ch] = std::clamp(sent.values[ch], lowest, highest);
}

bool HasChannelOffInEveryUnit(std::intptr_t triggerFlags, const Stack& stack)
{
    const TriggerRecord trigger{.flags = static_cast<std::uint32_t>(triggerFlags)};
    for (int unit = 0; unit < std::ssize(stack); ++unit)
    {
        if (trigger.IsChannelOn(ChannelOf(unit, 0)) && trigger.IsChannelOn(ChannelOf(unit, 1)))
            return false;
    }
    return true;
}

std::string ListOf(std::span<const std::int32_t> values)
{
    std::string text;
    for (const std::int32_t value : values)
        AppendFormat(text, "%s%d", text.empty() ? "" : " ", value);
    return text;
}

/// The part of a setting's data that is worth a look in the log.
std::string DescribeData(SettingCode code, const void* data)
{
    switch (code)
    {
    case SettingCode::TimeDiv:
    case SettingCode::SampleRate:
        return Format("%d", *static_cast<const std::int64_t*>(data));
    case SettingCode::VoltDivs:
    case SettingCode::Grounds: {
        const auto& sent = *static_cast<const ChannelValues*>(data);
        return ListOf(std::span(sent.values).first(std::clamp(sent.count, 0, kMaxChannels)));
    }
    case SettingCode::Offsets:
    case SettingCode::Probes:
        return ListOf(*static_cast<const PerChannel<std::int32_t>*>(data));
    case SettingCode::Trigger: {
        const auto& trigger = *static_cast<const TriggerRecord*>(data);
        return Format("flags=0x%X source=0x%X type=%d mode=%d length=%d", trigger.flags, trigger.source, trigger.type,
                      trigger.mode, trigger.recordLength);
    }
    case SettingCode::VideoLine: {
        const auto& line = *static_cast<const VideoLineBlock*>(data);
        return Format("%d %d", line.linesPerFrame, line.linePeriodPs);
    }
    case SettingCode::GeneratorMethod:
        return Format("%d", *static_cast<const std::int32_t*>(data));
    case SettingCode::GeneratorCalibration:
        return Format("%d", reinterpret_cast<std::intptr_t>(data));
    default:
        return "...";
    }
}

} // namespace

int Simulator::KivSetting(SettingCode code, std::intptr_t value, void* data)
{
    const Lock lock = Enter();
    // The program asks for the rate whenever it computes with it, which would drown the log.
    if (code != SettingCode::AdjustSampleRate)
        Log(Format("KivSetting(%d, %d%s)", code, value, data != nullptr ? ", " + DescribeData(code, data) : ""));
    return SetValue(code, value) || (data != nullptr && SetData(code, value, data));
}

bool Simulator::SetValue(SettingCode code, std::intptr_t value)
{
    const auto number = SaturateCast<std::int32_t>(value);
    switch (code)
    {
    case SettingCode::ScreenWidth:
        m_settings.screenWidth = number;
        return true;
    case SettingCode::ScreenHeight:
        m_settings.screenHeight = number;
        return true;
    case SettingCode::AcquisitionWord:
        m_settings.acquisitionWord = std::clamp(number, 1, 100);
        return true;
    case SettingCode::AdcBits:
        m_settings.adcBits = number >= 12 && number <= 16 ? number : 8;
        return true;
    case SettingCode::MainWindow:
        m_window = value;
        return true;
    case SettingCode::UnitRemoved:
        if (Unit* unit = FindUnit(number))
            unit->Unplug();
        return true;

    // These change nothing that a simulated signal would show.
    case SettingCode::CaptureMode:
    case SettingCode::Decimation:
    case SettingCode::VideoLine:
    case SettingCode::ShowGenerator:
    case SettingCode::GeneratorMethod:
    case SettingCode::GeneratorCalibration:
    case SettingCode::Engineering:
    case SettingCode::ClockSource:
        return true;
    default:
        return false;
    }
}

bool Simulator::SetData(SettingCode code, std::intptr_t value, void* data)
{
    switch (code)
    {
    case SettingCode::DemoGenerator:
        if (value < 0 || value >= std::ssize(m_generators))
            return false;
        m_generators[static_cast<std::size_t>(value)] = DemoGenerator(*static_cast<const DemoGenBlock*>(data));
        ConnectDemoGenerators(m_clock.Now());
        return true;
    case SettingCode::Trigger:
        SetTrigger(*static_cast<const TriggerRecord*>(data));
        return true;
    case SettingCode::TimeDiv:
        m_settings.timeDiv = *static_cast<const std::int64_t*>(data);
        return true;
    case SettingCode::SampleRate:
        m_settings.sampleRate =
            std::clamp(*static_cast<const std::int64_t*>(data), std::int64_t{1}, kHighestSampleRate);
        return true;
    case SettingCode::VoltDivs:
        TakeValues(*static_cast<const ChannelValues*>(data), 2, 10'000, m_settings.voltDivMv);
        return true;
    case SettingCode::Grounds:
        TakeValues(*static_cast<const ChannelValues*>(data), -1'000'000, 1'000'000, m_settings.ground);
        return true;
    case SettingCode::Probes:
        m_settings.probe = *static_cast<const PerChannel<std::int32_t>*>(data);
        return true;
    case SettingCode::Offsets:
        ExchangeOffsets(value != 0, *static_cast<PerChannel<std::int32_t>*>(data));
        return true;
    case SettingCode::AdjustSampleRate: {
        auto& rate = *static_cast<std::int64_t*>(data);
        rate = OnBoardSampleRate(rate, m_settings.adcBits, HasChannelOffInEveryUnit(value, m_stack));
        return true;
    }
    case SettingCode::StackOrder:
        if (value < 0 || value > std::ssize(m_stack))
            return false;
        return SetStackOrder({static_cast<const DeviceRecord*>(data), static_cast<std::size_t>(value)});
    default:
        return false;
    }
}

void Simulator::SetTrigger(TriggerRecord record)
{
    const bool calibrating = record.HasFlag(TriggerRecord::kCalibrationCapture);
    // Falling back on a default length could overrun the program's buffers.
    record.bufferLength = std::clamp(record.bufferLength, 1, TriggerRecord::kMaxRecordLength + kOnBoardExtraSamples);
    CheckLoadedTrigger(record, {.unitCount = kMaxUnits});
    record.SetFlag(TriggerRecord::kCalibrationCapture, calibrating);
    m_settings.trigger = record;
}

void Simulator::ExchangeOffsets(bool readBack, PerChannel<std::int32_t>& offsetsUv)
{
    if (readBack)
    {
        offsetsUv = m_settings.offsetUv;
        return;
    }
    for (int ch = 0; ch < kMaxChannels; ++ch)
        m_settings.offsetUv[ch] = LimitOffset(offsetsUv[ch], m_settings.voltDivMv[ch]);
}

/// Units without a record, or without a position, keep their order behind the others.
bool Simulator::SetStackOrder(std::span<const DeviceRecord> records)
{
    std::ranges::stable_sort(m_stack, {}, [records](const Unit& unit) {
        const auto record = std::ranges::find(records, unit.Record().DeviceId(), &DeviceRecord::DeviceId);
        return record != records.end() && record->stackPosition >= 0 ? record->stackPosition : kMaxUnits;
    });
    return true;
}

} // namespace kiv::sim
