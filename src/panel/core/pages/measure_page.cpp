// The MEASURE page: two items that edit the lists of displayed and of tagged measurements, and the displayed ones.

#include "base/format.h"
#include "instrument/wo_sys.h"
#include "panel/core/pages/lists.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr int kMeasureTypeCount = kLastMeasureId - kFirstMeasureId + 1;
constexpr int kFirstEntryPlace = static_cast<int>(MeasureItem::FirstEntry);

bool IsKnownType(MeasListEntry entry)
{
    return entry.Id() >= kFirstMeasureId && entry.Id() <= kLastMeasureId;
}

// "CH1 Frequency" or "REF2 Vpp".
std::string NameOf(MeasListEntry entry)
{
    if (!IsKnownType(entry))
        return {};
    return Format("%s%d %s", entry.IsReference() ? "REF" : "CH", entry.Source() + 1,
                  woSys::LoadText(static_cast<TextId>(entry.Id())));
}

// A measurement of the selected reference, or else of the current channel.
MeasListEntry EntryForSelection(const Instrument& instrument, int id)
{
    if (!instrument.view.m_iSelect.IsReference())
        return MeasListEntry::OfChannel(id, instrument.channels.iCurCh);
    const std::optional<int> slot = instrument.references.FirstSelected();
    return slot ? MeasListEntry::OfReference(id, *slot) : MeasListEntry{};
}

// False when nothing was chosen.
bool Add(const PanelContext& panel, MeasList& list)
{
    const auto free = std::ranges::find_if(list, &MeasListEntry::IsEmpty);
    if (free == list.end())
    {
        panel.shell.ShowMessage(woSys::LoadText(TextId::NoRoomForMeasurement), BoxStyle::Error, "KIV");
        return false;
    }
    const Choice type = ChooseText(panel, 0, TextsFrom(TextId::MeasureFrequency, kMeasureTypeCount));
    if (type)
        *free = EntryForSelection(panel.instrument, kFirstMeasureId + *type);
    return type.has_value();
}

// `commands` head the list, "Delete All" first; the entries follow.
void Delete(const PanelContext& panel, MeasList& list, Wordings commands)
{
    constexpr int kDeleteAll = 0;

    const auto commandCount = static_cast<int>(commands.size());
    Wordings lines = std::move(commands);
    std::vector<MeasListEntry*> entries;
    for (MeasListEntry& entry : list)
    {
        if (!IsKnownType(entry))
            continue;
        lines.emplace_back(NameOf(entry));
        entries.push_back(&entry);
    }
    if (entries.empty())
    {
        panel.shell.Beep(BoxStyle::Error);
        return;
    }

    const Choice line = ChooseText(panel, 0, lines);
    if (!line)
        return;
    if (*line >= commandCount)
        *entries[*line - commandCount] = {};
    else if (*line == kDeleteAll)
        list.fill({});
    else
        panel.host.analysis.ResetStatistics();
}

PanelItem ShowDisplayed(const PanelContext&)
{
    return {Plain(TextId::LeftAdd) | PANEL_ROLL_OFF, Plain(TextId::RightDelete) | PANEL_ROLL_OFF};
}

void PressDisplayed(const PanelContext& panel, const Press& press)
{
    Instrument& instrument = panel.instrument;
    if (press.button == Button::Right)
        Delete(panel, instrument.measure.iMeasure, {"Delete All", "Reset Statistics"});
    else if (Add(panel, instrument.measure.iMeasure) && instrument.run.IsInStop())
        instrument.run.RequestMeasurement();
}

PanelItem ShowTagged(const PanelContext&)
{
    return {Plain(TextId::LeftAddTag) | PANEL_ROLL_OFF, Plain(TextId::RightDeleteTag) | PANEL_ROLL_OFF};
}

void PressTagged(const PanelContext& panel, const Press& press)
{
    if (press.button == Button::Right)
        Delete(panel, panel.instrument.measure.iMeasureTag, {"Delete All"});
    else
        Add(panel, panel.instrument.measure.iMeasureTag);
}

template <int index>
PanelItem ShowEntry(const PanelContext& panel)
{
    const MeasureState& measure = panel.instrument.measure;
    const MeasListEntry entry = measure.iMeasure[index];
    return {Plain(NameOf(entry)), BoxUnlessRolling(entry.IsEmpty() ? "" : measure.shown.m_strMeasure[index])};
}

template <int index>
constexpr ItemRow kEntryRow{kFirstEntryPlace + index, ShowEntry<index>};

constexpr ItemRow kItems[] = {
    {MeasureItem::Displayed, ShowDisplayed, PressDisplayed},
    {MeasureItem::Tagged, ShowTagged, PressTagged},
    kEntryRow<0>,
    kEntryRow<1>,
    kEntryRow<2>,
    kEntryRow<3>,
    kEntryRow<4>,
    kEntryRow<5>,
    kEntryRow<6>,
    kEntryRow<7>,
};

} // namespace

const PageDescription kMeasurePage{.items = kItems};

} // namespace kiv
