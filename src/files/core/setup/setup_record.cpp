#include "files/core/setup/setup_record.h"

#include "instrument/scales.h"

#include <algorithm>
#include <bit>

namespace kiv
{

namespace
{

constexpr std::int32_t kMaxPersistence = 1024;
constexpr std::int32_t kMaxEnvelope = 1024;
constexpr int kLegacyVoltDivChannels = 6;
constexpr std::int32_t kLegacyVoltDivFallback = 200;
constexpr std::int64_t kHighestLevelUv = 100'000'000'000; // as the settings allow

bool IsChannelMask(std::int32_t mask, int channelCount)
{
    return mask == kAllChannels || (mask >= 0 && mask < (1 << channelCount));
}

// 2, 4, 8 ... up to `largest`.
bool IsFrameCount(std::int32_t count, std::int32_t largest)
{
    return count >= 2 && count <= largest && std::has_single_bit(static_cast<std::uint32_t>(count));
}

template <typename T, typename Check>
void KeepIf(T& value, const T& fallback, Check isPossible)
{
    if (!isPossible(value))
        value = fallback;
}

template <typename T, typename Check>
void KeepEachIf(PerChannel<T>& values, const PerChannel<T>& fallback, Check isPossible)
{
    for (int channel = 0; channel < kMaxChannels; ++channel)
        KeepIf(values[channel], fallback[channel], isPossible);
}

} // namespace

std::string KeptFormOfLine(std::string_view line)
{
    std::string text(line.substr(0, kLongestInstrumentLine));
    std::ranges::replace(text, ';', '~');
    return text;
}

std::string SentFormOfLine(std::string_view kept)
{
    std::string text(kept.substr(0, kLongestInstrumentLine));
    std::ranges::replace(text, '~', ';');
    return text;
}

SetupRecord CurrentSetup(const Instrument& instrument)
{
    const ChannelSettings& channels = instrument.channels;
    SetupRecord setup;
    VisitSharedSettings(instrument, setup, [](const auto& inState, auto& inRecord) { inRecord = inState; });
    setup.i64TimeDiv = instrument.timeBase.i64TimeDiv;
    setup.iProbe = channels.iProbe;
    setup.iProbeType = channels.iProbeType;
    setup.iProbeCurrent = channels.iProbeCurrent;
    setup.iGnd = channels.iGnd;
    setup.iVoltDiv = channels.imvVoltDiv;
    setup.Kvtr = instrument.KvTrig;
    setup.iMath = instrument.math.iMath;
    setup.iMathGnd = instrument.math.m_iMathPos;
    setup.MathVoltDiv = instrument.math.m_iMathVoltDiv;
    return setup;
}

void StorePlainSettings(Instrument& instrument, const SetupRecord& setup)
{
    ChannelSettings& channels = instrument.channels;
    VisitSharedSettings(instrument, setup, [](auto& inState, const auto& inRecord) { inState = inRecord; });
    channels.iProbe = setup.iProbe;
    channels.iProbeType = setup.iProbeType;
    channels.iProbeCurrent = setup.iProbeCurrent;
    channels.iGnd = setup.iGnd;
    instrument.KvTrig = setup.Kvtr;
    instrument.math.iMath = setup.iMath;
    instrument.math.m_iMathPos = setup.iMathGnd;
    instrument.math.m_iMathVoltDiv = setup.MathVoltDiv;
}

void FixLegacyVoltDiv(SetupRecord& setup)
{
    for (int channel = 0; channel < kLegacyVoltDivChannels; ++channel)
    {
        std::int32_t& code = setup.iVoltDiv[channel];
        if (code == 0 || IsVoltDivValid(code))
            continue;
        code = IsVoltDivValid(code / 8) ? code / 8 : kLegacyVoltDivFallback;
    }
}

void ReplaceImpossibleValues(SetupRecord& setup, const SetupRecord& fallback, int channelCount)
{
    const auto isChannel = [channelCount](std::int32_t channel) { return channel >= 0 && channel < channelCount; };
    const auto isMask = [channelCount](std::int32_t mask) { return IsChannelMask(mask, channelCount); };
    const auto isScreenPosition = [](std::int32_t position) { return position >= 0 && position <= kScreenUnits; };
    const auto isPositive = [](auto value) { return value > 0; };

    KeepIf(setup.iFlowFunc, fallback.iFlowFunc, [](std::int32_t page) {
        return page == kKeepShownPage || (page >= 0 && page <= static_cast<std::int32_t>(PanelPage::Demo));
    });
    KeepIf(setup.iCurCh, fallback.iCurCh, isChannel);
    KeepIf(setup.i64TimeDiv, fallback.i64TimeDiv,
           [](std::int64_t timeDiv) { return timeDiv >= kSlowestTimeDiv && timeDiv <= kFastestTimeDiv; });
    KeepIf(setup.iTrCapture, fallback.iTrCapture,
           [](AcquireMode mode) { return mode >= AcquireMode::Sample && mode <= AcquireMode::HighResolution; });
    KeepIf(setup.iAverageSrc, fallback.iAverageSrc, isMask);
    KeepIf(setup.iAverage, fallback.iAverage,
           [](std::int32_t count) { return IsFrameCount(count, AcquireSettings::kMaxAverage); });
    KeepIf(setup.iEnvelopeSrc, fallback.iEnvelopeSrc, isMask);
    KeepIf(setup.iEnvelope, fallback.iEnvelope,
           [](std::int32_t count) { return count == kEndless || IsFrameCount(count, kMaxEnvelope); });
    KeepIf(setup.iPersistenceSrc, fallback.iPersistenceSrc, isMask);
    KeepIf(setup.iPersistence, fallback.iPersistence,
           [](std::int32_t count) { return count == 0 || count == kEndless || IsFrameCount(count, kMaxPersistence); });
    KeepIf(setup.iMath, fallback.iMath,
           [](MathFunction math) { return math >= MathFunction::Off && math <= MathFunction::Integral; });
    KeepIf(setup.iMathGnd, fallback.iMathGnd, isScreenPosition);
    KeepIf(setup.MathVoltDiv, fallback.MathVoltDiv, isPositive);

    KeepEachIf(setup.iGnd, fallback.iGnd, isScreenPosition);
    const auto isLevel = [](std::int64_t level) { return level >= -kHighestLevelUv && level <= kHighestLevelUv; };
    KeepEachIf(setup.i64VoltThres, fallback.i64VoltThres, isLevel);
    KeepEachIf(setup.i64VoltThresB, fallback.i64VoltThresB, isLevel);
    KeepEachIf(setup.iChFlag, fallback.iChFlag, [](std::int32_t flags) {
        return (flags & ChannelSettings::kCouplingBits) != ChannelSettings::kCouplingBits; // one coupling
    });
    KeepEachIf(setup.iVoltDiv, fallback.iVoltDiv, IsVoltDivValid);
    KeepEachIf(setup.iBwLimit, fallback.iBwLimit,
               [](std::int32_t limit) { return limit >= kFullBandwidth && limit <= kBandwidth100MHz; });
    KeepEachIf(setup.iProbe, fallback.iProbe,
               [](std::int32_t factor) { return factor >= 1 && factor <= kMaxProbeFactor; });
    KeepEachIf(setup.iProbeType, fallback.iProbeType,
               [](ProbeType type) { return type == ProbeType::Voltage || type == ProbeType::Current; });
    KeepEachIf(setup.iProbeCurrent, fallback.iProbeCurrent, isPositive);
    if (setup.Fluke.size() > kLongestInstrumentLine)
        setup.Fluke.resize(kLongestInstrumentLine);
}

void FitToInstrument(SetupRecord& setup, const Instrument& instrument)
{
    const SetupRecord current = CurrentSetup(instrument);
    ReplaceImpossibleValues(setup, current, instrument.devices.ChannelCount());

    // A type, mode or length that this instrument does not offer keeps the one in force; the rest of the record
    // takes the defaults of what it cannot hold.
    TriggerRecord& trigger = setup.Kvtr;
    TriggerRecord checked = trigger;
    CheckLoadedTrigger(checked, instrument.devices.Limits());
    if (checked.type != trigger.type)
        checked.type = current.Kvtr.type;
    if (checked.mode != trigger.mode)
        checked.mode = current.Kvtr.mode;
    if (trigger.recordLength != 0 && !instrument.timeBase.OffersRecordLength(trigger.recordLength))
        checked.recordLength = current.Kvtr.recordLength;
    else
        checked.recordLength = trigger.recordLength;
    trigger = checked;
}

} // namespace kiv
