#include "instrument/instrument.h"

#include "instrument/sample_rate.h"

namespace kiv
{

bool IsPanelItemEnabled(const Instrument& instrument, PanelPage page, int item)
{
    if (page != instrument.panel.iFlowFunc || item < 0)
        return true;
    const PanelItem& shown = instrument.panel.items[item % kPanelItemCount];
    const bool lockedByRoll = instrument.roll.m_fRollMode && shown.Has(PANEL_ROLL_OFF);
    const bool lockedByLogger = instrument.logger.m_fLoggerMode && shown.Has(PANEL_LOGGER_OFF);
    return !lockedByRoll && !lockedByLogger;
}

void AttachSampleBuffers(Instrument& instrument)
{
    FrameState& frame = instrument.frame;
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        const int unit = UnitOf(channel);
        const bool shared = instrument.devices.IsOnBoardCal() && IsHighRateSingleChannel(instrument, unit);
        frame.m_AcqBlock.samples[channel] = frame.buffers.Half(shared ? ChannelOf(unit, 0) : channel).data();
    }
}

} // namespace kiv
