#include "acquisition/core/calibration/progress.h"

#include "acquisition/core/worker.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"
#include "instrument/wo_sys.h"

namespace kiv
{

ProgressDisplay::ProgressDisplay(Instrument& instrument, Shell& shell, const Worker& thread)
    : m_instrument(instrument), m_shell(shell), m_thread(thread)
{
    m_shell.SendProgress(ProgressOp::Open);
    m_shell.SendProgress(ProgressOp::SetRange, kFullScale << 16);
    m_shell.SendProgress(ProgressOp::SetPosition, m_position);
}

ProgressDisplay::~ProgressDisplay()
{
    m_shell.PostProgress(ProgressOp::Close);
}

void ProgressDisplay::Prompt(TextId instruction)
{
    if (m_thread.StopRequested())
        return;
    const Clock::time_point shown = Clock::now();
    m_shell.ShowMessage(woSys::LoadText(instruction), BoxStyle::Topmost);
    m_waited += Clock::now() - shown;
}

void ProgressDisplay::BeginStep(std::string_view caption)
{
    constexpr std::size_t kLeaderDots = 71;
    const std::string line = std::string(caption) + ' ' + std::string(kLeaderDots, '.') + "\r\n";
    m_instrument.calibration.m_pCalibText.Update([&](CalibrationProgress& text) { text.steps += line; });
    m_shell.Invalidate(m_instrument.layout.m_rcScope);
}

void ProgressDisplay::EndStep()
{
    m_instrument.calibration.m_pCalibText.Update([](CalibrationProgress& text) { text.results += "OK\r\n"; });
    m_shell.Invalidate(m_instrument.layout.m_rcScope);
}

void ProgressDisplay::Advance(int parts)
{
    m_position += parts;
    m_shell.PostProgress(ProgressOp::SetPosition, m_position);
}

} // namespace kiv
