#include "panel/core/channel_switch.h"

namespace kiv
{
namespace
{

std::optional<int> FirstChannelOn(const Instrument& instrument)
{
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
    {
        if (instrument.KvTrig.IsChannelOn(channel))
            return channel;
    }
    return std::nullopt;
}

bool IsEdgeSource(const TriggerRecord& trigger, int channel)
{
    return trigger.type == TriggerType::Edge && trigger.SourceA() != TriggerInput::External &&
           trigger.SourceChannel() == channel;
}

} // namespace

void ToggleChannel(const PanelContext& panel, int channel)
{
    TriggerRecord& trigger = panel.instrument.KvTrig;
    const bool on = !trigger.IsChannelOn(channel);
    trigger.SetChannelOn(channel, on);

    const int current = on ? channel : FirstChannelOn(panel.instrument).value_or(channel);
    if (UnitOf(channel) == 0 && current == PartnerOf(channel) && IsEdgeSource(trigger, channel))
        trigger.SetSourceChannel(current);

    panel.instrument.channels.iCurCh = current;
    panel.SelectCurrentChannel();
}

} // namespace kiv
