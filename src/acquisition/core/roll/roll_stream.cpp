#include "acquisition/core/roll/roll_stream.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "acquisition/core/arming.h"
#include "acquisition/core/inputs.h"
#include "acquisition/core/scroll_bar.h"
#include "acquisition/core/worker.h"
#include "base/arithmetic.h"
#include "base/temporary_file.h"
#include "files/core/log_map_file.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/sample_rate.h"
#include "instrument/shell.h"
#include "instrument/wo_sys.h"

namespace kiv
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kKeyBouncePause = 200ms;
constexpr auto kStoppedPause = 200ms;
constexpr auto kIdlePause = 1ms;

constexpr std::int64_t kSlowestRollTimeDiv = 10;
// Rates below the slowest that a unit streams at are made by thinning out a faster stream.
constexpr std::int64_t kSlowestStreamRate = 100;
constexpr std::int64_t kThinnedStreamRate = 200;
constexpr std::int32_t kStreamingSampleCount = 2048;
constexpr int kLongestUnwrappedIndex = std::numeric_limits<int>::max() - 4 * kRollRingLength;

StreamFormat FormatOf(const Instrument& instrument)
{
    const Devices& devices = instrument.devices;
    if (devices.m_fDemo)
        return StreamFormat::Demo;
    if (devices.IsOnBoardCal())
        return instrument.acquire.iHwBits == 8 ? StreamFormat::OnBoard8Bit : StreamFormat::OnBoardWide;
    return devices.IsVariant() ? StreamFormat::Variant : StreamFormat::Sequenced;
}

} // namespace

RollStream::RollStream(const AcquisitionLinks& links, Arming& arming, const Worker& thread, LogFiles& logFiles)
    : m_links(links), m_instrument(links.instrument), m_hardware(links.hardware), m_arming(arming), m_thread(thread),
      m_logFiles(logFiles)
{
}

void RollStream::Run()
{
    m_links.shell.StartTimer(TIMER_ROLL_REPAINT, kRollRepaintPeriodMs);
    SetUp();
    while (!m_thread.StopRequested() && m_instrument.roll.m_fRollMode)
        Cycle();
    m_links.shell.StopTimer(TIMER_ROLL_REPAINT);
    m_hardware.KivFlyMode(0, false);

    if (m_recorder.IsRecording())
    {
        if (m_instrument.logger.m_fLogSaveRequest)
            Stop();
        EndLogger();
    }
    m_hardware.KivLed(0, 0);
    m_instrument.logger.m_fLogLoaded = false;
}

void RollStream::Cycle()
{
    RunControl& run = m_instrument.run;
    // A recording becomes a file that can be saved only when it stops.
    if (!m_recorder.IsRecording())
        m_logFiles.SaveIfAsked();
    m_logFiles.LoadIfAsked();

    if (run.m_fRunStopRequest.exchange(false))
        return ToggleRunStop();
    if (run.m_fStopped)
    {
        if (m_thread.Pause(kStoppedPause) && m_hardware.KivGetHwPara(0).Has(UnitStatus::kRunStopKey))
            ToggleRunStop();
        return;
    }
    if (run.m_lRearmRequests != 0)
        return SetUp();
    Stream();
}

void RollStream::Stream()
{
    if (m_instrument.devices.IsOnBoardCal())
        m_thread.Pause(m_decoder.Format() == StreamFormat::OnBoard8Bit ? 10ms : 5ms);

    const int delivered = Fetch();
    if (delivered == 0)
    {
        m_thread.Pause(kIdlePause);
        return;
    }
    m_instrument.display.m_fClearWave = false;
    if (m_decoder.IsKeyPressed())
        return ToggleRunStop();

    const std::span<const SamplePair> samples = m_decoder.Decode(delivered);
    Record(samples);
    m_unstored.insert(m_unstored.end(), samples.begin(), samples.end());
    // The unit holds little of the stream, so the drawing is not waited for.
    if (const std::unique_lock lock(m_instrument.m_hDrawSem, std::try_to_lock); lock && !m_unstored.empty())
        StoreInRings();
    if (m_decoder.IsIdle())
        m_thread.Pause(kIdlePause);
}

