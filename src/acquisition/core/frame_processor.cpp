#include "acquisition/core/frame_processor.h"

#include <mutex>

#include "base/local_time.h"
#include "display/core/screen_window.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

namespace kiv
{

void FrameProcessor::Process(bool triggered, bool settingsChanged)
{
    FrameConsumers& consumers = m_links.consumers;
    FrameState& frame = m_instrument.frame;

    DumpIfAsked();
    consumers.DecodeFrame();
    RestartAccumulationOnChange(settingsChanged);
    if (m_instrument.spectrum.IsOn())
        consumers.PrepareSpectrum(frame.m_AcqBlock.sampleCount);
    LogIfDue(triggered);
    frame.m_fNewData = true;
    if (triggered)
        SignalTrigger();
    Accumulate();
    frame.m_fFrameValid = true;
    consumers.UpdateMeasurements();
    consumers.EvaluatePassFail();
    LockIfAsked();
    m_instrument.remote.m_bRemoteStatus |= RemoteState::kWaveformReady;
}

void FrameProcessor::DumpIfAsked()
{
    if (!m_instrument.engineering.m_fSaveRawData.exchange(false))
        return;
    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    m_dump.DumpRawFrame(m_instrument.frame.m_AcqBlock.Samples(0), RawDumpFolder(m_instrument.files.g_szDataFolder),
                        SecondsNow());
}

void FrameProcessor::RestartAccumulationOnChange(bool settingsChanged)
{
    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    const AcqParamBlock& block = m_instrument.frame.m_AcqBlock;
    if (!settingsChanged && HasSameSettings(block, m_AcqSnapshot) && block.offsetVolts == m_AcqSnapshot.offsetVolts)
        return;
    m_averager.Reset();
    m_envelope.Reset();
    m_instrument.display.m_iEnvCount2 = 0;
    m_AcqSnapshot = block;
}

void FrameProcessor::LogIfDue(bool triggered)
{
    const LoggerState& logger = m_instrument.logger;
    const bool due = logger.m_iLoggerTrigMode == LoggerTrigMode::EveryTrigger || logger.m_fLoggerIntervalDue;
    if (logger.m_fLoggerMode && due && (triggered || !logger.fLoggerExTimeOut))
        m_links.files.QuickSave();
}

void FrameProcessor::SignalTrigger()
{
    TriggerOptions& options = m_instrument.triggerOptions;
    if (options.fTrigBeep)
        m_links.shell.Beep();
    if (!options.fActLaunch)
        return;
    if (const std::string commandLine = options.strLaunch.Get(); !commandLine.empty())
    {
        options.fActLaunch = options.fLaunchType;
        m_links.host.LaunchProgram(commandLine);
    }
}

void FrameProcessor::Accumulate()
{
    if (m_instrument.devices.m_fDemo)
        return;

    std::unique_lock lock(m_instrument.m_hDrawSem);
    const AcquireMode mode = m_instrument.acquire.iTrCapture;
    if (mode != AcquireMode::Average)
        m_averager.Reset();
    if (mode != AcquireMode::Envelope)
        m_envelope.Reset();
    if ((mode != AcquireMode::Average && mode != AcquireMode::Envelope) || m_instrument.review.m_bReviewSaved)
        return;

    bool hadMemory = true;
    if (mode == AcquireMode::Average)
        hadMemory = m_averager.AverageFrames(m_instrument);
    else
        m_envelope.EnvelopeFrames(m_instrument);
    // An averaged interpolation must not be filled again from the last frame's samples.
    ComputeScreenWindow(m_instrument, mode == AcquireMode::Envelope);
    m_instrument.frame.MarkChanged();
    lock.unlock();

    if (!hadMemory)
        m_links.shell.ShowMessage("Memory not enough!");
}

void FrameProcessor::LockIfAsked()
{
    Atomic<LockState>& state = m_instrument.remote.m_iLockState;
    LockState requested = LockState::Requested;
    if (state != requested)
        return;

    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    const AcqParamBlock& block = m_instrument.frame.m_AcqBlock;
    LockedFrame& locked = m_instrument.frame.locked;
    locked.m_fCopied = block.sampleCount <= kLongestLockedFrame;
    if (locked.m_fCopied)
    {
        locked.m_LockBlock = block;
        locked.m_LockBlock.samples = {};
        for (int channel = 0; channel < m_instrument.devices.ChannelCount(); ++channel)
        {
            const std::span<const std::int16_t> codes = block.Samples(channel);
            locked.m_pWork[channel].assign(codes.begin(), codes.end());
            locked.m_LockBlock.samples[channel] = locked.m_pWork[channel].data();
        }
    }
    state.compare_exchange_strong(requested, LockState::Taken); // unless UNLOCK came in between
}

} // namespace kiv
