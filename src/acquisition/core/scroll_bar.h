// Keeps the scroll bar's thumb in step with the record that has just been captured.
#pragma once

#include <mutex>

#include "instrument/instrument.h"
#include "instrument/view_geometry.h"

namespace kiv
{

/// Only while a channel is selected; the other views do not depend on the frame.
inline void RefreshScrollBar(Instrument& instrument, Shell& shell)
{
    const std::scoped_lock lock(instrument.m_hDrawSem);
    ViewState& view = instrument.view;
    if (!view.m_iSelect.IsChannel())
        return;
    const int thumbWidth = view.m_rcThumb.Width();
    RecalcViewWindow(instrument, shell);
    if (view.m_fViewChanged.exchange(false) || view.m_rcThumb.Width() != thumbWidth)
        InvalidateWide(shell, instrument.layout.m_rcHorzBar);
}

} // namespace kiv
