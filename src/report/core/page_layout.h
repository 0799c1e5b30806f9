// Where the oscilloscope screen lands on paper: the hard copy's fitted page, and the preview's layouts and tiles.
#pragma once

#include "base/geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kiv
{

/// An anisotropic mapping: logical `window` units are stretched to `viewport` device units, and logical (0, 0) of
/// the picture lands at `origin`.
struct PageMapping
{
    bool operator==(const PageMapping&) const = default;

    Size window;
    Size viewport;
    Point origin;
};

/// The largest rectangle with the picture's proportions that starts at `page`'s top-left corner and fits in it.
/// Both are measured as the screen is: right and bottom inclusive.
Rect FitAspect(Rect page, Size picture);

/// The hard copy: the screen `screen` (inclusive edges, client coordinates) fitted into the printer's page of
/// `deviceSize` pixels, and the grid `grid` scaled with it, in device pixels, for clipping the traces.
struct HardCopyLayout
{
    PageMapping mapping;
    Rect clip;
};
HardCopyLayout LayOutHardCopy(Rect screen, Rect grid, Size deviceSize);

enum class LayoutMode : std::int32_t
{
    ModeOneToOne,       // true size, tiled over as many pages as needed
    ModeFitPaper,       // stretched to the printable area
    ModeFitWidth,       // printable width, true height, tiled downwards
    ModeFitHeight,      // printable height, true width, tiled sideways
    ModeAutoProportion, // the largest size that keeps the screen's proportions
};

/// What the preview tells the page renderer about one page; sixteen integers, in the order the renderer reads them.
struct PreviewPageInfo
{
    std::int32_t printPageNumber = 1;
    std::int32_t page = 1;
    std::int32_t pages = 1;
    LayoutMode mode = LayoutMode::ModeOneToOne;
    Size trueSize; ///< the screen at its size on the monitor, in printer units
    Size window;   ///< logical size of the page's content, printer units
    Size viewport; ///< the printable area on the target
    Point origin;  ///< where the content starts on the target; negative for later tiles
    Rect tile;     ///< this page's part of the true-size picture, printer units
};
static_assert(sizeof(PreviewPageInfo) == 16 * sizeof(std::int32_t));

/// Pages needed for the picture of `trueSize` on a printable area of `printable` (printer units).
int PageCount(LayoutMode mode, Size trueSize, Size printable);

/// Page `page` (from 1). `offsetUnit` is the printable size in the target's units: screen pixels while previewing,
/// printer units when printing.
PreviewPageInfo PageRecord(LayoutMode mode, int page, int pages, Size trueSize, Size printable, Size offsetUnit);

/// The size in the target's units that the screen picture takes on one page, before tiling moves it.
/// `rasterPrinter` is false for the preview's own bitmap.
Size ContentSize(const PreviewPageInfo& page, Size screen, bool rasterPrinter);

/// On paper, whether the page takes the screen's picture stretched from its pixels rather than drawn again at the
/// printer's resolution. The stretched layouts take the pixels when the picture, scaled to the content's height, would
/// be wider than the content; the true size and the proportional layout are always drawn again. `screen` counts
/// pixels, the content is measured as the printer's edges differ.
bool StretchesOnPaper(LayoutMode mode, Size screen, Size content);

/// Where the picture of the screen `screen` (inclusive edges) lands for a content size and a page origin.
PageMapping PictureMapping(Rect screen, Size content, Point pageOrigin);

/// Room around and between the preview's sheets, in pixels.
inline constexpr int kSheetGap = 32;

/// How far the preview scrolls a sheet of `sheetExtent` pixels that the view cannot hold: the sheet and its gaps.
constexpr int SheetScrollRange(int sheetExtent)
{
    return sheetExtent + 3 * kSheetGap;
}

/// One sheet in the preview's view: its page (from 1) and its place in client pixels.
struct PreviewSheet
{
    bool operator==(const PreviewSheet&) const = default;

    int page;
    Rect place;
};

struct SheetTiling
{
    std::vector<PreviewSheet> sheets; ///< across, then down
    bool numbered = false;            ///< more than one sheet fits, so each is labelled with its page
};

/// The sheets of `sheet` pixels that the preview shows in `view`, scrolled by `scroll`, from page `firstPage` of
/// `pages`. As many as fit go across and down, centred across, when there is more than one page, the sheet is
/// narrower than the view and the zoom does not fit one page to the window (`onePage`); else the first page alone,
/// centred while it is narrower than the view.
SheetTiling TileSheets(Rect view, Size sheet, Point scroll, int firstPage, int pages, bool onePage);

} // namespace kiv
