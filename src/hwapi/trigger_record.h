// The block of trigger and acquisition settings that the hardware library receives whole. It holds no pointers, so
// its 1408 bytes are the same in memory, in settings files and on the network.
#pragma once

#include "hwapi/bus_trigger_records.h"
#include "hwapi/channels.h"

#include <cstdint>
#include <optional>

namespace kiv
{

enum class TriggerType : std::int32_t
{
    Edge,
    Video,
    Width,
    Runt,
    Pattern,
    State,
    Timeout,
    Transition,
    SetupHold,
    BTrigger,
    BEvent,
    Window,
    I2c,
    Can,
    Uart,
    Lin,
    Profibus,
    Arinc429,
    MilStd1553,
    Usb,
    Spi,
};
inline constexpr int kTriggerTypeCount = 21;
inline constexpr int kOnBoardExtraSamples = 4096; ///< by which the buffer of an on-board unit exceeds the record

enum class TriggerMode : std::int32_t
{
    Auto,
    Normal,
    Single
};
enum class TriggerSlope : std::int32_t
{
    Rising,
    Falling,
    Either,
    Alternate
};
/// An input of the unit that carries the trigger.
enum class TriggerInput : std::int32_t
{
    First = 1,
    Second = 2,
    External = 3
};
enum class TriggerFilter : std::int32_t
{
    None,
    HighFrequencyReject,
    LowFrequencyReject,
    NoiseReject
};
enum class AcquireMode : std::int32_t
{
    Sample,
    Equivalent,
    Average,
    Envelope,
    PeakDetect,
    HighResolution
};
enum class VideoMode : std::int32_t
{
    ScanLine,
    EveryField,
    OddField,
    EvenField
};
enum class TimeComparison : std::int32_t
{
    Less,
    Greater,
    Equal,
    NotEqual
};
enum class PulsePolarity : std::int32_t
{
    Positive,
    Negative,
    Either
};
enum class PatternLogic : std::int32_t
{
    And,
    Or,
    Nand,
    Nor
};
enum class TimeoutLevel : std::int32_t
{
    High,
    Low,
    Either
};
enum class ClockEdge : std::int32_t
{
    Rising,
    Falling,
    Either,
    Off
};
/// The edge of source A, then that of source B.
enum class EdgePair : std::int32_t
{
    RiseRise,
    RiseFall,
    FallRise,
    FallFall
};
enum class WindowCondition : std::int32_t
{
    Exit,
    Enter
};

/// Which trigger levels a type uses.
struct TriggerLevelUse
{
    bool levelA;       ///< the level of source A
    bool levelB;       ///< the level of source B
    bool secondLevelA; ///< a second level on source A: the other limit of a window or a runt
};
TriggerLevelUse LevelsOf(TriggerType type);

constexpr bool IsBusTrigger(TriggerType type)
{
    return type >= TriggerType::I2c && type <= TriggerType::Spi;
}

/// The clock period of the hold-off and voltmeter counters at an ADC resolution, in picoseconds.
constexpr std::int64_t ClockTickPs(int adcBits)
{
    if (adcBits > 12)
        return 40'000;
    return adcBits == 12 ? 16'000 : 8'000;
}

/// A default-constructed record holds the defaults of a unit without on-board calibration.
struct TriggerRecord
{
    // Bits of `flags`. Bit n hides channel n.
    static constexpr std::uint32_t kHiddenChannels = 0x0FFF;
    static constexpr std::uint32_t kPatternDuration = 0x1000;
    static constexpr std::uint32_t kDelayed = 0x2000;
    static constexpr std::uint32_t kPeakCapture = 0x4000;
    static constexpr std::uint32_t kCalibrationCapture = 0x8000;
    static constexpr int kInvertedShift = 16; ///< bit 16 + n inverts channel n

