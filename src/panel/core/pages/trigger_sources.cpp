#include "panel/core/pages/trigger_sources.h"

#include "panel/core/pages/lists.h"

#include <algorithm>

namespace kiv
{
namespace
{

// Source A or source B.
struct Role
{
    int index;
    TriggerItem item;
    TriggerInput (TriggerRecord::*get)() const;
    void (TriggerRecord::*set)(TriggerInput);
};

constexpr Role kSourceA{0, TriggerItem::SourceA, &TriggerRecord::SourceA, &TriggerRecord::SetSourceA};
constexpr Role kSourceB{1, TriggerItem::SourceB, &TriggerRecord::SourceB, &TriggerRecord::SetSourceB};

// A line of a source list.
struct Source
{
    std::string name;
    int value; // by which a caller asks for it
    TriggerInput input;
    int unit = 0;
    bool inverted = false;
};

std::string InputName(TriggerInput input, int unit)
{
    return input == TriggerInput::External ? "Ext" : ChannelName(ChannelOf(unit, input == TriggerInput::Second));
}

PanelItem ShowSource(const Instrument& instrument, const Role& role, const Wording& label)
{
    const TriggerRecord& trigger = instrument.KvTrig;
    const TriggerSources& sources = TriggerTypeOf(instrument).sources;
    TriggerInput input = (trigger.*role.get)();
    if (input == TriggerInput::External && !sources.showsExternal)
        input = TriggerInput::First;

    const std::string name = InputName(input, trigger.SourceUnit());
    const bool inverted = sources.inversion && (trigger.*sources.inversion.get)(role.index);
    return {Plain(label), BoxUnlessRolling(inverted ? " ! " + name + " " : name)};
}

std::vector<Source> LogicSources()
{
    std::vector<Source> sources;
    for (const TriggerInput input : {TriggerInput::First, TriggerInput::Second, TriggerInput::External})
    {
        const auto value = static_cast<int>(sources.size());
        sources.push_back({InputName(input, 0), value, input});
        sources.push_back({"!" + InputName(input, 0), value + 1, input, 0, true});
    }
    return sources;
}

std::vector<Source> ChannelSources(const Instrument& instrument, const Role& role)
{
    const bool firstInputsOnly = role.index == kSourceA.index && instrument.acquire.PairsInputs();
    const int channelCount = instrument.devices.ChannelCount();

    std::vector<Source> sources;
    for (int channel = 0; channel < channelCount; channel += firstInputsOnly ? kChannelsPerUnit : 1)
    {
        const TriggerInput input = InputOf(channel) == 0 ? TriggerInput::First : TriggerInput::Second;
        sources.push_back({ChannelName(channel), channel, input, UnitOf(channel)});
    }
    sources.push_back({"Ext", channelCount, TriggerInput::External});
    return sources;
}

std::optional<Source> ChooseSource(const PanelContext& panel, const Role& role, Choice given)
{
    const bool invertible = static_cast<bool>(TriggerTypeOf(panel.instrument).sources.inversion);
    const std::vector<Source> sources = invertible ? LogicSources() : ChannelSources(panel.instrument, role);
    if (given)
        given = static_cast<int>(std::ranges::find(sources, *given, &Source::value) - sources.begin());

    Wordings names;
    for (const Source& source : sources)
        names.emplace_back(source.name);
    const Choice choice = ChooseText(panel, static_cast<int>(role.item), names, given);
    return choice ? std::optional(sources[*choice]) : std::nullopt;
}

void PressSource(const PanelContext& panel, const Role& role, const Role& other, Choice given)
{
    const std::optional<Source> source = ChooseSource(panel, role, given);
    if (!source)
        return;

    TriggerRecord& trigger = panel.instrument.KvTrig;
    const TriggerSources& rules = TriggerTypeOf(panel.instrument).sources;
    if (rules.inversion)
        (trigger.*rules.inversion.set)(role.index, source->inverted);
    if (rules.distinct && (trigger.*other.get)() == source->input)
        (trigger.*other.set)(source->input == TriggerInput::First ? TriggerInput::Second : TriggerInput::First);
    (trigger.*role.set)(source->input);
    trigger.SetSourceUnit(source->unit);
    panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
}

} // namespace

PanelItem ShowSourceA(const PanelContext& panel)
{
    return ShowSource(panel.instrument, kSourceA, TriggerTypeOf(panel.instrument).sources.labelA);
}

PanelItem ShowSourceB(const PanelContext& panel)
{
    const std::optional<Wording>& label = TriggerTypeOf(panel.instrument).sources.labelB;
    return label ? ShowSource(panel.instrument, kSourceB, *label) : PanelItem{};
}

void PressSourceA(const PanelContext& panel, const Press& press)
{
    PressSource(panel, kSourceA, kSourceB, press.choice);
}

void PressSourceB(const PanelContext& panel, const Press& press)
{
    if (TriggerTypeOf(panel.instrument).sources.labelB)
        PressSource(panel, kSourceB, kSourceA, press.choice);
    else
        panel.shell.Post(UM_APPLY_TRIGGER_LEVEL, kApplyStoredLevels);
}

void FitSources(TriggerRecord& trigger, SourceFitting fitting)
{
    switch (fitting)
    {
    case SourceFitting::Keep:
        break;
    case SourceFitting::FirstUnlessChannel:
        if (trigger.SourceA() == TriggerInput::External)
            trigger.SetSourceA(TriggerInput::First);
        break;
    case SourceFitting::FirstChannel:
        trigger.SetSourceA(TriggerInput::First);
        break;
    case SourceFitting::BothChannels: {
        const bool swapped = trigger.SourceA() == TriggerInput::Second;
        trigger.SetSourceA(swapped ? TriggerInput::Second : TriggerInput::First);
        trigger.SetSourceB(swapped ? TriggerInput::First : TriggerInput::Second);
        break;
    }
    }
}

} // namespace kiv
