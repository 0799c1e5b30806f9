#include "display/core/skin_layout.h"

#include "instrument/screen_layout.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr SkinLayout kLayouts[] = {
#include "skin_layouts.inc"
};
static_assert(std::size(kLayouts) == kMaxWinSize - kMinWinSize + 1);

} // namespace

Rect SkinLayout::AreaOf(Command command) const
{
    const auto button = std::ranges::find(buttons, command, &SkinButton::command);
    return button != buttons.end() ? button->area : Rect{};
}

const SkinButton* SkinLayout::ButtonAt(Point point) const
{
    const auto button = std::ranges::find_if(buttons, [point](const SkinButton& b) { return b.area.Contains(point); });
    return button != buttons.end() ? &*button : nullptr;
}

const SkinLayout& SkinLayoutFor(int winSize)
{
    return kLayouts[std::clamp(winSize, kMinWinSize, kMaxWinSize) - kMinWinSize];
}

} // namespace kiv
