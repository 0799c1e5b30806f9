#include "report/core/preview_zoom.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

std::vector<int> Values(const ZoomList& list)
{
    std::vector<int> values;
    for (const ZoomEntry& entry : list.Entries())
        values.push_back(entry.value);
    return values;
}

TEST(PreviewZoom, OnePageMovesToWhereItsValueBelongsAndKeepsTheSelection)
{
    ZoomList list("One Page");
    EXPECT_THAT(Values(list), testing::ElementsAre(400, 160, 120, 80, 60, 60, 40, 20, 8));
    // "100%" selected stays selected; "One Page" selected stays selected.
    EXPECT_EQ(list.SetFitValue(200, 3), 4);
    EXPECT_EQ(list.Entries()[4].text, "100%");
    EXPECT_EQ(list.Entries()[1].text, "One Page");
    EXPECT_EQ(list.SetFitValue(10, list.IndexOfFit()), 7);
    EXPECT_THAT(Values(list), testing::ElementsAre(400, 160, 120, 80, 60, 40, 20, 10, 8));
}

TEST(PreviewZoom, StepsReachEveryEntry)
{
    EXPECT_EQ(ZoomList::Step(8, false, 9), 8);
    EXPECT_EQ(ZoomList::Step(7, false, 9), 8);
    EXPECT_EQ(ZoomList::Step(0, true, 9), 0);
    EXPECT_EQ(ZoomList::Step(8, true, 9), 7);
}

TEST(PreviewZoom, FitUsesTheTighterSide)
{
    EXPECT_EQ(FitZoomValue({864, 664}, {800, 1200}), static_cast<int>(0.5 * 80));
    EXPECT_EQ(FitZoomValue({464, 1264}, {800, 1200}), static_cast<int>(0.5 * 80));
}

TEST(PreviewZoom, ShowsTheSheetAtItsTrueSizeAtOneHundredPercent)
{
    ZoomList list("One Page");
    ASSERT_EQ(list.Entries()[3].text, "100%");
    EXPECT_EQ(SheetOnScreen({850, 1100}, list.Entries()[3].value), (Size{850, 1100}));
    EXPECT_EQ(SheetOnScreen({850, 1100}, 40), (Size{425, 550}));
    EXPECT_EQ(SheetOnScreen({850, 1100}, 8), (Size{85, 110}));
}

TEST(PreviewZoom, PrintableAreaFallsBackWhenMarginsLeaveNoRoom)
{
    const PrinterGeometry printer{
        .dpi = {600, 600}, .paper = {4960, 7016}, .offset = {100, 100}, .printableSize = {4760, 6816}};
    const Margins inch{1000, 1000, 1000, 1000};
    EXPECT_EQ(PrintableArea(printer, &inch), (Rect{600, 600, 4360, 6416}));
    const Margins huge{5000, 0, 5000, 0};
    EXPECT_EQ(PrintableArea(printer, &huge), (Rect{100, 100, 4860, 6916}));
    EXPECT_EQ(PrintableArea(printer, nullptr), (Rect{100, 100, 4860, 6916}));
    // Hand-edited values: off the paper, or so large that they would overflow.
    for (const Margins& damaged : {Margins{-1000, 0, 0, 0}, Margins{0, 0, -1000, 0}, Margins{2'000'000'000, 0, 0, 0},
                                   Margins{0, 0, 0, -2'000'000'000}})
        EXPECT_EQ(PrintableArea(printer, &damaged), (Rect{100, 100, 4860, 6916}))
            << damaged.left << " " << damaged.bottom;
    EXPECT_EQ(PrintableArea({}, nullptr), (Rect{0, 0, 1024, 768}));
    const Margins back = MarginsOf(printer, PrintableArea(printer, &inch));
    EXPECT_EQ(back.left, 1000);
    EXPECT_EQ(back.bottom, 1000);
}

} // namespace
} // namespace kiv::test
