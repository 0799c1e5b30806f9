#include "instrument/view_geometry.h"
#include "panel/core/popup_menus.h"
#include "unit/support/panel_bench.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

using testing::ElementsAre;

TEST(PopupMenus, TheListMenusNameEachEntryBySourceAndType)
{
    PanelBench bench(kSoftwareCal);
    EXPECT_TRUE(MeasureMenuEntries(bench, MeasureMenu::FirstList).empty());
    EXPECT_EQ(MeasureMenuEntries(bench, MeasureMenu::Types).size(), 26U);

    bench.measure.iMeasure[2] = MeasListEntry::OfChannel(kFirstMeasureId, 1);
    bench.measure.iMeasure[5] = MeasListEntry::OfReference(kFirstMeasureId + 6, 0);
    EXPECT_THAT(MeasureMenuEntries(bench, MeasureMenu::FirstList),
                ElementsAre(MenuEntry{8002, "CH2 Frequency"}, MenuEntry{8005, "REF1 Vpp"}));
    EXPECT_TRUE(MeasureMenuEntries(bench, MeasureMenu::SecondList).empty());
}

TEST(PopupMenus, CursorsOffTheScreenComeBackAndThoseOnItStay)
{
    PanelBench bench(kSoftwareCal);
    bench.cursors.iCursorFunc = CursorFunc::All;
    const std::int64_t left = PixelToTime(bench, 0);
    const std::int64_t right = PixelToTime(bench, 499);
    bench.cursors.i64CsrTime = {left, right + 10 * bench.timeBase.m_i64SamplePeriod};
    bench.cursors.m_iCsrVolt = {8000, -8001};
    BringCursorsIntoView(bench, bench.shell);
    EXPECT_EQ(bench.cursors.i64CsrTime[0], left); // on the edge
    EXPECT_EQ(bench.cursors.i64CsrTime[1], PixelToTime(bench, (499 * 6 + 6) / 10));
    EXPECT_THAT(bench.cursors.m_iCsrVolt, ElementsAre(8000, -2000));

    bench.cursors.i64CsrTime[0] = right * 3;
    BringCursorsIntoView(bench, bench.shell);
    EXPECT_EQ(bench.cursors.i64CsrTime[0], (left + right) / 2);
}

TEST(PopupMenus, AReferenceViewBringsBackTheReferencesCursorsToItsTrigger)
{
    PanelBench bench(kSoftwareCal);
    bench.cursors.iCursorFunc = CursorFunc::Vertical;
    bench.view.m_iSelect = Selection::Reference(2);
    BringCursorsIntoView(bench, bench.shell); // none is selected: nothing changes
    bench.references.m_iRefState[2] = RefState::Selected;
    RefSlot& slot = bench.references.slots[2];
    slot.TimeDiv = bench.timeBase.i64TimeDiv;
    slot.TimeCursor = {1'000'000'000'000, 0};
    BringCursorsIntoView(bench, bench.shell);
    EXPECT_EQ(slot.TimeCursor[0], 0);
    EXPECT_EQ(bench.cursors.i64CsrTime[0], 0);
}

} // namespace
} // namespace kiv::test
