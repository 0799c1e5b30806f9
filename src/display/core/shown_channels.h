// Which channels appear on the screen.
#pragma once

#include "instrument/frame_view.h"
#include "instrument/instrument.h"

namespace kiv
{

/// Present, and not the second input of a pair in 16-bit mode.
inline bool IsChannelAvailable(const Instrument& instrument, int channel)
{
    return instrument.devices.HasChannel(channel) && !instrument.acquire.IsPairedAway(channel);
}

/// The channel has a marker, a scale text and a label.
inline bool IsChannelShown(const Instrument& instrument, int channel)
{
    return IsChannelAvailable(instrument, channel) && instrument.KvTrig.IsChannelOn(channel);
}

/// The channel is shown and the frame holds its samples, so it has a trace.
inline bool IsChannelDrawn(const Instrument& instrument, int channel)
{
    if (!IsChannelShown(instrument, channel))
        return false;
    const FrameView frame = LiveFrameView(instrument);
    const AcqParamBlock& block = frame.Block();
    const bool firstUnitOnly = block.IsDelayedFrame() && !instrument.devices.IsOnBoardCal();
    return !block.IsChannelOff(channel) && !(firstUnitOnly && UnitOf(channel) > 0) && !frame.Samples(channel).empty();
}

/// -1 for a channel that the screen turns upside down. Units with on-board calibration invert their own samples.
inline int DisplaySign(const Instrument& instrument, int channel)
{
    return instrument.KvTrig.IsInverted(channel) && !instrument.devices.IsOnBoardCal() ? -1 : 1;
}

} // namespace kiv