    /// Rising slope; source A the first and source B the second channel of the first unit.
    static constexpr std::uint32_t kDefaultSource = 0x90;
    static constexpr std::int32_t kMaxHoldOffTicks = 1'250'000'000;
    static constexpr std::int32_t kMaxVideoLine = 624;
    static constexpr std::int32_t kMaxEventCount = 1024;
    static constexpr std::int32_t kMinRecordLength = 500;
    static constexpr std::int32_t kMaxRecordLength = 128'000'000;
    static constexpr std::int32_t kMaxBufferLength = kMaxRecordLength + kOnBoardExtraSamples;

    std::uint32_t flags = 0;
    std::uint32_t source = kDefaultSource; ///< see Slope, SourceA, SourceB and SourceUnit
    std::int64_t levelUv = 100'000;        ///< copy of the level of source A
    std::int32_t bufferLength = 65536;     ///< samples per channel that the hardware holds of a frame
    Reserved<4> reserved20{};
    std::int64_t sampleRate = 0; ///< S/s
    std::int64_t positionPs = 0; ///< how far the trigger point lies right of the middle of the record
    TriggerMode mode = TriggerMode::Auto;
    AcquireMode captureMode = AcquireMode::Sample; ///< without on-board calibration: a copy of `equivalentTime`
    std::int32_t equivalentTime = 0;               ///< 1: equivalent-time sampling
    VideoMode videoMode = VideoMode::ScanLine;
    std::int32_t recordLength = 2000; ///< samples
    Reserved<4> reserved60{};
    std::int64_t delayPs = 0;   ///< time of the delayed trigger; negative lies before the trigger
    std::int32_t videoLine = 0; ///< 0: any line
    TriggerFilter filter = TriggerFilter::None;
    std::int32_t holdOffOn = 0;
    std::int32_t holdOffTicks = 1; ///< in ClockTickPs
    TriggerType type = TriggerType::Edge;
    std::int32_t widthCondition = 0;   ///< see WidthComparison and WidthPolarity
    std::int64_t qualifierPs = 8000;   ///< pulse or runt width, pattern duration, transition time, B after A, timeout
    std::int32_t runtCondition = 0;    ///< see RuntPolarity, HasRuntWidth and RuntComparison
    std::int32_t patternCondition = 0; ///< see Logic and PatternInverts
    std::int32_t stateCondition = 0;   ///< see StateInverts and StateClocksOnEitherEdge
    TimeoutLevel timeoutLevel = TimeoutLevel::High;
    std::int32_t transitionCondition = 0; ///< see TransitionFalls and TransitionComparison
    std::int32_t setupHoldCondition = 0;  ///< see SetupEdge and HoldEdge
    std::int64_t setupPs = 0;
    std::int64_t holdPs = 0;
    EdgePair bTriggerEdges = EdgePair::RiseRise;
    EdgePair bEventEdges = EdgePair::RiseRise;
    std::int32_t bEventIndex = 0; ///< the count of B edges less one
    WindowCondition windowCondition = WindowCondition::Exit;
    I2cTrigger i2c;
    CanTrigger can;
    UartTrigger uart;
    LinTrigger lin;
    ProfibusTrigger profibus;
    ArincTrigger arinc;
    MilTrigger mil;
    UsbTrigger usb;
    SpiTrigger spi;
    Reserved<4> reserved1404{};

