#include "report/core/page_layout.h"

#include <algorithm>

namespace kiv
{
namespace
{

/// Both sizes of an inclusive rectangle, which is one pixel larger than its difference of edges.
Size Pixels(Rect r)
{
    return {r.Width() + 1, r.Height() + 1};
}

int Scale(int value, int to, int from)
{
    return static_cast<int>(std::int64_t{value} * to / from);
}

int TilesFor(int length, int page)
{
    return page <= 0 ? 1 : (std::max(length, 1) - 1) / page + 1;
}

} // namespace

Rect FitAspect(Rect page, Size picture)
{
    const Size room = Pixels(page);
    const int pictureWidth = std::max(picture.cx, 1);
    const int pictureHeight = std::max(picture.cy, 1);
    const int height = Scale(room.cx, pictureHeight, pictureWidth);
    if (height > room.cy)
        page.right = Scale(room.cy, pictureWidth, pictureHeight) + page.left;
    else
        page.bottom = height + page.top;
    return page;
}

HardCopyLayout LayOutHardCopy(Rect screen, Rect grid, Size deviceSize)
{
    constexpr int kMargin = 10;
    const Rect page =
        FitAspect({kMargin, kMargin, deviceSize.cx - 2 * kMargin, deviceSize.cy - 2 * kMargin}, Pixels(screen));
    const Size from = Pixels(screen);
    const Size to = Pixels(page);
    const auto x = [&](int value) { return Scale(value - screen.left, to.cx, from.cx); };
    const auto y = [&](int value) { return Scale(value - screen.top, to.cy, from.cy); };
    return {.mapping = {from, to, {x(0), y(0)}}, .clip = {x(grid.left), y(grid.top), x(grid.right), y(grid.bottom)}};
}

int PageCount(LayoutMode mode, Size trueSize, Size printable)
{
    switch (mode)
    {
    case LayoutMode::ModeOneToOne:
        return TilesFor(trueSize.cx, printable.cx) * TilesFor(trueSize.cy, printable.cy);
    case LayoutMode::ModeFitWidth:
        return TilesFor(trueSize.cy, printable.cy);
    case LayoutMode::ModeFitHeight:
        return TilesFor(trueSize.cx, printable.cx);
    default:
        return 1;
    }
}

PreviewPageInfo PageRecord(LayoutMode mode, int page, int pages, Size trueSize, Size printable, Size offsetUnit)
{
    PreviewPageInfo info{.page = page, .pages = pages, .mode = mode, .trueSize = trueSize, .viewport = offsetUnit};
    const int index = std::max(page, 1) - 1;
    const Size& pw = printable;
    switch (mode)
    {
    case LayoutMode::ModeOneToOne: {
        const int across = TilesFor(trueSize.cx, pw.cx);
        const int column = index % across;
        const int row = index / across;
        info.window = pw;
        info.origin = {-column * offsetUnit.cx, -row * offsetUnit.cy};
        info.tile = {column * pw.cx, row * pw.cy, column * pw.cx + pw.cx, row * pw.cy + pw.cy};
        break;
    }
    case LayoutMode::ModeFitWidth:
        info.window = {trueSize.cx, pw.cy};
        info.origin = {0, -index * offsetUnit.cy};
        info.tile = {0, index * pw.cy, trueSize.cx, index * pw.cy + pw.cy};
        break;
    case LayoutMode::ModeFitHeight:
        info.window = {pw.cx, trueSize.cy};
        info.origin = {-index * offsetUnit.cx, 0};
        info.tile = {index * pw.cx, 0, index * pw.cx + pw.cx, trueSize.cy};
        break;
    default:
        info.window = trueSize;
        info.tile = {0, 0, trueSize.cx, trueSize.cy};
        break;
    }
    return info;
}

Size ContentSize(const PreviewPageInfo& page, Size screen, bool rasterPrinter)
{
    const Size& whole = page.trueSize;
    const Size& room = page.viewport;
    const Size window{std::max(page.window.cx, 1), std::max(page.window.cy, 1)};
    // On paper the true size is in the printer's own units already; the preview scales it to its bitmap.
    const Size trueOnTarget = rasterPrinter
                                  ? Size{whole.cx - 1, whole.cy - 1}
                                  : Size{Scale(whole.cx, room.cx, window.cx), Scale(whole.cy, room.cy, window.cy)};
    switch (page.mode)
    {
    case LayoutMode::ModeOneToOne:
        return trueOnTarget;
    case LayoutMode::ModeFitWidth:
        return {room.cx, trueOnTarget.cy};
    case LayoutMode::ModeFitHeight:
        return {trueOnTarget.cx, room.cy};
    case LayoutMode::ModeAutoProportion: {
        const Rect fitted = FitAspect({0, 0, room.cx, room.cy}, screen);
        return {fitted.right, fitted.bottom};
    }
    default:
        return room;
    }
}

bool StretchesOnPaper(LayoutMode mode, Size screen, Size content)
{
    if (mode != LayoutMode::ModeFitPaper && mode != LayoutMode::ModeFitWidth && mode != LayoutMode::ModeFitHeight)
        return false;
    // Measured as the screen's edges differ, one less than its pixels.
    const std::int64_t width = screen.cx - 1;
    const std::int64_t height = std::max(screen.cy - 1, 1);
    return width * content.cy / height > content.cx;
}

PageMapping PictureMapping(Rect screen, Size content, Point pageOrigin)
{
    const Size from = Pixels(screen);
    const Size to{content.cx + 1, content.cy + 1};
    return {from,
            to,
            {Scale(-screen.left, to.cx, from.cx) + pageOrigin.x, Scale(-screen.top, to.cy, from.cy) + pageOrigin.y}};
}

SheetTiling TileSheets(Rect view, Size sheet, Point scroll, int firstPage, int pages, bool onePage)
{
    const Size pitch{sheet.cx + kSheetGap, sheet.cy + kSheetGap};
    int across = 1;
    int down = 1;
    if (pages > 1 && sheet.cx < view.Width() && !onePage)
    {
        across = std::max((view.Width() - kSheetGap) / pitch.cx, 1);
        down = std::max((view.Height() - kSheetGap) / pitch.cy, 1);
    }
    const int centring = sheet.cx >= view.Width() ? 0 : (view.Width() - kSheetGap - pitch.cx * across) / 2;
    const Point first{view.left + kSheetGap - scroll.x + centring, view.top + kSheetGap - scroll.y};

    SheetTiling tiling{.numbered = across * down > 1};
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
        {
            const int page = firstPage + row * across + column;
            if (page > pages)
                return tiling;
            const Point at{first.x + column * pitch.cx, first.y + row * pitch.cy};
            tiling.sheets.push_back({page, Rect::At(at, sheet)});
        }
    return tiling;
}

} // namespace kiv
