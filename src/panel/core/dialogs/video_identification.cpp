#include "panel/core/dialogs/video_identification.h"

#include "acquisition/core/inputs.h"
#include "acquisition/core/worker.h"
#include "hwapi/hardware_calls.h"
#include "instrument/instrument.h"
#include "instrument/scales.h"

#include <algorithm>
#include <vector>

namespace kiv
{
namespace
{

using namespace std::chrono_literals;
using Outcome = VideoFinding::Outcome;

constexpr int kRuns = 3;
constexpr int kCapturesPerRun = 10;
constexpr int kMostRangeSteps = 12;
constexpr std::int32_t kFirstVoltDiv = 200;

// The frame is triggered a sixteenth in, which leaves more than a field after the trigger.
constexpr int kRecordLength = 512'000;
constexpr int kFrameSamples = 524'288;
constexpr int kTriggerSample = kFrameSamples / 16;
constexpr int kMarginSamples = 6; // at either end of a frame

// Judged over the first few lines, in codes.
constexpr std::size_t kSwingSamples = 4000;
constexpr int kLeastSwing = 40;
constexpr int kMostSwing = 160;

constexpr auto kPollPause = 100ms;
constexpr int kPollsForTrigger = 10;
constexpr int kPollsForStop = 100;

template <class Condition>
bool PollUntil(const Worker& thread, int polls, Condition holds)
{
    while (!holds())
    {
        if (polls-- == 0 || !thread.Pause(kPollPause))
            return false;
    }
    return true;
}

TriggerRecord FieldTrigger(const Instrument& instrument)
{
    const bool triggersEarlyByItself = instrument.devices.m_iModelCode == ModelCode::Software512K;
    return {
        .source = instrument.KvTrig.source,
        .bufferLength = kFrameSamples,
        .sampleRate = kVideoSampleRate,
        .positionPs = triggersEarlyByItself ? 0 : (kTriggerSample - kFrameSamples / 2) * PeriodOfRate(kVideoSampleRate),
        .mode = TriggerMode::Single,
        .videoMode = VideoMode::OddField,
        .recordLength = kRecordLength,
        .type = TriggerType::Video,
    };
}

// Has the hardware for its life.
class Identification
{
public:
    Identification(Instrument& instrument, HardwareLibrary& hardware, const Worker& thread)
        : m_instrument(instrument), m_hardware(hardware), m_thread(thread), m_channel(instrument.channels.iCurCh),
          m_usersVoltDiv(instrument.channels.imvVoltDiv[m_channel])
    {
        m_hardware.KivRelay(UnitOf(m_channel), CouplingRelay(m_channel), 0);
    }
    Identification(const Identification&) = delete;
    Identification& operator=(const Identification&) = delete;

    ~Identification()
    {
        m_hardware.KivStop();
        SendTrigger(m_hardware, m_instrument.KvTrig);
        SetVoltDiv(m_usersVoltDiv);
        ApplyRelays(m_instrument, m_hardware);
    }

    /// The outcome is that of the last capture.
    VideoFinding Run()
    {
        SetVoltDiv(kFirstVoltDiv);
        m_rangeSteps = 0;
        VideoFinding finding;
        for (int capture = 0; capture < kCapturesPerRun && finding.outcome != Outcome::Found; ++capture)
            finding = CaptureAndJudge();
        return finding;
    }

private:
    VideoFinding CaptureAndJudge()
    {
        while (m_rangeSteps <= kMostRangeSteps)
        {
            if (!Capture())
            {
                StepRange(StepDirection::Down);
                return {Outcome::NoSignal};
            }
            const std::span<const std::int16_t> codes = ReadFromTrigger();
            if (codes.size() < kSwingSamples)
                break;

            const auto [lowest, highest] = std::ranges::minmax(codes.first(kSwingSamples));
            const int swing = highest - lowest;
            if (swing >= kLeastSwing && swing <= kMostSwing)
            {
                const std::optional<VideoSignal> signal = RecogniseVideo(codes, lowest + swing / 3);
                return signal ? VideoFinding{Outcome::Found, *signal} : VideoFinding{};
            }
            ++m_rangeSteps;
            StepRange(swing < kLeastSwing ? StepDirection::Down : StepDirection::Up);
        }
        return {Outcome::Error};
    }

    // False when no trigger comes.
    bool Capture()
    {
        {
            const std::scoped_lock lock(m_instrument.armingLock);
            SendValue(m_hardware, SettingCode::Decimation, 1);
            SendSampleRate(m_hardware, kVideoSampleRate);
            SendTrigger(m_hardware, FieldTrigger(m_instrument));
            m_hardware.KivCapture(false);
        }
        const bool triggered = PollUntil(m_thread, kPollsForTrigger,
                                         [this] { return !m_hardware.KivGetHwPara(UnitOf(m_channel)).IsBusy(); });
        m_hardware.KivStop();
        return triggered;
    }

    // Into buffers of our own, so that the frame on the screen stays. Empty when there is no frame.
    std::span<const std::int16_t> ReadFromTrigger()
    {
        AcqParamBlock block;
        block.samples.fill(m_otherChannels.data());
        block.samples[m_channel] = m_codes.data();
        if (!m_hardware.KivRead(block, 0, 0))
            return {};
        const int count = std::min(block.sampleCount, kFrameSamples) - kTriggerSample - 2 * kMarginSamples;
        return std::span(m_codes).subspan(kTriggerSample + kMarginSamples, std::max(count, 0));
    }

    void StepRange(StepDirection direction)
    {
        StepChannelVoltDiv(m_instrument, direction, m_channel);
        SetVoltDiv(m_instrument.channels.imvVoltDiv[m_channel]);
    }

    void SetVoltDiv(std::int32_t millivolts)
    {
        m_instrument.channels.imvVoltDiv[m_channel] = millivolts;
        ApplyVoltDivs(m_instrument, m_hardware);
        ApplyTriggerLevel(m_instrument, m_hardware);
    }

    Instrument& m_instrument;
    HardwareLibrary& m_hardware;
    const Worker& m_thread;
    const int m_channel;
    const std::int32_t m_usersVoltDiv;
    int m_rangeSteps = 0;
    std::vector<std::int16_t> m_codes = std::vector<std::int16_t>(kFrameSamples);
    std::vector<std::int16_t> m_otherChannels = std::vector<std::int16_t>(kFrameSamples);
};

VideoFinding IdentifyWhileStopped(Instrument& instrument, HardwareLibrary& hardware, const Worker& thread)
{
    Identification identification(instrument, hardware, thread);
    VideoFinding finding;
    for (int run = 0; run < kRuns && finding.outcome == Outcome::Error; ++run)
        finding = identification.Run();
    return finding;
}

} // namespace

VideoFinding IdentifyVideo(Instrument& instrument, HardwareLibrary& hardware, const Worker& thread)
{
    RunControl& run = instrument.run;
    if (run.IsInStop() || !run.m_fCapturing)
        return IdentifyWhileStopped(instrument, hardware, thread);

    run.m_fRunStopRequest = true;
    const bool stopped = PollUntil(thread, kPollsForStop, [&run] { return run.IsInStop(); });
    const VideoFinding finding = stopped ? IdentifyWhileStopped(instrument, hardware, thread) : VideoFinding{};
    run.m_fRunStopRequest = stopped; // a second press, or the first one withdrawn
    return finding;
}

} // namespace kiv
