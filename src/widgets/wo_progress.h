// The progress bar that lies over the bottom edge of the screen during a long action.
#pragma once

#include "win/window.h"

namespace kiv
{

/// A gradient with the percentage in its middle. The empty part pulses, so a bar that stands still looks alive.
class WoProgress : public win::Window
{
public:
    bool Create(win::WindowRef parent, const Rect& bounds, int id);
    void SetGradientColors(Colour start, Colour end);

    int Lower() const { return static_cast<int>(Send(PBM_GETRANGE, TRUE)); }
    int Upper() const { return static_cast<int>(Send(PBM_GETRANGE, FALSE)); }
    void SetRange(int lower, int upper) const;
    int Position() const { return static_cast<int>(Send(PBM_GETPOS)); }
    void SetPosition(int position) const;

private:
    win::Reply OnMessage(const win::Message& message) override;
    bool OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void Draw(win::Dc dc, const Rect& area) const;

    Colour m_start = win::SystemColour(COLOR_ACTIVECAPTION);
    Colour m_end = win::SystemColour(COLOR_ACTIVECAPTION);
    Colour m_empty = win::SystemColour(COLOR_BTNFACE);
};

} // namespace kiv
