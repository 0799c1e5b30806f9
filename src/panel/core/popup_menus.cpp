#include "panel/core/popup_menus.h"

#include "base/format.h"
#include "instrument/view_geometry.h"
#include "instrument/wo_sys.h"
#include "panel/core/commands.h"

namespace kiv
{

std::vector<MenuEntry> MeasureMenuEntries(const Instrument& instrument, MeasureMenu menu)
{
    std::vector<MenuEntry> entries;
    if (menu == MeasureMenu::Types)
    {
        for (int id = kFirstMeasureId; id <= kLastMeasureId; ++id)
            entries.push_back({id, woSys::LoadText(static_cast<TextId>(id))});
        return entries;
    }
    const bool first = menu == MeasureMenu::FirstList;
    const MeasList& list = first ? instrument.measure.iMeasure : instrument.measure.iMeasureTag;
    const unsigned base = first ? kRemoveMeasurementCommand : kRemoveTagCommand;
    for (int slot = 0; slot < kMeasureListSize; ++slot)
    {
        const MeasListEntry entry = list[slot];
        if (entry.IsEmpty())
            continue;
        constexpr std::size_t kLongestName = 32;
        const std::string name = woSys::LoadText(static_cast<TextId>(entry.Id())).substr(0, kLongestName);
        const int source = entry.Source() + 1;
        entries.push_back({static_cast<int>(base) + slot, entry.IsReference()
                                                              ? Format("REF%d %s", source, name.c_str())
                                                              : Format("CH%d %s", source, name.c_str())});
    }
    return entries;
}

std::vector<MenuEntry> RangeMenuEntries(std::uint32_t greyedMask, int first, int last)
{
    std::vector<MenuEntry> entries;
    for (int id = first; id <= last && id - first < 32; ++id)
        entries.push_back({id, woSys::LoadText(static_cast<TextId>(id)), (greyedMask >> (id - first) & 1) != 0});
    return entries;
}

void BringCursorsIntoView(Instrument& instrument, Shell& shell)
{
    constexpr std::int32_t kTopUnits = kScreenUnits / 2;
    constexpr std::int32_t kSecondLevel = -2000;
    const Rect& wave = instrument.layout.m_rcWave;
    const int columns = wave.right - wave.left;
    Cursors& cursors = instrument.cursors;
    const Selection selection = instrument.view.m_iSelect;

    OptionalTime timeDiv;
    OptionalTime position;
    std::array<std::int64_t, 2>* times = &cursors.i64CsrTime;
    std::array<std::int32_t, 2>* levels = &cursors.m_iCsrVolt;
    bool inReference = false;
    if (selection.IsReference())
    {
        const std::optional<int> slot = instrument.references.FirstSelected();
        if (!slot)
            return;
        RefSlot& reference = instrument.references.slots[*slot];
        timeDiv = std::max<std::int64_t>(1, reference.TimeDiv);
        position = reference.HorzOrigin;
        times = &reference.TimeCursor;
        levels = &reference.VoltCursor;
        inReference = true;
    }
    if (cursors.ShowsTimePair())
    {
        const std::int64_t left = PixelToTime(instrument, 0, timeDiv, position);
        const std::int64_t right = PixelToTime(instrument, columns, timeDiv, position);
        const auto outside = [&](std::int64_t time) { return time < left || time > right; };
        if (outside((*times)[0]))
            (*times)[0] = inReference ? 0 : (left + right) / 2;
        if (outside((*times)[1]))
            (*times)[1] = PixelToTime(instrument, (columns * 6 + 6) / 10, timeDiv, position);
    }
    if (cursors.ShowsVoltPair())
    {
        const auto outside = [](std::int32_t level) { return level < -kTopUnits || level > kTopUnits; };
        if (outside((*levels)[0]))
            (*levels)[0] = 0;
        if (outside((*levels)[1]))
            (*levels)[1] = kSecondLevel;
    }
    shell.Invalidate({wave.left, wave.top, wave.right + 10, wave.bottom + 10});
}

} // namespace kiv
