#include "bus/bus_pictures.h"

#include <array>
#include <string>
#include <vector>

namespace kiv
{
namespace
{

constexpr Colour kPaper = Rgb(255, 255, 255);
constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kSignal = Rgb(0, 96, 192);
constexpr Colour kLevel = Rgb(192, 0, 0);

/// A line that is high or low in turns, starting at `x`, with the given run lengths.
std::vector<Point> Steps(int x, int high, int low, std::initializer_list<int> runs, bool startHigh)
{
    std::vector<Point> points;
    bool up = startHigh;
    points.push_back({x, up ? high : low});
    for (const int run : runs)
    {
        x += run;
        points.push_back({x, up ? high : low});
        up = !up;
        points.push_back({x, up ? high : low});
    }
    return points;
}

} // namespace

void DrawSpiFrame(const win::Dc& dc, const Rect& area)
{
    dc.Fill(area, kPaper);
    dc.Frame(area, win::SystemColour(COLOR_BTNSHADOW));
    const int rowHeight = area.Height() / 3;
    const int labelWidth = 40;
    const int left = area.left + labelWidth;
    const int right = area.right - 8;
    const int width = right - left;
    dc.UseTextColour(kInk);
    const std::array<const char*, 3> labels = {"CS", "CLK", "DATA"};
    for (int row = 0; row < 3; ++row)
        dc.Text({area.left + 6, area.top + row * rowHeight, left, area.top + (row + 1) * rowHeight}, labels[row],
                DT_SINGLELINE | DT_VCENTER | DT_LEFT);

    const win::Pen pen = win::MakePen(kSignal);
    const win::Selected selected(dc, pen.Get());
    const auto top = [&](int row) { return area.top + row * rowHeight + rowHeight / 4; };
    const auto bottom = [&](int row) { return area.top + (row + 1) * rowHeight - rowHeight / 4; };

    // Chip select is low across the words; the data cells follow the clock.
    const int start = left + width / 10;
    const int end = right - width / 10;
    dc.Polyline(Steps(left, top(0), bottom(0), {start - left, end - start, right - end}, true));
    constexpr int kWords = 4;
    constexpr int kClocksPerWord = 4;
    const int cell = (end - start) / (kWords * kClocksPerWord);
    std::vector<Point> clock = {{left, bottom(1)}, {start, bottom(1)}};
    for (int tick = 0; tick < kWords * kClocksPerWord; ++tick)
    {
        const int x = start + tick * cell;
        clock.insert(clock.end(),
                     {{x + cell / 2, bottom(1)}, {x + cell / 2, top(1)}, {x + cell, top(1)}, {x + cell, bottom(1)}});
    }
    clock.push_back({right, bottom(1)});
    dc.Polyline(clock);
    const int word = cell * kClocksPerWord;
    for (int w = 0; w < kWords; ++w)
    {
        const int x0 = start + w * word;
        const int x1 = x0 + word;
        const int middle = (top(2) + bottom(2)) / 2;
        const std::array<Point, 7> outline = {Point{x0, middle},   {x0 + 3, top(2)},    {x1 - 3, top(2)}, {x1, middle},
                                              {x1 - 3, bottom(2)}, {x0 + 3, bottom(2)}, {x0, middle}};
        dc.Polyline(outline);
        dc.Text({x0, top(2), x1, bottom(2)}, "D" + std::to_string(w), DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void DrawMilLevels(const win::Dc& dc, const Rect& area)
{
    dc.Fill(area, kPaper);
    dc.Frame(area, win::SystemColour(COLOR_BTNSHADOW));
    const int middle = (area.top + area.bottom) / 2;
    const int swing = area.Height() * 3 / 8;
    const int left = area.left + 4;
    const int right = area.right - 4;
    const int bit = (right - left) / 8;
    {
        const win::Pen levels = win::MakePen(kLevel, 1, PS_DOT);
        const win::Selected selected(dc, levels.Get());
        dc.Line({left, middle - swing / 2}, {right, middle - swing / 2});
        dc.Line({left, middle + swing / 2}, {right, middle + swing / 2});
    }
    const win::Pen signal = win::MakePen(kSignal);
    const win::Selected selected(dc, signal.Get());
    // Each bit is a transition in its middle: the signal swings between the positive and the negative level.
    std::vector<Point> wave = {{left, middle}};
    bool up = true;
    for (int x = left; x + bit <= right; x += bit)
    {
        const int high = middle - swing;
        const int low = middle + swing;
        wave.insert(wave.end(), {{x, up ? high : low},
                                 {x + bit / 2, up ? high : low},
                                 {x + bit / 2, up ? low : high},
                                 {x + bit, up ? low : high}});
        up = (x / bit) % 3 != 0;
    }
    dc.Polyline(wave);
    dc.UseTextColour(kLevel);
    dc.Text({left, area.top + 1, right, middle}, "A", DT_SINGLELINE | DT_TOP | DT_RIGHT);
    dc.Text({left, middle, right, area.bottom - 1}, "B", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
}

} // namespace kiv
