// How frames are taken (time base, trigger, acquire mode, roll mode) and what the capture thread is doing.
#pragma once

#include "hwapi/decode_records.h"
#include "hwapi/hardware_records.h"
#include "hwapi/trigger_record.h"
#include "instrument/sync.h"
#include "instrument/view_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kiv
{

struct TimeBase
{
    bool IsRollTimeDiv(std::int64_t timeDiv) const { return timeDiv / 10 <= m_iRollThreshold; }
    std::int64_t FastestRollTimeDiv() const { return std::int64_t{10} * m_iRollThreshold; }

    // The rate that spreads the record over the screen, before any cap.
    std::int64_t NominalRate() const { return i64TimeDiv * m_i64RateFactor / 10; }

    std::span<const std::int32_t> RecordLengths() const
    {
        return std::span(m_iRecLenChoice).first(static_cast<std::size_t>(m_iRecLenCount));
    }
    bool OffersRecordLength(std::int32_t length) const { return std::ranges::count(RecordLengths(), length) != 0; }

    std::int64_t i64TimeDiv = 2'000'000;    // T: points per second at 100 points per division; always positive
    std::int64_t i64BakTimeDiv = 2'000'000; // T before roll mode
    std::int64_t m_i64RollTimeDiv = -1;     // T when roll mode was last on; -1 for never

    std::int64_t m_i64RateFactor = 20;        // the record length in hundreds
    std::int64_t m_i64SampleRate = 4'000'000; // of the next capture, in samples per second
    std::int64_t m_i64SamplePeriod = 250'000; // of the last frame, in picoseconds; always positive

    std::array<std::int32_t, 10> m_iRecLenChoice{}; // the chosen length is in the trigger record
    int m_iRecLenCount = 0;
    int m_iRollThreshold = 50;

    std::int32_t iNewTrPos = 0;   // the trigger position in samples from the middle of the record
    std::int32_t iSecBlock = 32;  // the decimation factor
    std::int32_t m_iAcqWord = 50; // the resolution of equivalent-time sampling
};

enum class VideoStandard : std::int32_t
{
    Ntsc,
    PalSecam,
};

// The trigger settings that the hardware's record has no place for.
struct TriggerOptions
{
    static constexpr std::int32_t kCustomHorzFreq = 3;

    bool fTrigBeep = false;
    VideoStandard iVideoType = VideoStandard::Ntsc;
    std::int32_t iHorzFreqIndex = 0;     // 15734.26 Hz, 15625 Hz, 15748 Hz, kCustomHorzFreq
    std::int32_t iHorzFreq = 15'734'260; // millihertz

    Guarded<std::string> strLaunch; // the command line to start on a trigger
    AtomicFlag fActLaunch;
    bool fLaunchType = false; // on every trigger, not just once
};

struct AcquireSettings
{
    static constexpr std::int32_t kMaxAverage = 64;

    AcquireMode iTrCapture = AcquireMode::Sample;
    /// 16-bit mode pairs each unit's inputs: its second one has no samples, no button and no trigger of its own.
    bool PairsInputs() const { return iHwBits == kPairedInputBits; }
    bool IsPairedAway(int channel) const { return kiv::IsPairedAway(iHwBits, channel); }

    std::int32_t iHwBits = 8;                // 8, 12, 14, 15 or 16
    std::int32_t iAverageSrc = kAllChannels; // a mask of channels
    std::int32_t iAverage = 16;
    std::int32_t iEnvelopeSrc = kAllChannels;
    std::int32_t iEnvelope = 16; // frames, or kEndless
    std::int32_t iAwgMethod = 0; // the generators give 0: the calibration square wave, 1: their last settings
    std::array<DemoGenBlock, 2> KvDemo = kDefaultDemoGenerators;

    int m_iAcqUnit = 0;     // the unit whose generator the ACQUIRE page offers
    int m_iClockSource = 0; // 0 internal, 1 external
};

enum class RunState : std::int32_t
{
    Ready,
    Triggered,
    Armed,
    Auto,
    Stop,
    Transferring,
    Roll,
};

enum class SinglePhase
{
    None,
    ArmOnce, // arm once more without reading
    LastFrame,
};

struct RunControl
{
    bool IsInStop() const { return m_iRunState == RunState::Stop; }

    // Call after every change of a hardware setting.
    void RequestRearm() { ++m_lRearmRequests; }

    // Has the next TIMER_NEW_DATA measure the frame again.
    void RequestMeasurement()
    {
        ++m_lMeasRefresh;
        ++m_lNewFrames;
    }

    Atomic<RunState> m_iRunState;
    AtomicFlag m_fStopped;        // by the user, or by the end of a single shot
    AtomicFlag m_fRunStopRequest; // one press of Run/Stop, which the capture loop performs and clears
    Atomic<SinglePhase> m_iSinglePhase;
    AtomicFlag m_fCapturing; // the capture loop runs

    Atomic<int> m_lRearmRequests; // consumed by the capture loop
    Atomic<int> m_lNewFrames;     // consumed by TIMER_NEW_DATA
    Atomic<int> m_lMeasRefresh;   // likewise
    Atomic<int> m_lUserPresses;   // keys, buttons and commands on any window; consumed by the capture loop in Stop

    Atomic<int> m_iFrameCount;            // since the last Run
    Atomic<std::int64_t> m_tCaptureStart; // the last Run, in seconds since 1970
    AtomicFlag progressShown;             // the progress bar is open
    AtomicFlag reportRunning;             // a Word or Excel report is being written: commands do nothing
};

inline constexpr int kRollRingLength = 16384;

// In roll mode the first two channels' sample buffers are rings, written without the drawing lock. A reader copies
// m_iRollIndex first and keeps to the samples before it.
struct RollState
{
    bool fAutoRoll = false; // slow time bases switch roll mode on

    AtomicFlag m_fRollMode; // also set while a logger file is shown
    AtomicFlag m_fRollNewData;
    Atomic<int> m_iRollIndex; // samples stored since the stream began; not wrapped
    // The samples that the view moves over: those of the ring, or of a whole recording that is replayed. A recording
    // is read from its file, and the sample buffers hold far fewer, so this is not the block's count.
    Atomic<int> m_iRollLength;

    // Under the drawing lock. The first three describe what is kept after a stop.
    std::int64_t m_i64RollStart = 0; // time of the first sample, in picoseconds
    std::int64_t m_i64RollEnd = 0;   // time of the screen's right edge
    int m_iRollFirst = 0;            // index of the first sample
    RollScale m_RollScale;
};

// The live configuration, put aside while a waveform file is reviewed.
struct ReviewState
{
    AtomicFlag m_bReviewSaved;
    int m_iSavedDevCount = 1;
    std::int64_t m_i64SavedTimeDiv = 2'000'000;
    TriggerRecord m_SavedTrig;
    bool m_fSavedOnBoardCal = false;
};

enum class AutoSetKind
{
    Default, // resets the settings first
    Can,
    I2c,
    Uart,
    Plain = 5,
};

struct AutoSetState
{
    bool fAutoSetMsg = true; // show the undo hint afterwards
    AutoSetKind m_iAutoSetKind = AutoSetKind::Plain;
    AtomicFlag m_fAutoSetRunning;
};

struct DecodeState
{
    std::array<Bus, kDecodeSlotCount> iCurDecode{};
    std::array<DecodeSlot, kDecodeSlotCount> Decode{};

    int m_iDecodeSlot = 0;  // the slot that the Decode dialog edits
    AtomicFlag m_fDecodeOn; // the Report window is wanted
};

// The switches of the hidden engineering mode.
struct EngineeringState
{
    AtomicFlag m_fEngineering;
    AtomicFlag m_fSaveRawData;
    AtomicFlag g_fEtsHopping;
    bool m_fShowTemperature = true;
    PerChannel<std::int32_t> g_iDacWork{};
    Guarded<std::array<double, 4>> m_dEngMonitor; // the first value of CH1 and CH2, then the second
};

} // namespace kiv