int RollStream::Fetch()
{
    const std::span<std::uint8_t> buffer = m_decoder.Buffer();
    if (m_decoder.Format() == StreamFormat::Demo)
        return m_hardware.KivGetDemoFlyData(buffer.first<roll_record::kSequencedBytes>());
    return m_hardware.KivGetFlyData(0, buffer.first(static_cast<std::size_t>(m_decoder.RequestBytes())));
}

void RollStream::SetUp()
{
    RunControl& run = m_instrument.run;
    run.m_fStopped = false;
    run.m_iRunState = RunState::Roll;
    m_links.host.SetPriority(CapturePriority::Highest);
    LimitTimeDiv();
    run.m_lRearmRequests = 0; // whatever has changed up to here is applied below

    const std::int64_t rate = std::max<std::int64_t>(m_instrument.timeBase.NominalRate(), 1);
    const std::int64_t streamRate = rate >= kSlowestStreamRate ? rate : kThinnedStreamRate;
    const bool swapped = m_instrument.KvTrig.SourceA() == TriggerInput::Second;
    m_decoder.Restart(FormatOf(m_instrument), swapped, static_cast<int>(streamRate / rate));
    m_unstored.clear();

    ApplyVoltDivs(m_instrument, m_hardware);
    ApplyRelays(m_instrument, m_hardware, 0);
    if (m_instrument.devices.IsOnBoardCal())
        m_arming.ArmCapture(true, true);
    else
        SendTrigger(m_hardware, m_instrument.KvTrig); // the order of the stream's channels follows the source
    SendSampleRate(m_hardware, streamRate);
    m_hardware.KivFlyMode(0, true);

    DescribeStream(rate);
    BeginRecording();
    m_links.shell.Post(UM_SET_MODE, kShownPage, true);
}

void RollStream::LimitTimeDiv()
{
    TimeBase& timeBase = m_instrument.timeBase;
    if (timeBase.IsRollTimeDiv(timeBase.i64TimeDiv) && timeBase.i64TimeDiv >= kSlowestRollTimeDiv)
        return;
    // Stored first, since the setter leaves the time base alone while a reference or the spectrum is selected.
    timeBase.i64TimeDiv = std::clamp(timeBase.i64TimeDiv, kSlowestRollTimeDiv, timeBase.FastestRollTimeDiv());
    m_links.controls.SetTimeDiv(timeBase.i64TimeDiv);
}

void RollStream::DescribeStream(std::int64_t rate)
{
    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    m_instrument.roll.m_iRollIndex = 0;
    m_instrument.roll.m_iRollLength = kStreamingSampleCount;
    m_instrument.roll.m_fRollNewData = false;
    m_instrument.logger.m_fLogLoaded = false;
    m_instrument.timeBase.m_i64SamplePeriod = PeriodOfRate(rate);

    AttachSampleBuffers(m_instrument);
    ReadCalibration();
    AcqParamBlock& block = m_instrument.frame.m_AcqBlock;
    block.sampleRate = rate;
    block.sampleCount = kStreamingSampleCount;
    block.timeDiv = m_instrument.timeBase.i64TimeDiv;
    block.voltDivMv = m_instrument.channels.imvVoltDiv;
    m_instrument.frame.m_fNewData = true;
    m_instrument.frame.MarkChanged();
}

void RollStream::BeginRecording()
{
    m_recorder.Discard();
    m_links.logMap.Close();
    if (m_instrument.logger.m_fLoggerMode &&
        !m_recorder.Begin(CreateTemporaryFile(m_instrument.files.g_szDataFolder, "KIV")))
        ReportRecordingFailure();
}

void RollStream::Record(std::span<const SamplePair> samples)
{
    if (m_recorder.IsRecording() && !m_recorder.Append(samples))
        ReportRecordingFailure();
}

