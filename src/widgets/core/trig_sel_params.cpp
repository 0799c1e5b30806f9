#include "widgets/core/trig_sel_params.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace kiv
{
namespace
{

template <typename Entry>
std::vector<Entry> EveryNth(const std::vector<Entry>& entries, std::size_t first, std::size_t stride)
{
    std::vector<Entry> slice;
    for (std::size_t index = first; index < entries.size(); index += stride)
        slice.push_back(entries[index]);
    return slice;
}

} // namespace

int TrigSelParams::Count() const
{
    const auto entries = static_cast<int>(HasPictures() ? pictures.size() : texts.size());
    return entries / std::accumulate(deeperCounts.begin(), deeperCounts.end(), 1, std::multiplies());
}

int TrigSelParams::RowAt(int y) const
{
    return std::max(0, std::min(y / entryHeight, Count() - 1));
}

void TrigSelParams::FitHeight(int pixels)
{
    if (entryHeight * Count() > pixels)
        entryHeight = std::max(1, pixels / Count());
}

TrigSelParams TrigSelParams::NextLevel(int row) const
{
    TrigSelParams next = *this;
    next.texts = EveryNth(texts, row, Count());
    next.pictures = EveryNth(pictures, row, Count());
    next.deeperCounts.erase(next.deeperCounts.begin());
    return next;
}

Rect PlaceList(Point anchor, Size window, const Rect& workArea)
{
    const int left = std::max(workArea.left, std::min(anchor.x, workArea.right) - window.cx);
    const int top = std::max(workArea.top, std::min(anchor.y, workArea.bottom - window.cy));
    return Rect::At({left, top}, window);
}

} // namespace kiv
