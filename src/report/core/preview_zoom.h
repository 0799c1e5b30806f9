// The print preview's zoom list and its page geometry: values, the entry that fits one page to the window, and
// the rectangles of paper and printable area.
#pragma once

#include "base/geometry.h"
#include "report/core/page_layout.h"

#include <string>
#include <vector>

namespace kiv
{

/// The zoom value that shows a sheet at its true size: a value shows it at value / kTrueSizeZoom.
inline constexpr int kTrueSizeZoom = 80;

/// A sheet of `paperOnScreen` pixels at true size, shown at the zoom `value`.
constexpr Size SheetOnScreen(Size paperOnScreen, int value)
{
    return {paperOnScreen.cx * value / kTrueSizeZoom, paperOnScreen.cy * value / kTrueSizeZoom};
}

/// "One Page" fits the window.
struct ZoomEntry
{
    std::string text;
    int value = 0;
    bool fitsPage = false;
};

/// Descending by value; "One Page" sits where its value belongs.
class ZoomList
{
public:
    static constexpr int kLargest = 400;
    static constexpr int kSmallest = 8;

    explicit ZoomList(std::string onePageText);

    const std::vector<ZoomEntry>& Entries() const { return m_entries; }
    /// Moves "One Page" to its new value; gives the index at which the entry that was at `selected` now is.
    int SetFitValue(int value, int selected);
    int IndexOfFit() const;
    /// One step through all entries, "One Page" included, towards larger (`in`) or smaller values.
    static int Step(int selected, bool in, int count);

private:
    std::vector<ZoomEntry> m_entries;
};

/// The "One Page" value for a view of `view` pixels and a sheet of `paperOnScreen` pixels at true size.
int FitZoomValue(Size view, Size paperOnScreen);

/// Margins in thousandths of an inch from the paper's edges.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// What the printer reports, in its own units.
struct PrinterGeometry
{
    Size dpi{1, 1};
    Size paper;         ///< physical width and height
    Point offset;       ///< of the printable area
    Size printableSize; ///< HORZRES and VERTRES
};

/// The printable rectangle on the paper: inside the stored margins, else the printer's own area. Margins that leave
/// no room, or a printer that reports none, fall back to what the printer can do, and then to 1024 by 768.
Rect PrintableArea(const PrinterGeometry& printer, const Margins* stored);

/// The margins that a printable rectangle leaves, in thousandths of an inch.
Margins MarginsOf(const PrinterGeometry& printer, const Rect& printable);

/// A printer rectangle on the monitor at true size.
Rect OnScreen(const Rect& printer, double screenDpiX, double screenDpiY, Size printerDpi);

} // namespace kiv
