// The trigger commands: the "TRIGGER:A:" table with the mode, source, levels, coupling and the position of the last
// frame. The method commands are in trigger_method_commands.cpp. The "TRIGGER:B:" table stays empty, so that every
// command reaching it is dropped.

#include "base/arithmetic.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "panel/core/panel.h"
#include "remote/core/remote_commands.h"
#include "remote/core/trigger_family.h"
#include "remote/core/trigger_methods.h"

#include <cmath>

namespace kiv
{
namespace
{

KIV_REMOTE_HANDLER(CmdTrigAModeQuery);
KIV_REMOTE_HANDLER(CmdTrigAMode);
KIV_REMOTE_HANDLER(CmdTrigASourceQuery);
KIV_REMOTE_HANDLER(CmdTrigASource);
KIV_REMOTE_HANDLER(CmdTrigAThresholdQuery);
KIV_REMOTE_HANDLER(CmdTrigAThreshold);
KIV_REMOTE_HANDLER(CmdTrigACouplingQuery);
KIV_REMOTE_HANDLER(CmdTrigACoupling);
KIV_REMOTE_HANDLER(CmdTrigAPositionQuery);

/// Every query stands before its setter, and METHOD? before the method setters.
constexpr std::array kTrigATable{
    RemoteCmdEntry{"MODE?", CmdTrigAModeQuery},
    RemoteCmdEntry{"MODE", CmdTrigAMode},
    RemoteCmdEntry{"SOURCE?", CmdTrigASourceQuery},
    RemoteCmdEntry{"SOURCE", CmdTrigASource},
    RemoteCmdEntry{"THRESHOLD?", CmdTrigAThresholdQuery},
    RemoteCmdEntry{"THRES?", CmdTrigAThresholdQuery},
    RemoteCmdEntry{"THRESHOLD", CmdTrigAThreshold},
    RemoteCmdEntry{"THRES", CmdTrigAThreshold},
    RemoteCmdEntry{"METHOD?", CmdTrigAMethodQuery},
    RemoteCmdEntry{"MET?", CmdTrigAMethodQuery},
    RemoteCmdEntry{"METHOD EDGE", CmdTrigAMethodEdge},
    RemoteCmdEntry{"MET EDGE", CmdTrigAMethodEdge},
    RemoteCmdEntry{"METHOD:EDGE", CmdTrigAMethodEdge},
    RemoteCmdEntry{"MET:EDGE", CmdTrigAMethodEdge},
    RemoteCmdEntry{"METHOD VIDEO", CmdTrigAMethodVideo},
    RemoteCmdEntry{"MET VIDEO", CmdTrigAMethodVideo},
    RemoteCmdEntry{"METHOD:VIDEO", CmdTrigAMethodVideo},
    RemoteCmdEntry{"MET:VIDEO", CmdTrigAMethodVideo},
    RemoteCmdEntry{"METHOD WIDTH", CmdTrigAMethodWidth},
    RemoteCmdEntry{"MET WIDTH", CmdTrigAMethodWidth},
    RemoteCmdEntry{"METHOD:WIDTH", CmdTrigAMethodWidth},
    RemoteCmdEntry{"MET:WIDTH", CmdTrigAMethodWidth},
    RemoteCmdEntry{"METHOD RUNT", CmdTrigAMethodRunt},
    RemoteCmdEntry{"MET RUNT", CmdTrigAMethodRunt},
    RemoteCmdEntry{"METHOD:RUNT", CmdTrigAMethodRunt},
    RemoteCmdEntry{"MET:RUNT", CmdTrigAMethodRunt},
    RemoteCmdEntry{"METHOD PATTERN", CmdTrigAMethodPattern},
    RemoteCmdEntry{"MET PATTERN", CmdTrigAMethodPattern},
    RemoteCmdEntry{"METHOD:PATTERN", CmdTrigAMethodPattern},
    RemoteCmdEntry{"MET:PATTERN", CmdTrigAMethodPattern},
    RemoteCmdEntry{"METHOD STATE", CmdTrigAMethodState},
    RemoteCmdEntry{"MET STATE", CmdTrigAMethodState},
    RemoteCmdEntry{"METHOD:STATE", CmdTrigAMethodState},
    RemoteCmdEntry{"MET:STATE", CmdTrigAMethodState},
    RemoteCmdEntry{"METHOD TIMEOUT", CmdTrigAMethodTimeout},
    RemoteCmdEntry{"MET TIMEOUT", CmdTrigAMethodTimeout},
    RemoteCmdEntry{"METHOD:TIMEOUT", CmdTrigAMethodTimeout},
    RemoteCmdEntry{"MET:TIMEOUT", CmdTrigAMethodTimeout},
    RemoteCmdEntry{"METHOD WINDOW", CmdTrigAMethodWindow},
    RemoteCmdEntry{"MET WINDOW", CmdTrigAMethodWindow},
    RemoteCmdEntry{"METHOD:WINDOW", CmdTrigAMethodWindow},
    RemoteCmdEntry{"MET:WINDOW", CmdTrigAMethodWindow},
    RemoteCmdEntry{"COUPLING?", CmdTrigACouplingQuery},
    RemoteCmdEntry{"COUP?", CmdTrigACouplingQuery},
    RemoteCmdEntry{"COUPLING", CmdTrigACoupling},
    RemoteCmdEntry{"COUP", CmdTrigACoupling},
    RemoteCmdEntry{"POSITION?", CmdTrigAPositionQuery},
    RemoteCmdEntry{"POSITION", CmdTrigPosition},
    RemoteCmdEntry{"POS?", CmdTrigAPositionQuery},
    RemoteCmdEntry{"POS", CmdTrigPosition},
};
static_assert(IsWellOrdered(kTrigATable));

constexpr std::array<std::string_view, 4> kCouplings{"DC", "HFREJ", "LFREJ", "NOISEREJ"};

/// Word n of the command, cut at single blanks; two blanks make an empty word. Nothing past the last word.
std::optional<std::string_view> Word(std::string_view command, std::size_t n)
{
    const std::vector<std::string_view> words = Split(command, ' ');
    return n < words.size() ? std::optional(words[n]) : std::nullopt;
}

bool HasTwoLevelsOnSourceA(const TriggerRecord& trigger)
{
    return LevelsOf(trigger.type).secondLevelA;
}

/// A trigger level in microvolts at the input of channel `channel`: "500MV", "1.5" (amperes behind a current
/// probe), "2V", "300MA". Nothing for a probe factor of 0.
std::optional<std::int64_t> LevelOf(const ChannelSettings& channels, int channel, std::string_view word,
                                    bool currentMode)
{
    if (EndsWithNoCase(word, "A"))
    {
        currentMode = true;
        word.remove_suffix(1);
    }
    else if (EndsWithNoCase(word, "V"))
    {
        currentMode = false;
        word.remove_suffix(1);
    }
    double scale = 1e6;
    if (EndsWithNoCase(word, "U"))
        scale = 1;
    else if (EndsWithNoCase(word, "M"))
        scale = 1e3;

    const double number = LeadingDouble(word);
    if (currentMode)
        return SaturateCast<std::int64_t>(number * channels.iProbeCurrent[channel] / 1e6 * scale);
    const std::int32_t probe = channels.iProbe[channel];
    if (probe <= 0)
        return std::nullopt;
    return SaturateCast<std::int64_t>(number * scale / probe);
}

double TipVolts(const ChannelSettings& channels, const PerChannel<std::int64_t>& levels, int channel)
{
    return static_cast<double>(levels[channel]) * channels.iProbe[channel] / 1e6;
}

KIV_REMOTE_HANDLER(CmdTrigAModeQuery)
{
    remote.SendRemoteReply(Format("%d", remote.instrument.KvTrig.mode));
}

KIV_REMOTE_HANDLER(CmdTrigAMode)
{
    constexpr std::array<std::string_view, 3> kModes{"AUTO", "NORMAL", "SINGLE"};
    const std::optional<std::string_view> word = Word(command, 1);
    const auto found = word ? std::ranges::find(kModes, *word) : kModes.end();
    if (found != kModes.end())
        remote.panel.OnTriggerItem(TriggerItem::Mode, static_cast<int>(found - kModes.begin()));
}

KIV_REMOTE_HANDLER(CmdTrigASourceQuery)
{
    const TriggerRecord& trigger = remote.instrument.KvTrig;
    const int firstChannel = 2 * trigger.SourceUnit() + 1;
    switch (trigger.SourceA())
    {
    case TriggerInput::First:
        remote.SendRemoteReply(Format("CH%d", firstChannel));
        return;
    case TriggerInput::Second:
        remote.SendRemoteReply(Format("CH%d", firstChannel + 1));
        return;
    case TriggerInput::External:
        remote.SendRemoteReply("EXT");
        return;
    }
    remote.SendRemoteReply("ERROR");
}

/// Pattern and State take their sources from the list CH1 !CH1 CH2 !CH2 Ext !Ext of the first unit; the inversion of
/// source A stays as it is.
std::optional<int> LogicSourceChoice(const TriggerRecord& trigger, std::optional<int> channel)
{
    const bool inverted = trigger.type == TriggerType::Pattern ? trigger.PatternInverts(0) : trigger.StateInverts(0);
    if (!channel)
        return LogicSourceIndex(TriggerInput::External, inverted);
    if (*channel >= kChannelsPerUnit)
        return std::nullopt;
    return LogicSourceIndex(*channel == 0 ? TriggerInput::First : TriggerInput::Second, inverted);
}

KIV_REMOTE_HANDLER(CmdTrigASource)
{
    Instrument& instrument = remote.instrument;
    const int channelCount = instrument.devices.ChannelCount();
    const std::string_view word = Word(command, 1).value_or("");
    std::optional<int> channel; // nothing for the external input
    if (word.starts_with("CH"))
    {
        const int number = LeadingInt(word.substr(2));
        if (number < 1 || number > channelCount)
            return;
        channel = number - 1;
    }
    else if (word != "EXT")
        return;

    const TriggerType type = instrument.KvTrig.type;
    std::optional<int> choice = channel.value_or(channelCount);
    if (type == TriggerType::Pattern || type == TriggerType::State)
        choice = LogicSourceChoice(instrument.KvTrig, channel);
    if (choice)
        remote.panel.OnTriggerItem(TriggerItem::SourceA, choice);
}

KIV_REMOTE_HANDLER(CmdTrigAThresholdQuery)
{
    const Instrument& instrument = remote.instrument;
    const TriggerRecord& trigger = instrument.KvTrig;
    const ChannelSettings& channels = instrument.channels;
    const int a = trigger.SourceChannel();
    const double levelA = TipVolts(channels, channels.i64VoltThres, a);
    if (HasTwoLevelsOnSourceA(trigger))
        remote.SendRemoteReply(Format("%fV %fV", levelA, TipVolts(channels, channels.i64VoltThresB, a)));
    else if (LevelsOf(trigger.type).levelB)
    {
        const int b = trigger.SourceBChannel();
        remote.SendRemoteReply(Format("%fV %fV", levelA, TipVolts(channels, channels.i64VoltThresB, b)));
    }
    else
        remote.SendRemoteReply(Format("%fV", levelA));
}

KIV_REMOTE_HANDLER(CmdTrigAThreshold)
{
    Instrument& instrument = remote.instrument;
    ChannelSettings& channels = instrument.channels;
    const TriggerRecord& trigger = instrument.KvTrig;
    const int a = trigger.SourceChannel();
    const bool currentMode = channels.HasCurrentProbe(a);

    struct Target
    {
        std::size_t word;
        PerChannel<std::int64_t>* levels;
        int channel;
    };
    const Target targets[] = {
        {1, &channels.i64VoltThres, a},
        {2, &channels.i64VoltThresB, HasTwoLevelsOnSourceA(trigger) ? a : trigger.SourceBChannel()},
    };
    bool anyWord = false;
    for (const Target& target : targets)
    {
        const std::optional<std::string_view> word = Word(command, target.word);
        if (!word)
            continue;
        anyWord = true;
        if (const std::optional<std::int64_t> level = LevelOf(channels, target.channel, *word, currentMode))
            (*target.levels)[target.channel] = *level;
        remote.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
    }
    if (anyWord)
        remote.shell.Invalidate(instrument.layout.m_rcWave);
}

KIV_REMOTE_HANDLER(CmdTrigACouplingQuery)
{
    const auto filter = static_cast<std::size_t>(remote.instrument.KvTrig.filter);
    remote.SendRemoteReply(filter < kCouplings.size() ? kCouplings[filter] : "");
}

KIV_REMOTE_HANDLER(CmdTrigACoupling)
{
    struct Name
    {
        std::string_view word;
        TriggerFilter filter;
    };
    constexpr std::array<Name, 6> kNames{{
        {"HFREJ", TriggerFilter::HighFrequencyReject},
        {"HFR", TriggerFilter::HighFrequencyReject},
        {"LFREJ", TriggerFilter::LowFrequencyReject},
        {"LFR", TriggerFilter::LowFrequencyReject},
        {"NOISEREJ", TriggerFilter::NoiseReject},
        {"NOISE", TriggerFilter::NoiseReject},
    }};
    if (const std::optional<std::string_view> word = Word(command, 1))
    {
        const auto found = std::ranges::find(kNames, *word, &Name::word);
        remote.instrument.KvTrig.filter = found == kNames.end() ? TriggerFilter::None : found->filter;
    }
    // The record goes to the unit with the next arming.
    remote.ShowPanelPage(PanelPage::Trigger);
}

KIV_REMOTE_HANDLER(CmdTrigAPositionQuery)
{
    const double rate = static_cast<double>(data.sampleRate);
    const double recordPs = data.RecordLength() * 1e12 / rate;
    const double percent = rate > 0 && recordPs > 0 ? (static_cast<double>(data.timeOffsetPs) / recordPs + 0.5) * 100
                                                    : 50; // no frame yet: the middle
    remote.SendRemoteReply(Format("%.2f%%", percent));
}

} // namespace

KIV_REMOTE_HANDLER(DispatchTrigA)
{
    DispatchSubTable(kTrigATable, SubLength::Enclosing, remote, command, reply, length, data);
}

KIV_REMOTE_HANDLER(DispatchTrigB)
{
    DispatchSubTable({}, SubLength::Enclosing, remote, command, reply, length, data);
}

} // namespace kiv
