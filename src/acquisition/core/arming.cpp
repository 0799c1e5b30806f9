#include "acquisition/core/arming.h"

#include <algorithm>
#include <mutex>

#include "acquisition/core/channel_scales.h"
#include "display/core/screen_window.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/shell.h"
#include "instrument/view_geometry.h"

namespace kiv
{
namespace
{

/// A buffer grows by this much more than it must, so that the interpolation may look beyond the frame.
constexpr int kSpareSamples = 4096;

bool HoldsFrame(const Instrument& instrument, int samples)
{
    const SampleBuffers& buffers = instrument.frame.buffers;
    return buffers.UnitCount() == instrument.devices.m_iDevCount && buffers.SamplesPerHalf() >= samples;
}

/// A unit that interleaves can only trigger on the channel that is on.
TriggerRecord WithSourceOnActiveChannel(TriggerRecord record)
{
    if (record.SourceA() == TriggerInput::First && !record.IsChannelOn(0))
        record.SetSourceA(TriggerInput::Second);
    else if (record.SourceA() == TriggerInput::Second && !record.IsChannelOn(1))
        record.SetSourceA(TriggerInput::First);
    return record;
}

void KeepPositionWithinRecord(Instrument& instrument)
{
    const std::int64_t reach = (ViewedRecordDuration(instrument) - GetScreenSpan(instrument, Of::View)) >> 1;
    std::int64_t& position = instrument.view.m_i64HorzPos;
    position = reach < 0 ? 0 : std::clamp(position, -reach, reach);
}

} // namespace

Arming::Arming(const AcquisitionLinks& links)
    : m_instrument(links.instrument), m_hardware(links.hardware), m_shell(links.shell)
{
}

bool Arming::ArmCapture(bool autoFrame, bool full)
{
    std::unique_lock lock(m_instrument.armingLock);
    if (m_instrument.review.m_bReviewSaved)
        return true; // the buffers and the trigger record are the file's
    if (m_instrument.roll.m_fRollMode && !full)
    {
        SendSampleRate(m_hardware, m_instrument.timeBase.m_i64SampleRate);
        return true;
    }

    m_instrument.remote.m_bRemoteStatus &= static_cast<std::uint8_t>(~RemoteState::kWaveformReady);
    PrepareRecord();
    if (ProvideBuffers())
        return Capture(autoFrame);

    UseShortestRecord();
    PrepareRecord();
    const bool armed = ProvideBuffers() && Capture(autoFrame);
    lock.unlock();
    m_shell.ShowMessage("Critical Error, Memory not enough!", BoxStyle::Error);
    return armed;
}

bool Arming::Rearm(bool autoFrame)
{
    {
        const std::scoped_lock lock(m_instrument.armingLock);
        UpdateDecimation(m_instrument, m_shell);
    }
    return ArmCapture(autoFrame);
}

void Arming::UseShortestRecord()
{
    const std::scoped_lock lock(m_instrument.armingLock);
    TriggerRecord& record = m_instrument.KvTrig;
    record.recordLength = m_instrument.timeBase.m_iRecLenChoice[0];
    record.bufferLength = record.recordLength;
    m_shell.Post(UM_SET_MODE, kShownPage);
}

void Arming::PrepareRecord()
{
    const Devices& devices = m_instrument.devices;
    const AcquireMode mode = m_instrument.acquire.iTrCapture;
    TriggerRecord& record = m_instrument.KvTrig;

    record.sampleRate = m_instrument.timeBase.m_i64SampleRate;
    if (record != m_LastSentTrig)
        MarkChanged();
    m_LastSentTrig = record;

    if (devices.IsVariant() || devices.IsOnBoardCal())
        record.SetFlag(TriggerRecord::kPeakCapture, mode == AcquireMode::Envelope || mode == AcquireMode::PeakDetect);
    if (devices.IsOnBoardCal())
    {
        record.captureMode = mode;
        record.bufferLength = record.recordLength + kOnBoardExtraSamples;
    }
    else
    {
        record.captureMode = record.equivalentTime != 0 ? AcquireMode::Equivalent : AcquireMode::Sample;
        UpdateDecimation(m_instrument, m_shell);
    }
}

bool Arming::ProvideBuffers()
{
    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    FrameState& frame = m_instrument.frame;
    if (frame.m_AcqBlock.RecordLength() != m_instrument.KvTrig.recordLength)
        m_hardware.KivStop();

    m_armedSamples = FrameSampleCount(m_instrument.KvTrig, m_instrument.devices.IsOnBoardCal());
    if (HoldsFrame(m_instrument, std::max(m_armedSamples, SampleBuffers::kInitialHalf)))
        return true;

    const int half = std::max(m_armedSamples + kSpareSamples, SampleBuffers::kInitialHalf);
    const bool allocated = frame.buffers.Allocate(m_instrument.devices.m_iDevCount, half);
    AttachSampleBuffers(m_instrument);
    frame.m_AcqBlock.sampleCount = std::min(frame.m_AcqBlock.sampleCount, frame.buffers.SamplesPerHalf());
    frame.m_AcqBlock.viewFlags = 0;
    frame.m_fFrameValid = false;
    frame.MarkChanged();
    return allocated;
}

bool Arming::Capture(bool autoFrame)
{
    SendResolution();
    SendSettings();
    SendTriggerRecord();

    // These units take over a new trigger position only with the capture after next, and a single shot has only one.
    const std::int32_t position = m_instrument.timeBase.iNewTrPos;
    if (!m_instrument.devices.IsOnBoardCal() && m_instrument.KvTrig.mode == TriggerMode::Single &&
        position != m_iLastTrPos)
    {
        m_hardware.KivCapture(autoFrame);
        m_hardware.KivStop();
        m_iLastTrPos = position;
    }
    return m_hardware.KivCapture(autoFrame) != 0;
}

void Arming::SendResolution()
{
    const std::int32_t bits = m_instrument.acquire.iHwBits;
    if (!m_instrument.devices.IsOnBoardCal() || bits == m_iLastHwBits)
        return;
    SendValue(m_hardware, SettingCode::AdcBits, bits);
    m_iLastHwBits = bits;
    MarkChanged();
}

void Arming::SendSettings()
{
    TimeBase& timeBase = m_instrument.timeBase;
    const std::int64_t rate = SelectSampleRate(m_instrument, m_hardware);
    timeBase.m_i64SampleRate = m_instrument.view.m_fZoom ? m_instrument.view.m_i64ZoomRate : rate;
    // The record describes the capture it arms: a position set from it before the next frame must not move once that
    // frame arrives. Its change is still reported by the next arming, which compares it with the record sent last.
    m_instrument.KvTrig.sampleRate = timeBase.m_i64SampleRate;
    m_instrument.KvTrig.positionPs = timeBase.iNewTrPos * PeriodOfRate(rate);

    SendValue(m_hardware, SettingCode::Decimation, timeBase.iSecBlock);
    SendValue(m_hardware, SettingCode::AcquisitionWord, timeBase.m_iAcqWord);
    SendSampleRate(m_hardware, timeBase.m_i64SampleRate);
    SendProbes(m_hardware, m_instrument.channels.iProbe);
}

void Arming::SendTriggerRecord()
{
    TriggerRecord& record = m_instrument.KvTrig;
    {
        const std::scoped_lock lock(m_instrument.m_hDrawSem);
        SendTrigger(m_hardware, IsFrameInterleaved(m_instrument) ? WithSourceOnActiveChannel(record) : record);
    }
    if (record.IsDelayed() && !IsDelayInEffect(m_instrument))
        record.SetDelayed(false);
}

bool Arming::ReadFrame(int flags)
{
    const std::scoped_lock armingLock(m_instrument.armingLock);
    const std::scoped_lock drawingLock(m_instrument.m_hDrawSem);
    // A waveform file may have taken the buffers since the units were polled.
    if (m_instrument.review.m_bReviewSaved || !HoldsFrame(m_instrument, m_armedSamples))
        return false;

    AttachSampleBuffers(m_instrument);
    AcqParamBlock block = m_instrument.frame.m_AcqBlock;
    block.readOptions = {};
    block.etsHopping = m_instrument.engineering.g_fEtsHopping;
    if (!m_hardware.KivRead(block, flags, 0))
        return false;

    m_instrument.frame.m_AcqBlock = block;
    DescribeFrame();
    return true;
}

void Arming::DescribeFrame()
{
    AcqParamBlock& block = m_instrument.frame.m_AcqBlock;
    const ChannelSettings& channels = m_instrument.channels;
    std::ranges::transform(channels.iProbeType, block.probeType.begin(),
                           [](ProbeType type) { return static_cast<std::int32_t>(type); });
    block.probeCurrent = channels.iProbeCurrent;
    block.viewFlags = (block.viewFlags | AcqParamBlock::kFramePresent) & ~AcqParamBlock::kInterpolated;
    m_instrument.timeBase.m_i64SamplePeriod = PeriodOfRate(block.sampleRate);

    UpdateRateLimit(m_instrument);
    UpdateChannelScales(m_instrument);
    KeepPositionWithinRecord(m_instrument);
    ComputeScreenWindow(m_instrument, true);
    m_instrument.frame.MarkChanged();
}

} // namespace kiv
