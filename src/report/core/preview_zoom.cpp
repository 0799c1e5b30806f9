#include "report/core/preview_zoom.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kiv
{
namespace
{

constexpr std::array<std::pair<const char*, int>, 8> kFixed{
    {{"500%", 400}, {"200%", 160}, {"150%", 120}, {"100%", 80}, {"75%", 60}, {"50%", 40}, {"25%", 20}, {"10%", 8}}};
constexpr int kInitialFitValue = 60;
constexpr int kFitMarginPixels = 64;

} // namespace

ZoomList::ZoomList(std::string onePageText)
{
    for (const auto& [text, value] : kFixed)
        m_entries.push_back({text, value, false});
    m_entries.push_back({std::move(onePageText), kInitialFitValue, true});
    SetFitValue(kInitialFitValue, 0);
}

int ZoomList::IndexOfFit() const
{
    return static_cast<int>(std::ranges::find_if(m_entries, &ZoomEntry::fitsPage) - m_entries.begin());
}

int ZoomList::SetFitValue(int value, int selected)
{
    const ZoomEntry* wasSelected =
        selected >= 0 && selected < static_cast<int>(m_entries.size()) ? &m_entries[selected] : nullptr;
    const bool selectedFit = wasSelected != nullptr && wasSelected->fitsPage;
    const std::string selectedText = wasSelected != nullptr ? wasSelected->text : std::string();

    ZoomEntry fit = m_entries[static_cast<std::size_t>(IndexOfFit())];
    fit.value = value;
    std::erase_if(m_entries, [](const ZoomEntry& entry) { return entry.fitsPage; });
    const auto at = std::ranges::find_if(m_entries, [&](const ZoomEntry& entry) { return entry.value < value; });
    m_entries.insert(at, fit);

    for (std::size_t index = 0; index < m_entries.size(); ++index)
        if (selectedFit ? m_entries[index].fitsPage : m_entries[index].text == selectedText)
            return static_cast<int>(index);
    return 0;
}

int ZoomList::Step(int selected, bool in, int count)
{
    return std::clamp(selected + (in ? -1 : 1), 0, std::max(count - 1, 0));
}

int FitZoomValue(Size view, Size paperOnScreen)
{
    const double across = static_cast<double>(view.cx - kFitMarginPixels) / std::max(paperOnScreen.cx, 1);
    const double down = static_cast<double>(view.cy - kFitMarginPixels) / std::max(paperOnScreen.cy, 1);
    return std::max(static_cast<int>(std::min(across, down) * kTrueSizeZoom), 1);
}

Rect PrintableArea(const PrinterGeometry& printer, const Margins* stored)
{
    if (stored != nullptr)
    {
        // Stored margins are whatever the registry holds: any that reach off the paper are not the user's.
        const auto pixels = [](int thousandths, int dpi) { return std::int64_t{thousandths} * dpi / 1000; };
        const std::int64_t left = pixels(stored->left, printer.dpi.cx);
        const std::int64_t top = pixels(stored->top, printer.dpi.cy);
        const std::int64_t right = printer.paper.cx - pixels(stored->right, printer.dpi.cx);
        const std::int64_t bottom = printer.paper.cy - pixels(stored->bottom, printer.dpi.cy);
        if (left >= 0 && top >= 0 && right <= printer.paper.cx && bottom <= printer.paper.cy && left < right &&
            top < bottom)
            return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    }
    if (printer.printableSize.cx <= 0 || printer.printableSize.cy <= 0)
        return {0, 0, 1024, 768};
    return Rect::At(printer.offset, printer.printableSize);
}

Margins MarginsOf(const PrinterGeometry& printer, const Rect& printable)
{
    const int dpiX = std::max(printer.dpi.cx, 1);
    const int dpiY = std::max(printer.dpi.cy, 1);
    return {printable.left * 1000 / dpiX, printable.top * 1000 / dpiY,
            (printer.paper.cx - printable.right) * 1000 / dpiX, (printer.paper.cy - printable.bottom) * 1000 / dpiY};
}

Rect OnScreen(const Rect& printer, double screenDpiX, double screenDpiY, Size printerDpi)
{
    const double x = screenDpiX / std::max(printerDpi.cx, 1);
    const double y = screenDpiY / std::max(printerDpi.cy, 1);
    return {static_cast<int>(printer.left * x), static_cast<int>(printer.top * y), static_cast<int>(printer.right * x),
            static_cast<int>(printer.bottom * y)};
}

} // namespace kiv