    // The flags word. Channels are 0..11.
    bool HasFlag(std::uint32_t flag) const { return (flags & flag) != 0; }
    void SetFlag(std::uint32_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    bool IsChannelOn(int channel) const { return !HasFlag(1u << channel); }
    void SetChannelOn(int channel, bool on) { SetFlag(1u << channel, !on); }
    bool IsInverted(int channel) const { return HasFlag(1u << (kInvertedShift + channel)); }
    void SetInverted(int channel, bool on) { SetFlag(1u << (kInvertedShift + channel), on); }
    bool IsDelayed() const { return HasFlag(kDelayed); }
    void SetDelayed(bool on) { SetFlag(kDelayed, on); }

    // The source word. Source B lies on the same unit as source A.
    TriggerSlope Slope() const;
    void SetSlope(TriggerSlope slope);
    TriggerInput SourceA() const;
    void SetSourceA(TriggerInput input);
    TriggerInput SourceB() const;
    void SetSourceB(TriggerInput input);
    int SourceUnit() const;
    void SetSourceUnit(int unit);
    /// The channel (0..11) of source A or B; the external input counts as the unit's first channel.
    int SourceChannel() const;
    int SourceBChannel() const;
    /// The channel whose levels an input of the source unit uses; none for the external input.
    std::optional<int> LevelChannel(TriggerInput input) const;
    /// Makes a channel (0..11) source A: sets the unit and the input.
    void SetSourceChannel(int channel);

    // Width. The comparison also serves the pattern duration.
    TimeComparison WidthComparison() const;
    void SetWidthComparison(TimeComparison comparison);
    PulsePolarity WidthPolarity() const;
    void SetWidthPolarity(PulsePolarity polarity);

    // Runt.
    PulsePolarity RuntPolarity() const;
    void SetRuntPolarity(PulsePolarity polarity);
    bool HasRuntWidth() const;
    /// Less while the width condition is off.
    TimeComparison RuntComparison() const;
    /// Switches the width condition on.
    void SetRuntComparison(TimeComparison comparison);
    void ClearRuntWidth();

    // Pattern and state. `sourceIndex` is 0 for source A (the data) and 1 for source B (the clock).
    PatternLogic Logic() const;
    void SetLogic(PatternLogic logic);
    bool PatternInverts(int sourceIndex) const;
    void SetPatternInverts(int sourceIndex, bool on);
    bool StateInverts(int sourceIndex) const;
    void SetStateInverts(int sourceIndex, bool on);
    bool StateClocksOnEitherEdge() const;
    void SetStateClocksOnEitherEdge(bool on);

    // Transition.
    bool TransitionFalls() const;
    void SetTransitionFalls(bool falls);
    TimeComparison TransitionComparison() const;
    void SetTransitionComparison(TimeComparison comparison);

    // Setup and hold.
    ClockEdge SetupEdge() const;
    void SetSetupEdge(ClockEdge edge);
    ClockEdge HoldEdge() const;
    void SetHoldEdge(ClockEdge edge);

    /// Compares all 1408 bytes.
    bool operator==(const TriggerRecord& other) const;
};

static_assert(sizeof(TriggerRecord) == 1408 && std::has_unique_object_representations_v<TriggerRecord>);
static_assert(offsetof(TriggerRecord, bufferLength) == 16 && offsetof(TriggerRecord, positionPs) == 32);
static_assert(offsetof(TriggerRecord, recordLength) == 56 && offsetof(TriggerRecord, type) == 88);
static_assert(offsetof(TriggerRecord, setupHoldCondition) == 124 && offsetof(TriggerRecord, i2c) == 160);
static_assert(offsetof(TriggerRecord, can) == 326 && offsetof(TriggerRecord, uart) == 490);
static_assert(offsetof(TriggerRecord, lin) == 794 && offsetof(TriggerRecord, profibus) == 902);
static_assert(offsetof(TriggerRecord, arinc) == 1012 && offsetof(TriggerRecord, mil) == 1075);
static_assert(offsetof(TriggerRecord, usb) == 1151 && offsetof(TriggerRecord, spi) == 1233);

/// The record that stands in for a missing one: 10,000 samples with on-board calibration, else 2000.
TriggerRecord DefaultTriggerRecord(bool onBoardCal);

/// What the instrument at hand allows of a stored record.
struct TriggerLimits
{
    int unitCount = 1;
    bool onBoardCal = false;
    bool basicTriggersOnly = false; ///< only Edge, Video and Width are offered
};

/// Gives every main field of a record from outside (settings, setups, waveform files, a peer) that is out of range
/// its default, so that the fields can index tables. Whether the model offers the record length is not checked, and
/// the bus dialogs check their own sub-records.
void CheckLoadedTrigger(TriggerRecord& record, const TriggerLimits& limits);

} // namespace kiv
