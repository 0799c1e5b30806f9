#include "panel/core/pages/lists.h"

namespace kiv
{
namespace
{

constexpr int kListInset = 2;

const Rect& LabelCell(const Instrument& instrument, int place)
{
    return instrument.layout.m_rcPanelCell[2 * place];
}

TrigSelParams ListAt(const Rect& cell, int entryHeight)
{
    return {.anchor = cell.TopLeft(), .width = cell.Width() - kListInset, .entryHeight = std::max(entryHeight, 1)};
}

} // namespace

Wordings TextsFrom(TextId first, int count)
{
    Wordings texts;
    for (int index = 0; index < count; ++index)
        texts.emplace_back(first + index);
    return texts;
}

Wordings ChannelNames(const Instrument& instrument)
{
    Wordings names;
    for (int channel = 0; channel < instrument.devices.ChannelCount(); ++channel)
        names.emplace_back(ChannelName(channel));
    return names;
}

Wordings PowersOfTwo(int last)
{
    Wordings numbers;
    for (int number = 2; number <= last; number *= 2)
        numbers.emplace_back(std::to_string(number));
    return numbers;
}

TrigSelParams TextList(const Instrument& instrument, int place, const Wordings& entries)
{
    const Rect& cell = LabelCell(instrument, place);
    TrigSelParams list = ListAt(cell, cell.Height() * 3 / 2 - kListInset);
    for (const Wording& entry : entries)
        list.texts.push_back(entry.Text());
    return list;
}

TrigSelParams TallPictureList(const Instrument& instrument, int place, std::span<const PanelPicture> entries)
{
    const Rect& cell = LabelCell(instrument, place);
    TrigSelParams list = ListAt(cell, cell.Height() * 2 - kListInset);
    list.pictures.assign(entries.begin(), entries.end());
    return list;
}

TrigSelParams ShortPictureList(const Instrument& instrument, int place, std::span<const PanelPicture> entries)
{
    const Rect& cell = LabelCell(instrument, place);
    TrigSelParams list = ListAt(cell, cell.Height() * 3 / 2);
    list.pictures.assign(entries.begin(), entries.end());
    list.shortPictures = true;
    return list;
}

Choice Choose(const PanelContext& panel, const TrigSelParams& list, Choice given)
{
    const Choice choice = given ? given : panel.host.window.Pick(list);
    return choice && *choice >= 0 && *choice < list.Count() ? choice : std::nullopt;
}

} // namespace kiv