void RollStream::StoreInRings()
{
    RollState& roll = m_instrument.roll;
    const std::array rings{m_instrument.frame.buffers.Half(0), m_instrument.frame.buffers.Half(1)};
    if (std::ssize(rings[0]) >= kRollRingLength && !m_instrument.review.m_bReviewSaved)
    {
        int index = roll.m_iRollIndex;
        for (const SamplePair& pair : m_unstored)
        {
            rings[0][index % kRollRingLength] = pair[0];
            rings[1][index % kRollRingLength] = pair[1];
            // After hours of the fastest stream the count goes round the ring instead of overflowing.
            if (++index == kLongestUnwrappedIndex)
                index -= kRollRingLength;
        }
        roll.m_iRollIndex = index;
        roll.m_fRollNewData = true;
        ReadCalibration();
        m_instrument.frame.MarkChanged();
        m_instrument.remote.m_bRemoteStatus |= RemoteState::kWaveformReady;
    }
    m_unstored.clear();
}

void RollStream::ReadCalibration()
{
    m_hardware.KivHwInfo(0, InfoSelector::RollCalibration, &m_instrument.roll.m_RollScale);
    m_hardware.KivHwInfo(0, InfoSelector::RollBlock, &m_instrument.frame.m_AcqBlock);
}

void RollStream::ToggleRunStop()
{
    const Devices& devices = m_instrument.devices;
    if (devices.IsVariant() || devices.IsOnBoardCal())
        m_hardware.KivForceHotKey(0);

    const bool restart = m_instrument.run.m_fStopped;
    if (!restart)
        Stop();
    m_hardware.KivLed(0, restart ? 0 : kLedStopped);
    m_thread.Pause(kKeyBouncePause);
    m_hardware.KivClearHotKey(0);
    if (restart)
        SetUp();
    RefreshScrollBar(m_instrument, m_links.shell);
}

void RollStream::Stop()
{
    {
        const std::scoped_lock lock(m_instrument.m_hDrawSem);
        StoreInRings();
    }
    if (!ShowRecording())
        ShowRings();
    m_instrument.run.m_fStopped = true;
    m_instrument.run.m_iRunState = RunState::Stop;
    m_instrument.frame.MarkChanged();
    m_links.shell.Post(UM_SET_MODE, kShownPage, true);
}

bool RollStream::ShowRecording()
{
    if (!m_recorder.IsRecording() || m_recorder.SampleCount() == 0)
    {
        m_recorder.Discard();
        return false;
    }
    const std::filesystem::path& rawFile = m_logFiles.Renew();
    if (!m_recorder.Finish(rawFile) || !m_links.logMap.Open(rawFile))
    {
        m_logFiles.Discard();
        ReportRecordingFailure();
        return false;
    }

    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    RollState& roll = m_instrument.roll;
    const int count = SaturateCast<int>(m_links.logMap.RowLength());
    m_instrument.view.m_i64HorzPos = 0;
    roll.m_i64RollEnd = 0;
    roll.m_iRollFirst = 0;
    roll.m_i64RollStart = -SaturatingMul(count, m_instrument.timeBase.m_i64SamplePeriod);
    roll.m_iRollIndex = count - 1;
    roll.m_iRollLength = count - 1;
    m_instrument.frame.DescribeRecording(m_instrument.frame.m_AcqBlock.sampleRate, count - 1);
    return true;
}

void RollStream::ShowRings()
{
    const std::scoped_lock lock(m_instrument.m_hDrawSem);
    RollState& roll = m_instrument.roll;
    const int index = roll.m_iRollIndex;
    const int kept = std::min(index, kRollRingLength);
    roll.m_i64RollEnd = PixelToTime(m_instrument, m_instrument.layout.Columns() - 1);
    roll.m_iRollFirst = index - kept;
    roll.m_i64RollStart = roll.m_i64RollEnd - kept * m_instrument.timeBase.m_i64SamplePeriod;
    roll.m_iRollLength = kept == 0 || kept == kRollRingLength ? kRollRingLength : kept - 1;
    m_instrument.frame.m_AcqBlock.sampleCount =
        std::min(roll.m_iRollLength.load(), m_instrument.frame.buffers.SamplesPerHalf());
}

void RollStream::EndLogger()
{
    m_recorder.Discard();
    m_instrument.logger.m_fLoggerMode = false;
    m_links.shell.Post(UM_SET_MODE, kShownPage, true);
}

void RollStream::ReportRecordingFailure()
{
    EndLogger();
    m_links.shell.ShowMessage(woSys::LoadText(TextId::LoggerCannotWrite), BoxStyle::Error);
}

} // namespace kiv
