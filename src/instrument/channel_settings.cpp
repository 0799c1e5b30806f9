#include "instrument/channel_settings.h"

#include "base/encoding.h"
#include "base/text.h"

namespace kiv
{

PerChannel<StoredLabel> DefaultChannelLabels()
{
    PerChannel<StoredLabel> labels{};
    for (int channel = 0; channel < kMaxChannels; ++channel)
        SetFixedText(labels[channel], "CH" + std::to_string(channel + 1));
    return labels;
}

std::string ChannelSettings::Label(int channel) const
{
    return FromAnsi(FixedText(saLabelName[channel]));
}

void ChannelSettings::SetLabel(int channel, std::string_view text)
{
    StoredLabel& label = saLabelName[channel];

    // Only the UTF-8 form tells where a character ends; the code page may use two bytes for one.
    while (ToAnsi(text).size() >= label.size())
        text = TruncateUtf8(text, text.size() - 1);
    SetFixedText(label, ToAnsi(text));
}

} // namespace kiv
