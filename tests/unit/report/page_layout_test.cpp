#include "report/core/page_layout.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

TEST(PageLayout, FitKeepsTheProportionsOnEitherSide)
{
    // A wide picture fills the width, a tall one the height; edges are inclusive.
    EXPECT_EQ(FitAspect({10, 10, 209, 209}, {400, 200}), (Rect{10, 10, 209, 110}));
    EXPECT_EQ(FitAspect({10, 10, 209, 209}, {100, 200}), (Rect{10, 10, 110, 209}));
}

TEST(PageLayout, HardCopyPutsTheScreenAtThePageOriginAndScalesTheGrid)
{
    // A screen of 801 x 601 pixels at (100, 50) on a 4830 x 6030 page: the page room is 4801 wide.
    const HardCopyLayout layout = LayOutHardCopy({100, 50, 900, 650}, {150, 100, 850, 600}, {4830, 6030});
    EXPECT_EQ(layout.mapping.window, (Size{801, 601}));
    EXPECT_EQ(layout.mapping.viewport.cx, 4801);
    EXPECT_EQ(layout.mapping.viewport.cy, 4801 * 601 / 801 + 1);
    EXPECT_EQ(layout.mapping.origin, (Point{-100 * 4801 / 801, -50 * layout.mapping.viewport.cy / 601}));
    EXPECT_EQ(layout.clip.left, 50 * 4801 / 801);
    EXPECT_EQ(layout.clip.right, 750 * 4801 / 801);
}

TEST(PageLayout, PageCountsByMode)
{
    const Size trueSize{2500, 1500};
    const Size printable{1000, 1000};
    EXPECT_EQ(PageCount(LayoutMode::ModeOneToOne, trueSize, printable), 3 * 2);
    EXPECT_EQ(PageCount(LayoutMode::ModeFitWidth, trueSize, printable), 2);
    EXPECT_EQ(PageCount(LayoutMode::ModeFitHeight, trueSize, printable), 3);
    EXPECT_EQ(PageCount(LayoutMode::ModeFitPaper, trueSize, printable), 1);
    EXPECT_EQ(PageCount(LayoutMode::ModeAutoProportion, trueSize, printable), 1);
    EXPECT_EQ(PageCount(LayoutMode::ModeOneToOne, {1000, 1000}, printable), 1);
    EXPECT_EQ(PageCount(LayoutMode::ModeOneToOne, trueSize, {0, 0}), 1);
}

TEST(PageLayout, TilesRunAcrossThenDown)
{
    const Size trueSize{2500, 1500};
    const Size printable{1000, 800};
    const Size onScreen{100, 80};
    // Page 5 of six lies in the second row, second column.
    const PreviewPageInfo page = PageRecord(LayoutMode::ModeOneToOne, 5, 6, trueSize, printable, onScreen);
    EXPECT_EQ(page.window, printable);
    EXPECT_EQ(page.origin, (Point{-100, -80}));
    EXPECT_EQ(page.tile, (Rect{1000, 800, 2000, 1600}));

    const PreviewPageInfo down = PageRecord(LayoutMode::ModeFitWidth, 2, 2, trueSize, printable, printable);
    EXPECT_EQ(down.window, (Size{2500, 800}));
    EXPECT_EQ(down.origin, (Point{0, -800}));
    const PreviewPageInfo across = PageRecord(LayoutMode::ModeFitHeight, 3, 3, trueSize, printable, printable);
    EXPECT_EQ(across.origin, (Point{-2000, 0}));
    EXPECT_EQ(across.tile, (Rect{2000, 0, 3000, 1500}));
}

TEST(PageLayout, ContentSizeByMode)
{
    const Size screen{801, 601};
    PreviewPageInfo page = PageRecord(LayoutMode::ModeFitPaper, 1, 1, {2000, 1500}, {1000, 1000}, {100, 100});
    EXPECT_EQ(ContentSize(page, screen, false), (Size{100, 100}));
    page.mode = LayoutMode::ModeAutoProportion;
    EXPECT_EQ(ContentSize(page, screen, false), (Size{100, 101 * 601 / 801}));
    page = PageRecord(LayoutMode::ModeOneToOne, 1, 4, {2000, 1500}, {1000, 1000}, {100, 100});
    EXPECT_EQ(ContentSize(page, screen, false), (Size{200, 150}));
    EXPECT_EQ(ContentSize(page, screen, true), (Size{1999, 1499}));
}

