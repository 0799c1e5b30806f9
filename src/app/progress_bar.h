// Serves UM_PROGRESS: the bar under the grid that any thread can open, advance and close. Whether it is open is told
// to the capture loop, which closes it in Stop.
#pragma once

#include "instrument/instrument.h"
#include "instrument/messages.h"
#include "widgets/wo_progress.h"

namespace kiv
{

class ProgressBar
{
public:
    /// `shown` is kept true while the bar is open.
    ProgressBar(const Instrument& instrument, AtomicFlag& shown, const win::Window& mainWindow)
        : m_instrument(instrument), m_shown(shown), m_mainWindow(mainWindow)
    {
    }

    /// The message's result; 0 when the operation needs an open bar and there is none.
    LRESULT OnProgress(ProgressOp operation, LPARAM argument);
    /// TIMER_PROGRESS_STEP: creeps on, but leaves the last twentieth to the sender.
    void Step() const;
    void Close();

private:
    void Open(int expectedMs);
    Rect Under(const Rect& grid) const;

    const Instrument& m_instrument;
    AtomicFlag& m_shown;
    const win::Window& m_mainWindow;
    WoProgress m_bar;
};

} // namespace kiv
