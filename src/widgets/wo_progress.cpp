#include "widgets/wo_progress.h"

#include "base/arithmetic.h"
#include "base/format.h"
#include "widgets/core/quarter_turn.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr UINT_PTR kPulseTimer = 0x1234;
constexpr int kPulseMs = 1000;

Colour Between(Colour start, Colour end, int part, int whole)
{
    const auto mix = [=](int from, int to) { return from - (from - to) * part / whole; };
    return Rgb(mix(RedOf(start), RedOf(end)), mix(GreenOf(start), GreenOf(end)), mix(BlueOf(start), BlueOf(end)));
}

Colour NextPulse(Colour colour)
{
    constexpr int kDarkest = 96;
    constexpr int kStep = 25;
    if (std::min({RedOf(colour), GreenOf(colour), BlueOf(colour)}) < kDarkest)
        return win::SystemColour(COLOR_BTNFACE);
    return Rgb(RedOf(colour) - kStep, GreenOf(colour) - kStep, BlueOf(colour) - kStep);
}

} // namespace

bool WoProgress::Create(win::WindowRef parent, const Rect& bounds, int id)
{
    if (!Window::Create({.className = PROGRESS_CLASSW,
                         .style = WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                         .bounds = bounds,
                         .parent = parent,
                         .id = id}))
        return false;
    StartTimer(kPulseTimer, kPulseMs);
    return true;
}

void WoProgress::SetGradientColors(Colour start, Colour end)
{
    m_start = start;
    m_end = end;
}

void WoProgress::SetRange(int lower, int upper) const
{
    Send(PBM_SETRANGE32, lower, upper);
    Invalidate();
}

// It paints at once, because the long action may be running on this very thread.
void WoProgress::SetPosition(int position) const
{
    Send(PBM_SETPOS, position);
    Invalidate();
    Update();
}

win::Reply WoProgress::OnMessage(const win::Message& message)
{
    return message.id == WM_ERASEBKGND ? TRUE : Window::OnMessage(message);
}

bool WoProgress::OnPaint()
{
    const win::PaintDc dc(*this);
    const Rect area = ClientRect();
    if ((Style() & PBS_VERTICAL) == 0)
    {
        const win::Surface surface(area.Extent());
        Draw(surface, area);
        dc.Copy(area, surface);
        return true;
    }

    // A standing bar is drawn lying and turned, so that it fills from the bottom.
    const Size lyingSize{area.Height(), area.Width()};
    const win::Surface lying(lyingSize);
    const win::Surface standing(area.Extent());
    if (!lying.IsValid() || !standing.IsValid())
        return true;
    Draw(lying, Rect::At({}, lyingSize));
    TurnUpright(lying.Pixels(), lyingSize, standing.Pixels());
    dc.Copy(area, standing);
    return true;
}

void WoProgress::Draw(win::Dc dc, const Rect& area) const
{
    const bool hasRange = Upper() != 0 && Upper() != Lower();
    const int span = hasRange ? Upper() - Lower() : 1;
    const int done = Position() - (hasRange ? Lower() : 0);

    dc.Fill(area, m_empty);
    const auto filled = std::min<std::int64_t>(MulDiv(done, area.Width(), span), area.Width());
    for (int x = 1; x <= filled; ++x)
        dc.Fill({x - 1, area.top, x, area.bottom}, Between(m_start, m_end, x, area.Width() + 1));

    if (done > 0)
    {
        dc.UseTextColour(win::SystemColour(COLOR_BTNTEXT));
        dc.Text(area, Format("%d %%", MulDiv(done, 100, span)), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void WoProgress::OnTimer(UINT_PTR id)
{
    if (id != kPulseTimer)
        return;
    m_empty = NextPulse(m_empty);
    Invalidate();
    Update();
}

} // namespace kiv
