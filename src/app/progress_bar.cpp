#include "app/progress_bar.h"

#include "app/resource_ids.h"

namespace kiv
{
namespace
{

constexpr int kSteps = 100;
constexpr int kLastOwnStep = 95;
constexpr int kShortestStepMs = 10;

} // namespace

LRESULT ProgressBar::OnProgress(ProgressOp operation, LPARAM argument)
{
    if (operation != ProgressOp::Open && !m_bar.Exists())
        return 0;

    switch (operation)
    {
    case ProgressOp::Open:
        Open(static_cast<int>(argument));
        break;
    case ProgressOp::Close:
        Close();
        break;
    case ProgressOp::SetPosition:
        m_bar.SetPosition(static_cast<int>(argument));
        break;
    case ProgressOp::GetPosition:
        return m_bar.Position();
    case ProgressOp::SetRange:
        m_bar.SetRange(LOWORD(argument), HIWORD(argument));
        break;
    case ProgressOp::GetRange:
        return MAKELRESULT(m_bar.Lower(), m_bar.Upper());
    case ProgressOp::Move:
        m_bar.Move(Under(m_instrument.layout.m_rcWave));
        break;
    }
    return 1;
}

void ProgressBar::Open(int expectedMs)
{
    Close();
    // Without the zoom window the two grids are the same.
    m_bar.Create(m_mainWindow, Under(m_instrument.layout.m_rcWaveFull), IDC_PROGRESS);
    m_bar.SetGradientColors(Rgb(0, 0, 255), Rgb(255, 0, 0));
    if (expectedMs != 0)
        m_mainWindow.StartTimer(TIMER_PROGRESS_STEP, std::max(expectedMs / kSteps, kShortestStepMs));
    m_shown = m_bar.Exists();
}

void ProgressBar::Close()
{
    m_mainWindow.StopTimer(TIMER_PROGRESS_STEP);
    m_bar.Destroy();
    m_shown = false;
}

void ProgressBar::Step() const
{
    if (!m_bar.Exists())
        return;
    const int span = m_bar.Upper() - m_bar.Lower();
    const int next = m_bar.Position() + std::max(span / kSteps, 1);
    if (next < span * kLastOwnStep / kSteps)
        m_bar.SetPosition(next);
}

Rect ProgressBar::Under(const Rect& grid) const
{
    return {grid.left, grid.bottom + 2, grid.right, m_instrument.layout.m_rcScope.bottom};
}

} // namespace kiv