TEST(PageLayout, PaperTakesTheStretchedPixelsOnlyWhereThePictureWouldBeTooWide)
{
    // A screen of 620 x 453 pixels on an A4 sheet at 300 dots per inch, 2329 x 3358 printable.
    const Size screen{620, 453};
    struct Case
    {
        LayoutMode mode;
        Size content;
        bool stretched;
    };
    const Case cases[] = {
        {LayoutMode::ModeFitPaper, {2329, 3358}, true},  // upright paper: far too narrow
        {LayoutMode::ModeFitPaper, {3358, 2329}, false}, // sideways: 3189 wide at that height
        {LayoutMode::ModeFitPaper, {3100, 2329}, true},
        {LayoutMode::ModeFitWidth, {2329, 3396}, true},       // the true height
        {LayoutMode::ModeFitHeight, {4649, 3358}, false},     // the true width is wider
        {LayoutMode::ModeFitHeight, {4500, 3358}, true},      // a narrower one is not
        {LayoutMode::ModeOneToOne, {100, 3358}, false},       // always drawn again
        {LayoutMode::ModeAutoProportion, {100, 3358}, false}, // always drawn again
    };
    for (const Case& c : cases)
        EXPECT_EQ(StretchesOnPaper(c.mode, screen, c.content), c.stretched)
            << static_cast<int>(c.mode) << " " << c.content.cx << "x" << c.content.cy;
    // A screen of one row divides by nothing.
    EXPECT_TRUE(StretchesOnPaper(LayoutMode::ModeFitPaper, {620, 1}, {100, 100}));
}

TEST(PageLayout, PreviewTilesItsSheetsAcrossThenDownCentredInTheView)
{
    const Rect view{0, 40, 800, 640}; // below a toolbar 40 pixels high
    const Size sheet{200, 250};
    // Three fit across, (800 - 32) / 232, and two down, (600 - 32) / 282; the row's slack is split on both sides.
    const int left = 32 + (800 - 32 - 3 * 232) / 2;
    const int top = 40 + 32;
    const auto at = [&](int page, int column, int row) {
        return PreviewSheet{page, Rect::At({left + column * 232, top + row * 282}, sheet)};
    };
    const SheetTiling six = TileSheets(view, sheet, {0, 0}, 1, 6, false);
    EXPECT_TRUE(six.numbered);
    EXPECT_EQ(six.sheets, (std::vector{at(1, 0, 0), at(2, 1, 0), at(3, 2, 0), at(4, 0, 1), at(5, 1, 1), at(6, 2, 1)}));
    EXPECT_EQ(TileSheets(view, sheet, {0, 0}, 5, 6, false).sheets, (std::vector{at(5, 0, 0), at(6, 1, 0)}));

    // One sheet alone, centred, unnumbered: for "One Page", for a single page, and for a sheet wider than the view.
    const PreviewSheet centred{3, Rect::At({32 + (800 - 32 - 232) / 2, top}, sheet)};
    const SheetTiling onePage = TileSheets(view, sheet, {0, 0}, 3, 6, true);
    EXPECT_FALSE(onePage.numbered);
    EXPECT_EQ(onePage.sheets, std::vector{centred});
    EXPECT_EQ(TileSheets(view, sheet, {0, 0}, 1, 1, false).sheets, (std::vector{PreviewSheet{1, centred.place}}));
    const Size wide{900, 1200};
    EXPECT_EQ(TileSheets(view, wide, {50, 20}, 2, 6, false).sheets,
              (std::vector{PreviewSheet{2, Rect::At({32 - 50, top - 20}, wide)}}));
}

} // namespace
} // namespace kiv::test
