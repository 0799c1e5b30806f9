// The items of the side panel's pages by name, and the scales that a setting step acts on.
// An item's number is its place on the page; the sub-pages of DISPLAY and UTILITY go on counting from 10 and 20.
#pragma once

#include "hwapi/channels.h"
#include "instrument/channel_settings.h"
#include "instrument/scales.h"

#include <cstdint>
#include <optional>

namespace kiv
{

/// The entry of an item's list that the caller has chosen; empty asks the user. A number outside the list is ignored.
using Choice = std::optional<int>;
inline constexpr Choice kAskUser = std::nullopt;

/// The right button steps backwards or deletes.
enum class Button
{
    Left,
    Right,
};

/// Each comment says what a choice means. Items without one always ask.
enum class TriggerItem
{
    None = -1,    ///< only sends the settings
    Type,         ///< a TriggerType that the model offers
    Mode,         ///< a TriggerMode
    RecordLength, ///< an index into TimeBase::RecordLengths
    SourceA,      ///< a channel, or the channel count for Ext; with Pattern and State 0..5: CH1 !CH1 CH2 !CH2 Ext !Ext
    SourceB,      ///< likewise
    Condition,    ///< the slope, video mode, polarity, logic, edge or direction; with Width the whole width condition
    Parameter,    ///< with Setup/Hold the hold edge
    Delay,
    HoldOff,
    Coupling,
};

enum class DisplayItem
{
    SubPage, ///< 0..2; also items 10 and 20
    ChannelOn,
    Coupling, ///< made by CouplingChoice
    Invert,
    Offset = 5,
    Probe = 7,
    Bandwidth,

    SecondSubPage = 10,
    DrawType,
    QuickDraw,
    Interpolation,
    Persistent,
    ClearPersistence,
    Decode = 18,
    Report,

    ThirdSubPage = 20,
    Math,
    MathSourceA,
    MathSourceB,
    FftSource = 27, ///< 0 for off, else n for the n-th of the channels that are on
    FftScale,
    FftWindow,
};

/// A coupling choice carries its channel: the channel in the high half, the coupling's place in its list (DC, AC,
/// ground) in the low half.
constexpr int kCouplingChannelShift = 16;
constexpr int kCouplingIndexMask = 0xFFFF;

constexpr int CouplingChoice(int channel, Coupling coupling)
{
    return channel << kCouplingChannelShift | static_cast<int>(coupling) / 2;
}
constexpr int CouplingChannelOf(int choice)
{
    return choice >> kCouplingChannelShift;
}
constexpr int CouplingIndexOf(int choice)
{
    return choice & kCouplingIndexMask;
}

enum class CursorItem
{
    Mode,
    Function,
    Unit,
    BringOnScreen,
};

enum class MeasureItem
{
    Displayed,
    Tagged,
    FirstEntry, ///< to the end of the page
};

enum class UtilityItem
{
    Language,
    FactorySetting,
    Calibration,
    Logger,
    Export,
    Import,
    TcpIp,
    Launch = 8,
    NextPage,

    ProductInformation,
    PassFail,
    HotKeys,
    Voltmeter,
    VisaMonitor = 16,
    OnlineUpdate,
    Customize,
    PriorPage,
};

enum class SaveRecallItem
{
    References,
    ActiveReference,
    SetupAction = 5,
    Setup1,
    Setup2,
    Setup3,
    Setup4,
};

enum class AcquireItem
{
    None = -1, ///< only sends the settings
    Capture,
    Channels,
    FrameCount,
    AdcBits = 4,
    RollMode,
    Generator,
    ClockSource = 9,
};

enum class DemoItem
{
    Waveform1,
    Frequency1,
    Amplitude1,
    Level1,
    Special1,
    Waveform2,
    Frequency2,
    Amplitude2,
    Level2,
    Special2,
};

/// What a setting step changes. The first two act on the selected trace: a channel, a reference, math or the spectrum.
struct Scale
{
    enum class Kind
    {
        Horizontal,
        Vertical,
        Ground,
    };

    static constexpr Scale TimeBase() { return {Kind::Horizontal, 0}; }
    static constexpr Scale VoltDiv(int channel) { return {Kind::Vertical, channel}; }
    static constexpr Scale Ground(int channel) { return {Kind::Ground, channel}; }

    Kind kind;
    int channel;
};

/// How a setting step changes it.
struct Step
{
    enum class Kind
    {
        Resend,
        Move,
        Set,
    };

    static constexpr Step Resend() { return {Kind::Resend}; }
    /// Up gives less time and more volts per division.
    static constexpr Step Move(StepDirection direction) { return {Kind::Move, direction}; }
    /// The time base T, millivolts per division, or a ground position in screen units.
    static constexpr Step To(std::int64_t value) { return {Kind::Set, StepDirection::Up, value}; }

    Kind kind;
    StepDirection direction = StepDirection::Up;
    std::int64_t value = 0;
};

} // namespace kiv
